/*
 * Runs a printer's state machine over the bytes of a job and collects the struck characters as
 * pages. At each position Interpreter::run tries a page length without prefix, then the driver's
 * codes, then unknown escape sequences, then plain control bytes, and strikes what remains as a
 * character. Driver codes mainly set the style, margin and page length, while control bytes move
 * the position. newLine, newPage and strike share x_, line_ and lineNumber_, which also decide
 * what counts as overprinting. The reading is moved out at the end, so an Interpreter serves for
 * one run.
 */
#include "printing/render/stream_interpreter.h"

#include <algorithm>
#include <array>

#include "printing/render/box_characters.h"
#include "printing/render/escape_sequences.h"

namespace printing::render {
namespace {

using F = PrinterFunction;

constexpr std::uint8_t cr = 13, lf = 10, vt = 11, ff = 12, bs = 8, ht = 9, esc = 27;
constexpr std::size_t mostAtOnePlace = 4;
constexpr int tabColumns = 8;

bool isControl(std::uint8_t b) { return b < 32 || b == 127; }

// A driver code the stream is matched against.
struct Code {
  // A view into the driver's string, so the driver must outlive the interpreter.
  std::string_view bytes;
  F function;
};

class Interpreter {
 public:
  Interpreter(std::string_view stream, const PrinterDriver& driver, int defaultPageLength)
      : stream_(stream), driver_(driver), set_(commandSetOf(driver)),
        defaultPageLength_(std::clamp(defaultPageLength, 1, 255)) {
    for (std::size_t f = 0; f < printerFunctionCount; ++f) {
      const std::string& bytes = driver.codes[f];
      const auto function = static_cast<F>(f);
      // An empty code would match everywhere without taking a byte, and run would never advance.
      if (bytes.empty() || !isControl(static_cast<std::uint8_t>(bytes[0]))) continue;
      if (function == F::pageLengthSuffix || function == F::leftMarginSuffix) continue;  // read after their prefix
      codes_.push_back({bytes, function});
    }
    // Longest first; among equal codes the first function (on before off).
    std::stable_sort(codes_.begin(), codes_.end(),
                     [](const Code& a, const Code& b) { return a.bytes.size() > b.bytes.size(); });
  }

  StreamReading run() {
    if (stream_.empty()) return std::move(reading_);
    const std::string& init = driver_.code(F::initCode);
    reading_.startsWithInit = init.empty() || stream_.starts_with(init);
    const std::string& reset = driver_.code(F::resetCode);
    // If the stream also breaks off inside a code, unfinished replaces this position with the
    // start of that code.
    if (!reset.empty() && !stream_.ends_with(reset)) {
      reading_.truncated = true;
      reading_.truncatedAt = stream_.size();
    }
    reading_.pages.emplace_back();
    reading_.pages.back().length = pageLength();

    std::size_t i = 0;
    while (i < stream_.size()) {
      const auto b = static_cast<std::uint8_t>(stream_[i]);
      // Comes before the control test because the length byte may be printable: 72 lines arrive as
      // 'H', which would otherwise be struck as a character.
      if (const std::size_t taken = pageLengthWithoutPrefix(i); taken > 0) {
        i += taken;
        continue;
      }
      if (isControl(b)) {
        std::size_t taken = 0;
        switch (matchDriverCode(i, taken)) {
          case Match::done: i += taken; continue;
          case Match::unfinished: return unfinished(i);
          case Match::none: break;
        }
        if (b == esc) {
          // Reached only after the driver's codes, so that an ESC code the driver does send is not
          // counted as foreign.
          const EscapeSequence s = escapeSequenceAt(stream_.substr(i), set_);
          if (!s.complete) return unfinished(i);
          foreign(i, s.length);
          i += s.length;
          continue;
        }
        control(b);
        ++i;
        continue;
      }
      strike(b);
      ++i;
    }
    return finish();
  }

 private:
  enum class Match { none, done, unfinished };

  int pageLength() const { return pageLength_ > 0 ? pageLength_ : defaultPageLength_; }
  int charWidth() const {
    const int w = style_.pitch == Pitch::pica ? picaWidth : eliteWidth;
    return style_.wide ? 2 * w : w;
  }
  PrintedPage& page() { return reading_.pages.back(); }

  // Tries the codes longest first; on done, taken holds the bytes to step over. A longer code that
  // is cut off is only remembered in partly, so a shorter one that matches completely still wins.
  Match matchDriverCode(std::size_t i, std::size_t& taken) {
    const std::string_view rest = stream_.substr(i);
    bool partly = false;
    for (const Code& c : codes_) {
      if (!rest.starts_with(c.bytes)) {
        if (c.bytes.starts_with(rest)) partly = true;  // the stream ends inside it
        continue;
      }
      taken = c.bytes.size();
      if (c.function == F::pageLengthPrefix || c.function == F::leftMarginPrefix) {
        const F suffixOf = c.function == F::pageLengthPrefix ? F::pageLengthSuffix : F::leftMarginSuffix;
        const std::string& suffix = driver_.code(suffixOf);
        if (rest.size() < taken + 1 + suffix.size()) return Match::unfinished;
        const auto value = static_cast<std::uint8_t>(rest[taken]);
        if (!rest.substr(taken + 1).starts_with(suffix)) continue;  // not this code after all
        taken += 1 + suffix.size();
        if (c.function == F::pageLengthPrefix)
          setPageLength(value);
        else
          setLeftMargin(value);
        return Match::done;
      }
      apply(c);
      return Match::done;
    }
    return partly ? Match::unfinished : Match::none;
  }

