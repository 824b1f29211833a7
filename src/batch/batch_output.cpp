#include "batch/batch_output.h"

#include <unistd.h>

#include "platform/cp437.h"

namespace batch {

std::string plainMessageText(std::string_view cp437) {
  std::string out;
  out.reserve(cp437.size());
  for (char c : cp437) {
    if (c == '~' || c == '\x03') continue;
    out += c == '\r' ? '\n' : c;
  }
  return out;
}

std::string BatchOutput::encoded(std::string_view cp437) const {
  // Texts come from files others may have written (an imported calendar): a control
  // byte in them must never reach a terminal as one (ESC would start a terminal
  // command). In UTF-8 they show as the glyphs the program's screen shows; in code
  // page 437 for a terminal as "?"; into a file or a pipe as they are.
  if (utf8_) return platform::cp437ToUtf8(cp437, platform::ControlBytes::asGlyphs);
  std::string text(cp437);
  if (outIsTerminal_)
    for (char& c : text)
      if (static_cast<unsigned char>(c) < 32 || c == 127) c = '?';
  return text;
}

void BatchOutput::line(std::string_view cp437) {
  std::string text = encoded(cp437);
  text += '\n';
  std::fwrite(text.data(), 1, text.size(), out_);
}

bool BatchOutput::isTerminal(std::FILE* f) {
  const int fd = f != nullptr ? ::fileno(f) : -1;
  return fd >= 0 && ::isatty(fd) == 1;
}

void BatchOutput::write(std::string_view bytes) { std::fwrite(bytes.data(), 1, bytes.size(), out_); }

void BatchOutput::message(std::string_view cp437) {
  // Each line of the message encoded by itself, so its line ends stay line ends.
  const std::string plain = plainMessageText(cp437);
  std::string text;
  for (std::size_t start = 0; start <= plain.size();) {
    std::size_t end = plain.find('\n', start);
    if (end == std::string::npos) end = plain.size();
    text += encoded(std::string_view(plain).substr(start, end - start));
    if (end < plain.size()) text += '\n';
    start = end + 1;
  }
  while (!text.empty() && text.back() == '\n') text.pop_back();
  text += '\n';
  std::fflush(out_);
  std::fwrite(text.data(), 1, text.size(), err_);
  std::fflush(err_);
}

bool BatchOutput::flush() {
  const bool written = std::fflush(out_) == 0 && std::ferror(out_) == 0;
  std::fflush(err_);
  return written;
}

}  // namespace batch
