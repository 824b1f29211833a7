/*
 * Decodes the hex palettes at compile time and hands out a copy of the one for the screen kind.
 */
#include "textui/palette.h"

namespace textui {

namespace {
constexpr auto kColor = palette_detail::fromHex<kAppPaletteSize * 2>(palette_detail::kColorHex);
constexpr auto kBlackWhite = palette_detail::fromHex<kAppPaletteSize * 2>(palette_detail::kBlackWhiteHex);
constexpr auto kMonochrome = palette_detail::fromHex<kAppPaletteSize * 2>(palette_detail::kMonochromeHex);
// 135 entries take 270 digits; the 1 is the literal's closing zero.
static_assert(sizeof(palette_detail::kColorHex) == kAppPaletteSize * 2 + 1);
static_assert(sizeof(palette_detail::kBlackWhiteHex) == kAppPaletteSize * 2 + 1);
static_assert(sizeof(palette_detail::kMonochromeHex) == kAppPaletteSize * 2 + 1);
}  // namespace

std::string builtInAppPalette(ScreenKind kind) {
  // Kinds other than color and blackWhite get monochrome.
  const auto& p = kind == ScreenKind::color ? kColor : kind == ScreenKind::blackWhite ? kBlackWhite : kMonochrome;
  return std::string(p.begin(), p.end());
}

}  // namespace textui
