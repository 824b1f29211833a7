// Code page 437 inside, Unicode at the edges.
//
// Program text is held as CP437 bytes in std::string. Source files carry German
// texts as UTF-8 literals and turn them into CP437 at compile time:
//     std::string_view title = "Bestätigen"_cp;
// A literal with a character that CP437 cannot hold does not compile.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// Unicode code point of every CP437 byte, with the display glyphs of 0-31 and 127
// (byte 0 is U+0000 so that the table stays one-to-one).
extern const std::array<char32_t, 256> kCp437ToUnicode;

namespace cp437_detail {
inline constexpr std::array<char32_t, 256> table = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302,
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// CP437 byte of a code point, or -1. ASCII control characters map to themselves
// (so "\r" and "\x03" in a literal stay 13 and 3); their glyphs map to them too.
constexpr int fromUnicode(char32_t cp) {
  if (cp < 0x80) return static_cast<int>(cp);
  for (int i = 0; i < 256; ++i)
    if (table[static_cast<std::size_t>(i)] == cp) return i;
  // Common alternative code points for the same glyphs.
  if (cp == 0x03B2) return 225;  // Greek beta looks like sharp s
  if (cp == 0x2126) return 234;  // Ohm sign
  if (cp == 0x2208) return 238;  // element-of looks like epsilon
  return -1;
}

// Decodes one UTF-8 sequence at s[i]; advances i. Returns 0xFFFFFFFF on bad input.
constexpr char32_t decodeUtf8(const char* s, std::size_t n, std::size_t& i) {
  auto b0 = static_cast<unsigned char>(s[i]);
  int extra = b0 < 0x80 ? 0 : (b0 >> 5) == 0x6 ? 1 : (b0 >> 4) == 0xE ? 2 : (b0 >> 3) == 0x1E ? 3 : -1;
  if (extra < 0 || i + static_cast<std::size_t>(extra) >= n + (extra == 0 ? 1 : 0)) {
    ++i;
    return 0xFFFFFFFF;
  }
  char32_t cp = extra == 0 ? b0 : extra == 1 ? (b0 & 0x1F) : extra == 2 ? (b0 & 0x0F) : (b0 & 0x07);
  for (int k = 1; k <= extra; ++k) {
    auto b = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
    if ((b & 0xC0) != 0x80) {
      ++i;
      return 0xFFFFFFFF;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  i += static_cast<std::size_t>(extra) + 1;
  return cp;
}

template <std::size_t N>
struct FixedString {
  char chars[N]{};
  constexpr FixedString(const char (&s)[N]) {
    for (std::size_t i = 0; i < N; ++i) chars[i] = s[i];
  }
};

template <std::size_t N>
struct Encoded {
  std::array<char, N> bytes{};
  std::size_t length = 0;
};

template <FixedString S>
constexpr auto encodeLiteral() {
  constexpr std::size_t n = sizeof(S.chars) - 1;  // without the terminating 0
  Encoded<n + 1> out;
  std::size_t i = 0;
  while (i < n) {
    char32_t cp = decodeUtf8(S.chars, n, i);
    int b = cp == 0xFFFFFFFF ? -1 : fromUnicode(cp);
    if (b < 0) throw "character has no code page 437 form";  // compile-time error
    out.bytes[out.length++] = static_cast<char>(static_cast<unsigned char>(b));
  }
  return out;
}

template <FixedString S>
struct LiteralStorage {
  static constexpr auto value = encodeLiteral<S>();
};
}  // namespace cp437_detail

// How control bytes 0-31 and 127 become Unicode.
enum class ControlBytes { keep, asGlyphs };

char32_t cp437ToUnicode(unsigned char byte, ControlBytes controls = ControlBytes::asGlyphs);
// CP437 byte of a Unicode character, or -1 when it has none.
int unicodeToCp437(char32_t cp);

std::string cp437ToUtf8(std::string_view cp437, ControlBytes controls = ControlBytes::keep);
// Characters without a CP437 form are replaced by `replacement` (0 drops them).
std::string utf8ToCp437(std::string_view utf8, char replacement = '?');
void appendUtf8(std::string& out, char32_t cp);
// True when the text is valid UTF-8 and contains at least one non-ASCII character.
bool looksLikeUtf8(std::string_view text);

// The mark some editors put before a UTF-8 text; it belongs to no line of it.
inline constexpr std::string_view utf8ByteOrderMark = "\xEF\xBB\xBF";

}  // namespace platform

template <platform::cp437_detail::FixedString S>
constexpr std::string_view operator""_cp() {
  constexpr auto& e = platform::cp437_detail::LiteralStorage<S>::value;
  return std::string_view(e.bytes.data(), e.length);
}
