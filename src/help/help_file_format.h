// MV4.HLP, the help file: fixed pages of fixed-width lines with their headings,
// highlighted ranges and cross references, a table of contents, a keyword index and
// the table that leads from a help context to its page.
//
// All numbers little-endian; a string field of n characters is a length byte
// followed by n character bytes (code page 437), of which only the first length
// bytes count.
//
// File header (294 bytes):
//   offset size field
//        0  256 signature, a string field of 255 characters: "MV4 Hilfedatei",
//               17 blanks and the character 26 (32 characters)
//      256    2 file offset of page 1 (unsigned)
//      258    2 size of the page header in each page record (at least 141; the
//               first 141 bytes are read)
//      260    2 number of pages
//      262    4 file offset of the table of contents
//      266    2 reserved (0)
//      268    2 number of contents entries
//      270    2 reserved (0)
//      272    2 number of keyword entries
//      274    4 file offset of the keyword table
//      278    2 number of context entries
//      280    4 file offset of the context table
//      284    8 bounds of the help window on the desktop: left, top, right,
//               bottom (four signed 16-bit values)
//      292    1 line width W (characters per line)
//      293    1 lines per page L
//
// Page record p (1-based) starts at (p - 1) x (page header size + L x (W + 1)) +
// offset of page 1: the page header, then L lines, each a string field of W
// characters.
//
// Page header (141 bytes):
//   offset size field
//        0    2 reserved (0)
//        2   75 15 cross references of 5 bytes: line (1-based, 0 = none), column
//               (1-based), length, target page (16-bit); those before the first
//               entry whose line is 0 count
//       77   60 20 highlighted ranges of 3 bytes: line (0 = none), column, length
//      137    4 4 heading line numbers (0 = none)
//
// Table of contents: entries of 83 bytes, a title (string field of 80 characters)
// and its page (16-bit). Keyword table: entries of 71 bytes, a keyword (string
// field of 30 characters) and 20 page numbers (16-bit, 0 = none). Context table:
// entries of 4 bytes, a help context number (16-bit) and its page (16-bit).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace help {

inline constexpr std::string_view helpSignature = "MV4 Hilfedatei                 \x1A";
inline constexpr std::size_t signatureFieldSize = 256;
inline constexpr std::size_t fileHeaderSize = 294;
inline constexpr std::size_t pageHeaderSize = 141;
inline constexpr std::size_t maxCrossReferences = 15;
inline constexpr std::size_t maxHighlights = 20;
inline constexpr std::size_t maxHeadings = 4;
inline constexpr std::size_t contentsEntrySize = 83;
inline constexpr std::size_t contentsTitleSize = 80;
inline constexpr std::size_t keywordEntrySize = 71;
inline constexpr std::size_t keywordSize = 30;
inline constexpr std::size_t keywordPages = 20;
inline constexpr std::size_t contextEntrySize = 4;

struct HelpFileHeader {
  std::uint16_t firstPageOffset = fileHeaderSize;
  std::uint16_t pageHeaderBytes = pageHeaderSize;
  std::uint16_t pageCount = 0;
  std::uint32_t contentsOffset = 0;
  std::uint16_t contentsCount = 0;
  std::uint16_t keywordCount = 0;
  std::uint32_t keywordOffset = 0;
  std::uint16_t contextCount = 0;
  std::uint32_t contextOffset = 0;
  std::int16_t left = 0, top = 0, right = 0, bottom = 0;
  std::uint8_t lineWidth = 0;
  std::uint8_t linesPerPage = 0;

  // The bytes of one page record: header and L lines of W + 1 bytes.
  std::uint64_t pageRecordSize() const {
    return std::uint64_t{pageHeaderBytes} + std::uint64_t{linesPerPage} * (std::uint64_t{lineWidth} + 1);
  }
  // The bytes of the text of a page: L lines of W + 1 bytes.
  std::size_t pageTextSize() const { return std::size_t{linesPerPage} * (std::size_t{lineWidth} + 1); }
  // Where page p (1-based) starts.
  std::uint64_t pageOffset(unsigned page) const {
    return std::uint64_t{firstPageOffset} + std::uint64_t{page - 1} * pageRecordSize();
  }
  friend bool operator==(const HelpFileHeader&, const HelpFileHeader&) = default;
};

