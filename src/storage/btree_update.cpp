// Insertion and deletion in the B-tree, after Wirth: an item that does not fit is
// handed up by splitting the page; a page that falls below 46 items borrows from a
// neighbour or is merged with it.
#include <cstdint>

#include "storage/btree_index.h"
#include "storage/btree_search.h"
#include "storage/page_cache.h"
#include "storage/storage_status.h"

namespace storage {

namespace {

bool tooDeep(int level) {
  if (level <= maxTreeDepth) return false;
  setIoStatus(statusIndexDamaged);
  return true;
}

void markDirty(PageBuffer* b) { b->dirty = true; }

// Inserts x below `pageNumber`; true when an item is handed up in `up`.
bool insert(IndexFile& index, std::int32_t pageNumber, const IndexItem& x, IndexItem& up, int level) {
  if (pageNumber == 0) {
    up = x;
    up.child = 0;
    return true;
  }
  if (tooDeep(level)) return false;
  PageBuffer* buffer = getPage(index, pageNumber);
  if (buffer == nullptr) return false;
  PageSearch s = searchPage(buffer->page, x.key, x.dataReference, index.allowDuplicates);
  if (s.found) {
    resultOk = false;
    return false;
  }
  const int r = s.right;
  IndexItem v;
  if (!insert(index, buffer->page.childAt(r), x, v, level + 1)) return false;
  buffer = getPage(index, pageNumber);
  if (buffer == nullptr) return false;
  IndexPage& a = buffer->page;
  markDirty(buffer);
  if (a.count < pageCapacity) {
    for (int i = a.count; i >= r + 1; --i) a.item(i + 1) = a.item(i);
    a.item(r + 1) = v;
    ++a.count;
    return false;
  }
  PageBuffer* other = newPage(index);
  if (other == nullptr) return false;
  IndexPage& b = other->page;
  if (r < order) {
    up = a.item(order);
    for (int i = order - 1; i >= r + 1; --i) a.item(i + 1) = a.item(i);
    a.item(r + 1) = v;
    for (int i = 1; i <= order; ++i) b.item(i) = a.item(i + order);
  } else if (r == order) {
    up = v;
    for (int i = 1; i <= order; ++i) b.item(i) = a.item(i + order);
  } else {
    up = a.item(order + 1);
    for (int i = 1; i <= r - order - 1; ++i) b.item(i) = a.item(i + order + 1);
    b.item(r - order) = v;
    for (int i = r - order + 1; i <= order; ++i) b.item(i) = a.item(i + order);
  }
  a.count = order;
  b.count = order;
  b.p0 = up.child;
  up.child = other->pageNumber;
  markDirty(other);
  return true;
}

// Repairs page a (one item short) at position s of its parent c from a neighbour;
// sets `underflow` when c falls short in turn.
void repair(IndexFile& index, std::int32_t cNumber, std::int32_t aNumber, int s, bool& underflow) {
  PageBuffer* cb = getPage(index, cNumber);
  if (cb == nullptr) return;
  PageBuffer* ab = getPage(index, aNumber);
  if (ab == nullptr) return;
  const int mc = cb->page.count;
  if (mc == 0 || s > mc) {
    setIoStatus(statusIndexDamaged);
    return;
  }
  if (s < mc) {  // the right neighbour b
    ++s;
    std::int32_t bNumber = cb->page.item(s).child;
    PageBuffer* bb = getPage(index, bNumber);
    if (bb == nullptr) return;
    IndexPage& c = cb->page;
    IndexPage& a = ab->page;
    IndexPage& b = bb->page;
    int mb = b.count;
    int k = (mb - order + 1) / 2;
    a.item(order) = c.item(s);
    a.item(order).child = b.p0;
    if (k > 0) {
      for (int i = 1; i <= k - 1; ++i) a.item(i + order) = b.item(i);
      c.item(s) = b.item(k);
      c.item(s).child = bNumber;
      b.p0 = b.item(k).child;
      mb -= k;
      for (int i = 1; i <= mb; ++i) b.item(i) = b.item(i + k);
      b.count = mb;
      a.count = order - 1 + k;
      underflow = false;
      markDirty(bb);
    } else {
      for (int i = 1; i <= order; ++i) a.item(i + order) = b.item(i);
      for (int i = s; i <= mc - 1; ++i) c.item(i) = c.item(i + 1);
      a.count = pageCapacity;
      c.count = mc - 1;
      underflow = c.count < order;
      releasePage(index, bNumber);
    }
  } else {  // the left neighbour b
    std::int32_t bNumber = s == 1 ? cb->page.p0 : cb->page.item(s - 1).child;
    PageBuffer* bb = getPage(index, bNumber);
    if (bb == nullptr) return;
    IndexPage& c = cb->page;
    IndexPage& a = ab->page;
    IndexPage& b = bb->page;
    int mb = b.count + 1;
    int k = (mb - order) / 2;
    if (k > 0) {
      for (int i = order - 1; i >= 1; --i) a.item(i + k) = a.item(i);
      a.item(k) = c.item(s);
      a.item(k).child = a.p0;
      mb -= k;
      for (int i = k - 1; i >= 1; --i) a.item(i) = b.item(i + mb);
      a.p0 = b.item(mb).child;
      c.item(s) = b.item(mb);
      c.item(s).child = aNumber;
      b.count = mb - 1;
      a.count = order - 1 + k;
      underflow = false;
      markDirty(ab);
    } else {
      b.item(mb) = c.item(s);
      b.item(mb).child = a.p0;
      for (int i = 1; i <= order - 1; ++i) b.item(i + mb) = a.item(i);
      b.count = pageCapacity;
      c.count = mc - 1;
      underflow = c.count < order;
      releasePage(index, aNumber);
    }
    markDirty(bb);
  }
  markDirty(cb);
  if (ab->owner == &index && ab->pageNumber == aNumber) markDirty(ab);
}

// Replaces item k of page `aNumber` by its predecessor, the last item of the rightmost
// leaf below page p.
void replaceByPredecessor(IndexFile& index, std::int32_t p, std::int32_t aNumber, int k, bool& underflow,
                          int level) {
  if (tooDeep(level)) return;
  PageBuffer* pb = getPage(index, p);
  if (pb == nullptr) return;
  std::int32_t q = pb->page.childAt(pb->page.count);
  if (q != 0) {
    replaceByPredecessor(index, q, aNumber, k, underflow, level + 1);
    if (!ioOk || !underflow) return;
    pb = getPage(index, p);
    if (pb == nullptr) return;
    repair(index, p, q, pb->page.count, underflow);
    return;
  }
  PageBuffer* ab = getPage(index, aNumber);
  if (ab == nullptr) return;
  pb = getPage(index, p);
  if (pb == nullptr) return;
  IndexPage& leaf = pb->page;
  if (leaf.count == 0) {
    setIoStatus(statusIndexDamaged);
    return;
  }
  leaf.item(leaf.count).child = ab->page.item(k).child;
  ab->page.item(k) = leaf.item(leaf.count);
  --leaf.count;
  underflow = leaf.count < order;
  markDirty(ab);
  markDirty(pb);
}

void remove(IndexFile& index, std::int32_t pageNumber, const IndexKey& key, std::int32_t& dataReference,
            bool& underflow, int level) {
  if (pageNumber == 0) {
    resultOk = false;
    underflow = false;
    return;
  }
  if (tooDeep(level)) return;
  PageBuffer* buffer = getPage(index, pageNumber);
  if (buffer == nullptr) return;
  IndexPage& a = buffer->page;
  PageSearch s = searchPage(a, key, dataReference, index.allowDuplicates);
  std::int32_t q = a.childAt(s.right);
  if (s.found) {
    const int k = s.right + 1;
    dataReference = a.item(k).dataReference;
    if (q == 0) {
      for (int i = k; i <= a.count - 1; ++i) a.item(i) = a.item(i + 1);
      --a.count;
      underflow = a.count < order;
      markDirty(buffer);
      return;
    }
    replaceByPredecessor(index, q, pageNumber, k, underflow, level + 1);
  } else {
    remove(index, q, key, dataReference, underflow, level + 1);
  }
  if (ioOk && underflow) repair(index, pageNumber, q, s.right, underflow);
}

}  // namespace

namespace {

void insertKey(IndexFile& index, std::int32_t dataReference, std::string_view key) {
  index.depth = 0;
  IndexItem x;
  x.dataReference = dataReference;
  x.key = IndexKey::from(key, index.keyLength);
  IndexItem up;
  bool grow = insert(index, index.root, x, up, 1);
  if (!ioOk) {
    resultOk = false;
    return;
  }
  if (!grow) return;
  PageBuffer* b = newPage(index);
  if (b == nullptr) {
    resultOk = false;
    return;
  }
  b->page.count = 1;
  b->page.p0 = index.root;
  b->page.item(1) = up;
  b->dirty = true;
  index.root = b->pageNumber;
}

void removeKey(IndexFile& index, std::int32_t& dataReference, std::string_view key) {
  index.depth = 0;
  IndexKey k = IndexKey::from(key, index.keyLength);
  bool underflow = false;
  remove(index, index.root, k, dataReference, underflow, 1);
  if (!ioOk) {
    resultOk = false;
    return;
  }
  if (!underflow) return;
  PageBuffer* b = getPage(index, index.root);
  if (b == nullptr) {
    resultOk = false;
    return;
  }
  if (b->page.count == 0) {
    std::int32_t old = index.root;
    index.root = b->page.p0;
    releasePage(index, old);
    if (!ioOk) resultOk = false;
  }
}

}  // namespace

// Buffers a change may take from the front of the cache's order: on each level a page
// read, one taken again after the level below changed (which can move another into
// the front) and a new page for a split (or a neighbour for a merge); and a new root.
constexpr int buffersForAChange = 3 * maxTreeDepth + 2;

// The header carries the number of items (record_file.h), kept up with every change.
void addKey(IndexFile& index, std::int32_t dataReference, std::string_view key) {
  if (!beginIndexOperation(index)) return;
  if (!readyForChange(buffersForAChange)) {
    resultOk = false;
    return;
  }
  insertKey(index, dataReference, key);
  if (ioOk && resultOk) ++index.file.itemCount;
}

void deleteKey(IndexFile& index, std::int32_t& dataReference, std::string_view key) {
  if (!beginIndexOperation(index)) return;
  if (!readyForChange(buffersForAChange)) {
    resultOk = false;
    return;
  }
  removeKey(index, dataReference, key);
  if (ioOk && resultOk && index.file.itemCount > 0) --index.file.itemCount;
}

}  // namespace storage
