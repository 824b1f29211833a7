// Builds MV4.HLQ, the status-line hint file, from hints.txt.
//
// MV4.HLQ: records of 81 bytes, one after another, no header.
//   offset 0, size 1:  length L of the hint, 0 to 80
//   offset 1, size 80: the hint text in code page 437; only the first L bytes count
// Record n holds the hint of the help contexts 1000 + n.
//
// Usage: hlq_generator <hints.txt> <MV4.HLQ>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/cp437.h"

namespace {

constexpr std::size_t recordSize = 81;
constexpr std::size_t maxHint = 80;

bool fail(const std::string& where, const std::string& why) {
  std::cerr << where << ": " << why << "\n";
  return false;
}

bool readHints(const char* path, std::map<unsigned, std::string>& hints) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return fail(path, "cannot open");
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    std::string where = std::string(path) + ":" + std::to_string(number);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line.front() == '#') continue;
    std::size_t space = line.find(' ');
    if (space == std::string::npos) return fail(where, "no text after the context");
    unsigned context = 0;
    try {
      context = static_cast<unsigned>(std::stoul(line.substr(0, space)));
    } catch (...) {
      return fail(where, "the line does not start with a context number");
    }
    if (context <= 1000 || context > 1999) return fail(where, "context must be 1001 to 1999");
    std::string text = platform::utf8ToCp437(line.substr(space + 1), 0);
    if (text.size() != platform::utf8ToCp437(line.substr(space + 1), '?').size() ||
        text.find('\0') != std::string::npos)
      return fail(where, "a character has no code page 437 form");
    if (text.size() > maxHint) return fail(where, "hint longer than 80 characters");
    if (!hints.emplace(context, text).second) return fail(where, "context given twice");
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: hlq_generator <hints.txt> <MV4.HLQ>\n";
    return 2;
  }
  std::map<unsigned, std::string> hints;
  if (!readHints(argv[1], hints)) return 1;
  unsigned last = hints.empty() ? 0 : hints.rbegin()->first - 1000;
  std::vector<char> bytes((last + 1) * recordSize, '\0');
  for (const auto& [context, text] : hints) {
    std::size_t at = (context - 1000) * recordSize;
    bytes[at] = static_cast<char>(text.size());
    text.copy(&bytes[at + 1], text.size());
  }
  std::string temp = std::string(argv[2]) + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      fail(temp, "cannot write");
      return 1;
    }
  }
  if (std::rename(temp.c_str(), argv[2]) != 0) {
    fail(argv[2], "cannot rename");
    return 1;
  }
  return 0;
}
