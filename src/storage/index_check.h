// A full check of an open index: every page reachable exactly once, item counts
// 46 ... 92 except the root's 1 ... 92, all leaves on one level, items in order, and
// the deleted-record chain holding exactly the pages outside the tree. Used when an
// index is opened whose file times match, so that a damaged index is rebuilt instead
// of followed.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "storage/btree_index.h"

namespace storage {

struct IndexCheck {
  bool sound = false;
  std::string problem;  // what was found first, for tests and diagnostics
  std::int64_t items = 0;
  std::int32_t treePages = 0;
  std::int32_t freePages = 0;
  int height = 0;
};

// When `items` is given it receives every (key, data reference) in tree order.
IndexCheck checkIndex(IndexFile& index, std::vector<std::pair<std::string, std::int32_t>>* items = nullptr);

}  // namespace storage
