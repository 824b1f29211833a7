/*
 * Turns box-drawing bytes into arm weights and back through one table, which makes overprinting a
 * lookup: decode both bytes, merge their arms, search for the result. The table position is the
 * character code less 179, so both directions depend on its order.
 */
#include "printing/render/box_characters.h"

#include <algorithm>
#include <array>

namespace printing::render {
namespace {

// Arms of 179 ... 218, in the order up, down, left, right.
constexpr std::array<BoxArms, 40> arms = {{
    {1, 1, 0, 0},  // 179 │
    {1, 1, 1, 0},  // 180 ┤
    {1, 1, 2, 0},  // 181 ╡
    {2, 2, 1, 0},  // 182 ╢
    {0, 2, 1, 0},  // 183 ╖
    {0, 1, 2, 0},  // 184 ╕
    {2, 2, 2, 0},  // 185 ╣
    {2, 2, 0, 0},  // 186 ║
    {0, 2, 2, 0},  // 187 ╗
    {2, 0, 2, 0},  // 188 ╝
    {2, 0, 1, 0},  // 189 ╜
    {1, 0, 2, 0},  // 190 ╛
    {0, 1, 1, 0},  // 191 ┐
    {1, 0, 0, 1},  // 192 └
    {1, 0, 1, 1},  // 193 ┴
    {0, 1, 1, 1},  // 194 ┬
    {1, 1, 0, 1},  // 195 ├
    {0, 0, 1, 1},  // 196 ─
    {1, 1, 1, 1},  // 197 ┼
    {1, 1, 0, 2},  // 198 ╞
    {2, 2, 0, 1},  // 199 ╟
    {2, 0, 0, 2},  // 200 ╚
    {0, 2, 0, 2},  // 201 ╔
    {2, 0, 2, 2},  // 202 ╩
    {0, 2, 2, 2},  // 203 ╦
    {2, 2, 0, 2},  // 204 ╠
    {0, 0, 2, 2},  // 205 ═
    {2, 2, 2, 2},  // 206 ╬
    {1, 0, 2, 2},  // 207 ╧
    {2, 0, 1, 1},  // 208 ╨
    {0, 1, 2, 2},  // 209 ╤
    {0, 2, 1, 1},  // 210 ╥
    {2, 0, 0, 1},  // 211 ╙
    {1, 0, 0, 2},  // 212 ╘
    {0, 1, 0, 2},  // 213 ╒
    {0, 2, 0, 1},  // 214 ╓
    {2, 2, 1, 1},  // 215 ╫
    {1, 1, 2, 2},  // 216 ╪
    {1, 0, 1, 0},  // 217 ┘
    {0, 1, 0, 1},  // 218 ┌
}};

constexpr std::uint8_t firstBox = 179;

}  // namespace

std::optional<BoxArms> boxArmsOf(std::uint8_t code) {
  // The upper bound is exclusive: 179 + 40 = 219 is already rejected, which keeps the index below
  // within 0 to 39.
  if (code < firstBox || code >= firstBox + arms.size()) return std::nullopt;
  return arms[code - firstBox];
}

std::optional<std::uint8_t> boxCharacterOf(BoxArms wanted) {
  for (std::size_t i = 0; i < arms.size(); ++i)
    if (arms[i] == wanted) return static_cast<std::uint8_t>(firstBox + i);
  // Four empty arms also end here, since no entry is blank.
  return std::nullopt;
}

std::optional<std::uint8_t> overprintedBoxCharacter(std::uint8_t below, std::uint8_t above) {
  const std::optional<BoxArms> a = boxArmsOf(below), b = boxArmsOf(above);
  if (!a || !b) return std::nullopt;
  // Taking the larger weight per arm makes the order of the two bytes irrelevant. 179 {1,1,0,0}
  // with 205 {0,0,2,2} gives {1,1,2,2}, which is 216.
  return boxCharacterOf({std::max(a->up, b->up), std::max(a->down, b->down), std::max(a->left, b->left),
                         std::max(a->right, b->right)});
}

}  // namespace printing::render
