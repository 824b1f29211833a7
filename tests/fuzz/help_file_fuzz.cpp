// libFuzzer target over the help file reader: the input is written as MV4.HLP,
// opened, and when the reader accepts it every page, the table of contents, the
// keyword index and a few contexts are read, and the whole document formhlp makes
// of it is built. Built only with clang and -DMOLVENDA_FUZZ=ON; not part of the test
// run.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "formhlp/help_document.h"
#include "fuzz_workspace.h"
#include "help/help_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const FuzzWorkspace& w = FuzzWorkspace::get();
  w.write("MV4.HLP", data, size);
  const std::string path = w.dos("MV4.HLP");
  help::HelpFile file;
  if (file.open(path) != help::HelpFile::OpenResult::ok) return 0;
  help::PageText page;
  for (unsigned p = 0; p <= file.pageCount() + 1; ++p) {
    if (file.readPage(p, page) != platform::dosOk) continue;
    for (int n = 0; n <= page.lineCount + 1; ++n) (void)page.line(n);
    (void)page.lastUsedLine();
    (void)page.header.crossReferenceCount();
  }
  std::vector<help::ContentsEntry> contents;
  std::vector<help::KeywordEntry> keywords;
  file.readContents(contents);
  file.readKeywords(keywords);
  for (std::uint16_t c : {0, 1001, 1180, 1298, 65535}) {
    unsigned p = file.pageForContext(c);
    if (p < 1 || p > file.pageCount()) __builtin_trap();  // a context leads to a page
  }
  std::vector<std::string> lines;
  formhlp::helpDocument(file, lines);
  return 0;
}
