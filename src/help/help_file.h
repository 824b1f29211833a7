// Reading MV4.HLP (the layout is in help_file_format.h): the open file, its header
// and its context table, and the pages and tables read from it on demand.
//
// Every number in the file is checked before it is used: a file whose pages or
// tables lie outside it, whose counts run past its end or whose line width or page
// length is 0 is refused when it is opened, so nothing read later can leave the
// file. Entries of the tables that point to no page are left out.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "help/help_file_format.h"
#include "platform/dos_file.h"

namespace help {

// One page as the viewer keeps it: its header and the text buffer of L lines of
// W + 1 bytes (each a string field of W characters).
struct PageText {
  PageHeader header;
  std::vector<std::uint8_t> buffer;
  int lineWidth = 0;
  int lineCount = 0;

  // Line n (1-based) as CP437 text; empty beyond the page.
  std::string_view line(int n) const;
  // The last line that holds a character, 0 for an empty page.
  int lastUsedLine() const;
};

class HelpFile {
 public:
  enum class OpenResult { ok, notFound, readError, badSignature, badLayout };

  HelpFile() = default;
  HelpFile(const HelpFile&) = delete;
  HelpFile& operator=(const HelpFile&) = delete;

  // Opens the file read-only, reads and checks the header and loads the context
  // table. Anything but ok leaves the file closed.
  OpenResult open(std::string_view dosName);
  void close();
  bool isOpen() const { return file_.isOpen(); }
  const std::string& dosName() const { return name_; }
  const HelpFileHeader& header() const { return header_; }
  unsigned pageCount() const { return header_.pageCount; }

  // The page of a help context, or page 1 when the context is not in the table.
  unsigned pageForContext(std::uint16_t context) const;
  // The context table, sorted by context number.
  const std::vector<ContextEntry>& contexts() const { return contexts_; }

  // Page p (1 to pageCount). A page number outside the file gives dosInvalidHandle.
  platform::DosError readPage(unsigned page, PageText& out);
  // The table of contents in file order, without entries that point to no page.
  platform::DosError readContents(std::vector<ContentsEntry>& out);
  // The keyword table sorted by keyword (the first 30 characters upper-cased the
  // German way); each entry's valid page numbers come first, in their order, then
  // zeros. Entries without any valid page are left out.
  platform::DosError readKeywords(std::vector<KeywordEntry>& out);

 private:
  platform::DosError readTable(std::uint32_t offset, std::size_t count, std::size_t entrySize,
                               std::vector<std::uint8_t>& bytes);
  bool validPage(unsigned page) const { return page >= 1 && page <= header_.pageCount; }

  platform::DosFile file_;
  std::string name_;
  HelpFileHeader header_;
  std::vector<ContextEntry> contexts_;
};

}  // namespace help
