// Little-endian (and, for keys, big-endian) field encoders over byte spans.
// Callers make sure that offset + size lies inside the span.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace storage {

inline void putU16(std::span<std::uint8_t> b, std::size_t at, std::uint16_t v) {
  b[at] = static_cast<std::uint8_t>(v);
  b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

inline void putI32(std::span<std::uint8_t> b, std::size_t at, std::int32_t v) {
  auto u = static_cast<std::uint32_t>(v);
  for (std::size_t i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(u >> (8 * i));
}

inline std::uint16_t getU16(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

inline std::int32_t getI32(std::span<const std::uint8_t> b, std::size_t at) {
  std::uint32_t u = 0;
  for (std::size_t i = 0; i < 4; ++i) u |= static_cast<std::uint32_t>(b[at + i]) << (8 * i);
  return static_cast<std::int32_t>(u);
}

inline void putI32BigEndian(std::span<std::uint8_t> b, std::size_t at, std::int32_t v) {
  auto u = static_cast<std::uint32_t>(v);
  for (std::size_t i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(u >> (8 * (3 - i)));
}

inline std::int32_t getI32BigEndian(std::span<const std::uint8_t> b, std::size_t at) {
  std::uint32_t u = 0;
  for (std::size_t i = 0; i < 4; ++i) u = (u << 8) | b[at + i];
  return static_cast<std::int32_t>(u);
}

// A length-prefixed string field of `capacity` characters; longer text is cut, the
// unused characters are zero.
inline void putString(std::span<std::uint8_t> b, std::size_t at, std::string_view s,
                      std::size_t capacity) {
  std::size_t n = std::min(s.size(), capacity);
  b[at] = static_cast<std::uint8_t>(n);
  for (std::size_t i = 0; i < capacity; ++i)
    b[at + 1 + i] = i < n ? static_cast<std::uint8_t>(s[i]) : 0;
}

// Reads a length-prefixed field; a length byte above the capacity counts as the capacity.
inline std::string getString(std::span<const std::uint8_t> b, std::size_t at, std::size_t capacity) {
  std::size_t n = std::min<std::size_t>(b[at], capacity);
  std::string s(n, '\0');
  for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>(b[at + 1 + i]);
  return s;
}

}  // namespace storage