  // A driver whose page-length code has only a suffix: the byte before it is the length.
  std::size_t pageLengthWithoutPrefix(std::size_t i) {
    if (!driver_.code(F::pageLengthPrefix).empty()) return 0;
    const std::string& suffix = driver_.code(F::pageLengthSuffix);
    if (suffix.empty() || !isControl(static_cast<std::uint8_t>(suffix[0]))) return 0;
    if (!stream_.substr(i + 1).starts_with(suffix)) return 0;
    setPageLength(static_cast<std::uint8_t>(stream_[i]));
    return 1 + suffix.size();
  }

  void setPageLength(std::uint8_t lines) {
    // Zero makes pageLength() return the default again. On the 40th line (line_ 39) a new length
    // of 36 gives this page 40 lines, and the next line feed starts one with 36.
    pageLength_ = lines;
    // The lines already printed stay on this page; the next line feed ends it when the
    // new length is shorter.
    page().length = std::max(pageLength(), line_ + 1);
  }

  void setLeftMargin(std::uint8_t columns) {
    // The margin is fixed in the pitch now in force; a later change of pitch does not move it. 135
    // Pica columns give 1620 units and are taken, 136 give 1632 and are ignored, which keeps
    // leftMargin_ a valid index into places_.
    const int margin = columns * (style_.pitch == Pitch::pica ? picaWidth : eliteWidth);
    if (margin < widestLine) leftMargin_ = margin;
  }

  void apply(const Code& c) {
    // With one code for both, the stable sort puts the on function first and the off entry is
    // never reached, so the flag has to be flipped rather than set.
    auto attribute = [&](bool& flag, F on, F off) {
      if (driver_.code(on) == driver_.code(off))
        flag = !flag;  // one code for both: it switches over
      else
        flag = c.function == on;
    };
    switch (c.function) {
      case F::initCode:
      case F::resetCode:
        // The position and the length of the page already begun stay; the default length counts
        // from the next page on.
        style_ = PrintStyle{};
        pageLength_ = 0;
        leftMargin_ = 0;
        break;
      case F::boldOn: case F::boldOff: attribute(style_.bold, F::boldOn, F::boldOff); break;
      case F::doubleStrikeOn: case F::doubleStrikeOff:
        attribute(style_.doubleStrike, F::doubleStrikeOn, F::doubleStrikeOff);
        break;
      case F::nlqOn: case F::nlqOff: attribute(style_.nlq, F::nlqOn, F::nlqOff); break;
      case F::italicOn: case F::italicOff: attribute(style_.italic, F::italicOn, F::italicOff); break;
      case F::wideOn: case F::wideOff: attribute(style_.wide, F::wideOn, F::wideOff); break;
      case F::tallOn: case F::tallOff: attribute(style_.tall, F::tallOn, F::tallOff); break;
      case F::underlineOn: case F::underlineOff:
        attribute(style_.underline, F::underlineOn, F::underlineOff);
        break;
      case F::picaCode: style_.pitch = Pitch::pica; break;
      case F::eliteCode: style_.pitch = Pitch::elite; break;
      case F::formFeedCode: newPage(); break;
      default: break;  // the auxiliary code: nothing a printer shows
    }
  }

  void control(std::uint8_t b) {
    switch (b) {
      case cr: x_ = leftMargin_; break;
      case lf: case vt: newLine(); break;
      case ff: newPage(); break;
      // Steps back by the width now in force, not by that of the character last struck.
      case bs: x_ = std::max(leftMargin_, x_ - charWidth()); break;
      case ht: {
        const int tab = tabColumns * (style_.pitch == Pitch::pica ? picaWidth : eliteWidth);
        // Stops count from the paper's edge, not from the margin: from x 30 in Pica the next one
        // is 96, from 96 it is 192.
        const int next = (x_ / tab + 1) * tab;
        if (next < widestLine) x_ = next;
        break;
      }
      default: break;  // the printer ignores it: text may hold such bytes (CP437's glyphs 1-31)
    }
  }

  void foreign(std::size_t at, std::size_t length) {
    if (reading_.foreignCodes++ == 0) {
      reading_.firstForeignAt = at;
      reading_.firstForeign = describeCode(stream_.substr(at, std::min<std::size_t>(length, 2)));
    }
  }

