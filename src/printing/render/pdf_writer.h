// Draws interpreted pages (stream_interpreter.h) into a PDF document with cairo.
//
// The page: the paper of the locale (paper_size.h); the printer's first column at the
// left edge and its first line at the top edge, as on the sheet in the printer (the
// job's own margins make the white border). A line is 1/6 inch high, less where the
// job's page length would not fit the paper (72 lines on A4: 11.7 points); a Pica
// character is 1/10 inch wide, Elite 1/12. When the widest line does not fit between
// the left edge and a quarter inch before the right one, every page is drawn smaller
// by the same factor.
//
// The characters: the font of printer_fonts.h, sized so that "│" fills the line from
// top to bottom and every character fills its width, so frames join up. Bold and
// italic take the font's bold and oblique styles; double strike prints the character a
// second time a little lower; wide doubles the width, tall the height (downwards,
// over the next line); underline draws a line below the character's whole width (a
// blank's too). Draft is printed in dark grey, NLQ in black. Characters printed over
// each other are drawn over each other.
#pragma once

#include <string>

#include "printing/render/paper_size.h"
#include "printing/render/printer_fonts.h"
#include "printing/render/stream_interpreter.h"

namespace printing::render {

// Writes the pages of `reading` (at least one: an empty sheet stands for none) as a
// PDF document to the open file `fd`. 0 on success, else the errno value of the
// write that failed (EIO when cairo failed in itself).
int writePdf(const StreamReading& reading, const PaperSize& paper, const PrinterFonts& fonts, int fd,
             const std::string& title);

}  // namespace printing::render
