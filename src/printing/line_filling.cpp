#include "printing/line_filling.h"

#include <algorithm>

#include "printing/hyphenation.h"

namespace printing {
namespace {

// A word this long ends its line even before its blank comes.
constexpr std::size_t longestWord = 255;

void trimTrailingBlanks(std::string& s) {
  const std::size_t end = s.find_last_not_of(' ');
  s.erase(end == std::string::npos ? 0 : end + 1);
}

bool isK(char c) { return c == 'k' || c == 'K'; }
bool isC(char c) { return c == 'c' || c == 'C'; }

// "ck" divides as k, hyphen, k: the "c" before the hyphen becomes the "k" after it.
void divideCk(std::string& line, const std::string& rest) {
  if (line.size() >= 2 && !rest.empty() && isK(rest.front()) && isC(line[line.size() - 2]))
    line[line.size() - 2] = rest.front();
}

// How a note's line came to be complete.
enum class Ending {
  word,       // the next word does not fit
  paragraph,  // CR LF
  text,       // the end of the note
  longWord,   // a word of 255 characters without a blank
};

class NoteSetter {
 public:
  NoteSetter(const NoteFormat& format, const std::function<std::string(std::string_view)>& expand,
             const std::function<bool(std::string_view)>& printPiece)
      : width_(static_cast<std::size_t>(std::max(format.width, 1))),
        hyphenation_(format.hyphenation),
        justify_(format.justify),
        expand_(expand),
        printPiece_(printPiece) {}

  bool run(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
      const char c = text[i];
      if (c == '\r' && i + 1 < text.size()) {
        const char next = text[++i];
        if (next == '\n') {
          expandWord();
          line_ += word_;
          word_.clear();
          if (!complete(Ending::paragraph)) return false;
          continue;
        }
        word_ += c;
        word_ += next;
      } else {
        word_ += c;
        if (c == ' ') {
          expandWord();
          if (word_.size() + line_.size() < width_) {
            line_ += word_;
            word_.clear();
          } else if (!complete(Ending::word)) {
            return false;
          }
          continue;
        }
      }
      if (word_.size() >= longestWord && !complete(Ending::longWord)) return false;
    }
    expandWord();
    line_ += word_;
    word_.clear();
    return complete(Ending::text);
  }

 private:
  void expandWord() {
    if (!word_.empty() && expand_) word_ = expand_(word_);
  }

  // Prints the complete line; what does not belong on it stays for the next one. The
  // last line of a paragraph takes its words even when they do not fit; what does not
  // fit on it then (the rest of a divided word, or the words moved off it) follows as
  // further lines of that paragraph.
  bool complete(Ending how) {
    const bool closesParagraph = how == Ending::paragraph || how == Ending::text;
    if (line_.empty()) line_.swap(word_);
    bool emptyParagraph = how == Ending::paragraph && line_.find_first_not_of(' ') == std::string::npos;
    for (;;) {
      arrange(how);
      const bool lastOfParagraph = closesParagraph && word_.empty();
      if (justify_ && !lastOfParagraph) justifyLine(line_, static_cast<int>(width_));
      if (!printPieces(emptyParagraph, how == Ending::longWord)) return false;
      if (!closesParagraph) {
        line_ += word_;
        word_.clear();
        return true;
      }
      if (word_.empty()) return true;
      line_.swap(word_);
      word_.clear();
      emptyParagraph = false;
    }
  }

  // Fits the line to the width. A line that is too long gives its last words to the
  // pending word, as long as it keeps one; with hyphenation the first pending word is
  // then divided so that its first part still fits on the line, and one word longer
  // than the width is divided where a part fits. A word that cannot be divided stays
  // whole and is cut into pieces of the width. Without hyphenation only the end of a
  // paragraph moves words (the other lines never take more than fits).
  void arrange(Ending how) {
    const bool closesParagraph = how == Ending::paragraph || how == Ending::text;
    if (!hyphenation_ && !closesParagraph) return;
    // A word of 255 characters goes on with the characters still to come.
    auto join = [how](const std::string& front, const std::string& rest) {
      return rest.empty() && how == Ending::longWord ? front : front + " " + rest;
    };
    trimTrailingBlanks(line_);
    while (line_.size() > width_) {
      const std::size_t blank = line_.rfind(' ');
      if (blank == std::string::npos || line_.find_first_not_of(' ') >= blank) break;
      word_ = join(line_.substr(blank + 1), word_);
      line_.erase(blank);
      trimTrailingBlanks(line_);
    }
    if (!hyphenation_) return;
    std::string candidate;
    bool wholeLine = false;
    if (line_.size() > width_) {
      candidate.swap(line_);
      wholeLine = true;
    } else if (!word_.empty()) {
      if (line_.size() + 1 + word_.size() <= width_) {
        line_ += ' ';
        trimTrailingBlanks(word_);
        line_ += word_;
        word_.clear();
        return;
      }
      word_.erase(0, word_.find_first_not_of(' '));
      const std::size_t blank = word_.find(' ');
      candidate = word_.substr(0, blank);
      word_ = blank == std::string::npos ? std::string() : word_.substr(blank + 1);
    } else {
      return;
    }
    const std::vector<int> breaks = hyphenate(candidate);
    for (auto b = breaks.rbegin(); b != breaks.rend(); ++b) {
      if (static_cast<std::size_t>(*b) + line_.size() + 2 > width_) continue;
      if (!line_.empty()) line_ += ' ';
      line_ += candidate.substr(0, static_cast<std::size_t>(*b - 1));
      line_ += '-';
      word_ = join(candidate.substr(static_cast<std::size_t>(*b - 1)), word_);
      divideCk(line_, word_);
      return;
    }
    if (wholeLine)
      line_.swap(candidate);
    else
      word_ = join(candidate, word_);
  }

