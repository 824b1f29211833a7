/*
 * Checks three small text helpers: upper-casing in code page 437, compiling and matching search
 * patterns, and quoting a word for a shell. Fixed tables cover the known cases. For the patterns,
 * random texts are added and checked against properties that hold whatever the text is, among them
 * agreement with a plain substring search. Patterns are compiled first and then matched, with the
 * same case flag in both steps.
 */
#include <gtest/gtest.h>

#include <random>

#include "common/german_upper_case.h"
#include "common/search_pattern.h"
#include "common/shell_word.h"
#include "platform/cp437.h"

namespace {

using namespace common;

TEST(GermanUpperCase, Words) {
  // The conversion goes byte by byte and keeps the length: ß becomes one S, not two. Accented
  // forms of e all end as É, while those of a, i and u lose their accent.
  struct Case {
    std::string_view from, to;
  } cases[] = {
      {"Straße"_cp, "STRASE"_cp},
      {"Müller"_cp, "MÜLLER"_cp},
      {"äöü ÄÖÜ"_cp, "ÄÖÜ ÄÖÜ"_cp},
      {"éêëè âàá îìí æ å ûùú ñ"_cp, "ÉÉÉÉ AAA III Æ Å UUU Ñ"_cp},
      {"abc xyz 123 {|}~"_cp, "ABC XYZ 123 {|}~"_cp},
      {"ÿ ç ï ô ò"_cp, "ÿ ç ï ô ò"_cp},  // not in the table: unchanged
  };
  for (const Case& c : cases) EXPECT_EQ(germanUpperCase(c.from), c.to) << platform::cp437ToUtf8(c.from);
}

TEST(GermanUpperCase, EveryByteOutsideTheTableStays) {
  std::string_view changing = "abcdefghijklmnopqrstuvwxyzüéâäàåêëèîìæöûùáíúñß"_cp;
  // The counter is an int because an unsigned char would wrap from 255 to 0 and the loop would not
  // end.
  for (int b = 0; b < 256; ++b) {
    auto c = static_cast<unsigned char>(b);
    if (changing.find(static_cast<char>(c)) != std::string_view::npos) {
      EXPECT_NE(germanUpperCase(c), c) << b;
    } else {
      EXPECT_EQ(germanUpperCase(c), c) << b;
    }
  }
}

TEST(SearchPattern, Compile) {
  // In compiled form, # becomes byte 0 (any run) and ^ becomes byte 1 (one character); a # before
  // either makes it literal. Pairs are taken from the left, so a###b is a literal # followed by a
  // run. Expected values with a byte 0 need their length given, since a plain C string would end
  // there.
  struct Case {
    std::string_view text;
    bool ignoreCase;
    std::string compiled;
  } cases[] = {
      {"Ar#t", false, std::string("Ar\0t", 4)},
      {"A^z", false, "A\1z"},
      {"##", false, "#"},
      {"#^", false, "^"},
      {"a###b", true, std::string("A#\0B", 4)},
      {"#", false, std::string("\0", 1)},
      {"x#", false, std::string("x\0", 2)},
      {"straße"_cp, true, "STRASE"},
      {"", false, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(compilePattern(c.text, c.ignoreCase), c.compiled) << c.text;
  // A pattern that is too long is cut to the limit, not refused.
  EXPECT_EQ(compilePattern(std::string(300, 'x'), false).size(), maxPatternLength);
}

TEST(SearchPattern, Match) {
  // A run may be empty, as in ZAHN#ARZT against zahnarzt, while ^ takes one character, except at
  // the end of the text. For A^z in AbcAxz, the try at the first A takes b for ^ and fails at c;
  // the next one starts at the second A and finds x and z.
  struct Case {
    std::string_view pattern, text;
    bool ignoreCase, matches;
  } cases[] = {
      {"Ar#t", "Arzttermin", false, true},
      {"Ar#t", "Arbeit", false, true},
      {"Ar#t", "Aroma", false, false},
      {"A^z", "Arzt", false, true},
      {"A^z", "Azt", false, false},
      {"A^z", "xxAbzyy", false, true},
      {"A^z", "AbcAxz", false, true},  // the first A fails, the search goes on after it
      {"##", "Zimmer #12", false, true},
      {"##", "Zimmer 12", false, false},
      {"#^", "2^3", false, true},
      {"zahn", "Zahnarzt", true, true},
      {"zahn", "Zahnarzt", false, false},
      {"Zahn", "Termin Zahnarzt", false, true},
      {"ZAHN#ARZT", "zahnarzt", true, true},
      {"zahn#arzt", "Zahn beim Arzt", true, true},
      {"arzt#zahn", "Zahnarzt", true, false},
      {"ü"_cp, "MÜLLER"_cp, true, true},
      {"", "alles", false, true},
      {"Termin^", "Termin", false, true},  // the end of the text need not be reached
      {"T^^m", "Team", false, true},
      {"T^^m", "Tam", false, false},
      {"T^^m", "Tream", false, false},
      {"T^^m", "Trxm", false, true},
      {"a^b^c", "a1b2c", false, true},
      {"a^b^c", "a1b22c", false, false},
      {"#a#b#", "xxaxxbxx", false, true},
  };
  for (const Case& c : cases) {
    // With ignoreCase the pattern is upper-cased here, so matching must get the same flag, or an
    // unconverted text would be compared with capitals.
    std::string compiled = compilePattern(c.pattern, c.ignoreCase);
    EXPECT_EQ(matchPattern(c.text, compiled, c.ignoreCase), c.matches) << c.pattern << " ~ " << c.text;
  }
}

TEST(SearchPattern, LeadingAnyRunChangesNothing) {
  // A pattern may match anywhere in the text, so a run in front adds nothing. The empty text and
  // the incomplete "zah" check this for failures too.
  const char* texts[] = {"Zahnarzt", "zahn", "Termin beim zahnarzt", "Arzt", "", "zah", "ZAHN"};
  for (bool ignoreCase : {false, true})
    for (const char* text : texts)
      EXPECT_EQ(matchPattern(text, compilePattern("#zahn", ignoreCase), ignoreCase),
                matchPattern(text, compilePattern("zahn", ignoreCase), ignoreCase))
          << text << " ignoreCase=" << ignoreCase;
}

}  // namespace

namespace {

// Random texts and patterns over a small alphabet, so that runs repeat and overlap:
// the properties below must hold for all of them, and every match must end.
TEST(SearchPattern, PropertiesOnRandomTexts) {
  // The fixed seed gives the same texts in each run, so a failure can be repeated.
  std::mt19937 random(4711);
  const std::string alphabet = "abAB#^\x81\x9a";  // ü and Ü too
  auto randomText = [&](std::size_t maxLength) {
    std::string s(random() % (maxLength + 1), ' ');
    for (char& c : s) c = alphabet[random() % alphabet.size()];
    return s;
  };
  for (int round = 0; round < 20000; ++round) {
    std::string text = randomText(12);
    std::string typed = randomText(5);
    for (bool ignoreCase : {false, true}) {
      std::string compiled = compilePattern(typed, ignoreCase);
      bool matches = matchPattern(text, compiled, ignoreCase);
      // (A "#" before "#" or "^" would make that character literal instead.)
      if (typed.empty() || (typed[0] != '#' && typed[0] != '^')) {
        EXPECT_EQ(matchPattern(text, compilePattern("#" + typed, ignoreCase), ignoreCase), matches)
            << "leading # with " << typed << " ~ " << text;
      }
      if (ignoreCase) {
        // Upper-casing the text beforehand must not change the result, since matching without
        // regard to case does the same itself.
        EXPECT_EQ(matchPattern(germanUpperCase(text), compiled, true), matches) << typed << " ~ " << text;
      }
      // Without wildcards the pattern is plain text, and the result must agree with an ordinary
      // substring search.
      if (compiled.find_first_of(std::string("\0\1", 2)) == std::string::npos) {
        std::string haystack = ignoreCase ? germanUpperCase(text) : text;
        EXPECT_EQ(matches, haystack.find(compiled) != std::string::npos) << typed << " ~ " << text;
      }
      // A text that starts with the literal pattern always matches it.
      std::string literal;
      // Builds a text that fits the pattern by putting an x where one character is free. Patterns
      // with a run are left out by the condition that follows.
      for (char c : compiled) literal += c == '\0' ? "" : c == '\1' ? "x" : std::string(1, c);
      if (!literal.empty() && compiled.find('\0') == std::string::npos) {
        EXPECT_TRUE(matchPattern(literal + text, compiled, ignoreCase)) << typed << " ~ " << literal + text;
      }
    }
  }
}

// Within single quotes a shell takes everything literally except the quote itself. An apostrophe
// therefore closes the quotes, follows as \' and opens them again: o'brien becomes 'o'\''brien'.
// An empty word needs '' because it would otherwise vanish from the command line.
TEST(ShellWord, QuotedOnlyWhereAShellWouldReadItOtherwise) {
  struct Case {
    const char* text;
    const char* word;
  };
  const Case cases[] = {
      {"/usr/bin/molvenda", "/usr/bin/molvenda"},
      {"/c/home/anna/MV4.CFG", "/c/home/anna/MV4.CFG"},
      {"a-b_c+d@e:f,g", "a-b_c+d@e:f,g"},
      {"", "''"},
      {"two words", "'two words'"},
      {"o'brien", "'o'\\''brien'"},
      {"$HOME;rm -rf ~`x` *|&<>()", "'$HOME;rm -rf ~`x` *|&<>()'"},
      {"a=b", "'a=b'"},  // would be an assignment as the first word
      {"100%", "'100%'"},
      {"büro", "'büro'"},
      {"tab\there", "'tab\there'"},
  };
  for (const Case& c : cases) EXPECT_EQ(shellWord(c.text), c.word) << c.text;
}

}  // namespace
