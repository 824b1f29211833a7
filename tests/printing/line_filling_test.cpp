// Filling printed lines: appointment texts cut into lines (with and without
// hyphenation), justified lines, and notes set into lines paragraph by paragraph.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cp437.h"
#include "printing/line_filling.h"

namespace printing {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

std::vector<std::string> allLines(std::string text, int width, bool hyphenation) {
  std::vector<std::string> lines;
  while (!text.empty()) lines.push_back(takeLine(text, width, hyphenation));
  return lines;
}

TEST(TakeLine, CutsTextsIntoLines) {
  struct Case {
    const char* why;
    std::string text;
    int width;
    bool hyphenation;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"fits, trailing blanks go", "Arzt   ", 10, true, {"Arzt"}},
      {"a blank at the border ends the line there", "Termin beim Arzt", 6, true, {"Termin", "beim", "Arzt"}},
      {"ck divides as k-k", "Zuckerlieferungen", 4, true, {"Zuk-", "ker-", "lie-", "fe-", "run-", "gen"}},
      {"the border after Zuk: the rest begins with k", "Die Zuckerlieferungen kommen", 8, true,
       {"Die Zuk-", "kerlie-", "ferungen", "kommen"}},
      {"the last division that fits is taken", "Zuckerlieferungen", 12, true, {"Zuckerliefe-", "rungen"}},
      {"without hyphenation the word moves on", "Die Zuckerlieferungen", 8, false, {"Die", "Zuckerli", "eferunge", "n"}},
      {"a four-letter word in the middle, with ck", "In die Ecke", 10, true, {"In die Ek-", "ke"}},
      {"a three-letter word is never divided", "Hol den Tee", 10, true, {"Hol den", "Tee"}},
      {"only WERK-ZEUG-ARTEN", "Werkzeugartenhaus", 15, true, {"Werkzeug-", "artenhaus"}},
      {"a line without blanks is cut hard", std::string(25, 'x'), 10, true,
       {std::string(10, 'x'), std::string(10, 'x'), std::string(5, 'x')}},
      {"a division that does not fit: back to the blank", "aaa Zucker", 6, true, {"aaa", "Zucker"}},
      {"upper-case CK", "ZUCKER", 4, true, {"ZUK-", "KER"}},
  };
  for (const Case& c : cases) EXPECT_THAT(allLines(c.text, c.width, c.hyphenation), ElementsAreArray(c.lines)) << c.why;
}

TEST(TakeLine, AWordOf255CharactersIsCutIntoPiecesOfTheWidth) {
  const std::string word(255, 'a');
  std::vector<std::string> lines = allLines(word, 70, true);
  EXPECT_THAT(lines, ElementsAre(std::string(70, 'a'), std::string(70, 'a'), std::string(70, 'a'),
                                 std::string(45, 'a')));
  EXPECT_EQ(countLines(word, 70, true), 4);
}

TEST(TakeLine, AWidthBelowOneCountsAsOne) {
  EXPECT_THAT(allLines("ab", 0, true), ElementsAre("a", "b"));
  EXPECT_THAT(allLines("ab", -7, false), ElementsAre("a", "b"));
  EXPECT_EQ(countLines("", 10, true), 0);
  EXPECT_EQ(countLines("   ", 10, true), 1);  // a text of blanks prints one empty line
}

TEST(JustifyLine, WidensGapsAlternatelyFromTheMiddleOutwards) {
  struct Case {
    const char* why;
    std::string line;
    int width;
    std::string justified;
  };
  const Case cases[] = {
      {"first pass: gaps 3, 2, 1; second pass: gap 2", "aaa bbb ccc dddd", 20, "aaa  bbb   ccc  dddd"},
      {"stops at the width within a pass", "aaa bbb ccc dddd", 17, "aaa bbb ccc  dddd"},
      {"one gap takes everything", "Im Werkzeug-", 16, "Im     Werkzeug-"},
      {"no blank: unchanged", "Zuckerlieferungen", 20, "Zuckerlieferungen"},
      {"blanks only at the ends are never widened", " abc ", 9, " abc "},
      {"already as wide", "aa bb", 5, "aa bb"},
      {"longer than the width: unchanged", "aaa bbb", 4, "aaa bbb"},
  };
  for (const Case& c : cases) {
    std::string line = c.line;
    justifyLine(line, c.width);
    EXPECT_EQ(line, c.justified) << c.why;
  }
}

// A note set with a recording printer: each piece as one line.
struct SetNote {
  std::vector<std::string> pieces;
  std::vector<std::string> expanded;
  bool ok = true;

