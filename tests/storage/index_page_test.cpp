/*
 * Pins down the byte layout of an index page for key lengths 6, 4 and 1, and how damaged pages and
 * keys are handled. samplePage fills a page through its own members, while expectedBytes sets the
 * same values byte by byte, so a mistake in encodePage cannot hide behind a matching one in
 * decodePage. Both builders repeat the same keys and numbers and must change together.
 */
#include "storage/index_page.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace storage {
namespace {

// With key length 4 the keys become ABCD, AB and FF 80 Z, so cut, short and high-byte keys all
// occur. The negative children show that the sign survives the four bytes.
IndexPage samplePage(int keyLength) {
  IndexPage p;
  p.count = 3;
  p.p0 = 0x01020304;
  const char* keys[] = {"ABCDEF", "AB", "\xFF\x80Z"};
  for (int i = 1; i <= 3; ++i) {
    p.item(i).dataReference = 0x10203040 + i;
    p.item(i).child = -i;
    p.item(i).key = IndexKey::from(keys[i - 1], keyLength);
  }
  return p;
}

// The bytes of samplePage as the layout table gives them.
std::vector<std::uint8_t> expectedBytes(int keyLength) {
  std::vector<std::uint8_t> b(pageSizeFor(keyLength), 0);
  b[0] = 3;
  b[1] = 0x04, b[2] = 0x03, b[3] = 0x02, b[4] = 0x01;
  const char* keys[] = {"ABCDEF", "AB", "\xFF\x80Z"};
  const std::size_t itemSize = static_cast<std::size_t>(keyLength) + 9;
  for (int i = 1; i <= 3; ++i) {
    // Five bytes of count and p0 come first, then items of keyLength + 9 bytes numbered from 1: at
    // key length 6, item 2 starts at 5 + 15 = 20.
    std::size_t at = 5 + static_cast<std::size_t>(i - 1) * itemSize;
    std::uint32_t ref = 0x10203040u + static_cast<std::uint32_t>(i);
    auto child = static_cast<std::uint32_t>(-i);
    for (int k = 0; k < 4; ++k) {
      b[at + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(ref >> (8 * k));
      b[at + 4 + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(child >> (8 * k));
    }
    std::string key = std::string(keys[i - 1]).substr(0, static_cast<std::size_t>(keyLength));
    b[at + 8] = static_cast<std::uint8_t>(key.size());
    for (std::size_t k = 0; k < key.size(); ++k) b[at + 9 + k] = static_cast<std::uint8_t>(key[k]);
  }
  return b;
}

TEST(IndexPageTest, PageSizes) {
  EXPECT_EQ(pageSizeFor(6), 1385u);
  EXPECT_EQ(pageSizeFor(4), 1201u);
  EXPECT_EQ(pageSizeFor(1), 925u);
}

TEST(IndexPageTest, WrittenAsTheTableSaysAndReadBack) {
  for (int keyLength : {6, 4, 1}) {
    SCOPED_TRACE(keyLength);
    IndexPage page = samplePage(keyLength);
    // The 0xEE filling shows up in the comparison if encodePage leaves bytes of the unused items
    // unwritten, since these must be zero.
    std::vector<std::uint8_t> bytes(pageSizeFor(keyLength), 0xEE);
    encodePage(page, keyLength, bytes);
    EXPECT_EQ(bytes, expectedBytes(keyLength));
    IndexPage back;
    ASSERT_TRUE(decodePage(bytes, keyLength, back));
    EXPECT_EQ(back.count, 3);
    EXPECT_EQ(back.p0, page.p0);
    for (int i = 1; i <= 3; ++i) {
      EXPECT_EQ(back.item(i).dataReference, page.item(i).dataReference);
      EXPECT_EQ(back.item(i).child, page.item(i).child);
      EXPECT_EQ(back.item(i).key, page.item(i).key);
    }
  }
}

TEST(IndexPageTest, FullPageUsesEverySlot) {
  IndexPage page;
  page.count = pageCapacity;
  for (int i = 1; i <= pageCapacity; ++i) {
    page.item(i).dataReference = i;
    page.item(i).key = IndexKey::from(std::string(4, static_cast<char>('A' + i % 26)), 4);
  }
  std::vector<std::uint8_t> bytes(pageSizeFor(4));
  encodePage(page, 4, bytes);
  // The last item's key ends on the last byte of the page.
  EXPECT_EQ(bytes[bytes.size() - 5], 4);
  EXPECT_EQ(bytes.back(), static_cast<std::uint8_t>('A' + 92 % 26));
  IndexPage back;
  ASSERT_TRUE(decodePage(bytes, 4, back));
  EXPECT_EQ(back.item(92).dataReference, 92);
}

TEST(IndexPageTest, DamagedPagesAreRefusedOrCut) {
  std::vector<std::uint8_t> bytes = expectedBytes(6);
  // A count of 93 is one more than a page holds, so the page is refused, while the overlong key
  // length further down is only cut to 4.
  bytes[0] = 93;
  IndexPage back;
  EXPECT_FALSE(decodePage(bytes, 6, back));
  bytes[0] = 255;
  EXPECT_FALSE(decodePage(bytes, 6, back));
  bytes = expectedBytes(4);
  bytes[5 + 8] = 200;  // key length byte of item 1 beyond the key length
  ASSERT_TRUE(decodePage(bytes, 4, back));
  EXPECT_EQ(back.item(1).key.length, 4);
}

TEST(IndexPageTest, KeysCompareAsUnsignedByteStrings) {
  struct Case {
    const char* a;
    const char* b;
    int sign;
  };
  for (Case c : {Case{"A", "B", -1}, Case{"AB", "A", 1}, Case{"A", "AB", -1}, Case{"", "A", -1},
                 Case{"\x80", "\x7F", 1}, Case{"\xFF\xFF", "\xFF\xFF", 0}}) {
    // Only the sign of the result counts. The pair 80 and 7F would come out the other way round if
    // bytes were compared as signed char.
    int r = compareKeys(IndexKey::from(c.a, 6), IndexKey::from(c.b, 6));
    EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " / " << c.b;
  }
  EXPECT_EQ(IndexKey::from("ABCDEFGH", 6).text(), "ABCDEF");
  EXPECT_EQ(IndexKey::from("ABCDEFGH", 4).text(), "ABCD");
}

}  // namespace
}  // namespace storage
