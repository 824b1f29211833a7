/*
 * Has the stream interpreted into pages of positioned characters, then puts each line on a grid of
 * equally wide columns. The cells hold code page 437 bytes until the line is complete, so that one
 * byte is one column; only then do they become UTF-8.
 */
#include "batch/printout_text.h"

#include <algorithm>

#include "platform/cp437.h"
#include "printing/render/paper_size.h"
#include "printing/render/stream_interpreter.h"

namespace batch {
namespace {

using printing::render::PrintedChar;
using printing::render::PrintedLine;

// The width of a column of the line: Elite when all of it is Elite, else Pica.
int columnWidth(const PrintedLine& line) {
  // A single character of another pitch makes the whole line Pica.
  const bool elite = std::all_of(line.chars.begin(), line.chars.end(), [](const PrintedChar& c) {
    return c.style.pitch == printing::render::Pitch::elite;
  });
  return elite ? printing::render::eliteWidth : printing::render::picaWidth;
}

std::string textOfLine(const PrintedLine& line) {
  const int width = columnWidth(line);
  std::string cells;
  for (const PrintedChar& c : line.chars) {  // in the order struck: the last one stays
    // Rounds to the nearest column: were the width 10, x = 14 would give column 1 and x = 15
    // column 2.
    const auto column = static_cast<std::size_t>((c.x + width / 2) / width);
    if (cells.size() <= column) cells.resize(column + 1, ' ');
    // A space never wipes out a character already struck there.
    if (c.code != ' ' || cells[column] == ' ') cells[column] = static_cast<char>(c.code);
  }
  std::string out;
  for (char c : cells) platform::appendUtf8(out, platform::cp437ToUnicode(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

std::string printoutAsUtf8(std::string_view stream, const printing::PrinterDriver& driver) {
  const printing::render::PaperSize paper = printing::render::localePaper();
  const int linesOfPaper = static_cast<int>(paper.height * printing::render::linesPerInch / 72.0);
  const printing::render::StreamReading reading = printing::render::interpretStream(stream, driver, linesOfPaper);
  std::string out;
  for (std::size_t p = 0; p < reading.pages.size(); ++p) {
    // The form feed stands between pages, so none follows the last.
    if (p > 0) out += '\f';
    for (const PrintedLine& line : reading.pages[p].lines) out += textOfLine(line) + '\n';
  }
  return out;
}

}  // namespace batch
