/*
 * Pins the conversion between CP437 bytes and Unicode from both sides: literals and whole strings
 * go through the conversion functions, and the table behind them is compared with independently
 * written characters. The round trip and the one-to-one check show that no byte is lost, while the
 * character list shows that each byte has the right partner. Control bytes can be converted in two
 * ways, as glyphs or kept as controls, so the tests name the mode where it matters.
 */
#include "platform/cp437.h"

#include <gtest/gtest.h>

using platform::cp437ToUtf8;
using platform::ControlBytes;
using platform::utf8ToCp437;

TEST(Cp437, LiteralGivesCodePageBytes) {
  constexpr std::string_view s = "ÄÖÜäöüß∞√■"_cp;
  const unsigned char expected[] = {142, 153, 154, 132, 148, 129, 225, 236, 251, 254};
  ASSERT_EQ(s.size(), sizeof expected);
  for (std::size_t i = 0; i < s.size(); ++i)
    EXPECT_EQ(static_cast<unsigned char>(s[i]), expected[i]) << "at " << i;
}

TEST(Cp437, LiteralKeepsAsciiControls) {
  constexpr std::string_view s = "\x03Wiederholen?\r"_cp;
  EXPECT_EQ(s.front(), 3);
  EXPECT_EQ(s.back(), 13);
  // The escape ends at W, which is no hex digit, so the count is 1 + 12 + 1 = 14.
  EXPECT_EQ(s.size(), 14u);
}

TEST(Cp437, EveryByteRoundTripsThroughUnicodeGlyphs) {
  std::string all;
  for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
  // Glyph mode gives even bytes such as 10 and 13 a printable character, which the way back must
  // recognise.
  std::string utf8 = cp437ToUtf8(all, ControlBytes::asGlyphs);
  std::string back = utf8ToCp437(utf8);
  ASSERT_EQ(back.size(), 256u);
  EXPECT_EQ(back, all);
}

TEST(Cp437, TableIsOneToOne) {
  for (int i = 0; i < 256; ++i)
    for (int j = i + 1; j < 256; ++j)
      ASSERT_NE(platform::kCp437ToUnicode[static_cast<std::size_t>(i)],
                platform::kCp437ToUnicode[static_cast<std::size_t>(j)])
          << i << " and " << j;
}

TEST(Cp437, GlyphsOfControlBytesAndBoxDrawing) {
  struct Case {
    unsigned char byte;
    char32_t unicode;
  } cases[] = {{1, 0x263A}, {24, 0x2191}, {27, 0x2190}, {127, 0x2302},
               {179, 0x2502}, {196, 0x2500}, {201, 0x2554}, {219, 0x2588}, {255, 0x00A0}};
  for (auto c : cases) EXPECT_EQ(platform::cp437ToUnicode(c.byte), c.unicode) << int(c.byte);
  EXPECT_EQ(platform::cp437ToUnicode(10, ControlBytes::keep), U'\n');
}

// The whole code page as the DOS manuals print it, written out character by
// character: a swapped or mistyped table entry shows here with its byte.
TEST(Cp437, EveryByteIsTheCodePagesCharacter) {
  const std::string controls = "☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼";  // 1-31
  const std::string printable =
      " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~⌂";
  const std::string upper =
      "ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒ"
      "áíóúñÑªº¿⌐¬½¼¡«»░▒▓│┤╡╢╖╕╣║╗╝╜╛┐"
      "└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"
      "αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0";
  const std::string expected = controls + printable + upper;
  EXPECT_EQ(platform::cp437ToUnicode(0), U'\0');
  std::size_t i = 0;
  for (int b = 1; b < 256; ++b) {
    ASSERT_LT(i, expected.size()) << "byte " << b;
    // decodeUtf8 moves i past the character it read, so i ends at the string's size only if
    // exactly 255 characters were listed.
    char32_t cp = platform::cp437_detail::decodeUtf8(expected.data(), expected.size(), i);
    EXPECT_EQ(platform::cp437ToUnicode(static_cast<unsigned char>(b)), cp) << "byte " << b;
  }
  EXPECT_EQ(i, expected.size());
}

TEST(Cp437, TextConversionKeepsLineEndsAndReplacesUnknown) {
  EXPECT_EQ(cp437ToUtf8("Stra\xE1" "e\r\n"), "Straße\r\n");
  EXPECT_EQ(utf8ToCp437("€uro"), "?uro");
  EXPECT_EQ(utf8ToCp437("€uro", 0), "uro");
  EXPECT_EQ(utf8ToCp437("\xC3"), "?");  // truncated sequence
}

TEST(Cp437, Utf8Detection) {
  EXPECT_TRUE(platform::looksLikeUtf8("Müller"));
  EXPECT_FALSE(platform::looksLikeUtf8("M\x81ller"));  // CP437 ü
  // Pure ASCII is valid UTF-8 too, but gives no evidence for it, so the answer is false.
  EXPECT_FALSE(platform::looksLikeUtf8("plain"));
}
