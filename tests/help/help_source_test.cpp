// The help compiler: the markup laid out in lines with the ranges where the text
// stands, the rules a page must keep, and the manual page.
#include "help_source.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cp437.h"

namespace helpsource {
namespace {

// Feeds small pieces of help markup to HelpSource and checks the pages, tables, error messages and
// manual page it makes of them. Most tests go through compile, which adds one text, asks for the
// help file and keeps the image together with the errors of both steps. Page text in an image is
// in code page 437 and ranges count from 1, so utf8 and covered translate before anything is
// compared with the literals here. The rule cases expect an error and no image, while the manual
// page is made from the source directly, without a help file.
struct Compiled {
  std::optional<help::HelpFileImage> image;
  std::vector<SourceError> errors;
  HelpSource source;
};

// Both steps add to the same list of errors, so a test sees a mistake no matter which of them
// finds it. The image stays empty when the source breaks a rule.
Compiled compile(std::string_view text) {
  Compiled c;
  c.source.addText("t.txt", text, c.errors);
  c.image = c.source.helpFile(c.errors);
  return c;
}

std::string utf8(std::string_view cp437) { return platform::cp437ToUtf8(cp437); }

// The text a range covers on a page.
std::string covered(const help::HelpPage& page, int line, int column, int length) {
  // The range is cut out before the conversion, because a column is one byte in code page 437
  // while an umlaut takes two bytes in UTF-8. A line outside the page makes at() throw, which
  // fails the test instead of reading past the vector.
  return utf8(page.lines.at(static_cast<std::size_t>(line - 1)).substr(static_cast<std::size_t>(column - 1),
                                                                         static_cast<std::size_t>(length)));
}

TEST(HelpSourceLayout, ParagraphsAreWrappedAndRangesPointAtTheirText) {
  Compiled c = compile(
      "@page a Titel der Seite\n"
      "Ein Absatz, der länger ist als eine Zeile des Hilfefensters und darum umbrochen\n"
      "wird, mit einem {hervorgehobenen Teil} und einem [Verweis auf b](b), dazu\n"
      "ein Satzzeichen direkt dahinter: {Wort}.\n"
      "\n"
      "# Zweite Überschrift\n"
      "@page b Seite B\n"
      "Text.\n");
  ASSERT_TRUE(c.errors.empty()) << c.errors[0].what;
  ASSERT_TRUE(c.image);
  const help::HelpPage& p = c.image->pages[0];
  EXPECT_EQ(utf8(p.lines[0]), "Titel der Seite") << "the title comes first";
  EXPECT_EQ(p.lines[1], "");
  // The size is taken from the unconverted line, where bytes and columns are the same.
  for (const std::string& line : p.lines) EXPECT_LE(line.size(), 72u) << line;
  EXPECT_EQ(p.header.headings[0], 1);
  // Headings hold line numbers counted from 1, hence the subtraction. The title has taken the
  // first slot, so the "#" heading is in the second.
  EXPECT_EQ(utf8(p.lines[p.header.headings[1] - 1]), "Zweite Überschrift");

  const help::HighlightRange& h0 = p.header.highlights[0];
  EXPECT_EQ(covered(p, h0.line, h0.column, h0.length), "hervorgehobenen Teil");
  const help::HighlightRange& h1 = p.header.highlights[1];
  EXPECT_EQ(covered(p, h1.line, h1.column, h1.length), "Wort");
  // Four characters past the start of "Wort" comes the full stop: it is not part of the highlight,
  // but no line break or blank may separate them.
  EXPECT_EQ(p.lines[h1.line - 1].substr(h1.column - 1 + 4, 1), ".") << "punctuation stays with its word";
  const help::CrossReference& r = p.header.references[0];
  EXPECT_EQ(covered(p, r.line, r.column, r.length), "Verweis auf b");
  // Page b is defined after the text that refers to it, so a target may be named before its page
  // appears.
  EXPECT_EQ(r.target, 2u);
  EXPECT_EQ(p.header.crossReferenceCount(), 1);
  // Words joined by one blank, in source order.
  std::string all;
  // Starts after the title and its blank line. The phrase looked for runs across a line end of the
  // source, which shows that those breaks count as plain blanks.
  for (std::size_t i = 2; i < p.lines.size(); ++i) all += p.lines[i] + " ";
  EXPECT_NE(utf8(all).find("Hilfefensters und darum umbrochen wird, mit einem"), std::string::npos) << utf8(all);
}

TEST(HelpSourceLayout, ListsTablesAndVerbatimLines) {
  // The list item goes on in an indented second source line, one term is too long for its column,
  // and the last line holds markup characters that must stay as they are.
  Compiled c = compile(
      "@page a A\n"
      "- ein Punkt, der so lang ist, dass er auf die nächste Zeile umbrochen werden muss\n"
      "  und weitergeht\n"
      "|F1|Hilfe\n"
      "|Umschalt-F1|das Stichwortverzeichnis mit einer langen Erklärung, die umbrochen wird\n"
      "|Ein sehr langer Begriff der Tabelle|steht allein\n"
      ">   [genau so] {wie} \\hier\n");
  ASSERT_TRUE(c.errors.empty()) << c.errors[0].what;
  const auto& lines = c.image->pages[0].lines;
  std::vector<std::string> shown;
  for (const auto& l : lines) shown.push_back(utf8(l));
  // List text hangs at 4 columns. Table text starts after 15, which is 2 of indent, 11 for
  // "Umschalt-F1" and 2 of gap; the longer term does not widen the column but puts its text on the
  // next line. The verbatim line loses one of its three blanks after ">" and keeps two.
  EXPECT_EQ(shown, (std::vector<std::string>{
                       "A",
                       "",
                       "  - ein Punkt, der so lang ist, dass er auf die nächste Zeile umbrochen",
                       "    werden muss und weitergeht",
                       "  F1           Hilfe",
                       "  Umschalt-F1  das Stichwortverzeichnis mit einer langen Erklärung, die",
                       "               umbrochen wird",
                       "  Ein sehr langer Begriff der Tabelle",
                       "               steht allein",
                       "  [genau so] {wie} \\hier",
                   }));
}

TEST(HelpSourceLayout, TheTableOfContentsKeywordsAndContexts) {
  Compiled c = compile(
      "@page a Erste\n@contents\n@context 1180 1001\n@keyword Wort\nText.\n"
      "@page b Zweite\n@contents   Eingerückt\n@context 1298\n@keyword Wort\n@keyword Anderes\nText.\n"
      "@page m NUR HANDBUCH\n@only man\nText.\n");
  ASSERT_TRUE(c.errors.empty()) << c.errors[0].what;
  const help::HelpFileImage& image = *c.image;
  EXPECT_EQ(image.pages.size(), 2u) << "a page of the manual only is not in the help file";
  ASSERT_EQ(image.contents.size(), 2u);
  // One blank ends the directive and the rest belong to the title, so three blanks in the source
  // give an indent of two.
  EXPECT_EQ(utf8(image.contents[1].title), "  Eingerückt");
  EXPECT_EQ(image.contents[1].page, 2u);
  ASSERT_EQ(image.contexts.size(), 3u);
  // 1001 stands after 1180 in the source but comes first here.
  EXPECT_EQ(image.contexts[0], (help::ContextEntry{1001, 1})) << "sorted by context";
  EXPECT_EQ(image.contexts[2], (help::ContextEntry{1298, 2}));
  ASSERT_EQ(image.keywords.size(), 2u);
  // A keyword used on two pages becomes one entry that lists both. The entries themselves stay in
  // the order of first use, with "Wort" before "Anderes".
  EXPECT_EQ(image.keywords[0].keyword, "Wort");
  EXPECT_EQ(image.keywords[0].pages[0], 1u);
  EXPECT_EQ(image.keywords[0].pages[1], 2u);
  EXPECT_EQ(image.keywords[0].pages[2], 0u);
  EXPECT_EQ(image.lineWidth, 72);
  // Title, blank line and one line of text make 3.
  EXPECT_EQ(image.linesPerPage, 3) << "L is the longest page";
  EXPECT_EQ(image.right - image.left, 76);
}

struct RuleCase {
  const char* what;
  std::string source;
  // Just a part is compared, so the rest of the wording can change without breaking the case.
  const char* error;  // part of the message
};

class HelpSourceRules : public ::testing::TestWithParam<RuleCase> {};

std::string repeat(const std::string& piece, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += piece;
  return out;
}

TEST_P(HelpSourceRules, AreReportedAndNothingIsMade) {
  Compiled c = compile(GetParam().source);
  EXPECT_FALSE(c.image);
  // Must stop the test here, since the message further down reads the first error.
  ASSERT_FALSE(c.errors.empty());
  bool found = false;
  // One mistake may lead to several messages, so it is enough that one of them matches.
  for (const auto& e : c.errors) found = found || e.what.find(GetParam().error) != std::string::npos;
  EXPECT_TRUE(found) << c.errors[0].where << ": " << c.errors[0].what;
}

// The limits are exceeded by one. The title counts as a heading, so four "#" lines make five, and
// it takes two lines with its blank, so 119 verbatim lines make a page of 121. The arrow does have
// a place in code page 437, but at 1A, among the control characters, and so gets a different
// message from the euro sign, which has none.
INSTANTIATE_TEST_SUITE_P(
    Cases, HelpSourceRules,
    ::testing::Values(
        RuleCase{"unknown target", "@page a A\n[weg](nirgends)\n", "unknown page: nirgends"},
        RuleCase{"sixteen references", "@page a A\n" + repeat("[x](a)\n", 16), "more than 15 cross references"},
        RuleCase{"twenty-one highlights", "@page a A\n" + repeat("{x}\n", 21), "more than 20 highlighted"},
        RuleCase{"five headings", "@page a A\n" + repeat("# H\n", 4), "more than 4 heading"},
        RuleCase{"a context twice", "@page a A\n@context 1001\n@page b B\n@context 1001\n", "context 1001"},
        RuleCase{"a bad context", "@page a A\n@context 99999\n", "bad help context"},
        RuleCase{"a long keyword", "@page a A\n@keyword " + std::string(31, 'k') + "\n", "1 to 30"},
        RuleCase{"a keyword on 21 pages", [] {
                   std::string s;
                   // The ids run from p0 to p20, which puts the keyword on 21 pages, one more than
                   // an entry has slots for.
                   for (int i = 0; i < 21; ++i) s += "@page p" + std::to_string(i) + " P\n@keyword K\n";
                   return s;
                 }(),
                 "more than 20 pages"},
        RuleCase{"an open brace", "@page a A\n{offen\n", "no closing }"},
        RuleCase{"a lone bracket", "@page a A\nhier ] zu\n", "without its opening"},
        RuleCase{"markup in markup", "@page a A\n{a [b](a)}\n", "markup inside markup"},
        RuleCase{"a reference without target", "@page a A\n[b] c\n", "needs (ID)"},
        RuleCase{"no code page 437 form", "@page a A\nEuro €\n", "code page 437"},
        RuleCase{"a control character", "@page a A\nPfeil \xE2\x86\x92\n", "control character"},
        RuleCase{"text before the first page", "Hallo\n@page a A\n", "before the first @page"},
        RuleCase{"a page id twice", "@page a A\n@page a B\n", "given twice"},
        RuleCase{"a bad page id", "@page ä A\n", "bad page id"},
        RuleCase{"a page without title", "@page a\n", "needs a title"},
        RuleCase{"a word wider than a line", "@page a A\n" + std::string(73, 'w') + "\n", "longer than a line"},
        RuleCase{"a verbatim line too wide", "@page a A\n> " + std::string(73, 'v') + "\n", "line longer than 72"},
        RuleCase{"a page too long", "@page a A\n" + repeat("> x\n", 119), "page longer than 120"},
        RuleCase{"an unknown directive", "@page a A\n@seite\n", "unknown directive"},
        RuleCase{"a table item without its bar", "@page a A\n|Term Text\n", "|Term|Text"}),
    [](const ::testing::TestParamInfo<RuleCase>& p) {
      std::string name;
      // The same replacement for each character that a test name may not hold: "twenty-one
      // highlights" becomes "twenty_one_highlights".
      for (const char* c = p.param.what; *c != '\0'; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
      return name;
    });

TEST(HelpSourceManualPage, SectionsEscapesAndMarkup) {
  HelpSource s;
  std::vector<SourceError> errors;
  // The four backslashes are two in the markup, which stand for a single one in the text. Page b
  // has both a title and a different contents entry, to show which of them the manual uses.
  s.addText("t.txt",
            "@page a Größe und Maß\n@contents\nDer Schalter --today und \\\\ ein {Wort} und [ein Verweis](b).\n"
            "@page b Abschnitt\n@contents   Eingerückt\n.Punkt am Anfang\n"
            "|F1|Hilfe\n> wörtlich -x\n"
            "@page h Nur Hilfe\n@only help\nnicht im Handbuch\n",
            errors);
  ASSERT_TRUE(errors.empty());
  const std::string man = s.manualPage();
  EXPECT_NE(man.find(".TH MOLVENDA 1 "), std::string::npos);
  // The result is compared without conversion, since the manual page is UTF-8, unlike the help
  // file.
  EXPECT_NE(man.find(".SH GRÖSSE UND MASS\n"), std::string::npos) << "a chapter, upper case, ß as SS";
  // The contents entry decides the level, but the heading is the title of the page, not
  // "Eingerückt".
  EXPECT_NE(man.find(".SS Abschnitt\n"), std::string::npos) << "an indented contents entry is a subsection";
  // Each hyphen is escaped, because a plain one may be printed as a typographic hyphen that cannot
  // be copied into a command line.
  EXPECT_NE(man.find("\\-\\-today"), std::string::npos);
  // A highlight turns bold and a reference italic, with its target left out. The backslash is
  // written as \e, since a bare one would start an escape.
  EXPECT_NE(man.find("\\e ein \\fBWort\\fR und \\fIein Verweis\\fR."), std::string::npos) << man;
  // A full stop at the start of a line would be read as a request and the line lost; the
  // zero-width \& in front prevents that.
  EXPECT_NE(man.find("\n\\&.Punkt am Anfang\n"), std::string::npos) << "a line may not start a request";
  EXPECT_NE(man.find(".TP 4\nF1\nHilfe\n"), std::string::npos);
  // Between .nf and .fi lines are not filled, so verbatim text keeps its breaks, but hyphens still
  // need their escape.
  EXPECT_NE(man.find(".nf\nwörtlich \\-x\n.fi\n"), std::string::npos);
  EXPECT_EQ(man.find("nicht im Handbuch"), std::string::npos);
}

}  // namespace
}  // namespace helpsource
