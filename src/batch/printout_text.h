// A printout written to standard output on a UTF-8 locale, to be read there: the
// stream is read as the printer reads it (printing/render/stream_interpreter.h) and
// set down as lines of text in UTF-8. What a printer strikes over each other (a
// carriage return, a backspace: the frame junctions of the year calendar, the time
// beside the text of the daily overview) stands in one line, each place showing the
// character struck last (two frame characters merged into the one that draws both);
// the driver's codes and the attributes are gone, so none of their bytes reaches a
// terminal, nor does any other control byte of the stream: a line ends with "\n", a
// page with a form feed. Elite lines keep their columns; a wide character takes two.
#pragma once

#include <string>
#include <string_view>

#include "printing/printer_driver.h"

namespace batch {

std::string printoutAsUtf8(std::string_view stream, const printing::PrinterDriver& driver);

}  // namespace batch
