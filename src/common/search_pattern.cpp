/*
 * Translates a typed pattern into literal characters mixed with two wildcard codes, and tests a
 * text by looking for its literal runs from left to right. Both calls need the same ignoreCase,
 * because matching upper-cases only the text and expects the pattern to have been upper-cased when
 * it was compiled.
 */
#include "common/search_pattern.h"

#include <vector>

#include "common/german_upper_case.h"

namespace common {

std::string compilePattern(std::string_view text, bool ignoreCase) {
  std::string source = ignoreCase ? germanUpperCase(text) : std::string(text);
  std::string out;
  // The limit counts compiled characters, so "##" takes one place; whatever goes beyond it is
  // dropped silently.
  for (std::size_t i = 0; i < source.size() && out.size() < maxPatternLength; ++i) {
    char c = source[i];
    if (c == '#') {
      // Pairs are taken from the left: "###" becomes a literal "#" followed by the any-run code.
      if (i + 1 < source.size() && (source[i + 1] == '#' || source[i + 1] == '^')) {
        out += source[++i];  // "##" and "#^" stand for the character itself
      } else {
        out += patternAnyRun;
      }
    } else if (c == '^') {
      out += patternOneChar;
    } else {
      out += c;
    }
  }
  return out;
}

namespace {

bool isWildcard(char c) { return c == patternAnyRun || c == patternOneChar; }

struct Run {
  std::string_view literal;
  std::string_view wildcards;  // the wildcards that follow it
};

}  // namespace

bool matchPattern(std::string_view text, std::string_view compiled, bool ignoreCase) {
  // Must live until the end of the function, since text and rest become views into it.
  std::string upper;
  if (ignoreCase) {
    upper = germanUpperCase(text);
    text = upper;
  }
  bool hasWildcard = false;
  for (char c : compiled) hasWildcard = hasWildcard || isWildcard(c);
  // An empty pattern ends here and matches every text.
  if (!hasWildcard) return text.find(compiled) != std::string_view::npos;

  // Leading wildcards are skipped; the rest is literal runs, each with its wildcards.
  std::size_t i = 0;
  while (i < compiled.size() && isWildcard(compiled[i])) ++i;
  // A pattern of wildcards alone leaves no runs and so matches even an empty text.
  std::vector<Run> runs;
  while (i < compiled.size()) {
    std::size_t start = i;
    while (i < compiled.size() && !isWildcard(compiled[i])) ++i;
    std::size_t wildStart = i;
    while (i < compiled.size() && isWildcard(compiled[i])) ++i;
    runs.push_back({compiled.substr(start, wildStart - start), compiled.substr(wildStart, i - wildStart)});
  }

  std::string_view rest = text;
  // For "A^B" in "AXCAXB", the first round skips X, finds C where B must stand and fails; the
  // second starts at "CAXB" and succeeds. Each further round has consumed at least the first run,
  // which is never empty, so the loop ends.
  for (;;) {
    bool gap = true;  // any characters may come before the next run
    bool allAccepted = true;
    for (std::size_t k = 0; k < runs.size(); ++k) {
      std::size_t pos = rest.find(runs[k].literal);
      if (pos == std::string_view::npos && k == 0) return false;
      bool accepted = pos != std::string_view::npos && (gap || pos == 0);
      if (!accepted) {
        allAccepted = false;
        break;
      }
      rest.remove_prefix(pos + runs[k].literal.size());
      // The last code decides: in "A^#B" one character is dropped, then the any-run code lets B
      // follow at any distance.
      for (char w : runs[k].wildcards) {
        if (w == patternOneChar) {
          if (!rest.empty()) rest.remove_prefix(1);
          gap = false;
        } else {
          gap = true;
        }
      }
    }
    if (allAccepted) return true;
    if (rest.empty()) return false;  // try again on what remains, while something does
  }
}

}  // namespace common
