// A printout set down as lines of UTF-8 text for standard output: what the printer
// strikes over each other stands in one line, and no code or control byte is left.
#include "batch/printout_text.h"

#include <gtest/gtest.h>

#include <string>

#include "printing/printer_driver.h"

namespace batch {
namespace {

const std::string esc = "\x1b";

TEST(PrintoutText, IsTheTextThePrinterStrikes) {
  const printing::PrinterDriver plain;  // no codes, as TEXT.Q7P
  const printing::PrinterDriver escp = printing::builtInDriver();
  struct Case {
    const char* what;
    std::string stream;
    const printing::PrinterDriver& driver;
    std::string text;  // UTF-8
  };
  const Case cases[] = {
      {"a carriage return prints over the line", "     \r          09:00 \r                Text\r\n", plain,
       "          09:00 Text\n"},
      {"frame characters struck over each other merge", "\xc4\b\xb3\r\n", plain, "┼\n"},
      {"code page 437 becomes UTF-8", "M\x84rz \xc9\xcd\xbb\r\n", plain, "März ╔═╗\n"},
      {"the codes and the attributes are gone",
       esc + "@" + esc + "Efett" + esc + "F " + esc + "-\x01unter" + esc + "-" + std::string(1, '\0') + "\r\n\f" + esc +
           "@",
       escp, "fett unter\n"},
      {"a page ends with a form feed", "eins\r\n\fzwei\r\n", plain, "eins\n\fzwei\n"},
      {"an Elite line keeps its columns", esc + "Mab  cd\r\n", escp, "ab  cd\n"},
      {"a wide character takes two columns", esc + "W\x01" "AB" + esc + "W" + std::string(1, '\0') + "c\r\n", escp,
       "A B c\n"},
      {"no control byte of the text reaches the terminal", "Termin " + esc + "]0;Titel\x07 verschoben\r\n", plain,
       "Termin 0;Titel verschoben\n"},
      {"an empty printout is no text", "", escp, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(printoutAsUtf8(c.stream, c.driver), c.text) << c.what;
}

}  // namespace
}  // namespace batch
