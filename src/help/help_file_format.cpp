/*
 * Converts the header, pages and table entries of a help file between structures and bytes, and
 * builds a whole file in memory. The encoders and decoders come in pairs that use the same fixed
 * offsets, so a change to one side needs the same change to the other. Strings are stored as a
 * length byte followed by a field of fixed size. Decoding checks the size and signature of the
 * file header but not whether offsets and counts make sense; HelpFile::open does that.
 * buildHelpFile computes the positions first and then fills in the records through the encoders.
 */
#include "help/help_file_format.h"

#include <algorithm>
#include <limits>

#include "storage/byte_codec.h"

namespace help {

// The length is also stored as the first byte of the file and compared in decodeFileHeader, so
// another length would make existing files unreadable.
static_assert(helpSignature.size() == 32, "the signature is 32 characters");

namespace {

using storage::getString;
using storage::getU16;
using storage::putString;
using storage::putU16;

// Goes through the signed reader; the cast keeps the bits, so an offset of 0xFFFFFFF0, read as
// -16, comes back as 4294967280.
std::uint32_t getU32(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint32_t>(storage::getI32(b, at));
}
void putU32(std::span<std::uint8_t> b, std::size_t at, std::uint32_t v) {
  storage::putI32(b, at, static_cast<std::int32_t>(v));
}

}  // namespace

int PageHeader::crossReferenceCount() const {
  int n = 0;
  while (n < static_cast<int>(maxCrossReferences) && references[static_cast<std::size_t>(n)].line != 0) ++n;
  return n;
}

bool PageHeader::isHeading(int line) const {
  return line > 0 && std::find(headings.begin(), headings.end(), line) != headings.end();
}

std::vector<std::uint8_t> encodeFileHeader(const HelpFileHeader& h) {
  // Starts zeroed because some bytes are not written below, for example 266 to 267 and 270 to 271.
  std::vector<std::uint8_t> out(fileHeaderSize, 0);
  std::span<std::uint8_t> b(out);
  // The field size includes the length byte, which leaves one less for the text.
  putString(b, 0, helpSignature, signatureFieldSize - 1);
  putU16(b, 256, h.firstPageOffset);
  putU16(b, 258, h.pageHeaderBytes);
  putU16(b, 260, h.pageCount);
  putU32(b, 262, h.contentsOffset);
  putU16(b, 268, h.contentsCount);
  putU16(b, 272, h.keywordCount);
  putU32(b, 274, h.keywordOffset);
  putU16(b, 278, h.contextCount);
  putU32(b, 280, h.contextOffset);
  // The corners of the window are signed but stored as 16 bits: -1 is written as 65535, and the
  // cast in decodeFileHeader turns it back into -1.
  putU16(b, 284, static_cast<std::uint16_t>(h.left));
  putU16(b, 286, static_cast<std::uint16_t>(h.top));
  putU16(b, 288, static_cast<std::uint16_t>(h.right));
  putU16(b, 290, static_cast<std::uint16_t>(h.bottom));
  b[292] = h.lineWidth;
  b[293] = h.linesPerPage;
  return out;
}

std::optional<HelpFileHeader> decodeFileHeader(std::span<const std::uint8_t> b) {
  if (b.size() < fileHeaderSize) return std::nullopt;
  // The length byte must match as well, so a longer text that merely begins with the signature is
  // refused.
  if (b[0] != helpSignature.size()) return std::nullopt;
  for (std::size_t i = 0; i < helpSignature.size(); ++i)
    if (b[1 + i] != static_cast<std::uint8_t>(helpSignature[i])) return std::nullopt;
  HelpFileHeader h;
  h.firstPageOffset = getU16(b, 256);
  h.pageHeaderBytes = getU16(b, 258);
  h.pageCount = getU16(b, 260);
  h.contentsOffset = getU32(b, 262);
  h.contentsCount = getU16(b, 268);
  h.keywordCount = getU16(b, 272);
  h.keywordOffset = getU32(b, 274);
  h.contextCount = getU16(b, 278);
  h.contextOffset = getU32(b, 280);
  h.left = static_cast<std::int16_t>(getU16(b, 284));
  h.top = static_cast<std::int16_t>(getU16(b, 286));
  h.right = static_cast<std::int16_t>(getU16(b, 288));
  h.bottom = static_cast<std::int16_t>(getU16(b, 290));
  h.lineWidth = b[292];
  h.linesPerPage = b[293];
  return h;
}

// Cross references start at byte 2 with 5 bytes each, highlights at 77 with 3 bytes each, headings
// at 137 with one byte each. Bytes 0 and 1 are not assigned and stay 0.
void encodePageHeader(const PageHeader& h, std::span<std::uint8_t, pageHeaderSize> out) {
  std::fill(out.begin(), out.end(), 0);
  for (std::size_t i = 0; i < maxCrossReferences; ++i) {
    // The third reference (i = 2) starts at 12 and has its target at 15. The highlights at 77
    // leave room for (77 - 2) / 5 = 15 references.
    std::size_t at = 2 + 5 * i;
    const CrossReference& r = h.references[i];
    out[at] = r.line;
    out[at + 1] = r.column;
    out[at + 2] = r.length;
    putU16(out, at + 3, r.target);
  }
  for (std::size_t i = 0; i < maxHighlights; ++i) {
    // Room for (137 - 77) / 3 = 20 highlights; the last one takes bytes 134 to 136, just before
    // the headings.
    std::size_t at = 77 + 3 * i;
    out[at] = h.highlights[i].line;
    out[at + 1] = h.highlights[i].column;
    out[at + 2] = h.highlights[i].length;
  }
  for (std::size_t i = 0; i < maxHeadings; ++i) out[137 + i] = h.headings[i];
}

// Takes the numbers as they are, without checking lines or columns against the page size.
PageHeader decodePageHeader(std::span<const std::uint8_t, pageHeaderSize> b) {
  PageHeader h;
  for (std::size_t i = 0; i < maxCrossReferences; ++i) {
    std::size_t at = 2 + 5 * i;
    h.references[i] = CrossReference{b[at], b[at + 1], b[at + 2], getU16(b, at + 3)};
  }
  for (std::size_t i = 0; i < maxHighlights; ++i) {
    std::size_t at = 77 + 3 * i;
    h.highlights[i] = HighlightRange{b[at], b[at + 1], b[at + 2]};
  }
  for (std::size_t i = 0; i < maxHeadings; ++i) h.headings[i] = b[137 + i];
  return h;
}

void encodeContentsEntry(const ContentsEntry& e, std::span<std::uint8_t, contentsEntrySize> out) {
  std::fill(out.begin(), out.end(), 0);
  putString(out, 0, e.title, contentsTitleSize);
  // The 1 is the length byte in front of the title; decodeContentsEntry counts it in the same way.
  putU16(out, contentsTitleSize + 1, e.page);
}

ContentsEntry decodeContentsEntry(std::span<const std::uint8_t, contentsEntrySize> b) {
  return ContentsEntry{getString(b, 0, contentsTitleSize), getU16(b, contentsTitleSize + 1)};
}

void encodeKeywordEntry(const KeywordEntry& e, std::span<std::uint8_t, keywordEntrySize> out) {
  std::fill(out.begin(), out.end(), 0);
  putString(out, 0, e.keyword, keywordSize);
  // The page numbers follow the length byte and the keyword, two bytes each: with a keyword size
  // of 30 they stand at 31, 33, 35 and so on.
  for (std::size_t i = 0; i < keywordPages; ++i) putU16(out, keywordSize + 1 + 2 * i, e.pages[i]);
}

KeywordEntry decodeKeywordEntry(std::span<const std::uint8_t, keywordEntrySize> b) {
  KeywordEntry e;
  e.keyword = getString(b, 0, keywordSize);
  for (std::size_t i = 0; i < keywordPages; ++i) e.pages[i] = getU16(b, keywordSize + 1 + 2 * i);
  return e;
}

void encodeContextEntry(const ContextEntry& e, std::span<std::uint8_t, contextEntrySize> out) {
  putU16(out, 0, e.context);
  putU16(out, 2, e.page);
}

ContextEntry decodeContextEntry(std::span<const std::uint8_t, contextEntrySize> b) {
  return ContextEntry{getU16(b, 0), getU16(b, 2)};
}

// Returns an empty vector when the image does not fit the format. An image without pages is still
// built, though HelpFile::open refuses such a file. Contexts may come in any order, as open sorts
// them.
std::vector<std::uint8_t> buildHelpFile(const HelpFileImage& image) {
  // Counts are stored in 16 bits; 65536 entries would be written as 0.
  constexpr std::size_t most = std::numeric_limits<std::uint16_t>::max();
  if (image.pages.size() > most || image.contents.size() > most || image.keywords.size() > most ||
      image.contexts.size() > most)
    return {};
  for (const HelpPage& page : image.pages) {
    // Extra lines would run into the record of the next page, so the image is refused rather than
    // cut.
    if (page.lines.size() > image.linesPerPage) return {};
    for (const std::string& line : page.lines)
      if (line.size() > image.lineWidth) return {};
  }
  // firstPageOffset and pageHeaderBytes are not set here. The layout below counts on their
  // defaults being fileHeaderSize and pageHeaderSize.
  HelpFileHeader h;
  h.pageCount = static_cast<std::uint16_t>(image.pages.size());
  h.left = image.left;
  h.top = image.top;
  h.right = image.right;
  h.bottom = image.bottom;
  h.lineWidth = image.lineWidth;
  h.linesPerPage = image.linesPerPage;
  // The record size depends on the line width and page length, so both are set before this. The
  // sums are 64 bits wide, so that the limit check below sees the true size.
  const std::uint64_t tables = fileHeaderSize + h.pageRecordSize() * image.pages.size();
  const std::uint64_t end = tables + contentsEntrySize * image.contents.size() +
                            keywordEntrySize * image.keywords.size() + contextEntrySize * image.contexts.size();
  if (end > std::numeric_limits<std::uint32_t>::max()) return {};
  // The tables follow the pages without gaps: contents, keywords, contexts. An empty one gets the
  // same offset as the table after it and a count of 0.
  h.contentsOffset = static_cast<std::uint32_t>(tables);
  h.contentsCount = static_cast<std::uint16_t>(image.contents.size());
  h.keywordOffset = static_cast<std::uint32_t>(h.contentsOffset + contentsEntrySize * image.contents.size());
  h.keywordCount = static_cast<std::uint16_t>(image.keywords.size());
  h.contextOffset = static_cast<std::uint32_t>(h.keywordOffset + keywordEntrySize * image.keywords.size());
  h.contextCount = static_cast<std::uint16_t>(image.contexts.size());

  std::vector<std::uint8_t> out = encodeFileHeader(h);
  // The added bytes are 0, so lines a page does not supply have length 0 and read as empty.
  out.resize(static_cast<std::size_t>(end), 0);
  std::span<std::uint8_t> b(out);
  for (std::size_t p = 0; p < image.pages.size(); ++p) {
    // Pages are numbered from 1, the vector from 0.
    std::size_t at = static_cast<std::size_t>(h.pageOffset(static_cast<unsigned>(p + 1)));
    encodePageHeader(image.pages[p].header, b.subspan(at).first<pageHeaderSize>());
    at += pageHeaderSize;
    for (const std::string& line : image.pages[p].lines) {
      putString(b, at, line, image.lineWidth);
      // Moves on by the full field however short the text is; with a width of 76 that is 77 bytes.
      at += std::size_t{image.lineWidth} + 1;
    }
  }
  // Runs on through all three tables without being set again, so the loops must keep the order in
  // which the offsets were computed above.
  std::size_t at = h.contentsOffset;
  for (const ContentsEntry& e : image.contents) {
    encodeContentsEntry(e, b.subspan(at).first<contentsEntrySize>());
    at += contentsEntrySize;
  }
  for (const KeywordEntry& e : image.keywords) {
    encodeKeywordEntry(e, b.subspan(at).first<keywordEntrySize>());
    at += keywordEntrySize;
  }
  for (const ContextEntry& e : image.contexts) {
    encodeContextEntry(e, b.subspan(at).first<contextEntrySize>());
    at += contextEntrySize;
  }
  return out;
}

}  // namespace help
