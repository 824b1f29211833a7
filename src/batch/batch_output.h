// Where the batch mode writes: lines of program text (CP437) to standard output and
// messages to standard error, each converted to UTF-8 on a UTF-8 locale. Control
// bytes inside a text never reach a terminal as such.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace batch {

class BatchOutput {
 public:
  BatchOutput(std::FILE* out, std::FILE* err, bool utf8)
      : out_(out), err_(err), utf8_(utf8), outIsTerminal_(isTerminal(out)) {}

  // One line of output; the line end is added.
  void line(std::string_view cp437);
  // Bytes as they are, without a line end or any conversion (a printout).
  void write(std::string_view bytes);
  // A message of the program (a message box's text): hot-key marks and centring
  // characters are dropped, its line breaks become line ends.
  void message(std::string_view cp437);
  // False when standard output could not take everything written to it.
  bool flush();

  bool utf8() const { return utf8_; }

 private:
  std::string encoded(std::string_view cp437) const;
  static bool isTerminal(std::FILE* f);

  std::FILE* out_;
  std::FILE* err_;
  bool utf8_;
  bool outIsTerminal_;
};

// A message box's text as plain lines: "~" and the centring character 3 removed,
// the line break 13 made a "\n".
std::string plainMessageText(std::string_view cp437);

}  // namespace batch
