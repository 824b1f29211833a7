/*
 * Opens a help file, checks its header against the file size and then serves pages and tables from
 * it. open comes first: it fills the header that the later offset and page checks rely on, and it
 * loads the context table into memory, sorted for binary search. Pages, contents and keywords are
 * instead read from disk at each call, decoded by the functions of the file format and filtered,
 * so entries without a valid page do not reach the caller.
 */
#include "help/help_file.h"

#include <algorithm>

#include "common/german_upper_case.h"

namespace help {

namespace {

// The entries of a table read as bytes, each decoded.
template <std::size_t Size, class Decode>
auto decodeEntries(const std::vector<std::uint8_t>& table, std::size_t count, Decode decode) {
  // The entry type is taken from what decode returns; decltype does not evaluate the call, so an
  // empty table is no problem here. The table must hold at least count * Size bytes, with entry i
  // starting at i * Size.
  std::vector<decltype(decode(std::span<const std::uint8_t, Size>(table.data(), Size)))> out;
  out.reserve(count);
  for (std::size_t i = 0; i < count; ++i)
    out.push_back(decode(std::span<const std::uint8_t>(table).subspan(i * Size).template first<Size>()));
  return out;
}

}  // namespace

std::string_view PageText::line(int n) const {
  if (n < 1 || n > lineCount || lineWidth <= 0) return {};
  std::size_t at = static_cast<std::size_t>(n - 1) * static_cast<std::size_t>(lineWidth + 1);
  if (at >= buffer.size()) return {};
  // The length byte comes from the file and may be too large: 200 with a width of 76 is cut to 76,
  // and the next line also keeps the text inside the buffer.
  std::size_t length = std::min<std::size_t>(buffer[at], static_cast<std::size_t>(lineWidth));
  length = std::min(length, buffer.size() - at - 1);
  return std::string_view(reinterpret_cast<const char*>(buffer.data() + at + 1), length);
}

// Searches upwards from the last line; a line of nothing but spaces counts as unused.
int PageText::lastUsedLine() const {
  for (int n = lineCount; n >= 1; --n) {
    std::string_view text = line(n);
    if (text.find_first_not_of(' ') != std::string_view::npos) return n;
  }
  return 0;
}

HelpFile::OpenResult HelpFile::open(std::string_view dosName) {
  close();
  platform::DosError e = file_.open(dosName, platform::DosFile::Access::readOnly);
  if (e != platform::dosOk) return e == platform::dosFileNotFound || e == platform::dosPathNotFound
                                        ? OpenResult::notFound
                                        : OpenResult::readError;
  // Common way out after the file was opened: closes it and drops the header and contexts, so
  // nothing of a refused file remains.
  auto fail = [this](OpenResult r) {
    file_.close();
    contexts_.clear();
    header_ = HelpFileHeader{};
    return r;
  };
  std::uint64_t size = 0;
  if (file_.size(size) != platform::dosOk) return fail(OpenResult::readError);
  std::vector<std::uint8_t> bytes(fileHeaderSize);
  std::size_t got = 0;
  // Asks how much was read instead of demanding a full header, so a short file reaches the
  // signature check below and is not reported as a read error.
  if (file_.readAt(0, bytes.data(), bytes.size(), &got) != platform::dosOk) return fail(OpenResult::readError);
  bytes.resize(got);
  std::optional<HelpFileHeader> h = decodeFileHeader(bytes);
  // A short file whose first byte is the signature length is taken for a cut-off help file: 100
  // bytes starting with 32 give badLayout. An empty file, or one that starts differently, gives
  // badSignature.
  if (!h) return fail(bytes.size() < fileHeaderSize && bytes.size() > 0 && bytes[0] == helpSignature.size()
                          ? OpenResult::badLayout
                          : OpenResult::badSignature);
  header_ = *h;
  // The pages and tables must lie inside the file.
  const HelpFileHeader& hd = header_;
  // Compares with the space left rather than adding offset and length, so the sum cannot overflow.
  // With a size of 1000, offset 900 has room for 100 bytes and 101 is refused.
  auto inside = [size](std::uint64_t offset, std::uint64_t bytesNeeded) {
    return offset <= size && bytesNeeded <= size - offset;
  };
  // The header of a page may be longer than pageHeaderSize but not shorter, as readPage decodes
  // that many bytes. The offset of a table with no entries is not checked, because readTable does
  // not use it.
  if (hd.pageHeaderBytes < pageHeaderSize || hd.lineWidth == 0 || hd.linesPerPage == 0 || hd.pageCount == 0 ||
      !inside(hd.firstPageOffset, hd.pageRecordSize() * hd.pageCount) ||
      (hd.contentsCount > 0 && !inside(hd.contentsOffset, std::uint64_t{contentsEntrySize} * hd.contentsCount)) ||
      (hd.keywordCount > 0 && !inside(hd.keywordOffset, std::uint64_t{keywordEntrySize} * hd.keywordCount)) ||
      (hd.contextCount > 0 && !inside(hd.contextOffset, std::uint64_t{contextEntrySize} * hd.contextCount)))
    return fail(OpenResult::badLayout);

  std::vector<std::uint8_t> table;
  if (readTable(hd.contextOffset, hd.contextCount, contextEntrySize, table) != platform::dosOk)
    return fail(OpenResult::readError);
  contexts_.clear();
  // validPage needs the page count, so header_ must be set before this loop.
  for (const ContextEntry& entry : decodeEntries<contextEntrySize>(table, hd.contextCount, decodeContextEntry))
    if (validPage(entry.page)) contexts_.push_back(entry);
  // Sorted by context; of two entries for one context the first in the file counts.
  std::stable_sort(contexts_.begin(), contexts_.end(),
                   [](const ContextEntry& a, const ContextEntry& b) { return a.context < b.context; });
  // unique removes only neighbours, which is why the sort comes first, and it keeps the first of
  // each group. Contexts 5 (page 2), 3 (page 4), 5 (page 7) end as 3 (page 4), 5 (page 2).
  contexts_.erase(std::unique(contexts_.begin(), contexts_.end(),
                              [](const ContextEntry& a, const ContextEntry& b) { return a.context == b.context; }),
                  contexts_.end());
  name_ = std::string(dosName);
  return OpenResult::ok;
}

void HelpFile::close() {
  if (file_.isOpen()) file_.close();
}

// The binary search depends on the order made in open. Page 1 can serve as the fallback because
// open refuses a file without pages.
unsigned HelpFile::pageForContext(std::uint16_t context) const {
  auto it = std::lower_bound(contexts_.begin(), contexts_.end(), context,
                             [](const ContextEntry& e, std::uint16_t c) { return e.context < c; });
  if (it != contexts_.end() && it->context == context) return it->page;
  return 1;
}

platform::DosError HelpFile::readTable(std::uint32_t offset, std::size_t count, std::size_t entrySize,
                                       std::vector<std::uint8_t>& bytes) {
  bytes.assign(count * entrySize, 0);
  // Comes before the check for an open file, so a table without entries succeeds without any read.
  if (count == 0) return platform::dosOk;
  if (!file_.isOpen()) return platform::dosInvalidHandle;
  return file_.readExactAt(offset, bytes.data(), bytes.size());
}

// out is filled only after both reads succeeded, so a failed call leaves the caller's page as it
// was.
platform::DosError HelpFile::readPage(unsigned page, PageText& out) {
  if (!file_.isOpen() || !validPage(page)) return platform::dosInvalidHandle;
  std::array<std::uint8_t, pageHeaderSize> head{};
  std::uint64_t at = header_.pageOffset(page);
  platform::DosError e = file_.readExactAt(at, head.data(), head.size());
  if (e != platform::dosOk) return e;
  std::vector<std::uint8_t> text(header_.pageTextSize());
  // The text starts after the header length given in the file, which may be more than the
  // pageHeaderSize bytes decoded.
  e = file_.readExactAt(at + header_.pageHeaderBytes, text.data(), text.size());
  if (e != platform::dosOk) return e;
  out.header = decodePageHeader(std::span<const std::uint8_t, pageHeaderSize>(head));
  out.buffer = std::move(text);
  out.lineWidth = header_.lineWidth;
  out.lineCount = header_.linesPerPage;
  return platform::dosOk;
}

// out is cleared first, so after a failed read it is empty rather than holding old entries.
platform::DosError HelpFile::readContents(std::vector<ContentsEntry>& out) {
  out.clear();
  std::vector<std::uint8_t> table;
  platform::DosError e = readTable(header_.contentsOffset, header_.contentsCount, contentsEntrySize, table);
  if (e != platform::dosOk) return e;
  for (ContentsEntry& entry : decodeEntries<contentsEntrySize>(table, header_.contentsCount, decodeContentsEntry))
    if (validPage(entry.page)) out.push_back(std::move(entry));
  return platform::dosOk;
}

platform::DosError HelpFile::readKeywords(std::vector<KeywordEntry>& out) {
  out.clear();
  std::vector<std::uint8_t> table;
  platform::DosError e = readTable(header_.keywordOffset, header_.keywordCount, keywordEntrySize, table);
  if (e != platform::dosOk) return e;
  for (KeywordEntry& entry : decodeEntries<keywordEntrySize>(table, header_.keywordCount, decodeKeywordEntry)) {
    // Moves the valid pages to the front: in a file of 100 pages, 0, 12, 999, 7 become 12, 7 and
    // then zeros. choosePageOfKeyword relies on this when it takes a 0 in the second place for a
    // single page.
    std::array<std::uint16_t, keywordPages> pages{};
    std::size_t n = 0;
    for (std::uint16_t p : entry.pages)
      if (validPage(p)) pages[n++] = p;
    if (n == 0) continue;
    entry.pages = pages;
    out.push_back(std::move(entry));
  }
  // Stable, so keywords that differ only in case keep their file order.
  std::stable_sort(out.begin(), out.end(), [](const KeywordEntry& a, const KeywordEntry& b) {
    return common::germanUpperCase(std::string_view(a.keyword).substr(0, keywordSize)) <
           common::germanUpperCase(std::string_view(b.keyword).substr(0, keywordSize));
  });
  return platform::dosOk;
}

}  // namespace help
