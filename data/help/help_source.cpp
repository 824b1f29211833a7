#include "help_source.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "platform/cp437.h"

namespace helpsource {

namespace {

constexpr int definitionTermMax = 20;

std::string trimmed(std::string_view s) {
  std::size_t a = s.find_first_not_of(' ');
  if (a == std::string_view::npos) return {};
  std::size_t b = s.find_last_not_of(' ');
  return std::string(s.substr(a, b - a + 1));
}

bool validId(std::string_view id) {
  if (id.empty()) return false;
  return std::all_of(id.begin(), id.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
  });
}

// What the parser collects for a block before its inline markup is read.
struct RawBlock {
  Block::Kind kind = Block::Kind::paragraph;
  std::string term;
  std::string text;
  std::string where;
};

// One piece of a word: plain text, or a highlighted or referring span.
struct Piece {
  Span::Kind kind = Span::Kind::plain;
  std::string text;
  std::string target;
};
using Word = std::vector<Piece>;

int wordLength(const Word& w) {
  int n = 0;
  for (const Piece& p : w) n += static_cast<int>(p.text.size());
  return n;
}

// Splits spans into words at the blanks of their plain text; highlighted and
// referring spans are never split.
std::vector<Word> wordsOf(const std::vector<Span>& spans) {
  std::vector<Word> words;
  Word current;
  auto finish = [&] {
    if (!current.empty()) words.push_back(std::move(current));
    current.clear();
  };
  for (const Span& s : spans) {
    if (s.kind != Span::Kind::plain) {
      current.push_back(Piece{s.kind, s.text, s.target});
      continue;
    }
    for (char c : s.text) {
      if (c == ' ') {
        finish();
        continue;
      }
      if (current.empty() || current.back().kind != Span::Kind::plain) current.push_back(Piece{});
      current.back().text += c;
    }
  }
  finish();
  return words;
}

int spansLength(const std::vector<Span>& spans) {
  int n = 0;
  for (const Span& s : spans) n += static_cast<int>(s.text.size());
  return n;
}

class PageLayout {
 public:
  PageLayout(const SourcePage& page, std::vector<SourceError>& errors) : page_(page), errors_(errors) {}

  LaidOutPage run() {
    pushLine(page_.title);
    out_.headings.push_back(1);
    pushLine("");
    const auto& blocks = page_.blocks;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
      const Block& b = blocks[i];
      switch (b.kind) {
        case Block::Kind::blank:
          if (!out_.lines.empty() && !out_.lines.back().empty()) pushLine("");
          break;
        case Block::Kind::paragraph: wrap(wordsOf(b.text), "", ""); break;
        case Block::Kind::bullet: wrap(wordsOf(b.text), "  - ", "    "); break;
        case Block::Kind::heading:
          placeVerbatim(b.text);
          out_.headings.push_back(static_cast<int>(out_.lines.size()));
          break;
        case Block::Kind::verbatim: placeVerbatim(b.text); break;
        case Block::Kind::definition: {
          // The items that follow each other form one table with one term column.
          std::size_t end = i;
          int termWidth = 0;
          while (end < blocks.size() && blocks[end].kind == Block::Kind::definition) {
            int n = spansLength(blocks[end].term);
            if (n <= definitionTermMax) termWidth = std::max(termWidth, n);
            ++end;
          }
          for (std::size_t k = i; k < end; ++k) definition(blocks[k], termWidth);
          i = end - 1;
          break;
        }
      }
    }
    while (!out_.lines.empty() && out_.lines.back().empty()) out_.lines.pop_back();
    check();
    return std::move(out_);
  }

 private:
  void error(const std::string& what) { errors_.push_back(SourceError{page_.id, what}); }

  void pushLine(std::string text) {
    if (static_cast<int>(text.size()) > lineWidth) error("line longer than " + std::to_string(lineWidth) + ": " + text);
    out_.lines.push_back(std::move(text));
  }