  // Pieces of the width, until the line is empty; after a word of 255 characters the
  // last piece that does not fill the width stays in the line for what follows.
  bool printPieces(bool emptyLinePrints, bool keepShortRest) {
    if (line_.empty()) return !emptyLinePrints || printPiece_("");
    do {
      const std::size_t n = std::min(width_, line_.size());
      if (!printPiece_(std::string_view(line_).substr(0, n))) return false;
      line_.erase(0, n);
    } while (keepShortRest ? line_.size() > width_ : !line_.empty());
    return true;
  }

  std::size_t width_;
  bool hyphenation_;
  bool justify_;
  const std::function<std::string(std::string_view)>& expand_;
  const std::function<bool(std::string_view)>& printPiece_;
  std::string line_;
  std::string word_;
};

}  // namespace

std::string takeLine(std::string& text, int width, bool hyphenation) {
  const std::size_t w = static_cast<std::size_t>(std::max(width, 1));
  trimTrailingBlanks(text);
  std::string line;
  if (text.size() <= w) {
    line.swap(text);
    return line;
  }
  // Positions count from 1, as p + b - 1 is the column of the hyphen.
  std::size_t p = w + 1;
  if (text[p - 1] == ' ') {
    line = text.substr(0, p - 1);
    text.erase(0, p);
    return line;
  }
  const std::size_t border = p;
  while (p > 1 && text[p - 1] != ' ') --p;
  std::size_t q = border;
  while (q < text.size() && text[q - 1] != ' ') ++q;
  if (hyphenation && q - p < 254) {
    const std::vector<int> breaks = hyphenate(std::string_view(text).substr(p - 1, q - p + 1));
    for (auto b = breaks.rbegin(); b != breaks.rend(); ++b) {
      const std::size_t at = p + static_cast<std::size_t>(*b);  // one after the hyphen's column
      if (at - 1 > w) continue;
      line = text.substr(0, at - 2);
      line += '-';
      text.erase(0, at - 2);
      divideCk(line, text);
      return line;
    }
  }
  if (p == 1) {
    line = text.substr(0, w);
    text.erase(0, w);
  } else {
    line = text.substr(0, p - 1);
    text.erase(0, p);
  }
  return line;
}

int countLines(std::string_view text, int width, bool hyphenation) {
  std::string rest(text);
  int lines = 0;
  while (!rest.empty()) {
    takeLine(rest, width, hyphenation);
    ++lines;
  }
  return lines;
}

void justifyLine(std::string& line, int width) {
  if (line.find(' ') == std::string::npos) return;
  const std::size_t target = static_cast<std::size_t>(std::max(width, 0));
  // Positions count from 1: l and r walk outwards from the middle.
  while (line.size() < target) {
    std::size_t l = line.size() / 2;
    std::size_t r = l + 1;
    bool widened = false;
    for (;;) {
      while (r < line.size() && line[r - 1] != ' ') ++r;
      if (r < line.size()) {
        line.insert(r - 1, 1, ' ');
        widened = true;
        r += 2;
        if (line.size() == target) return;
      }
      while (l > 1 && line[l - 1] != ' ') --l;
      if (l > 1) {
        line.insert(l - 1, 1, ' ');
        widened = true;
        --l;
        ++r;
        if (line.size() == target) return;
      }
      if (l <= 1 && r >= line.size()) break;
    }
    if (!widened) return;
  }
}

bool setNoteText(std::string_view text, const NoteFormat& format,
                 const std::function<std::string(std::string_view word)>& expand,
                 const std::function<bool(std::string_view piece)>& printPiece) {
  return NoteSetter(format, expand, printPiece).run(text);
}

}  // namespace printing
