/*
 * Steps through and searches a B-tree whose pages come from the shared page cache, and opens,
 * makes and closes the file that holds it. The cursor is the path from the root in levels[1] to
 * levels[depth]: a position is the item stood on, or the number of the child taken, where child 0
 * lies before item 1. A search leaves the cursor on its match or just below the key, and nextKey
 * and previousKey move on from there. With checking on, pages met by a search are held against
 * their parents' items, and items handed out pass through handOut. Errors go to ioStatus and ioOk,
 * while resultOk tells whether an item was found.
 */
#include "storage/btree_index.h"

#include <algorithm>

#include "storage/btree_search.h"
#include "storage/page_cache.h"
#include "storage/storage_status.h"

namespace storage {

namespace {

bool validKeyLength(int keyLength) { return keyLength >= 1 && keyLength <= maxKeyLength; }

// Gives 0 for a bad key length. The callers create or open the file with that size first and
// report statusKeyTooLong afterwards, so an error in opening the file is reported ahead of it.
std::uint16_t pageSizeOrZero(int keyLength) {
  return validKeyLength(keyLength) ? static_cast<std::uint16_t>(pageSizeFor(keyLength)) : 0;
}

// With depth 0 the next nextKey starts at the first item of the tree and the next previousKey at
// the last.
void clearCursor(IndexFile& index) { index.depth = 0; }

void failCursor(IndexFile& index) {
  clearCursor(index);
  resultOk = false;
}

void returnItem(const IndexItem& item, std::int32_t& dataReference, std::string& key) {
  dataReference = item.dataReference;
  key = item.key.text();
}

IndexFile::Level& current(IndexFile& index) { return index.levels[static_cast<std::size_t>(index.depth)]; }

// A new walk of a checked index begins (a search, or a step without a current item).
void beginWalk(IndexFile& index) {
  IndexFile::WalkCheck& c = index.check;
  // Only the marks named in seenList are reset, so a new walk costs as much as the last one was
  // long, not as much as the data file is large. leafDepth stays, because it belongs to the tree
  // and not to the walk.
  if (!c.seen.empty())
    for (std::int32_t n : c.seenList) c.seen[static_cast<std::size_t>(n)] = false;
  c.seenList.clear();
  c.havePrevious = false;
  c.direction = 0;
  c.fromFirst = false;
  c.walked = 0;
}

// The cursor stands on the first item of the tree: leftmost on every level, on a leaf.
bool atFirstItem(IndexFile& index) {
  // For a tree of three levels the positions must be 0, 0 and 1.
  for (int d = 1; d < index.depth; ++d)
    if (index.levels[static_cast<std::size_t>(d)].position != 0) return false;
  return current(index).position == 1;
}

// Hands out the item at the cursor; in a checked index only when it passes the walk
// checks (`direction` 1 for nextKey, -1 for previousKey, 0 for the item a search found).
bool handOut(IndexFile& index, const IndexPage& page, int direction, std::int32_t& dataReference, std::string& key) {
  const IndexItem& item = page.item(current(index).position);
  // The outputs are filled before the checks, so after a failed check they hold the rejected item;
  // callers must go by resultOk.
  returnItem(item, dataReference, key);
  if (!index.check.on) return true;
  IndexFile::WalkCheck& c = index.check;
  auto fail = [&index] {
    markInconsistent(index);
    return false;
  };
  // Record 0 is the header of the data file. With a limit of 5 the references 1 to 4 pass.
  if (item.dataReference < 1 || item.dataReference >= c.recordLimit) return fail();
  // A page without a child 0 is a leaf. The first leaf met fixes the depth for the others, and an
  // inner page at that depth or below it is an error.
  if (page.p0 == 0) {
    if (c.leafDepth == 0) c.leafDepth = index.depth;
    if (c.leafDepth != index.depth) return fail();
  } else if (c.leafDepth != 0 && index.depth >= c.leafDepth) {
    return fail();
  }
  // An item found by a search counts as a forward step, so a nextKey after it continues the same
  // walk.
  const int d = direction < 0 ? -1 : 1;
  if (!c.havePrevious) {
    c.fromFirst = d > 0 && page.p0 == 0 && atFirstItem(index);
  } else {
    // Going forward over A, B, C and then back to B would otherwise fail as a record handed out
    // twice.
    if (d != c.direction) {  // turning back: the items of this run are new again
      beginWalk(index);
    } else {
      // An equal item fails in both directions, so the order must be strict.
      const int order = compareItem(item.key, item.dataReference, c.previous, index.allowDuplicates);
      if (d > 0 ? order <= 0 : order >= 0) return fail();
    }
  }
  c.direction = d;
  // A short walk (a day or two) is checked against the list of what it handed out, a
  // long one against a mark per record.
  constexpr std::size_t shortWalk = 64;
  const auto record = static_cast<std::size_t>(item.dataReference);
  if (c.seenList.size() < shortWalk) {
    if (std::find(c.seenList.begin(), c.seenList.end(), item.dataReference) != c.seenList.end()) return fail();
  } else {
    // The 65th item is the first to come here: the 64 listed ones are marked then, and from there
    // on one lookup per item replaces the search through the list.
    if (c.seen.size() < static_cast<std::size_t>(c.recordLimit)) c.seen.resize(static_cast<std::size_t>(c.recordLimit));
    if (c.seenList.size() == shortWalk)
      for (std::int32_t n : c.seenList) c.seen[static_cast<std::size_t>(n)] = true;
    if (c.seen[record]) return fail();
    c.seen[record] = true;
  }
  c.seenList.push_back(item.dataReference);
  c.previous = item;
  c.havePrevious = true;
  ++c.walked;
  return true;
}

// A forward walk of a checked index ran off the end: begun at the first item, it must
// have handed out every item.
bool walkEndsSound(IndexFile& index) {
  const IndexFile::WalkCheck& c = index.check;
  if (!c.on || c.expectedItems < 0) return true;
  // A walk begun by a search in the middle of the tree cannot be counted and passes. An empty tree
  // counts as walked whole with 0 items, so it fails when items are expected.
  const bool wholeTree = index.root == 0 || (c.havePrevious && c.direction > 0 && c.fromFirst);
  if (!wholeTree) return true;
  if ((c.havePrevious ? c.walked : 0) == c.expectedItems) return true;
  markInconsistent(index);
  return false;
}

// The count of the page at cursor level d; -1 on error.
int countAt(IndexFile& index, int d) {
  PageBuffer* b = getPage(index, index.levels[static_cast<std::size_t>(d)].page);
  return b == nullptr ? -1 : b->page.count;
}

// Pushes a level; false (damaged) when the path grows deeper than any real tree.
bool pushLevel(IndexFile& index, std::int32_t page, int position) {
  // levels has maxTreeDepth + 1 entries and entry 0 is not used, so this test also keeps depth
  // inside the array.
  if (index.depth >= maxTreeDepth) {
    markDamaged(index);
    return false;
  }
  ++index.depth;
  index.levels[static_cast<std::size_t>(index.depth)] = {page, position};
  return true;
}

// A checked index: the page reached lies between the items of its parent that bound it.
struct Bounds {
  bool haveLower = false, haveUpper = false;
  IndexItem lower, upper;
  // Compares just the first and last item with the bounds, which is enough when the items within
  // the page are in order.
  bool hold(const IndexPage& p, bool allowDuplicates) const {
    if (p.count < 1) return true;
    if (haveLower && compareItem(p.item(1).key, p.item(1).dataReference, lower, allowDuplicates) <= 0) return false;
    return !haveUpper ||
           compareItem(p.item(p.count).key, p.item(p.count).dataReference, upper, allowDuplicates) < 0;
  }
  // Child `right` lies between items `right` and `right` + 1. On a page of 3 items, child 1 is
  // bounded by items 1 and 2; child 0 keeps the lower bound inherited from above, and child 3 the
  // upper one.
  void narrow(const IndexPage& p, int right) {
    if (right >= 1) {
      lower = p.item(right);
      haveLower = true;
    }
    if (right < p.count) {
      upper = p.item(right + 1);
      haveUpper = true;
    }
  }
};

// Descends from the root; leaves the cursor on the item found or on the greatest item
// below the key (cleared when there is none).
bool searchTree(IndexFile& index, const IndexKey& key, std::int32_t dataReference,
                std::int32_t& foundReference) {
  clearCursor(index);
  std::int32_t page = index.root;
  bool found = false;
  Bounds bounds;
  while (page != 0 && !found) {
    if (!pushLevel(index, page, 0)) break;
    PageBuffer* b = getPage(index, page);
    if (b == nullptr) break;
    if (index.check.on && !bounds.hold(b->page, index.allowDuplicates)) {
      markInconsistent(index);
      break;
    }
    PageSearch s = searchPage(b->page, key, dataReference, index.allowDuplicates);
    if (index.check.on) bounds.narrow(b->page, s.found ? s.middle : s.right);
    if (s.found) {
      foundReference = b->page.item(s.middle).dataReference;
      // The cursor stops on the item itself, also on an inner page; the child after it is where
      // nextKey goes on.
      s.right = s.middle;
      found = true;
    }
    page = b->page.childAt(s.right);
    current(index).position = s.right;
  }
  if (!ioOk) {
    clearCursor(index);
    return false;
  }
  // Without a match the path ends on a leaf at the last item below the key. At position 0 the leaf
  // has none, so the path is shortened to the nearest page where a later child was taken: with
  // position 2 there, item 2 is the greatest one below the key.
  if (!found && index.depth > 0) {
    while (index.depth >= 2 && current(index).position == 0) --index.depth;
    if (current(index).position == 0) clearCursor(index);
  }
  return found;
}

}  // namespace

IndexFile::~IndexFile() {
  // closeIndex overwrites the global status. Saving it keeps the result of an earlier operation
  // readable when an index goes out of scope on the way back to the caller.
  auto savedStatus = ioStatus;
  bool savedOk = ioOk;
  bool savedResult = resultOk;
  if (isOpen()) closeIndex(*this);
  dropIndexPages(*this);
  ioStatus = savedStatus;
  ioOk = savedOk;
  resultOk = savedResult;
}

void checkWalks(IndexFile& index, std::int32_t recordCount, std::int64_t expectedItems) {
  // Replaces the whole state, so an earlier `failed` and a known leaf depth are forgotten too.
  index.check = IndexFile::WalkCheck{};
  index.check.on = true;
  index.check.recordLimit = recordCount;
  index.check.expectedItems = expectedItems;
}

void makeIndex(IndexFile& index, std::string_view name, int keyLength, bool allowDuplicates, bool inMemory) {
  if (!storageInitialized()) initStorage();
  dropIndexPages(index);
  clearCursor(index);
  index.check = IndexFile::WalkCheck{};
  index.writeFailed = false;
  createRecordFileUnchecked(index.file, name, pageSizeOrZero(keyLength), inMemory);
  if (!index.file.isOpen()) return;
  if (!validKeyLength(keyLength)) {
    setIoStatus(statusKeyTooLong);
    index.file.file.close();
    return;
  }
  workBuffer().fill(0);
  index.file.rootPage = 0;
  writeHeader(index.file);
  if (!ioOk) return;
  // The header is record 0, which leaves page number 0 free to mean "no page" in the root and the
  // child links.
  index.file.recordCount = 1;
  index.keyLength = keyLength;
  index.allowDuplicates = allowDuplicates;
  index.root = 0;
  resultOk = true;
}

void openIndex(IndexFile& index, std::string_view name, int keyLength, bool allowDuplicates,
               platform::DosFile::Access access) {
  if (!storageInitialized()) initStorage();
  dropIndexPages(index);
  clearCursor(index);
  index.check = IndexFile::WalkCheck{};
  index.writeFailed = false;
  openRecordFileUnchecked(index.file, name, pageSizeOrZero(keyLength), access);
  if (!ioOk) return;
  if (!validKeyLength(keyLength)) {
    setIoStatus(statusKeyTooLong);
    return;
  }
  readIndexHeader(index.file);
  if (ioStatus == statusRecordSizeMismatch) setIoStatus(statusPageSizeMismatch);
  if (!ioOk) return;
  std::int32_t root = index.file.rootPage;
  // Root 0 is an empty tree and is accepted. With 5 records in the file, 0 to 4 pass.
  if (root < 0 || root >= index.file.recordCount) {
    setIoStatus(statusIndexDamaged);
    return;
  }
  index.keyLength = keyLength;
  index.allowDuplicates = allowDuplicates;
  index.root = root;
}

void closeIndex(IndexFile& index) {
  clearCursor(index);
  if (!index.isOpen()) {
    setIoStatus(6);
    return;
  }
  flushIndexPages(index);
  if (!ioOk) return;
  // The root in memory is the current one; it must be copied before the file is closed, or the
  // header would keep the old page number.
  index.file.rootPage = index.root;
  closeRecordFile(index.file);
  if (!ioOk) index.writeFailed = true;
}

void eraseIndex(IndexFile& index) {
  closeIndex(index);
  if (!ioOk) return;
  setIoStatus(platform::deleteFile(index.file.name));
}

// The item a search found exactly, handed out as the start of a walk.
bool handOutFound(IndexFile& index, std::int32_t& dataReference, std::string& key) {
  PageBuffer* b = getPage(index, current(index).page);
  if (b == nullptr || !handOut(index, b->page, 0, dataReference, key)) {
    failCursor(index);
    return false;
  }
  resultOk = true;
  return true;
}

void findKey(IndexFile& index, std::int32_t& dataReference, std::string& key) {
  if (!beginIndexOperation(index)) return;
  if (index.check.on) beginWalk(index);
  // The search uses reference 0, below any real record. With duplicates it therefore stops just
  // before the equal keys: for one key with references 7 and 12, the step by nextKey below lands
  // on 7.
  IndexKey k = IndexKey::from(key, index.keyLength);
  bool found = searchTree(index, k, 0, dataReference);
  if (!ioOk) {
    failCursor(index);
    return;
  }
  if (found) {
    if (index.check.on) handOutFound(index, dataReference, key);
    resultOk = ioOk;
    return;
  }
  // The cursor stays on the greatest item below the key, so a later nextKey gives the first
  // greater one.
  if (!index.allowDuplicates) {
    resultOk = false;
    return;
  }
  nextKey(index, dataReference, key);
  // nextKey succeeds on a greater key as well, so the key it gave is compared with the one sought;
  // on a mismatch resultOk is false but key holds the next key.
  resultOk = resultOk && IndexKey::from(key, index.keyLength) == k;
}

void searchKey(IndexFile& index, std::int32_t& dataReference, std::string& key) {
  if (!beginIndexOperation(index)) return;
  if (index.check.on) beginWalk(index);
  IndexKey k = IndexKey::from(key, index.keyLength);
  bool found = searchTree(index, k, 0, dataReference);
  if (!ioOk) {
    failCursor(index);
    return;
  }
  if (found) {
    if (index.check.on) {
      handOutFound(index, dataReference, key);
      return;
    }
    key = k.text();
    resultOk = true;
    return;
  }
  // The cursor is on the greatest item below the key, or cleared when there is none, so one step
  // forward gives the first item not below it.
  nextKey(index, dataReference, key);
}

void nextKey(IndexFile& index, std::int32_t& dataReference, std::string& key) {
  if (!beginIndexOperation(index)) return;
  if (index.check.on && index.depth == 0) beginWalk(index);
  std::int32_t sub = index.root;
  if (index.depth > 0) {
    PageBuffer* b = getPage(index, current(index).page);
    if (b == nullptr) return failCursor(index);
    // The items that follow an item of an inner page begin in the child to its right. On a leaf
    // this child is 0 and the descent is skipped.
    sub = b->page.childAt(current(index).position);
  }
  while (sub != 0) {
    if (!pushLevel(index, sub, 0)) return failCursor(index);
    PageBuffer* b = getPage(index, sub);
    if (b == nullptr) return failCursor(index);
    sub = b->page.p0;
  }
  if (index.depth > 0) {
    for (;;) {
      int count = countAt(index, index.depth);
      if (count < 0) return failCursor(index);
      // A page used up is left for its parent, where the position is the child just finished and
      // the next item is one further. From item 30 of 30 on a leaf under child 2, the walk goes to
      // item 3 of the parent.
      if (index.depth >= 2 && current(index).position >= count) {
        --index.depth;
        continue;
      }
      if (current(index).position < count) {
        ++current(index).position;
        PageBuffer* b = getPage(index, current(index).page);
        if (b == nullptr || !handOut(index, b->page, 1, dataReference, key)) return failCursor(index);
      } else {
        // The end of the tree is no error: resultOk becomes false while ioOk stays set.
        clearCursor(index);
      }
      break;
    }
  }
  if (index.depth == 0 && !walkEndsSound(index)) return failCursor(index);
  resultOk = index.depth != 0;
}

void previousKey(IndexFile& index, std::int32_t& dataReference, std::string& key) {
  if (!beginIndexOperation(index)) return;
  if (index.check.on && index.depth == 0) beginWalk(index);
  std::int32_t sub = index.root;
  if (index.depth > 0) {
    PageBuffer* b = getPage(index, current(index).page);
    if (b == nullptr) return failCursor(index);
    int& position = current(index).position;
    // Child `position` - 1 holds the items just before the current one. On a leaf the decrement is
    // itself the step back, for instance from item 4 to item 3.
    if (position > 0) --position;
    sub = b->page.childAt(position);
  }
  while (sub != 0) {
    // The page is read before its level is pushed, because the descent takes the last child and
    // needs the count as position.
    PageBuffer* b = getPage(index, sub);
    if (b == nullptr) return failCursor(index);
    if (!pushLevel(index, sub, b->page.count)) return failCursor(index);
    sub = b->page.childAt(b->page.count);
  }
  if (index.depth > 0) {
    while (index.depth >= 2 && current(index).position == 0) --index.depth;
    // After climbing, the position needs no change: coming back from child 2, item 2 is the one
    // before it. Position 0 on the top page means that the first item was passed.
    if (current(index).position > 0) {
      PageBuffer* b = getPage(index, current(index).page);
      if (b == nullptr || !handOut(index, b->page, -1, dataReference, key)) return failCursor(index);
    } else {
      clearCursor(index);
    }
  }
  resultOk = index.depth != 0;
}

}  // namespace storage
