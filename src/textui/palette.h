// Palettes. A view's palette maps its colour numbers (from 1) onto entries of its
// owner's palette; the application's palette finally maps onto text attributes
// (background in the high four bits, foreground in the low four). A view without a
// palette passes its numbers through unchanged.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "textui/backend/backend.h"

namespace textui {

// Entry i of a palette is byte i-1 of the string.
using Palette = std::string_view;

inline constexpr std::size_t kAppPaletteSize = 135;
inline constexpr std::uint8_t kErrorAttr = 0xCF;  // shown for a colour number out of range

// Where the standard views find their colours in the application palette.
inline constexpr std::uint8_t kAppBackground = 1;   // desktop background
inline constexpr std::uint8_t kAppMenu = 2;          // 2-7: menus and status line
inline constexpr std::uint8_t kAppBlueWindow = 8;    // 8-15
inline constexpr std::uint8_t kAppCyanWindow = 16;   // 16-23
inline constexpr std::uint8_t kAppGrayWindow = 24;   // 24-31
inline constexpr std::uint8_t kAppGrayDialog = 32;   // 32-63

// The three built-in application palettes, 135 attributes each.
std::string builtInAppPalette(ScreenKind kind);

namespace palette_detail {
constexpr int hexDigit(char c) { return c <= '9' ? c - '0' : c - 'a' + 10; }
template <std::size_t N>
constexpr std::array<char, N / 2> fromHex(const char (&hex)[N + 1]) {
  std::array<char, N / 2> out{};
  for (std::size_t i = 0; i < N / 2; ++i)
    out[i] = static_cast<char>(hexDigit(hex[2 * i]) * 16 + hexDigit(hex[2 * i + 1]));
  return out;
}
inline constexpr char kColorHex[] = "71707874202824171f1a31311e7100373f3a13133e2100707f7a1313707f00707f7a131370707f7e202b2f782e70303f3e1f2f1a20723131302f3e31130000707f7a1313707a7f070f707f7a131370707f7e202b2f782e70302f3e31171f1a31311e1700711f1e311a373f3a13133e3f0071373f3a0000210000711e1f171f1a31311e71001e1e";
inline constexpr char kBlackWhiteHex[] = "7070787f07070f070f077070077000070f077070077000707f7f7007700700707f7f700770707f7f070f0f780f78070f0f0f700f0770707007700f07070000707f7f700770077f0f7f707f7f700770707f7f070f0f780f7807700f07070f0770700707007007077007070f077070070f0070070f07000007000070070f070f0770700770000707";
inline constexpr char kMonochromeHex[] = "7007070f707070070f077070077000070f077070077000707070070770070070707007077070700f07070f700f70070f0f0770070770070707700f0707000070707007077007010f0970707007077070700f07070f700f7007700f07070f0770700707007007077007070f077070070f0070070f07000007000070070f070f0770700770000707";
}  // namespace palette_detail

}  // namespace textui
