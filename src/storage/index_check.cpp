/*
 * Checks an index in two passes that share one mark per page. The first walks the tree depth first
 * from the root and marks what it reaches; the second follows the chain of deleted pages with the
 * same marks, so it can tell a tree page from a circle and finally find pages that neither pass
 * met. The first failure ends the check and its text is kept in the result.
 */
#include "storage/index_check.h"

#include <span>

#include "storage/btree_search.h"
#include "storage/byte_codec.h"
#include "storage/page_cache.h"
#include "storage/storage_status.h"

namespace storage {

namespace {

struct Walk {
  IndexFile& index;
  IndexCheck& result;
  std::vector<std::uint8_t> seen;  // per page: 1 in the tree, 2 on the chain
  std::vector<std::pair<std::string, std::int32_t>>* out;
  // Carried from page to page, so a leaf's first item is also compared with the inner item before
  // it.
  bool havePrevious = false;
  IndexItem previous;
  int leafLevel = 0;

  bool fail(std::string what) {
    if (result.problem.empty()) result.problem = std::move(what);
    return false;
  }

  bool visitItem(const IndexItem& item) {
    if (havePrevious) {
      // With duplicates allowed, equal keys must have rising data references: 5 then 7 passes, 7
      // then 5 or 5 twice fails. Without them, any repeated key fails.
      int c = compareItem(previous.key, previous.dataReference, item, index.allowDuplicates);
      if (c >= 0) return fail("items out of order");
    }
    previous = item;
    havePrevious = true;
    ++result.items;
    if (out != nullptr) out->emplace_back(item.key.text(), item.dataReference);
    return true;
  }

  bool page(std::int32_t number, int level) {
    if (level > maxTreeDepth) return fail("path deeper than any real tree");
    if (number <= 0 || number >= index.file.recordCount) return fail("child page outside the file");
    auto& mark = seen[static_cast<std::size_t>(number)];
    if (mark != 0) return fail("page reached twice");
    // Marked before descending, so a child that points back to an ancestor is caught instead of
    // followed forever.
    mark = 1;
    ++result.treePages;
    PageBuffer* b = getPage(index, number);
    if (b == nullptr) return fail("page unreadable or with more than 92 items");
    // Copy: the walk below reuses cache buffers.
    IndexPage p = b->page;
    int minimum = level == 1 ? 1 : order;
    if (p.count < minimum || p.count > pageCapacity) return fail("item count out of range");
    // P0 alone decides; the loop below holds every item to it, so an inner page passes on no child
    // number 0.
    bool leaf = p.p0 == 0;
    for (int i = 1; i <= p.count; ++i)
      if ((p.item(i).child == 0) != leaf) return fail("page mixes leaf and inner items");
    if (leaf) {
      // Level 0 means no leaf seen yet; the leftmost leaf sets the level for the others.
      if (leafLevel == 0) leafLevel = level;
      if (leafLevel != level) return fail("leaves on different levels");
      for (int i = 1; i <= p.count; ++i)
        if (!visitItem(p.item(i))) return false;
      return true;
    }
    // Left subtree first, then each item followed by its right subtree: this yields ascending
    // order, which visitItem relies on.
    if (!page(p.p0, level + 1)) return false;
    for (int i = 1; i <= p.count; ++i) {
      if (!visitItem(p.item(i))) return false;
      if (!page(p.item(i).child, level + 1)) return false;
    }
    return true;
  }

  bool chain() {
    RecordFile& f = index.file;
    std::int32_t link = f.firstFree;
    auto& buffer = workBuffer();
    // Each deleted page holds the number of the next in its first four bytes, and -1 ends the
    // chain. Since a marked page stops the loop, it ends even on a circle.
    while (link != -1) {
      if (link <= 0 || link >= f.recordCount) return fail("deleted-page chain leaves the file");
      auto& mark = seen[static_cast<std::size_t>(link)];
      if (mark == 1) return fail("deleted-page chain holds a tree page");
      if (mark == 2) return fail("deleted-page chain runs in a circle");
      mark = 2;
      ++result.freePages;
      getRecord(f, link, std::span<std::uint8_t>(buffer.data(), f.recordSize));
      if (!ioOk) return fail("deleted page unreadable");
      link = getI32(buffer, 0);
    }
    if (result.freePages != f.freeCount) return fail("deleted-page count differs from the chain");
    // Starts at 1 because record 0 is never accepted as a page.
    for (std::size_t n = 1; n < seen.size(); ++n)
      if (seen[n] == 0) return fail("page neither in the tree nor on the chain");
    return true;
  }
};

}  // namespace

IndexCheck checkIndex(IndexFile& index, std::vector<std::pair<std::string, std::int32_t>>* items) {
  IndexCheck result;
  if (!index.isOpen()) {
    result.problem = "index not open";
    return result;
  }
  setIoStatus(0);
  // At least one mark, so a record count of zero or below does not become a wrong vector size.
  Walk walk{index, result, std::vector<std::uint8_t>(static_cast<std::size_t>(std::max(index.file.recordCount, 1))),
            items, false, IndexItem{}, 0};
  bool ok = true;
  // An empty tree (root 0) skips the walk and has height 0; every page must then be on the chain.
  if (index.root != 0) ok = walk.page(index.root, 1);
  result.height = walk.leafLevel;
  if (ok) ok = walk.chain();
  result.sound = ok;
  index.depth = 0;
  if (!ioOk && !ok) setIoStatus(0);  // the damage is reported in the result
  return result;
}

}  // namespace storage
