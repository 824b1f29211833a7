// A B-tree of order 46 over a record file whose records are its pages (index_page.h).
// It maps keys of at most 6 characters to 32-bit data references, optionally allows
// equal keys (then ordered by data reference), and keeps a cursor for stepping.
// Pages live in the shared page cache (page_cache.h) between open and close.
// Status through ioStatus, ioOk and resultOk (storage_status.h).
//
// The index file's header is the record-file header (record_file.h) with the root page
// number at offset 8 and the page size as record size at offset 12.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "storage/index_page.h"
#include "storage/record_file.h"

namespace storage {

// Deeper than any tree a data file can feed (4 levels hold 9.7 million keys); a path
// longer than this is taken as a damaged index (a cycle of child pages).
inline constexpr int maxTreeDepth = 6;

class IndexFile {
 public:
  IndexFile() = default;
  // An index still open is closed (its pages written back); its cache buffers are freed.
  ~IndexFile();
  IndexFile(const IndexFile&) = delete;
  IndexFile& operator=(const IndexFile&) = delete;

  bool isOpen() const { return file.isOpen(); }

  struct Level {
    std::int32_t page = 0;
    int position = 0;
  };

  RecordFile file;
  bool allowDuplicates = false;
  int keyLength = 0;
  std::int32_t root = 0;
  int depth = 0;  // 0 = no current item
  std::array<Level, maxTreeDepth + 1> levels{};  // levels[1] ... levels[depth]
};

void makeIndex(IndexFile& index, std::string_view name, int keyLength, bool allowDuplicates);
void openIndex(IndexFile& index, std::string_view name, int keyLength, bool allowDuplicates,
               platform::DosFile::Access access = platform::DosFile::Access::readWrite);
void closeIndex(IndexFile& index);
void eraseIndex(IndexFile& index);

void addKey(IndexFile& index, std::int32_t dataReference, std::string_view key);
// With duplicates the item must match key and data reference; dataReference receives
// the removed item's reference.
void deleteKey(IndexFile& index, std::int32_t& dataReference, std::string_view key);
// Exact search; with duplicates the lowest data reference of the equal keys. When
// duplicates are allowed and nothing was found, key receives the next key.
void findKey(IndexFile& index, std::int32_t& dataReference, std::string& key);
// First item whose key is not less than key.
void searchKey(IndexFile& index, std::int32_t& dataReference, std::string& key);
void nextKey(IndexFile& index, std::int32_t& dataReference, std::string& key);
void previousKey(IndexFile& index, std::int32_t& dataReference, std::string& key);

}  // namespace storage