  // Records the ranges of the pieces of a word placed at column `at` (0-based) of
  // the last line.
  void record(const Word& w, int at, int line = 0) {
    if (line == 0) line = static_cast<int>(out_.lines.size());
    for (const Piece& p : w) {
      int length = static_cast<int>(p.text.size());
      if (p.kind == Span::Kind::highlight)
        out_.highlights.push_back(help::HighlightRange{static_cast<std::uint8_t>(line), static_cast<std::uint8_t>(at + 1),
                                                       static_cast<std::uint8_t>(length)});
      else if (p.kind == Span::Kind::reference)
        out_.references.push_back(LaidOutPage::Reference{line, at + 1, length, p.target});
      at += length;
    }
  }

  static std::string textOf(const Word& w) {
    std::string s;
    for (const Piece& p : w) s += p.text;
    return s;
  }

  // Greedy filling: words joined by one blank, the first line after `first`, the
  // others after `hanging`.
  void wrap(const std::vector<Word>& words, const std::string& first, const std::string& hanging) {
    if (words.empty()) return;
    std::string line = first;
    std::vector<std::pair<const Word*, int>> placed;
    bool empty = true;
    auto flush = [&] {
      pushLine(line);
      for (auto& [w, at] : placed) record(*w, at);
      placed.clear();
    };
    for (const Word& w : words) {
      int length = wordLength(w);
      if (static_cast<int>(hanging.size()) + length > lineWidth) error("word longer than a line: " + textOf(w));
      if (!empty && static_cast<int>(line.size()) + 1 + length > lineWidth) {
        flush();
        line = hanging;
        empty = true;
      }
      if (!empty) line += ' ';
      placed.emplace_back(&w, static_cast<int>(line.size()));
      line += textOf(w);
      empty = false;
    }
    flush();
  }

  // The spans on one line as they stand, blanks kept.
  void placeVerbatim(const std::vector<Span>& spans, const std::string& prefix = "") {
    std::string line = prefix;
    Word pieces;
    std::vector<int> at;
    for (const Span& s : spans) {
      at.push_back(static_cast<int>(line.size()));
      pieces.push_back(Piece{s.kind, s.text, s.target});
      line += s.text;
    }
    pushLine(line);
    for (std::size_t i = 0; i < pieces.size(); ++i) record(Word{pieces[i]}, at[i]);
  }

  void definition(const Block& b, int termWidth) {
    const int column = 2 + termWidth + 2;
    const std::string hanging(static_cast<std::size_t>(column), ' ');
    std::vector<Word> words = wordsOf(b.text);
    int termLength = spansLength(b.term);
    if (termLength > definitionTermMax || termLength > termWidth) {
      placeVerbatim(b.term, "  ");
      wrap(words, hanging, hanging);
      return;
    }
    // The term, padded to the column, then the explanation on the same line.
    std::size_t before = out_.lines.size();
    std::string first = "  ";
    Word termPieces;
    std::vector<int> at;
    for (const Span& s : b.term) {
      at.push_back(static_cast<int>(first.size()));
      termPieces.push_back(Piece{s.kind, s.text, s.target});
      first += s.text;
    }
    first.resize(static_cast<std::size_t>(column), ' ');
    if (words.empty()) {
      pushLine(trimmed(first).empty() ? std::string() : first.substr(0, first.find_last_not_of(' ') + 1));
    } else {
      wrap(words, first, hanging);
    }
    // The term's ranges belong to the first line of the item.
    for (std::size_t i = 0; i < termPieces.size(); ++i) record(Word{termPieces[i]}, at[i], static_cast<int>(before) + 1);
  }

  void check() {
    if (out_.lines.size() > static_cast<std::size_t>(maxPageLines))
      error("page longer than " + std::to_string(maxPageLines) + " lines (" + std::to_string(out_.lines.size()) + ")");
    if (out_.highlights.size() > help::maxHighlights)
      error("more than 20 highlighted ranges (" + std::to_string(out_.highlights.size()) + ")");
    if (out_.references.size() > help::maxCrossReferences)
      error("more than 15 cross references (" + std::to_string(out_.references.size()) + ")");
    if (out_.headings.size() > help::maxHeadings) error("more than 4 heading lines");
  }

  const SourcePage& page_;
  std::vector<SourceError>& errors_;
  LaidOutPage out_;
};

