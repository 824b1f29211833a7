// libFuzzer target over the German hyphenation and the filling of printed lines, which
// take the user's appointment texts and notes: the first byte is the width (as a signed
// number, so that widths below one come too), the second chooses hyphenation and
// justification, the rest is the text. Divisions must lie inside runs of letters and
// leave two letters on each side; lines and note pieces must keep to the width (at
// least 1); justified lines must reach the width without losing a character; and the
// characters printed must be the text's, apart from blanks, hyphens and the "ck" that
// divides as "k-k". Built only with clang and -DMOLVENDA_FUZZ=ON; not part of the test run.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "common/german_upper_case.h"
#include "printing/hyphenation.h"
#include "printing/line_filling.h"

namespace {

bool isLetter(unsigned char c) {
  c = common::germanUpperCase(c);
  return (c >= 'A' && c <= 'Z') || c == 142 || c == 153 || c == 154;
}

// The characters that must come through: no blanks and hyphens, c and k alike.
std::string content(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == ' ' || c == '-') continue;
    out += c == 'c' || c == 'C' || c == 'K' ? 'k' : c;
  }
  return out;
}

// A note's text without the line ends that end its paragraphs.
std::string withoutParagraphEnds(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size()) {
      if (text[i + 1] != '\n') out += text.substr(i, 2);
      ++i;
      continue;
    }
    out += text[i];
  }
  return out;
}

void checkDivisions(std::string_view text) {
  const std::vector<int> breaks = printing::hyphenate(text);
  if (breaks.size() > static_cast<std::size_t>(printing::maxHyphenBreaks)) std::abort();
  int last = 0;
  for (int b : breaks) {
    if (b <= last || b < 3 || b + 1 > static_cast<int>(text.size())) std::abort();
    for (int p = b - 2; p <= b + 1; ++p)
      if (!isLetter(static_cast<unsigned char>(text[static_cast<std::size_t>(p - 1)]))) std::abort();
    last = b;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const int width = static_cast<std::int8_t>(data[0]);
  const bool hyphenation = (data[1] & 1) != 0;
  const bool justify = (data[1] & 2) != 0;
  const std::string_view text(reinterpret_cast<const char*>(data) + 2, size - 2);
  const std::size_t room = static_cast<std::size_t>(width < 1 ? 1 : width);

  checkDivisions(text.substr(0, 300));

  // Appointment texts hold at most 255 characters.
  const std::string_view appointment = text.substr(0, 255);
  std::string rest(appointment);
  std::string printed;
  std::size_t lines = 0;
  while (!rest.empty()) {
    std::string line = printing::takeLine(rest, width, hyphenation);
    if (line.size() > room || ++lines > appointment.size() + 1) std::abort();
    if (justify && !rest.empty()) {
      const std::string before = line;
      printing::justifyLine(line, width);
      if (content(line) != content(before) || line.size() < before.size()) std::abort();
      const std::size_t inner = before.find(' ', 1);
      if (inner != std::string::npos && inner + 1 < before.size() && before.size() < room && line.size() != room)
        std::abort();
    }
    printed += line;
  }
  if (static_cast<int>(lines) != printing::countLines(appointment, width, hyphenation)) std::abort();
  if (content(printed) != content(appointment)) std::abort();

  std::string pieces;
  const printing::NoteFormat format{width, hyphenation, justify};
  const bool done = printing::setNoteText(
      text, format, [](std::string_view word) { return std::string(word); },
      [&](std::string_view piece) {
        if (piece.size() > room) std::abort();
        pieces += piece;
        return true;
      });
  if (!done || content(pieces) != content(withoutParagraphEnds(text))) std::abort();

  // Words that grow when their placeholders are filled, and a printer that gives up.
  int left = data[1] >> 2;
  printing::setNoteText(
      text, format, [](std::string_view word) { return std::string(word) + std::string(word); },
      [&](std::string_view piece) {
        if (piece.size() > room) std::abort();
        return left-- > 0;
      });
  return 0;
}
