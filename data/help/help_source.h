// The readable source of the help text and what is made of it: the help file
// MV4.HLP (help_file_format.h) and the manual page molvenda.1.
//
// A source file is UTF-8 text; every character must have a code page 437 form.
// Lines starting with "//" are comments. A page begins with a directive line and
// runs to the next one:
//
//   @page ID Title         a new page; ID (letters, digits, "-") names it for cross
//                          references, the title becomes its first line, a heading
//   @context N ...         help contexts that show this page
//   @keyword Word          an entry of the keyword index (one per line)
//   @contents [Title]      an entry of the table of contents (the page's title, or
//                          the one given; blanks before it indent the entry)
//   @only help|man         the page goes into the help file or the manual page only
//
// The body of a page:
//   # Text                 a heading line (four per page, the title included)
//   - Text                 an item of a list
//   |Term|Text             an item of a table: the term, then its explanation
//   > Text                 a line kept exactly as written (no markup in it)
//   (empty line)           ends a paragraph, list or table
//   anything else          text of a paragraph; the lines of a paragraph are joined
//                          and wrapped to the line width
// Lines indented by two blanks continue the list or table item above them.
//
// In the text, {Text} is highlighted and [Text](ID) is a cross reference to the page
// ID; a backslash takes the next character as it is ("\{", "\[", "\\"). A page
// holds at most 20 highlighted ranges and 15 cross references; neither is wrapped
// across lines.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "help/help_file_format.h"

namespace helpsource {

inline constexpr int lineWidth = 72;
inline constexpr int maxPageLines = 120;

struct SourceError {
  std::string where;  // "file:line" or the page id
  std::string what;
};

// A piece of inline text (CP437).
struct Span {
  enum class Kind { plain, highlight, reference };
  Kind kind = Kind::plain;
  std::string text;
  std::string target;  // the page id of a reference
};

struct Block {
  enum class Kind { paragraph, heading, bullet, definition, verbatim, blank };
  Kind kind = Kind::paragraph;
  std::vector<Span> term;  // a table item's term
  std::vector<Span> text;
};

struct SourcePage {
  std::string id;
  std::string title;  // CP437
  std::string where;  // file and line of its @page
  std::vector<std::uint16_t> contexts;
  std::vector<std::string> keywords;  // CP437
  std::optional<std::string> contentsTitle;
  bool inHelpFile = true;
  bool inManualPage = true;
  std::vector<Block> blocks;
};

// A page laid out in lines of at most lineWidth characters.
struct LaidOutPage {
  std::vector<std::string> lines;  // CP437
  std::vector<help::HighlightRange> highlights;
  struct Reference {
    int line = 0, column = 0, length = 0;  // 1-based
    std::string target;
  };
  std::vector<Reference> references;
  std::vector<int> headings;
};

class HelpSource {
 public:
  // Reads one source text; errors name the file and line.
  void addText(std::string_view fileName, std::string_view utf8, std::vector<SourceError>& errors);
  bool addFile(const std::string& path, std::vector<SourceError>& errors);

  const std::vector<SourcePage>& pages() const { return pages_; }

  // The help file: the pages of the help file in source order, each laid out, with
  // the contents, keywords and contexts; nothing when any page breaks a rule (too
  // long, too many highlights or cross references, a cross reference to an unknown
  // page, a context given twice, a keyword on more than 20 pages), or when `errors`
  // holds errors already (of reading the sources).
  std::optional<help::HelpFileImage> helpFile(std::vector<SourceError>& errors) const;

  // The manual page (troff with the man macros, UTF-8) of the pages for it: pages
  // with a contents entry that is not indented become sections, the others
  // subsections.
  std::string manualPage() const;

 private:
  std::vector<SourcePage> pages_;
};

// Lays out one page (its title first).
LaidOutPage layOut(const SourcePage& page, std::vector<SourceError>& errors);

// Inline markup of one line of text (CP437) into spans.
std::vector<Span> parseSpans(std::string_view text, std::string& error);

}  // namespace helpsource