// Upper case for the section titles of the manual page (ß becomes SS).
std::string manUpper(std::string_view cp437) {
  std::string out;
  for (char ch : cp437) {
    auto c = static_cast<unsigned char>(ch);
    if (c >= 'a' && c <= 'z')
      out += static_cast<char>(c - 32);
    else if (c == 0x84)
      out += '\x8E';  // ä
    else if (c == 0x94)
      out += '\x99';  // ö
    else if (c == 0x81)
      out += '\x9A';  // ü
    else if (c == 0xE1)
      out += "SS";
    else
      out += ch;
  }
  return out;
}

// CP437 text for troff: UTF-8, backslashes and hyphens escaped.
std::string troff(std::string_view cp437) {
  std::string out;
  for (char ch : platform::cp437ToUtf8(cp437)) {
    if (ch == '\\')
      out += "\\e";
    else if (ch == '-')
      out += "\\-";
    else
      out += ch;
  }
  return out;
}

std::string troffSpans(const std::vector<Span>& spans) {
  std::string out;
  for (const Span& s : spans) {
    switch (s.kind) {
      case Span::Kind::plain: out += troff(s.text); break;
      case Span::Kind::highlight: out += "\\fB" + troff(s.text) + "\\fR"; break;
      case Span::Kind::reference: out += "\\fI" + troff(s.text) + "\\fR"; break;
    }
  }
  return out;
}

// A text line of the manual page; a leading "." or "'" would be read as a request.
std::string textLine(std::string line) {
  if (!line.empty() && (line[0] == '.' || line[0] == '\'')) line = "\\&" + line;
  return line + "\n";
}

}  // namespace

std::vector<Span> parseSpans(std::string_view text, std::string& error) {
  std::vector<Span> spans;
  Span plain;
  auto flushPlain = [&] {
    if (!plain.text.empty()) spans.push_back(plain);
    plain = Span{};
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\\') {
      if (i + 1 < text.size()) plain.text += text[++i];
      continue;
    }
    if (c == '{' || c == '[') {
      const char close = c == '{' ? '}' : ']';
      std::string inner;
      std::size_t j = i + 1;
      for (; j < text.size() && text[j] != close; ++j) {
        if (text[j] == '\\' && j + 1 < text.size()) ++j;
        else if (text[j] == '{' || text[j] == '[') {
          error = "markup inside markup";
          return {};
        }
        inner += text[j];
      }
      if (j >= text.size()) {
        error = std::string("no closing ") + close;
        return {};
      }
      if (inner.empty()) {
        error = "empty markup";
        return {};
      }
      Span s;
      s.text = inner;
      if (c == '{') {
        s.kind = Span::Kind::highlight;
        i = j;
      } else {
        if (j + 1 >= text.size() || text[j + 1] != '(') {
          error = "a cross reference needs (ID) after ]";
          return {};
        }
        std::size_t end = text.find(')', j + 2);
        if (end == std::string_view::npos) {
          error = "no closing ) of a cross reference";
          return {};
        }
        s.kind = Span::Kind::reference;
        s.target = std::string(text.substr(j + 2, end - j - 2));
        if (!validId(s.target)) {
          error = "bad page id in a cross reference: " + s.target;
          return {};
        }
        i = end;
      }
      flushPlain();
      spans.push_back(std::move(s));
      continue;
    }
    if (c == '}' || c == ']') {
      error = std::string("a ") + c + " without its opening";
      return {};
    }
    plain.text += c;
  }
  flushPlain();
  return spans;
}

