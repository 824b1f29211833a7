// Filling printed lines: an appointment text cut into lines of a width (divided by the
// German hyphenation where a word does not fit), lines justified by widening their
// gaps, and a note's text set into lines of a width, paragraph by paragraph.
//
//     std::string text = "aaa bbb ccc dddd eeee";
//     std::string line = printing::takeLine(text, 16, true);  // "aaa bbb ccc dddd", text "eeee"
//     printing::justifyLine(line, 20);                         // "aaa  bbb   ccc  dddd"
//
// Pure: no screen, no files. Every text is code page 437.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace printing {

// Cuts the next line of at most `width` characters (at least 1) off the front of the
// text, with its trailing blanks removed first: the whole text when it fits; else up
// to the blank at the border, or, with hyphenation, the part of the word at the border
// up to a division and "-" ("ck" divides as "k-k"), or up to the last blank before
// the border; a word longer than the width with no blank before it is cut hard.
std::string takeLine(std::string& text, int width, bool hyphenation);

// How many lines takeLine cuts from the text (0 for an empty text).
int countLines(std::string_view text, int width, bool hyphenation);

// Widens the gaps of a line with blanks until it is `width` long: one blank per gap,
// alternately right and left of the middle and working outwards, pass after pass.
// A line without blanks, or with blanks only at its first and last position, stays.
void justifyLine(std::string& line, int width);

// How a note is set.
struct NoteFormat {
  int width = 1;             // characters per line (at least 1)
  bool hyphenation = false;
  bool justify = false;
};

// Sets a note's text into lines and hands each printed piece (at most width characters)
// to `printPiece`, which prints it and starts the next line; the setting stops at the
// first false. Every word is handed to `expand` (with its blank after it) before it is
// placed, so that its placeholders are filled. Line ends (CR LF) end paragraphs; the last
// line of a paragraph is not justified, an empty one prints as an empty line, and a
// word longer than the width is cut into pieces of the width.
bool setNoteText(std::string_view text, const NoteFormat& format,
                 const std::function<std::string(std::string_view word)>& expand,
                 const std::function<bool(std::string_view piece)>& printPiece);

}  // namespace printing
