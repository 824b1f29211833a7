#include "storage/index_page.h"

#include <algorithm>

#include "storage/byte_codec.h"

namespace storage {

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

int compareKeys(const IndexKey& a, const IndexKey& b) {
  int n = std::min(a.length, b.length);
  for (int i = 0; i < n; ++i) {
    auto x = a.bytes[static_cast<std::size_t>(i)];
    auto y = b.bytes[static_cast<std::size_t>(i)];
    if (x != y) return x < y ? -1 : 1;
  }
  return static_cast<int>(a.length) - static_cast<int>(b.length);
}

void encodePage(const IndexPage& page, int keyLength, std::span<std::uint8_t> out) {
  const std::size_t itemSize = static_cast<std::size_t>(keyLength) + 9;
  std::fill(out.begin(), out.end(), std::uint8_t{0});
  out[0] = static_cast<std::uint8_t>(page.count);
  putI32(out, 1, page.p0);
  for (int i = 1; i <= page.count && i <= pageCapacity; ++i) {
    const IndexItem& it = page.item(i);
    std::size_t at = 5 + static_cast<std::size_t>(i - 1) * itemSize;
    putI32(out, at, it.dataReference);
    putI32(out, at + 4, it.child);
    std::size_t n = std::min<std::size_t>(it.key.length, static_cast<std::size_t>(keyLength));
    out[at + 8] = static_cast<std::uint8_t>(n);
    for (std::size_t c = 0; c < n; ++c) out[at + 9 + c] = it.key.bytes[c];
  }
}

bool decodePage(std::span<const std::uint8_t> in, int keyLength, IndexPage& page) {
  const std::size_t itemSize = static_cast<std::size_t>(keyLength) + 9;
  page.count = in[0];
  page.p0 = getI32(in, 1);
  if (page.count > pageCapacity) return false;
  for (int i = 1; i <= page.count; ++i) {  // unused slots are not significant
    IndexItem& it = page.item(i);
    std::size_t at = 5 + static_cast<std::size_t>(i - 1) * itemSize;
    it.dataReference = getI32(in, at);
    it.child = getI32(in, at + 4);
    std::size_t n = std::min<std::size_t>(in[at + 8], static_cast<std::size_t>(keyLength));
    it.key.length = static_cast<std::uint8_t>(n);
    it.key.bytes.fill(0);
    for (std::size_t c = 0; c < n; ++c) it.key.bytes[c] = in[at + 9 + c];
  }
  return true;
}

}  // namespace storage