void HelpSource::addText(std::string_view fileName, std::string_view utf8, std::vector<SourceError>& errors) {
  std::istringstream in{std::string(utf8)};
  std::string raw;
  int number = 0;
  SourcePage* page = nullptr;
  RawBlock open;
  bool hasOpen = false;

  auto closeBlock = [&] {
    if (!hasOpen || page == nullptr) {
      hasOpen = false;
      return;
    }
    Block b;
    b.kind = open.kind;
    std::string error;
    // A verbatim line is taken as it stands, markup characters included.
    if (open.kind == Block::Kind::verbatim)
      b.text = open.text.empty() ? std::vector<Span>{} : std::vector<Span>{Span{Span::Kind::plain, open.text, {}}};
    else
      b.text = parseSpans(trimmed(open.text), error);
    if (error.empty() && b.kind == Block::Kind::definition) b.term = parseSpans(trimmed(open.term), error);
    if (!error.empty()) errors.push_back(SourceError{open.where, error});
    page->blocks.push_back(std::move(b));
    hasOpen = false;
  };
  auto start = [&](Block::Kind kind, std::string text, const std::string& where) {
    closeBlock();
    open = RawBlock{kind, {}, std::move(text), where};
    hasOpen = true;
  };

  while (std::getline(in, raw)) {
    ++number;
    const std::string where = std::string(fileName) + ":" + std::to_string(number);
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    while (!raw.empty() && raw.back() == ' ') raw.pop_back();
    if (raw.rfind("//", 0) == 0) continue;
    std::string line = platform::utf8ToCp437(raw, 0);
    // Control characters (the glyphs of CP437 0-31 included) would break the lines
    // of the documents made from the help file.
    if (line.size() != platform::utf8ToCp437(raw, '?').size() ||
        std::any_of(line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) < 32; })) {
      errors.push_back(SourceError{where, "a character without a code page 437 form, or a control character"});
      continue;
    }
    if (!line.empty() && line[0] == '@') {
      std::size_t space = line.find(' ');
      std::string directive = line.substr(0, space);
      std::string rest = space == std::string::npos ? std::string() : trimmed(std::string_view(line).substr(space + 1));
      if (directive == "@page") {
        closeBlock();
        std::size_t gap = rest.find(' ');
        SourcePage p;
        p.id = rest.substr(0, gap);
        p.title = gap == std::string::npos ? std::string() : trimmed(std::string_view(rest).substr(gap + 1));
        p.where = where;
        if (!validId(p.id)) errors.push_back(SourceError{where, "bad page id: " + p.id});
        if (p.title.empty()) errors.push_back(SourceError{where, "a page needs a title"});
        for (const SourcePage& other : pages_)
          if (other.id == p.id) errors.push_back(SourceError{where, "page id given twice: " + p.id});
        pages_.push_back(std::move(p));
        page = &pages_.back();
        continue;
      }
      if (page == nullptr) {
        errors.push_back(SourceError{where, directive + " before the first @page"});
        continue;
      }
      if (directive == "@context") {
        std::istringstream numbers(rest);
        std::string n;
        while (numbers >> n) {
          char* end = nullptr;
          long v = std::strtol(n.c_str(), &end, 10);
          if (end == nullptr || *end != '\0' || v < 1 || v > 65535)
            errors.push_back(SourceError{where, "bad help context: " + n});
          else
            page->contexts.push_back(static_cast<std::uint16_t>(v));
        }
      } else if (directive == "@keyword") {
        if (rest.empty() || rest.size() > help::keywordSize)
          errors.push_back(SourceError{where, "a keyword has 1 to 30 characters: " + rest});
        else
          page->keywords.push_back(rest);
      } else if (directive == "@contents") {
        // Blanks after the one that follows the directive indent the entry.
        std::string own = space == std::string::npos ? std::string() : line.substr(space + 1);
        page->contentsTitle = rest.empty() ? page->title : own;
        if (page->contentsTitle->size() > help::contentsTitleSize)
          errors.push_back(SourceError{where, "a contents title has at most 80 characters"});
      } else if (directive == "@only") {
        if (rest == "help")
          page->inManualPage = false;
        else if (rest == "man")
          page->inHelpFile = false;
        else
          errors.push_back(SourceError{where, "@only takes help or man"});
      } else {
        errors.push_back(SourceError{where, "unknown directive " + directive});
      }
      continue;
    }
    if (page == nullptr) {
      if (!line.empty()) errors.push_back(SourceError{where, "text before the first @page"});
      continue;
    }
    if (line.empty()) {
      closeBlock();
      if (page->blocks.empty() || page->blocks.back().kind != Block::Kind::blank)
        page->blocks.push_back(Block{Block::Kind::blank, {}, {}});
      continue;
    }
    const bool continues = hasOpen && (open.kind == Block::Kind::bullet || open.kind == Block::Kind::definition) &&
                           line.rfind("  ", 0) == 0;
    if (continues) {
      open.text += " " + trimmed(line);
    } else if (line.rfind("# ", 0) == 0) {
      start(Block::Kind::heading, line.substr(2), where);
      closeBlock();
    } else if (line.rfind("- ", 0) == 0) {
      start(Block::Kind::bullet, line.substr(2), where);
    } else if (line[0] == '|') {
      std::size_t bar = std::string::npos;
      for (std::size_t i = 1; i < line.size(); ++i) {
        if (line[i] == '\\') {
          ++i;
        } else if (line[i] == '|') {
          bar = i;
          break;
        }
      }
      if (bar == std::string::npos) {
        errors.push_back(SourceError{where, "a table item is |Term|Text"});
        continue;
      }
      start(Block::Kind::definition, line.substr(bar + 1), where);
      open.term = line.substr(1, bar - 1);
    } else if (line[0] == '>') {
      start(Block::Kind::verbatim, line.size() > 1 && line[1] == ' ' ? line.substr(2) : line.substr(1), where);
      closeBlock();
    } else if (hasOpen && open.kind == Block::Kind::paragraph) {
      open.text += " " + trimmed(line);
    } else {
      start(Block::Kind::paragraph, trimmed(line), where);
    }
  }
  closeBlock();
}

