/*
 * Replays terminal output into a grid of cells that tests can inspect. write cuts the byte stream
 * into control characters, escape sequences and UTF-8 characters. Characters go to put, which
 * stores them at the cursor in the current style; CSI sequences go to csi, which moves the cursor,
 * clears, or passes attributes on to sgr. A CSI sequence or character cut off at the end of one
 * write waits in partial_ for the next, so chunks must arrive in output order.
 */
#include "textui/backend/virtual_terminal.h"

#include <cstdlib>

namespace textui::testing {

// Cells lie row by row, so (x, y) is at y * width_ + x; each starts as a space in the default
// style.
VirtualTerminal::VirtualTerminal(int width, int height, bool lateWrap)
    : width_(width), height_(height), lateWrap_(lateWrap),
      cells_(static_cast<std::size_t>(width * height)) {}

void VirtualTerminal::lineFeed() {
  if (y_ + 1 < height_) {
    ++y_;
    return;
  }
  // On the bottom row y_ stays and the contents move up instead. resetCounters does not clear this
  // flag.
  scrolled_ = true;
  // Dropping the first width_ cells shifts each row up by one; the resize then adds a bottom row
  // in the default style, not in style_.
  cells_.erase(cells_.begin(), cells_.begin() + width_);
  cells_.resize(static_cast<std::size_t>(width_ * height_));
}

void VirtualTerminal::put(std::string glyph) {
  // The wrap left over from the last column happens only now, so filling the bottom right corner
  // scrolls nothing until another character follows.
  if (pendingWrap_) {
    pendingWrap_ = false;
    x_ = 0;
    lineFeed();
  }
  Cell& c = cells_[static_cast<std::size_t>(y_ * width_ + x_)];
  c.glyph = std::move(glyph);
  c.style = style_;
  ++printed_;
  if (x_ + 1 < width_) {
    ++x_;
  } else if (autoMargins_) {
    // Late wrap leaves x_ on the last column; otherwise the cursor moves on at once, which scrolls
    // on the bottom row. With margins off, the next character overwrites the last column.
    if (lateWrap_) {
      pendingWrap_ = true;
    } else {
      x_ = 0;
      lineFeed();
    }
  }
}

void VirtualTerminal::sgr(std::string_view params) {
  std::vector<int> v;
  std::string num;
  // The added ';' closes the last number. An empty parameter counts as 0, so an empty list resets
  // the style.
  for (char c : std::string(params) + ";") {
    if (c == ';') {
      v.push_back(num.empty() ? 0 : std::atoi(num.c_str()));
      num.clear();
    } else {
      num += c;
    }
  }
  for (std::size_t i = 0; i < v.size(); ++i) {
    int p = v[i];
    if (p == 0) style_ = CellStyle{};
    else if (p == 1) style_.bold = true;
    else if (p == 4) style_.underline = true;
    else if (p == 5) style_.blink = true;
    else if (p == 7) style_.reverse = true;
    else if (p == 8) style_.invisible = true;
    else if (p >= 30 && p <= 37) style_.foreground = p - 30;
    else if (p == 39) style_.foreground = -1;
    else if (p >= 40 && p <= 47) style_.background = p - 40;
    else if (p == 49) style_.background = -1;
    else if (p >= 90 && p <= 97) style_.foreground = p - 90 + 8;
    else if (p >= 100 && p <= 107) style_.background = p - 100 + 8;
    else if ((p == 38 || p == 48) && i + 2 < v.size() && v[i + 1] == 5) {
      (p == 38 ? style_.foreground : style_.background) = v[i + 2];
      // Skips the arguments just used: in "38;5;208" the 5 would otherwise switch on blinking.
      i += 2;
    } else if ((p == 38 || p == 48) && i + 4 < v.size() && v[i + 1] == 2) {
      (p == 38 ? style_.foreground : style_.background) = kDirectColour | (v[i + 2] << 16) | (v[i + 3] << 8) | v[i + 4];
      i += 4;
    } else {
      ++unknown_;
    }
  }
}

void VirtualTerminal::csi(std::string_view params, char intermediate, char final) {
  char prefix = params.empty() ? 0 : params[0];
  if (prefix == '?' || prefix == '>') {
    std::string_view rest = params.substr(1);
    if (prefix == '?' && rest == "25" && (final == 'h' || final == 'l')) cursorVisible_ = final == 'h';
    if (prefix == '?' && rest == "7" && (final == 'h' || final == 'l')) autoMargins_ = final == 'h';
    return;  // other private modes (alternate screen, mouse, keypad) do not change cells
  }
  if (intermediate == ' ' && final == 'q') {
    cursorShape_ = params.empty() ? 0 : std::atoi(std::string(params).c_str());
    return;
  }
  if (intermediate != 0) {
    ++unknown_;
    return;
  }
  auto numbers = [&] {
    std::vector<int> v;
    std::string num;
    for (char c : std::string(params) + ";") {
      if (c == ';') {
        // Unlike in sgr, an omitted number means 1, so a bare "H" goes to the top left.
        v.push_back(num.empty() ? 1 : std::atoi(num.c_str()));
        num.clear();
      } else {
        num += c;
      }
    }
    return v;
  };
  switch (final) {
    case 'H':
    case 'f': {
      std::vector<int> v = numbers();
      // Row comes first and both count from 1. On an 80 x 25 screen "99;0" is clamped to y_ = 24,
      // x_ = 0.
      y_ = std::min(std::max(v[0], 1), height_) - 1;
      x_ = std::min(std::max(v.size() > 1 ? v[1] : 1, 1), width_) - 1;
      // Without this, the next character would first wrap and miss the addressed cell.
      pendingWrap_ = false;
      return;
    }
    case 'J':
      if (params == "2" || params == "") {
        for (Cell& c : cells_) c = Cell{" ", style_};
        return;
      }
      break;
    case 'm':
      sgr(params);
      return;
    case 't':  // window title stack and size: no cells change
      return;
    default:
      break;
  }
  ++unknown_;
}

void VirtualTerminal::write(std::string_view bytes) {
  std::string data = partial_ + std::string(bytes);
  partial_.clear();
  std::size_t i = 0;
  while (i < data.size()) {
    auto b = static_cast<unsigned char>(data[i]);
    if (b == 0x1B) {
      if (i + 1 >= data.size()) {
        partial_ = data.substr(i);
        return;
      }
      char next = data[i + 1];
      if (next == '[') {
        std::size_t j = i + 2;
        std::string params;
        char intermediate = 0;
        while (j < data.size() && static_cast<unsigned char>(data[j]) >= 0x20 &&
               static_cast<unsigned char>(data[j]) <= 0x3F) {
          params += data[j];
          ++j;
        }
        while (j < data.size() && static_cast<unsigned char>(data[j]) >= 0x20 &&
               static_cast<unsigned char>(data[j]) <= 0x2F) {
          intermediate = data[j];
          ++j;
        }
        if (j >= data.size()) {
          // No final byte yet: everything from ESC on is kept and parsed afresh with the next
          // chunk.
          partial_ = data.substr(i);
          return;
        }
        // An intermediate written before the parameters' end (" q") lands in params.
        if (!params.empty() && params.back() == ' ') {
          // For "4 q" params arrives as "4 " and is split into "4" and the intermediate.
          intermediate = ' ';
          params.pop_back();
        }
        csi(params, intermediate, data[j]);
        i = j + 1;
      } else if (next == '(' || next == ')') {
        i += 3;  // character set selection
      } else if (next == '=' || next == '>' || next == '7' || next == '8') {
        i += 2;
      } else {
        ++unknown_;
        i += 2;
      }
      continue;
    }
    if (b < 0x20) {
      if (b == '\r') {
        x_ = 0;
        pendingWrap_ = false;
      } else if (b == '\n') {
        lineFeed();
      } else if (b != 0x0E && b != 0x0F && b != 0x07) {
        ++unknown_;
      }
      ++i;
      continue;
    }
    // The lead byte gives the length: 0xE2 means 3. A stray continuation byte such as 0x80 gives 0
    // and is counted and skipped alone.
    std::size_t len = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
    if (len == 0 || b == 0x7F) {
      ++unknown_;
      ++i;
      continue;
    }
    if (i + len > data.size()) {
      partial_ = data.substr(i);
      return;
    }
    put(data.substr(i, len));
    i += len;
  }
}

}  // namespace textui::testing