  StreamReading unfinished(std::size_t at) {
    reading_.truncated = true;
    reading_.truncatedAt = at;
    return finish();
  }

  void newLine() {
    x_ = leftMargin_;
    ++lineNumber_;
    // line_ counts from 0, so on a page of 72 lines the step to 72 opens the next page.
    if (++line_ >= page().length) newPage();
  }

  void newPage() {
    x_ = leftMargin_;
    // May rise twice for one line feed; places_ needs it only to differ from line to line.
    ++lineNumber_;
    line_ = 0;
    reading_.pages.emplace_back();
    page().length = pageLength();
  }

  void strike(std::uint8_t code) {
    const int width = charWidth();
    // 136 Pica characters end exactly at 1632; the next one wraps.
    if (x_ + width > widestLine) newLine();
    PrintedChar c{x_, width, code, style_};
    x_ += width;
    // x_ has already moved on, so the blank still leaves its gap.
    if (code == ' ' && !style_.underline) return;  // a blank strikes nothing
    PrintedPage& p = page();
    if (p.lines.size() <= static_cast<std::size_t>(line_)) p.lines.resize(static_cast<std::size_t>(line_) + 1);
    PrintedLine& line = p.lines[static_cast<std::size_t>(line_)];
    Place& place = places_[static_cast<std::size_t>(c.x)];
    // Outdated places are recognised by their line number and reset on use, which saves clearing
    // all 1632 of them at each new line.
    if (place.line != lineNumber_) place = Place{lineNumber_, 0, {}};
    if (place.count > 0 && !overprint(line, place, c)) return;
    // At most 1632 places with 16 characters each make 26112 entries in a line, so 16-bit indexes
    // suffice.
    if (place.count < place.chars.size()) place.chars[place.count++] = static_cast<std::uint16_t>(line.chars.size());
    line.chars.push_back(c);
    line.rightEdge = std::max(line.rightEdge, c.x + c.width);
    reading_.widest = std::max(reading_.widest, line.rightEdge);
  }

  // The characters struck at one place of the current line (up to four in each of
  // the four widths), by their index in the line.
  struct Place {
    std::uint32_t line = 0;  // the place belongs to the current line when this is lineNumber_
    std::size_t count = 0;
    std::array<std::uint16_t, 4 * mostAtOnePlace> chars;
  };

  // A character struck where others stand: false when it adds nothing.
  static bool overprint(PrintedLine& line, const Place& place, const PrintedChar& c) {
    // Only characters of equal width are compared. A merged box character takes the old one's
    // place and keeps its style.
    std::size_t there = 0;
    for (std::size_t k = 0; k < place.count; ++k) {
      PrintedChar& old = line.chars[place.chars[k]];
      if (old.width != c.width) continue;
      if (old.code == c.code && old.style == c.style) return false;
      if (std::optional<std::uint8_t> both = overprintedBoxCharacter(old.code, c.code)) {
        old.code = *both;
        return false;
      }
      ++there;
    }
    return there < mostAtOnePlace;
  }

  // One page stays even if the stream printed nothing.
  StreamReading finish() {
    // The page after the last form feed is only a page when something stands on it.
    if (reading_.pages.size() > 1 && reading_.pages.back().empty()) reading_.pages.pop_back();
    return std::move(reading_);
  }

  std::string_view stream_;
  const PrinterDriver& driver_;
  CommandSet set_;
  std::vector<Code> codes_;
  int defaultPageLength_;
  StreamReading reading_;
  PrintStyle style_;
  int pageLength_ = 0;  // 0: the default
  int leftMargin_ = 0;
  int x_ = 0;
  int line_ = 0;
  std::uint32_t lineNumber_ = 1;  // counts every line of the stream
  std::vector<Place> places_ = std::vector<Place>(widestLine);
};

}  // namespace

bool PrintedPage::empty() const {
  // True for a page without lines, and for one of plain blanks, since strike stores none of those.
  return std::all_of(lines.begin(), lines.end(), [](const PrintedLine& l) { return l.chars.empty(); });
}

StreamReading interpretStream(std::string_view stream, const PrinterDriver& driver, int defaultPageLength) {
  return Interpreter(stream, driver, defaultPageLength).run();
}

std::string describeCode(std::string_view code) {
  static constexpr std::array<std::string_view, 32> names = {
      "NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS",  "HT",  "LF",  "VT",  "FF",  "CR",  "SO",  "SI",
      "DLE", "DC1", "DC2", "DC3", "DC4", "NAK", "SYN", "ETB", "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};
  std::string out;
  for (char ch : code) {
    // Without the cast, bytes from 128 up would be negative where char is signed, pass as below 32
    // and index outside names.
    const auto b = static_cast<std::uint8_t>(ch);
    if (!out.empty()) out += ' ';
    if (b < 32)
      out += names[b];
    else if (b == 127)
      out += "DEL";
    else if (b < 127)
      out += ch;
    else
      out += std::to_string(b);
  }
  return out;
}

}  // namespace printing::render
