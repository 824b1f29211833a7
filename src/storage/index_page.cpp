/*
 * Builds and compares index keys, and translates a page between its memory form, with room for the
 * longest key in every item, and the packed disk record, whose item size depends on the index's
 * key length. Encoding and decoding must step through the same offsets, so a change to one needs
 * the same change in the other.
 */
#include "storage/index_page.h"

#include <algorithm>
#include <cstring>

#include "storage/byte_codec.h"

namespace storage {

// The limit is clamped to 0 ... 6, so the copy cannot overrun the byte array; a negative limit
// gives an empty key. "ABCDEFGH" with limit 4 becomes "ABCD".
IndexKey IndexKey::from(std::string_view text, int limit) {
  IndexKey k;
  std::size_t n = std::min(text.size(), static_cast<std::size_t>(std::clamp(limit, 0, maxKeyLength)));
  k.length = static_cast<std::uint8_t>(n);
  for (std::size_t i = 0; i < n; ++i) k.bytes[i] = static_cast<std::uint8_t>(text[i]);
  return k;
}

std::string IndexKey::text() const {
  std::string s(length, '\0');
  for (std::size_t i = 0; i < length; ++i) s[i] = static_cast<char>(bytes[i]);
  return s;
}

// The first differing byte decides; otherwise the length difference is returned, so "AB" against
// "ABC" gives 2 - 3 = -1. Callers may rely on the sign only.
int compareKeys(const IndexKey& a, const IndexKey& b) {
  int n = std::min(a.length, b.length);
  for (int i = 0; i < n; ++i) {
    auto x = a.bytes[static_cast<std::size_t>(i)];
    auto y = b.bytes[static_cast<std::size_t>(i)];
    if (x != y) return x < y ? -1 : 1;
  }
  return static_cast<int>(a.length) - static_cast<int>(b.length);
}

namespace {

// Shifting the unsigned value fixes the byte order whatever the machine's own; -1 becomes four
// bytes of 255.
inline void store32(std::uint8_t* p, std::int32_t v) {
  auto u = static_cast<std::uint32_t>(v);
  p[0] = static_cast<std::uint8_t>(u);
  p[1] = static_cast<std::uint8_t>(u >> 8);
  p[2] = static_cast<std::uint8_t>(u >> 16);
  p[3] = static_cast<std::uint8_t>(u >> 24);
}

inline std::int32_t load32(const std::uint8_t* p) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
                                   static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24);
}

}  // namespace

void encodePage(const IndexPage& page, int keyLength, std::span<std::uint8_t> out) {
  // Four bytes data reference, four bytes child and one length byte, then the key: with key length
  // 4 an item takes 13 bytes and item 2 starts at 5 + 13 = 18.
  const std::size_t itemSize = static_cast<std::size_t>(keyLength) + 9;
  const int count = std::clamp(page.count, 0, pageCapacity);
  std::uint8_t* p = out.data();
  p[0] = static_cast<std::uint8_t>(count);
  store32(p + 1, page.p0);
  std::uint8_t* q = p + 5;
  for (int i = 1; i <= count; ++i, q += itemSize) {
    const IndexItem& it = page.item(i);
    store32(q, it.dataReference);
    store32(q + 4, it.child);
    std::size_t n = std::min<std::size_t>(it.key.length, static_cast<std::size_t>(keyLength));
    q[8] = static_cast<std::uint8_t>(n);
    std::memcpy(q + 9, it.key.bytes.data(), n);
    std::memset(q + 9 + n, 0, static_cast<std::size_t>(keyLength) - n);
  }
  // Needs `out` to be at least the page size, or the subtraction would go below zero. On a full
  // page q is already at the end and nothing is cleared.
  std::memset(q, 0, static_cast<std::size_t>(out.data() + out.size() - q));  // unused slots
}

bool decodePage(std::span<const std::uint8_t> in, int keyLength, IndexPage& page) {
  const std::size_t itemSize = static_cast<std::size_t>(keyLength) + 9;
  const std::uint8_t* p = in.data();
  page.count = p[0];
  page.p0 = load32(p + 1);
  // Checked before the loop, which would otherwise run past the item array. On false, count and P0
  // have already been overwritten, so the page must not be used.
  if (page.count > pageCapacity) return false;
  const std::uint8_t* q = p + 5;
  for (int i = 1; i <= page.count; ++i, q += itemSize) {  // unused slots are not significant
    IndexItem& it = page.item(i);
    it.dataReference = load32(q);
    it.child = load32(q + 4);
    std::size_t n = std::min<std::size_t>(q[8], static_cast<std::size_t>(keyLength));
    it.key.length = static_cast<std::uint8_t>(n);
    // Clears what a longer key may have left here when the page object is reused.
    it.key.bytes.fill(0);
    std::memcpy(it.key.bytes.data(), q + 9, n);
  }
  return true;
}

}  // namespace storage
