// One page of the B-tree index, in memory and on disk.
//
// In memory a page is always laid out for the longest key (6 characters). On disk
// (one record of the index file, pageSize = 5 + 92 * (keyLength + 9) bytes):
//
//   offset                    size          field
//        0                       1          item count, 0 ... 92
//        1                       4          P0, leftmost child page, signed
//   5 + (i-1)*(keyLength+9)      4          item i: data reference, signed
//                               +4  4       item i: right child page, signed
//                               +8  keyLength+1  item i: key, length byte then characters
//
// All 92 slots are stored; slots above the count and characters beyond a key's length
// are written as zero. With keyLength 6 an item is 15 bytes and a page 1,385 bytes;
// shorter keys are packed on writing and spread out to the 15-byte form on reading.
// Numbers are little-endian.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace storage {

inline constexpr int order = 46;          // minimum fill of every page but the root
inline constexpr int pageCapacity = 92;   // 2 * order
inline constexpr int maxKeyLength = 6;

constexpr std::size_t pageSizeFor(int keyLength) {
  return 5 + static_cast<std::size_t>(pageCapacity) * static_cast<std::size_t>(keyLength + 9);
}

struct IndexKey {
  std::uint8_t length = 0;
  std::array<std::uint8_t, maxKeyLength> bytes{};

  // Cut to `limit` characters.
  static IndexKey from(std::string_view text, int limit);
  std::string text() const;
  friend bool operator==(const IndexKey& a, const IndexKey& b) {
    if (a.length != b.length) return false;
    for (int i = 0; i < a.length; ++i)
      if (a.bytes[static_cast<std::size_t>(i)] != b.bytes[static_cast<std::size_t>(i)]) return false;
    return true;
  }
};

// Byte-string order: unsigned bytes, a proper prefix first. Returns <0, 0 or >0.
int compareKeys(const IndexKey& a, const IndexKey& b);

struct IndexItem {
  std::int32_t dataReference = 0;
  std::int32_t child = 0;
  IndexKey key;
};

struct IndexPage {
  int count = 0;
  std::int32_t p0 = 0;
  std::array<IndexItem, pageCapacity + 1> items{};  // items[1] ... items[92]; [0] unused

  IndexItem& item(int i) { return items[static_cast<std::size_t>(i)]; }
  const IndexItem& item(int i) const { return items[static_cast<std::size_t>(i)]; }
  // The child left of item i+1: P0 for 0, else the child of item i.
  std::int32_t childAt(int i) const { return i == 0 ? p0 : item(i).child; }
};

// `out` holds pageSizeFor(keyLength) bytes.
void encodePage(const IndexPage& page, int keyLength, std::span<std::uint8_t> out);
// False when the stored count is above 92 (the page cannot be part of a sound tree).
// A key length byte above keyLength is cut to keyLength.
bool decodePage(std::span<const std::uint8_t> in, int keyLength, IndexPage& page);

}  // namespace storage
