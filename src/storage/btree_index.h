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
#include <vector>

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

  // A reader's check of what it walks, for an index it did not make (on: the
  // operations below check): every page read holds a sound number of items in order,
  // leaves and inner pages unmixed; a page reached by a search lies between the items
  // of its parent that bound it; all leaves are on one level; every item handed out
  // names a record of the data file, lies after (nextKey) or before (previousKey) the
  // one handed out before it and names no record twice in one walk; a walk from the
  // first item to the end hands out as many items as the tree is known to hold. What
  // fails ends the operation with statusIndexInconsistent and sets `failed`; the
  // reader then builds an index of its own (appointment_read_only.cpp).
  struct WalkCheck {
    bool on = false;
    bool failed = false;
    std::int32_t recordLimit = 0;     // data references lie in 1 ... recordLimit - 1
    std::int64_t expectedItems = -1;  // items of the whole tree; -1 unknown
    int leafDepth = 0;                // 0: no leaf reached yet
    // The walk: what was handed out last, in which direction, since which search.
    bool havePrevious = false;
    IndexItem previous;
    int direction = 0;  // 1 forward, -1 backward
    bool fromFirst = false;
    std::int64_t walked = 0;
    std::vector<bool> seen;  // by record number, for this walk
    std::vector<std::int32_t> seenList;
  };

  RecordFile file;
  bool allowDuplicates = false;
  int keyLength = 0;
  std::int32_t root = 0;
  int depth = 0;  // 0 = no current item
  std::array<Level, maxTreeDepth + 1> levels{};  // levels[1] ... levels[depth]
  WalkCheck check;
  // A page or the header could not be written since the index was made or opened (a
  // full disk): the file may hold a torn tree and must never be trusted as it is.
  bool writeFailed = false;
};

// Starts checking what is walked (see IndexFile::WalkCheck) for an index over a data
// file of `recordCount` records (the header included) that holds `expectedItems` items
// (-1 unknown).
void checkWalks(IndexFile& index, std::int32_t recordCount, std::int64_t expectedItems);

// inMemory: the index lives in memory only and is gone when it is closed.
void makeIndex(IndexFile& index, std::string_view name, int keyLength, bool allowDuplicates, bool inMemory = false);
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
