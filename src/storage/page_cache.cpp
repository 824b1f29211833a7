#include "storage/page_cache.h"

#include <algorithm>
#include <span>

#include "storage/btree_index.h"
#include "storage/btree_search.h"
#include "storage/storage_status.h"

namespace storage {

namespace {

struct PageCache {
  std::array<PageBuffer, cacheSize> buffers;
  std::array<int, cacheSize> order;  // buffer numbers, least recently used first
};

constexpr std::array<int, cacheSize> startingOrder() {
  std::array<int, cacheSize> order{};
  for (int i = 0; i < cacheSize; ++i) order[static_cast<std::size_t>(i)] = i;
  return order;
}

// In its starting state from the start, without a line of code run: a short run (the
// shell's --today) touches only the few buffers it uses, not all 65 KB.
constinit PageCache theCache{{}, startingOrder()};

PageCache& cache() { return theCache; }

void touch(int b) {
  auto& order = cache().order;
  if (order.back() == b) return;  // already the most recent: a walk along one page
  auto it = std::find(order.begin(), order.end(), b);
  std::rotate(it, it + 1, order.end());
}

std::span<std::uint8_t> pageBytes(const IndexFile& index) {
  return std::span<std::uint8_t>(workBuffer().data(), pageSizeFor(index.keyLength));
}

bool writeBack(PageBuffer& b) {
  IndexFile& owner = *b.owner;
  auto bytes = pageBytes(owner);
  encodePage(b.page, owner.keyLength, bytes);
  putRecord(owner.file, b.pageNumber, bytes);
  if (ioOk)
    b.dirty = false;
  else
    owner.writeFailed = true;
  return ioOk;
}

// The least recently used buffer, emptied for reuse; null when its write-back failed.
PageBuffer* takeLeastRecent(int& number) {
  number = cache().order[0];
  PageBuffer& b = cache().buffers[static_cast<std::size_t>(number)];
  if (b.owner != nullptr && b.dirty && !writeBack(b)) return nullptr;
  b.owner = nullptr;
  b.dirty = false;
  return &b;
}

int findBuffer(const IndexFile& index, std::int32_t pageNumber) {
  auto& buffers = cache().buffers;
  for (int i = 0; i < cacheSize; ++i) {
    const PageBuffer& b = buffers[static_cast<std::size_t>(i)];
    if (b.owner == &index && b.pageNumber == pageNumber) return i;
  }
  return -1;
}

// What a page read for a reader must be in itself: 1 ... 92 items in the root, 46 ... 92
// elsewhere, in order, and either a leaf (no children) or an inner page (all children).
bool pageIsSound(const IndexPage& p, bool root, bool allowDuplicates) {
  if (p.count < (root ? 1 : order) || p.count > pageCapacity) return false;
  const bool leaf = p.p0 == 0;
  for (int i = 1; i <= p.count; ++i) {
    if ((p.item(i).child == 0) != leaf) return false;
    if (i > 1 && compareItem(p.item(i - 1).key, p.item(i - 1).dataReference, p.item(i), allowDuplicates) >= 0)
      return false;
  }
  return true;
}

}  // namespace

void resetPageCache() {
  auto& c = cache();
  for (int i = 0; i < cacheSize; ++i) {
    c.buffers[static_cast<std::size_t>(i)] = PageBuffer{};
    c.order[static_cast<std::size_t>(i)] = i;
  }
}

PageBuffer* getPage(IndexFile& index, std::int32_t pageNumber) {
  if (!storageInitialized()) initStorage();
  if (pageNumber <= 0 || pageNumber >= index.file.recordCount) {
    markDamaged(index);
    return nullptr;
  }
  int found = findBuffer(index, pageNumber);
  if (found >= 0) {
    touch(found);
    return &cache().buffers[static_cast<std::size_t>(found)];
  }
  int number = 0;
  PageBuffer* b = takeLeastRecent(number);
  if (b == nullptr) return nullptr;
  auto bytes = pageBytes(index);
  getRecord(index.file, pageNumber, bytes);
  if (!ioOk) return nullptr;
  if (!decodePage(bytes, index.keyLength, b->page) ||
      (index.check.on && !pageIsSound(b->page, pageNumber == index.root, index.allowDuplicates))) {
    markDamaged(index);
    return nullptr;
  }
  b->owner = &index;
  b->pageNumber = pageNumber;
  touch(number);
  return b;
}

PageBuffer* newPage(IndexFile& index) {
  if (!storageInitialized()) initStorage();
  int number = 0;
  PageBuffer* b = takeLeastRecent(number);
  if (b == nullptr) return nullptr;
  std::int32_t pageNumber = 0;
  obtainRecordNumber(index.file, pageNumber);
  if (!ioOk) return nullptr;
  if (findBuffer(index, pageNumber) >= 0) {  // the chain handed out a page in use
    markDamaged(index);
    return nullptr;
  }
  b->page.count = 0;
  b->page.p0 = 0;
  b->owner = &index;
  b->pageNumber = pageNumber;
  b->dirty = true;
  touch(number);
  return b;
}

void releasePage(IndexFile& index, std::int32_t pageNumber) {
  deleteRecord(index.file, pageNumber);
  if (!ioOk) return;
  int found = findBuffer(index, pageNumber);
  if (found >= 0) {
    PageBuffer& b = cache().buffers[static_cast<std::size_t>(found)];
    b.owner = nullptr;
    b.dirty = false;
  }
}

bool readyForChange(int buffers) {
  auto& c = cache();
  for (int i = 0; i < std::min(buffers, cacheSize); ++i) {
    PageBuffer& b = c.buffers[static_cast<std::size_t>(c.order[static_cast<std::size_t>(i)])];
    if (b.owner != nullptr && b.dirty && !writeBack(b)) return false;
  }
  return true;
}

void flushIndexPages(IndexFile& index) {
  setIoStatus(0);
  for (PageBuffer& b : cache().buffers) {
    if (b.owner != &index) continue;
    if (b.dirty && !writeBack(b)) return;
    b.owner = nullptr;
  }
}

void dropIndexPages(IndexFile& index) {
  for (PageBuffer& b : cache().buffers) {
    if (b.owner != &index) continue;
    b.owner = nullptr;
    b.dirty = false;
  }
}

}  // namespace storage
