#include "storage/btree_index.h"

#include "storage/btree_search.h"
#include "storage/page_cache.h"
#include "storage/storage_status.h"

namespace storage {

namespace {

bool validKeyLength(int keyLength) { return keyLength >= 1 && keyLength <= maxKeyLength; }

std::uint16_t pageSizeOrZero(int keyLength) {
  return validKeyLength(keyLength) ? static_cast<std::uint16_t>(pageSizeFor(keyLength)) : 0;
}

void clearCursor(IndexFile& index) { index.depth = 0; }

void failCursor(IndexFile& index) {
  clearCursor(index);
  resultOk = false;
}

void returnItem(const IndexItem& item, std::int32_t& dataReference, std::string& key) {
  dataReference = item.dataReference;
  key = item.key.text();
}

// The count of the page at cursor level d; -1 on error.
int countAt(IndexFile& index, int d) {
  PageBuffer* b = getPage(index, index.levels[static_cast<std::size_t>(d)].page);
  return b == nullptr ? -1 : b->page.count;
}

// Pushes a level; false (damaged) when the path grows deeper than any real tree.
bool pushLevel(IndexFile& index, std::int32_t page, int position) {
  if (index.depth >= maxTreeDepth) {
    setIoStatus(statusIndexDamaged);
    return false;
  }
  ++index.depth;
  index.levels[static_cast<std::size_t>(index.depth)] = {page, position};
  return true;
}

IndexFile::Level& current(IndexFile& index) { return index.levels[static_cast<std::size_t>(index.depth)]; }

// Descends from the root; leaves the cursor on the item found or on the greatest item
// below the key (cleared when there is none).
bool searchTree(IndexFile& index, const IndexKey& key, std::int32_t dataReference,
                std::int32_t& foundReference) {
  clearCursor(index);
  std::int32_t page = index.root;
  bool found = false;
  while (page != 0 && !found) {
    if (!pushLevel(index, page, 0)) break;
    PageBuffer* b = getPage(index, page);
    if (b == nullptr) break;
    PageSearch s = searchPage(b->page, key, dataReference, index.allowDuplicates);
    if (s.found) {
      foundReference = b->page.item(s.middle).dataReference;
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
  if (!found && index.depth > 0) {
    while (index.depth >= 2 && current(index).position == 0) --index.depth;
    if (current(index).position == 0) clearCursor(index);
  }
  return found;
}

}  // namespace

IndexFile::~IndexFile() {
  auto savedStatus = ioStatus;
  bool savedOk = ioOk;
  bool savedResult = resultOk;
  if (isOpen()) closeIndex(*this);
  dropIndexPages(*this);
  ioStatus = savedStatus;
  ioOk = savedOk;
  resultOk = savedResult;
}

void makeIndex(IndexFile& index, std::string_view name, int keyLength, bool allowDuplicates) {
  if (!storageInitialized()) initStorage();
  dropIndexPages(index);
  clearCursor(index);
  createRecordFileUnchecked(index.file, name, pageSizeOrZero(keyLength));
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
  index.file.rootPage = index.root;
  closeRecordFile(index.file);
}

void eraseIndex(IndexFile& index) {
  closeIndex(index);
  if (!ioOk) return;
  setIoStatus(platform::deleteFile(index.file.name));
}

void findKey(IndexFile& index, std::int32_t& dataReference, std::string& key) {
  if (!beginIndexOperation(index)) return;
  IndexKey k = IndexKey::from(key, index.keyLength);
  bool found = searchTree(index, k, 0, dataReference);
  if (!ioOk) {
    failCursor(index);
    return;
  }
  if (found) {
    resultOk = true;
    return;
  }
  if (!index.allowDuplicates) {
    resultOk = false;
    return;
  }
  nextKey(index, dataReference, key);
  resultOk = resultOk && IndexKey::from(key, index.keyLength) == k;
}

void searchKey(IndexFile& index, std::int32_t& dataReference, std::string& key) {
  if (!beginIndexOperation(index)) return;
  IndexKey k = IndexKey::from(key, index.keyLength);
  bool found = searchTree(index, k, 0, dataReference);
  if (!ioOk) {
    failCursor(index);
    return;
  }
  if (found) {
    key = k.text();
    resultOk = true;
    return;
  }
  nextKey(index, dataReference, key);
}

void nextKey(IndexFile& index, std::int32_t& dataReference, std::string& key) {
  if (!beginIndexOperation(index)) return;
  std::int32_t sub = index.root;
  if (index.depth > 0) {
    PageBuffer* b = getPage(index, current(index).page);
    if (b == nullptr) return failCursor(index);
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
      if (index.depth >= 2 && current(index).position >= count) {
        --index.depth;
        continue;
      }
      if (current(index).position < count) {
        ++current(index).position;
        PageBuffer* b = getPage(index, current(index).page);
        if (b == nullptr) return failCursor(index);
        returnItem(b->page.item(current(index).position), dataReference, key);
      } else {
        clearCursor(index);
      }
      break;
    }
  }
  resultOk = index.depth != 0;
}

void previousKey(IndexFile& index, std::int32_t& dataReference, std::string& key) {
  if (!beginIndexOperation(index)) return;
  std::int32_t sub = index.root;
  if (index.depth > 0) {
    PageBuffer* b = getPage(index, current(index).page);
    if (b == nullptr) return failCursor(index);
    int& position = current(index).position;
    if (position > 0) --position;
    sub = b->page.childAt(position);
  }
  while (sub != 0) {
    PageBuffer* b = getPage(index, sub);
    if (b == nullptr) return failCursor(index);
    if (!pushLevel(index, sub, b->page.count)) return failCursor(index);
    sub = b->page.childAt(b->page.count);
  }
  if (index.depth > 0) {
    while (index.depth >= 2 && current(index).position == 0) --index.depth;
    if (current(index).position > 0) {
      PageBuffer* b = getPage(index, current(index).page);
      if (b == nullptr) return failCursor(index);
      returnItem(b->page.item(current(index).position), dataReference, key);
    } else {
      clearCursor(index);
    }
  }
  resultOk = index.depth != 0;
}

}  // namespace storage
