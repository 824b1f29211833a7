// How long the escape sequences of the printer languages are that the shipped
// drivers speak: Epson ESC/P and ESC/P2 (9- and 24-pin printers) and the IBM
// Proprinter. A stream may hold sequences its driver never sends (it was made with
// another driver, or a driver's code line was edited); the interpreter steps over
// them by these lengths, parameters and graphics data included, so that none of
// their bytes is printed as text.
//
// Lengths count the escape byte, the command byte, the fixed parameters and the data
// the parameters announce:
//     ESC @  ESC E  ESC 4 ...             2 bytes
//     ESC W n  ESC - n  ESC x n ...       3
//     ESC C n (ESC C 0 n: inches)         3 (4)
//     ESC $ nL nH  ESC \ nL nH            4
//     ESC K/L/Y/Z nL nH d...              4 + nL + 256 nH
//     ESC * m nL nH d...                  5 + (nL + 256 nH) x 1, 3 or 6 by the mode m
//     ESC ^ m nL nH d...                  5 + 2 (nL + 256 nH)
//     ESC ( c nL nH d...                  5 + nL + 256 nH (ESC/P2's extended commands)
//     ESC . c v h m nL nH d...            raster graphics, data by its compression
//     ESC B/D/b ... NUL                   tab stops, up to the NUL
//     ESC & NUL n m (a0 a1 a2 d...)...    characters loaded into the printer
// The Proprinter differs in a few: ESC : (Elite) 2, ESC X n m 4, ESC \ nL nH d... and
// ESC = nL nH d... 4 + the data, ESC ^ c 3, ESC [ c nL nH d... 5 + the data, ESC P n 3,
// ESC 5 n 3, ESC 4 and ESC j 2, ESC _ n 3. An escape byte before any other byte is a
// sequence of 2.
#pragma once

#include <cstddef>
#include <string_view>

#include "printing/printer_driver.h"

namespace printing::render {

enum class CommandSet { escp, proprinter };

// The language a driver's codes are written in: the Proprinter's when its Elite
// code is ESC :, its Pica code DC2 or its NLQ code ESC I; ESC/P otherwise.
CommandSet commandSetOf(const PrinterDriver& driver);

struct EscapeSequence {
  bool complete = false;   // false: the bytes end before the sequence does
  std::size_t length = 0;  // when complete
};

// The sequence at the start of `bytes`, whose first byte is ESC (27).
EscapeSequence escapeSequenceAt(std::string_view bytes, CommandSet set);

}  // namespace printing::render
