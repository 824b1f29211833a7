#include "batch/batch_output.h"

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
  return utf8_ ? platform::cp437ToUtf8(cp437) : std::string(cp437);
}

void BatchOutput::line(std::string_view cp437) {
  std::string text = encoded(cp437);
  text += '\n';
  std::fwrite(text.data(), 1, text.size(), out_);
}

void BatchOutput::write(std::string_view bytes) { std::fwrite(bytes.data(), 1, bytes.size(), out_); }

void BatchOutput::message(std::string_view cp437) {
  std::string text = encoded(plainMessageText(cp437));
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