bool HelpSource::addFile(const std::string& path, std::vector<SourceError>& errors) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    errors.push_back(SourceError{path, "cannot be read"});
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  std::string name = path.substr(path.find_last_of('/') + 1);
  addText(name, text.str(), errors);
  return true;
}

LaidOutPage layOut(const SourcePage& page, std::vector<SourceError>& errors) {
  return PageLayout(page, errors).run();
}

std::optional<help::HelpFileImage> HelpSource::helpFile(std::vector<SourceError>& errors) const {
  std::vector<const SourcePage*> pages;
  std::map<std::string, std::uint16_t> number;
  for (const SourcePage& p : pages_)
    if (p.inHelpFile) {
      pages.push_back(&p);
      number[p.id] = static_cast<std::uint16_t>(pages.size());
    }
  if (pages.empty()) errors.push_back(SourceError{"help", "no pages"});

  help::HelpFileImage image;
  image.lineWidth = static_cast<std::uint8_t>(lineWidth);
  std::map<std::uint16_t, std::string> contextOwner;
  std::vector<help::KeywordEntry> keywords;
  std::map<std::string, std::size_t> keywordIndex;
  int longest = 1;
  for (std::size_t i = 0; i < pages.size(); ++i) {
    const SourcePage& p = *pages[i];
    const auto pageNumber = static_cast<std::uint16_t>(i + 1);
    LaidOutPage laid = layOut(p, errors);
    longest = std::max(longest, static_cast<int>(laid.lines.size()));
    help::HelpPage out;
    out.lines = laid.lines;
    for (std::size_t h = 0; h < laid.highlights.size() && h < help::maxHighlights; ++h) out.header.highlights[h] = laid.highlights[h];
    for (std::size_t r = 0; r < laid.references.size() && r < help::maxCrossReferences; ++r) {
      const auto& ref = laid.references[r];
      auto target = number.find(ref.target);
      if (target == number.end()) {
        errors.push_back(SourceError{p.id, "cross reference to an unknown page: " + ref.target});
        continue;
      }
      out.header.references[r] = help::CrossReference{static_cast<std::uint8_t>(ref.line), static_cast<std::uint8_t>(ref.column),
                                                      static_cast<std::uint8_t>(ref.length), target->second};
    }
    for (std::size_t h = 0; h < laid.headings.size() && h < help::maxHeadings; ++h)
      out.header.headings[h] = static_cast<std::uint8_t>(laid.headings[h]);
    image.pages.push_back(std::move(out));

    for (std::uint16_t c : p.contexts) {
      auto [it, fresh] = contextOwner.emplace(c, p.id);
      if (!fresh) errors.push_back(SourceError{p.id, "context " + std::to_string(c) + " is on page " + it->second + " too"});
      else image.contexts.push_back(help::ContextEntry{c, pageNumber});
    }
    for (const std::string& k : p.keywords) {
      auto [it, fresh] = keywordIndex.emplace(k, keywords.size());
      if (fresh) keywords.push_back(help::KeywordEntry{k, {}});
      help::KeywordEntry& entry = keywords[it->second];
      auto slot = std::find(entry.pages.begin(), entry.pages.end(), std::uint16_t{0});
      if (std::find(entry.pages.begin(), entry.pages.end(), pageNumber) != entry.pages.end()) continue;
      if (slot == entry.pages.end())
        errors.push_back(SourceError{p.id, "keyword on more than 20 pages: " + k});
      else
        *slot = pageNumber;
    }
    if (p.contentsTitle) image.contents.push_back(help::ContentsEntry{*p.contentsTitle, pageNumber});
  }
  std::sort(image.contexts.begin(), image.contexts.end(),
            [](const help::ContextEntry& a, const help::ContextEntry& b) { return a.context < b.context; });
  image.keywords = std::move(keywords);
  image.linesPerPage = static_cast<std::uint8_t>(std::min(longest, 255));
  // The window: as wide as a line with a blank column on each side and the frame,
  // centred on an 80-column screen, 19 lines high from the desktop's second line.
  image.left = static_cast<std::int16_t>((80 - (lineWidth + 4)) / 2);
  image.right = static_cast<std::int16_t>(image.left + lineWidth + 4);
  image.top = 1;
  image.bottom = 20;
  if (!errors.empty()) return std::nullopt;
  return image;
}

