// The box-drawing characters of code page 437 (179 to 218) as the four arms they
// draw from the middle of the cell (up, down, left, right), each none, single or
// double. Two of them printed over each other draw the arms of both; where one
// character of the code page draws exactly that, it stands for the pair ("─" over
// "│" is "┼", "═" over "╔" is "╦"). The code page has no character for a junction
// whose opposite arms differ in weight ("╧" over "╦"): such a pair stays two
// characters, drawn over each other.
#pragma once

#include <cstdint>
#include <optional>

namespace printing::render {

struct BoxArms {
  std::uint8_t up = 0, down = 0, left = 0, right = 0;  // 0 none, 1 single, 2 double
  friend bool operator==(const BoxArms&, const BoxArms&) = default;
};

// The arms of a box-drawing character, nothing for any other byte.
std::optional<BoxArms> boxArmsOf(std::uint8_t code);
// The character that draws exactly these arms, nothing when the code page has none.
std::optional<std::uint8_t> boxCharacterOf(BoxArms arms);
// The character that stands for two box-drawing characters printed over each other
// (each arm the heavier of the two), nothing when either is none or no character
// draws the combination.
std::optional<std::uint8_t> overprintedBoxCharacter(std::uint8_t below, std::uint8_t above);

}  // namespace printing::render
