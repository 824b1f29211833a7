/*
 * Lays out a whole help file as lines of text. All pages, the contents and the keywords are read
 * first; then title, contents, pages and index are appended in that order. Reading ahead is needed
 * because a cross reference is printed with the title of its target, which may be a later page.
 * The helpers count widths in bytes, which works because the text is code page 437 with one byte
 * to a column.
 */
#include "formhlp/help_document.h"

#include <algorithm>
#include <map>

#include "platform/cp437.h"

namespace formhlp {

namespace {

constexpr std::size_t documentWidth = 78;
// Single bytes of code page 437, so a string of n of them is n columns wide.
constexpr char singleLine = '\xC4';  // ─
constexpr char doubleLine = '\xCD';  // ═

std::string trimRight(std::string_view s) {
  std::size_t end = s.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string() : std::string(s.substr(0, end + 1));
}

std::string trimmed(std::string_view s) {
  std::size_t first = s.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string() : trimRight(s.substr(first));
}

std::string rightAligned(unsigned n, std::size_t width) {
  std::string s = std::to_string(n);
  return s.size() >= width ? s : std::string(width - s.size(), ' ') + s;
}

// "text ....... 12": the text, dot leaders and the number at the right edge.
std::string leaderLine(std::string text, const std::string& number) {
  // For a three-character number room is 78 - 3 - 1 = 74: text and dots fill 74 columns, then come
  // a blank and the number, 78 in all.
  const std::size_t room = documentWidth - number.size() - 1;
  // Keeps space for the blank and at least one dot; with room 74 the text is cut to 72.
  if (text.size() + 2 > room) text = text.substr(0, room > 2 ? room - 2 : 0);
  text += ' ';
  while (text.size() < room) text += '.';
  return text + ' ' + number;
}

// Words joined to lines of the document width; continuation lines indented.
void wrapped(const std::string& lead, const std::vector<std::string>& items, char separator,
             std::vector<std::string>& out) {
  std::string line = lead;
  const std::string indent(lead.size(), ' ');
  bool first = true;
  for (const std::string& item : items) {
    std::string piece = first ? item : std::string{separator, ' '} + item;
    // The extra 1 is for the separator that ends a line when the next item moves down. A line
    // therefore grows to 77 characters at most by joining, and 78 with its separator.
    if (!first && line.size() + piece.size() + 1 > documentWidth) {
      out.push_back(line + separator);
      line = indent + item;
    } else {
      line += piece;
    }
    first = false;
  }
  out.push_back(line);
}

}  // namespace

bool helpDocument(help::HelpFile& file, std::vector<std::string>& lines) {
  const unsigned pages = file.pageCount();
  // One element more than there are pages, so that page numbers, which start at 1, serve as
  // indexes; element 0 stays unused.
  std::vector<help::PageText> texts(pages + 1);
  std::vector<std::string> titles(pages + 1);
  for (unsigned p = 1; p <= pages; ++p) {
    if (file.readPage(p, texts[p]) != platform::dosOk) return false;
    // The first line that is not blank becomes the page's title.
    for (int n = 1; n <= texts[p].lineCount && titles[p].empty(); ++n) titles[p] = trimmed(texts[p].line(n));
  }
  std::vector<help::ContentsEntry> contents;
  std::vector<help::KeywordEntry> keywords;
  if (file.readContents(contents) != platform::dosOk || file.readKeywords(keywords) != platform::dosOk) return false;

  const std::string title = "Molvenda V5.01 - Dokumentation";
  lines.push_back(title);
  lines.push_back(std::string(title.size(), doubleLine));
  lines.emplace_back();
  if (!contents.empty()) {
    lines.push_back("Inhaltsverzeichnis");
    lines.push_back(std::string(18, singleLine));
    for (const help::ContentsEntry& e : contents) lines.push_back(leaderLine("  " + trimRight(e.title), rightAligned(e.page, 3)));
    lines.emplace_back();
  }

  for (unsigned p = 1; p <= pages; ++p) {
    const help::PageText& text = texts[p];
    std::string label = " Seite " + rightAligned(p, 3) + " ";
    lines.emplace_back();
    // The label is 11 characters for pages up to 999, so 65 line characters stand before it and 2
    // after it, 78 together.
    lines.push_back(std::string(documentWidth - label.size() - 2, singleLine) + label + std::string(2, singleLine));
    int last = text.lastUsedLine();
    for (int n = 1; n <= last; ++n) {
      std::string line = trimRight(text.line(n));
      lines.push_back(line);
      // The test for an empty line also ensures that a character other than a blank is found
      // below. "  Start" has indent 2 and gets two blanks and five line characters.
      if (text.header.isHeading(n) && !line.empty()) {
        std::size_t indent = line.find_first_not_of(' ');
        lines.push_back(std::string(indent, ' ') + std::string(line.size() - indent, singleLine));
      }
    }
    std::vector<std::string> seeAlso;
    std::vector<unsigned> seen;
    for (int i = 0; i < text.header.crossReferenceCount(); ++i) {
      unsigned target = text.header.references[static_cast<std::size_t>(i)].target;
      // The range is tested first because target is used as an index into titles. A page referred
      // to twice is named once, at its first place.
      if (target < 1 || target > pages || std::find(seen.begin(), seen.end(), target) != seen.end()) continue;
      seen.push_back(target);
      seeAlso.push_back(titles[target] + " (Seite " + std::to_string(target) + ")");
    }
    if (!seeAlso.empty()) {
      lines.emplace_back();
      wrapped("Siehe: ", seeAlso, ';', lines);
    }
  }

  if (!keywords.empty()) {
    lines.emplace_back();
    lines.emplace_back();
    lines.push_back("Stichwortverzeichnis");
    lines.push_back(std::string(20, singleLine));
    for (const help::KeywordEntry& k : keywords) {
      std::vector<std::string> numbers;
      for (std::uint16_t page : k.pages)
        if (page != 0) numbers.push_back(std::to_string(page));
      std::string joined;
      for (const std::string& n : numbers) joined += (joined.empty() ? "" : ", ") + n;
      std::string word = "  " + trimRight(k.keyword) + " ";
      const std::size_t column = 40;
      while (word.size() < column - 1) word += '.';
      word += ' ';
      // After 40 characters 38 remain: ten two-digit pages with their separators fill them
      // exactly, an eleventh moves the whole list to lines of its own, indented to the same
      // column.
      if (word.size() + joined.size() <= documentWidth) {
        lines.push_back(word + joined);
      } else {
        lines.push_back(trimRight(word));
        wrapped(std::string(column, ' '), numbers, ',', lines);
      }
    }
  }
  return true;
}

}  // namespace formhlp
