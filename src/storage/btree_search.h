// Pieces shared by the index operations: the item comparison and the binary search
// inside one page.
#pragma once

#include <cstdint>

#include "storage/btree_index.h"
#include "storage/page_cache.h"
#include "storage/storage_status.h"

namespace storage {

// Keys as byte strings; equal keys with duplicates allowed by data reference.
inline int compareItem(const IndexKey& key, std::int32_t dataReference, const IndexItem& item,
                       bool allowDuplicates) {
  int c = compareKeys(key, item.key);
  if (c != 0 || !allowDuplicates) return c;
  return dataReference < item.dataReference ? -1 : dataReference > item.dataReference ? 1 : 0;
}

struct PageSearch {
  int left = 1;
  int right = 0;
  int middle = 0;
  bool found = false;  // item `middle` compares equal
};

// Binary search: afterwards `right` is the last item below the key (0 = none).
inline PageSearch searchPage(const IndexPage& page, const IndexKey& key, std::int32_t dataReference,
                             bool allowDuplicates) {
  PageSearch s;
  s.right = page.count;
  while (s.left <= s.right) {
    s.middle = (s.left + s.right) / 2;
    int r = compareItem(key, dataReference, page.item(s.middle), allowDuplicates);
    if (r <= 0) s.right = s.middle - 1;
    if (r >= 0) s.left = s.middle + 1;
  }
  s.found = s.left - s.right > 1;
  return s;
}

// Damage found in a page or a path: an inconsistency the reader mends when the index
// is a checked one (IndexFile::WalkCheck), else the index must be rebuilt.
inline void markInconsistent(IndexFile& index) {
  setIoStatus(statusIndexInconsistent);
  index.check.failed = true;
}
inline void markDamaged(IndexFile& index) {
  if (index.check.on)
    markInconsistent(index);
  else
    setIoStatus(statusIndexDamaged);
}

// Starts an operation: status cleared; false (with status 6) when the index is not open.
inline bool beginIndexOperation(IndexFile& index) {
  setIoStatus(0);
  resultOk = true;
  if (index.isOpen()) return true;
  setIoStatus(6);
  resultOk = false;
  return false;
}

}  // namespace storage
