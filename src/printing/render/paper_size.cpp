/*
 * Loads a locale object for LC_PAPER alone, so the process's own locale stays as it is, reads two
 * sizes in millimetres from it and maps them to a page in points.
 */
#include "printing/render/paper_size.h"

#include <langinfo.h>
#include <locale.h>

#include <cstdint>

namespace printing::render {

// 210 mm / 25.4 * 72 gives 595.2756 points, 297 mm gives 841.8898.
PaperSize a4Paper() { return {595.2756, 841.8898, "A4"}; }
PaperSize letterPaper() { return {612.0, 792.0, "Letter"}; }

PaperSize paperOfMillimetres(int width, int height) {
  return width == 216 && height == 279 ? letterPaper() : a4Paper();
}

PaperSize localePaper() {
  locale_t paper = ::newlocale(LC_PAPER_MASK, "", static_cast<locale_t>(nullptr));
  if (paper == static_cast<locale_t>(nullptr)) return a4Paper();
  // Both are numbers, handed out in the place of the string.
  const auto number = [paper](nl_item item) {
    return static_cast<int>(reinterpret_cast<std::intptr_t>(::nl_langinfo_l(item, paper)));
  };
  const PaperSize size = paperOfMillimetres(number(_NL_PAPER_WIDTH), number(_NL_PAPER_HEIGHT));
  ::freelocale(paper);
  return size;
}

}  // namespace printing::render