std::string HelpSource::manualPage() const {
  std::string out;
  // The coding line tells man (preconv) that the page is UTF-8.
  out += ".\\\" -*- coding: UTF-8 -*-\n";
  out += ".\\\" molvenda(1), made from the help text of Molvenda (data/help); do not edit.\n";
  out += ".TH MOLVENDA 1 \"\" \"Molvenda 5.01\" \"Molvenda\"\n";
  // German text: no hyphenation by the English patterns.
  out += ".nh\n";
  for (const SourcePage& p : pages_) {
    if (!p.inManualPage) continue;
    if (p.contentsTitle && !p.contentsTitle->starts_with(' '))
      out += ".SH " + troff(manUpper(p.title)) + "\n";
    else
      out += ".SS " + troff(p.title) + "\n";
    bool inVerbatim = false;
    int termIndent = 0;  // of the table the item belongs to
    for (std::size_t i = 0; i < p.blocks.size(); ++i) {
      const Block& b = p.blocks[i];
      if (inVerbatim && b.kind != Block::Kind::verbatim) {
        out += ".fi\n";
        inVerbatim = false;
      }
      switch (b.kind) {
        case Block::Kind::blank: break;
        case Block::Kind::paragraph: out += ".PP\n" + textLine(troffSpans(b.text)); break;
        case Block::Kind::heading: out += ".PP\n" + textLine("\\fB" + troffSpans(b.text) + "\\fR"); break;
        case Block::Kind::bullet: out += ".IP \\(bu 2\n" + textLine(troffSpans(b.text)); break;
        case Block::Kind::definition:
          if (i == 0 || p.blocks[i - 1].kind != Block::Kind::definition) {
            int width = 0;
            for (std::size_t k = i; k < p.blocks.size() && p.blocks[k].kind == Block::Kind::definition; ++k) {
              int n = spansLength(p.blocks[k].term);
              if (n <= definitionTermMax) width = std::max(width, n);
            }
            termIndent = width + 2;
          }
          out += ".TP " + std::to_string(termIndent) + "\n" + textLine(troffSpans(b.term)) + textLine(troffSpans(b.text));
          break;
        case Block::Kind::verbatim:
          if (!inVerbatim) {
            out += ".PP\n.nf\n";
            inVerbatim = true;
          }
          out += textLine(troffSpans(b.text));
          break;
      }
    }
    if (inVerbatim) out += ".fi\n";
  }
  return out;
}

}  // namespace helpsource
