// libFuzzer target over the index pages of an appointment file (.TDX): the input is
// an index file. First as the shell's reading takes an index (opened read-only, every
// walk checked): walked whole forwards and backwards and from a few keys on, each walk
// to its end, with no cap on its steps (a walk that never ends shows as libFuzzer's
// timeout). Then as the full opening takes one: when the full check finds it sound,
// keys are added and deleted, and the index must stay sound and hold exactly the items
// expected. Built only with clang and -DMOLVENDA_FUZZ=ON; not part of the test run.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "fuzz_workspace.h"
#include "storage/btree_index.h"
#include "storage/file_settings.h"
#include "storage/index_check.h"
#include "storage/page_cache.h"
#include "storage/storage_status.h"

namespace {

using Items = std::vector<std::pair<std::string, std::int32_t>>;

// Data references lie below this (a data file of so many records).
constexpr std::int32_t recordLimit = 1 << 20;

// One checked walk from `key` (the first key when empty) forwards or backwards.
void walk(storage::IndexFile& index, std::string key, bool backwards) {
  storage::checkWalks(index, recordLimit, -1);
  std::int32_t ref = 0;
  index.depth = 0;
  if (backwards)
    storage::previousKey(index, ref, key);
  else if (key.empty())
    storage::nextKey(index, ref, key);
  else
    storage::searchKey(index, ref, key);
  while (storage::resultOk && !index.check.failed) {
    if (backwards)
      storage::previousKey(index, ref, key);
    else
      storage::nextKey(index, ref, key);
  }
}

std::string keyOf(std::uint32_t n) {
  std::string k(storage::maxKeyLength, '\0');
  for (int i = storage::maxKeyLength - 1; i >= 0; --i, n /= 7) k[static_cast<std::size_t>(i)] = static_cast<char>('0' + n % 7);
  return k;
}

// The full opening's use: checked whole, then changed; it must stay sound.
void change(const FuzzWorkspace& w) {
  storage::IndexFile index;
  storage::openIndex(index, w.dos("F.TDX"), storage::maxKeyLength, true);
  if (!storage::ioOk) return;
  Items items;
  const bool sound = storage::checkIndex(index, &items).sound;
  if (!sound || items.size() > 5000) {
    storage::closeIndex(index);
    return;
  }
  Items expected = items;
  for (std::uint32_t n = 0; n < 120; ++n) {
    const std::string key = keyOf(n * 37 % 400);
    const std::int32_t ref = static_cast<std::int32_t>(recordLimit - 1 - n);
    storage::addKey(index, ref, key);
    if (!storage::ioOk) std::abort();  // a key could not be added to a sound index
    expected.emplace_back(key, ref);
  }
  for (std::size_t i = 0; i < items.size(); i += 2) {
    std::int32_t ref = items[i].second;
    storage::deleteKey(index, ref, items[i].first);
    if (!storage::ioOk || !storage::resultOk) std::abort();  // an item of a sound index not found
    expected.erase(std::find(expected.begin(), expected.end(), items[i]));
  }
  Items after;
  if (!storage::checkIndex(index, &after).sound) std::abort();  // changes broke a sound index
  std::sort(expected.begin(), expected.end());
  if (after != expected) std::abort();  // the index holds other items than were put in
  storage::closeIndex(index);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = [] {
    storage::initStorage();
    return true;
  }();
  (void)ready;
  const FuzzWorkspace& w = FuzzWorkspace::get();
  w.write("F.TDX", data, size);
  storage::setCurrentSettings(storage::initialSettings());
  {
    storage::IndexFile index;
    storage::openIndex(index, w.dos("F.TDX"), storage::maxKeyLength, true, platform::DosFile::Access::readOnly);
    if (storage::ioOk) {
      walk(index, {}, false);
      walk(index, {}, true);
      for (const char* from : {"0", "3", "\x7f\x7f", "\xff\xff\xff\xff\xff\xff"}) walk(index, from, false);
      storage::dropIndexPages(index);
      index.file.file.close();
    }
  }
  if (w.read("F.TDX") != std::vector<std::uint8_t>(data, data + size)) std::abort();  // a reader wrote
  change(w);
  w.clear();
  return 0;
}
