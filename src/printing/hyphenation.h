// German hyphenation of one word, for the printed paragraphs of the daily overview
// and of list printing.
//
//     std::vector<int> at = printing::hyphenate(" Zuckerlieferungen");
//     // {5, 8, 11, 13, 16}: divisions before the letters 5, 8, ... of the text given
//     // ("Zuc-ker-lie-fe-run-gen"; the printer makes "Zuk-" of "Zuc-" before "k")
//
// The text may hold blanks and other characters around and inside the word: every run
// of at least four letters is divided on its own, by fixed lists of prefixes, vowel
// pairs, consonant groups and word stems (hyphenation.cpp). Pure: no screen, no files.
#pragma once

#include <string_view>
#include <vector>

namespace printing {

// At most this many divisions are found in one text.
inline constexpr int maxHyphenBreaks = 40;

// The positions (1-based, ascending) of the characters a division goes before. Every
// piece keeps at least two letters, so words of three letters or less are never
// divided and words of four only in the middle. Letters are compared after the German
// upper-casing (code page 437).
std::vector<int> hyphenate(std::string_view text);

}  // namespace printing
