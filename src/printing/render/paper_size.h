// The paper the rendered pages are drawn on: A4 or Letter, as the locale's LC_PAPER
// says (Letter where it names 216 x 279 mm, A4 everywhere else).
#pragma once

#include <string_view>

namespace printing::render {

struct PaperSize {
  double width = 0;   // points (1/72 inch)
  double height = 0;
  std::string_view name;
  friend bool operator==(const PaperSize& a, const PaperSize& b) { return a.name == b.name; }
};

PaperSize a4Paper();
PaperSize letterPaper();
// The paper of a size in millimetres as LC_PAPER gives it.
PaperSize paperOfMillimetres(int width, int height);
// The paper of the environment's LC_PAPER (LC_ALL, LC_PAPER, LANG); A4 when it
// names no locale that is installed.
PaperSize localePaper();

}  // namespace printing::render