  SetNote(std::string_view text, NoteFormat format, int failAt = -1) {
    ok = setNoteText(
        text, format,
        [this](std::string_view word) {
          expanded.emplace_back(word);
          std::string w(word);
          if (w.starts_with("%X")) w.replace(0, 2, "Platzhalter");
          return w;
        },
        [this, failAt](std::string_view piece) {
          if (static_cast<int>(pieces.size()) == failAt) return false;
          pieces.emplace_back(piece);
          return true;
        });
  }
};

TEST(NoteText, ParagraphsContinueOnFurtherLines) {
  SetNote n("Bitte die Unterlagen mitbringen und den Ausweis\r\nDanach", {20, false, false});
  EXPECT_THAT(n.pieces, ElementsAre("Bitte die ", "Unterlagen ", "mitbringen und den", "Ausweis", "Danach"));
}

TEST(NoteText, JustifiedExceptTheLastLineOfAParagraph) {
  SetNote n("aaa bbb ccc dddd eeee ff\r\ngg hh", {20, true, true});
  EXPECT_THAT(n.pieces, ElementsAre("aaa  bbb   ccc  dddd", "eeee ff", "gg hh"));
}

TEST(NoteText, HyphenationDividesTheWordThatDoesNotFit) {
  // "Die", a blank and "Zuk-" make 8, one below the width, as far as a division may
  // reach; the rest of the word is divided again at the end of the note.
  SetNote n("Die Zuckerlieferungen kommen", {9, true, false});
  EXPECT_THAT(n.pieces, ElementsAre("Die Zuk-", "kerlie-", "ferungen", "kommen"));
}

TEST(NoteText, AnOverlongWordIsCutIntoPiecesWithoutAHyphen) {
  SetNote plain("Donaudampfschifffahrt", {8, false, false});
  EXPECT_THAT(plain.pieces, ElementsAre("Donaudam", "pfschiff", "fahrt"));
  SetNote digits("+49-30-1234567-89", {8, true, true});  // nothing to divide in it
  EXPECT_THAT(digits.pieces, ElementsAre("+49-30-1", "234567-8", "9"));
}

TEST(NoteText, TheLastWordOfAParagraphStaysInItsParagraph) {
  // The word does not fit on the paragraph's line: it forms a line of its own there
  // instead of being cut or joined to the next paragraph.
  SetNote plain("aaa bbb ccc\r\nddd", {9, false, false});
  EXPECT_THAT(plain.pieces, ElementsAre("aaa bbb", "ccc", "ddd"));
  SetNote divided("aaa Zuckerdose\r\nddd", {10, true, false});
  EXPECT_THAT(divided.pieces, ElementsAre("aaa Zuk-", "kerdose", "ddd"));
}

TEST(NoteText, EmptyLinesStayAndTheEndAddsNone) {
  SetNote n("eins\r\n\r\nzwei\r\n", {20, true, true});
  EXPECT_THAT(n.pieces, ElementsAre("eins", "", "zwei"));
  SetNote empty("", {20, true, true});
  EXPECT_THAT(empty.pieces, ElementsAre());
}

TEST(NoteText, EveryWordIsExpandedWithItsBlank) {
  SetNote n("Am %X steht\r\nes", {30, false, false});
  EXPECT_THAT(n.expanded, ElementsAre("Am ", "%X ", "steht", "es"));
  EXPECT_THAT(n.pieces, ElementsAre("Am Platzhalter steht", "es"));
}

TEST(NoteText, AWordOf255CharactersEndsItsLine) {
  // The line before it is printed then; the 255 characters follow in pieces when the
  // word ends, the rest of the word on the line after them.
  const std::string text = "ab " + std::string(300, 'x') + " cd";
  SetNote n(text, {50, false, false});
  std::vector<std::string> expected = {"ab "};
  for (int i = 0; i < 5; ++i) expected.push_back(std::string(50, 'x'));
  expected.push_back(std::string(5, 'x'));
  expected.push_back(std::string(45, 'x') + " cd");
  EXPECT_THAT(n.pieces, ElementsAreArray(expected));
}

TEST(NoteText, StopsAtTheFirstPieceThatFails) {
  SetNote n("eins\r\nzwei\r\ndrei", {20, false, false}, 1);
  EXPECT_FALSE(n.ok);
  EXPECT_THAT(n.pieces, ElementsAre("eins"));
}

TEST(NoteText, AWidthBelowOneCountsAsOne) {
  SetNote n("ab", {0, true, true});
  EXPECT_THAT(n.pieces, ElementsAre("a", "b"));
}

}  // namespace
}  // namespace printing
