// The page cache shared by every open index: 47 page buffers and their order of use.
// A page is found by a linear scan; the buffer taken for another page is always the
// least recently used one, written back first when dirty.
#pragma once

#include <array>
#include <cstdint>

#include "storage/index_page.h"

namespace storage {

class IndexFile;

inline constexpr int cacheSize = 47;

struct PageBuffer {
  IndexPage page;
  IndexFile* owner = nullptr;  // none when free
  std::int32_t pageNumber = 0;
  bool dirty = false;
};

// Puts the cache in its starting state: every buffer free, the order 1 ... 47.
void resetPageCache();

// The buffer holding a page of the index, read from the file when it is not cached;
// null on a read error or a damaged page (status set).
PageBuffer* getPage(IndexFile& index, std::int32_t pageNumber);
// A buffer for a new page whose number comes from the index file's deleted-record
// chain or its end; the caller fills the page. Null on error.
PageBuffer* newPage(IndexFile& index);
// Puts the page on the deleted-record chain and frees its buffer without writing it.
void releasePage(IndexFile& index, std::int32_t pageNumber);
// Before a change of the tree: writes back the dirty pages among the `buffers` least
// recently used ones, so that the change finds every buffer it takes free to reuse
// and never stops half way on a write that fails (a full disk), which would leave the
// tree in the cache torn. False (status set) when a write fails: nothing is changed
// then, and the page stays cached for a retry.
bool readyForChange(int buffers);
// Writes back the dirty buffers of the index in buffer order and frees all of its
// buffers; stops at the first failed write (the rest stay cached for a retry).
void flushIndexPages(IndexFile& index);
// Frees the index's buffers without writing them.
void dropIndexPages(IndexFile& index);

}  // namespace storage