struct CrossReference {
  std::uint8_t line = 0;    // 1-based, 0 = none
  std::uint8_t column = 0;  // 1-based
  std::uint8_t length = 0;
  std::uint16_t target = 0;  // page
  friend bool operator==(const CrossReference&, const CrossReference&) = default;
};

struct HighlightRange {
  std::uint8_t line = 0;  // 1-based, 0 = none
  std::uint8_t column = 0;
  std::uint8_t length = 0;
  friend bool operator==(const HighlightRange&, const HighlightRange&) = default;
};

struct PageHeader {
  std::array<CrossReference, maxCrossReferences> references{};
  std::array<HighlightRange, maxHighlights> highlights{};
  std::array<std::uint8_t, maxHeadings> headings{};

  // The cross references before the first one whose line is 0.
  int crossReferenceCount() const;
  bool isHeading(int line) const;
  friend bool operator==(const PageHeader&, const PageHeader&) = default;
};

struct ContentsEntry {
  std::string title;  // CP437, at most 80 characters
  std::uint16_t page = 0;
  friend bool operator==(const ContentsEntry&, const ContentsEntry&) = default;
};

struct KeywordEntry {
  std::string keyword;  // CP437, at most 30 characters
  std::array<std::uint16_t, keywordPages> pages{};
  friend bool operator==(const KeywordEntry&, const KeywordEntry&) = default;
};

struct ContextEntry {
  std::uint16_t context = 0;
  std::uint16_t page = 0;
  friend bool operator==(const ContextEntry&, const ContextEntry&) = default;
};

// The header's 294 bytes. decodeFileHeader gives nothing for fewer bytes or another
// signature (the length byte and all 32 characters must match).
std::vector<std::uint8_t> encodeFileHeader(const HelpFileHeader& header);
std::optional<HelpFileHeader> decodeFileHeader(std::span<const std::uint8_t> bytes);

// A page header's 141 bytes.
void encodePageHeader(const PageHeader& header, std::span<std::uint8_t, pageHeaderSize> out);
PageHeader decodePageHeader(std::span<const std::uint8_t, pageHeaderSize> bytes);

// One table entry each; decoding cuts a length byte beyond the field's capacity.
void encodeContentsEntry(const ContentsEntry& entry, std::span<std::uint8_t, contentsEntrySize> out);
ContentsEntry decodeContentsEntry(std::span<const std::uint8_t, contentsEntrySize> bytes);
void encodeKeywordEntry(const KeywordEntry& entry, std::span<std::uint8_t, keywordEntrySize> out);
KeywordEntry decodeKeywordEntry(std::span<const std::uint8_t, keywordEntrySize> bytes);
void encodeContextEntry(const ContextEntry& entry, std::span<std::uint8_t, contextEntrySize> out);
ContextEntry decodeContextEntry(std::span<const std::uint8_t, contextEntrySize> bytes);

// A whole help file to be written: pages in order (each with up to L lines of at
// most W characters), the tables as they are to be stored.
struct HelpPage {
  PageHeader header;
  std::vector<std::string> lines;  // CP437
};
struct HelpFileImage {
  std::int16_t left = 0, top = 0, right = 0, bottom = 0;
  std::uint8_t lineWidth = 0;
  std::uint8_t linesPerPage = 0;
  std::vector<HelpPage> pages;
  std::vector<ContentsEntry> contents;
  std::vector<KeywordEntry> keywords;
  std::vector<ContextEntry> contexts;
};

// The file's bytes: header, the page records from offset 294 on, then the table of
// contents, the keyword table and the context table. Empty when the image does not
// fit the format (more than 65535 pages or entries, a line longer than W, more
// lines than L, page 1 beyond 65535 bytes).
std::vector<std::uint8_t> buildHelpFile(const HelpFileImage& image);

}  // namespace help
