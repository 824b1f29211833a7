/*
 * Tests a B-tree index kept in a file of fixed-size pages, from its header bytes through adding,
 * finding, walking and deleting to damaged files. The index functions report through shared
 * variables, resultOk for the key and ioOk with ioStatus for the file, so each result must be read
 * before the next call replaces it. Walks move a cursor held inside IndexFile, while checkIndex
 * reports on the tree as a whole. The second fixture writes header and pages directly to the host
 * file before opening it, which gives it trees that adding keys would not produce.
 */
#include "storage/btree_index.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "storage/file_settings.h"
#include "storage/index_check.h"
#include "storage/page_cache.h"
#include "storage/storage_status.h"
#include "support/temp_drive.h"

namespace storage {
namespace {

using Items = std::vector<std::pair<std::string, std::int32_t>>;

// Zero padding makes text order equal number order from 0 to 9999: 47 becomes "0047" and sorts
// before "0100". The tests rely on this when they compare walks with counted keys.
std::string key4(int i) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%04d", i);
  return buf;
}

class BTreeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    initStorage();
    setCurrentSettings(initialSettings());
  }

  // A failed ASSERT here leaves only make; the calling test carries on after it.
  void make(int keyLength, bool duplicates) {
    makeIndex(index, name, keyLength, duplicates);
    ASSERT_TRUE(ioOk) << ioStatus;
  }

  Items walkForward() {
    Items out;
    // Depth 0 takes the cursor out of the tree, so the first nextKey delivers the smallest item
    // whatever was looked up before. Any position the caller had is lost.
    index.depth = 0;
    std::int32_t ref = 0;
    std::string key;
    for (nextKey(index, ref, key); resultOk; nextKey(index, ref, key)) out.emplace_back(key, ref);
    return out;
  }

  Items walkBackward() {
    Items out;
    // From depth 0 previousKey begins at the largest item.
    index.depth = 0;
    std::int32_t ref = 0;
    std::string key;
    for (previousKey(index, ref, key); resultOk; previousKey(index, ref, key)) out.emplace_back(key, ref);
    // Turned round, so that both walks can be compared with the same ascending list.
    return {out.rbegin(), out.rend()};
  }

  std::vector<std::uint8_t> hostBytes() {
    std::ifstream in(drive.host("I.TDX"), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  // The drive must be declared before name, whose initializer calls it; members are built in
  // declaration order.
  support::TempDrive drive;
  std::string name = drive.dos("I.TDX");
  IndexFile index;
};

TEST_F(BTreeTest, NewIndexHeaderMatchesTheTable) {
  make(6, true);
  // The bytes are read from the host file and not through the index, so the index is closed first.
  closeIndex(index);
  auto bytes = hostBytes();
  ASSERT_EQ(bytes.size(), 1385u);
  std::vector<std::uint8_t> expected(1385, 0);
  expected[0] = expected[1] = expected[2] = expected[3] = 0xFF;
  // Low byte first: 1385 is 0x0569, which puts 0x69 at 12 and 0x05 at 13.
  expected[12] = 1385 & 0xFF;
  expected[13] = 1385 >> 8;
  // The length of the text that follows at 20: 31 characters and the closing \x1A.
  expected[19] = 32;
  std::string sig = "Q7 Termindatei Format 2.00     \x1A";
  for (std::size_t i = 0; i < sig.size(); ++i) expected[20 + i] = static_cast<std::uint8_t>(sig[i]);
  const std::uint8_t settings[] = {0, 1, 1, 0, 1, 2};
  for (std::size_t i = 0; i < sizeof settings; ++i) expected[60 + i] = settings[i];
  EXPECT_EQ(bytes, expected);
}

TEST_F(BTreeTest, EmptyIndexFindsNothing) {
  make(6, true);
  std::int32_t ref = 0;
  std::string key = "A";
  nextKey(index, ref, key);
  EXPECT_FALSE(resultOk);
  previousKey(index, ref, key);
  EXPECT_FALSE(resultOk);
  searchKey(index, ref, key);
  EXPECT_FALSE(resultOk);
  findKey(index, ref, key);
  EXPECT_FALSE(resultOk);
  deleteKey(index, ref, "A");
  EXPECT_FALSE(resultOk);
  // Finding nothing is not a file error: resultOk is false after each call, yet ioOk stays true.
  EXPECT_TRUE(ioOk);
}

TEST_F(BTreeTest, The93rdKeySplitsTheRoot) {
  make(4, false);
  // 92 keys are the most one page holds, so the tree is still a single root page here.
  for (int i = 1; i <= 92; ++i) addKey(index, i, key4(i));
  IndexCheck before = checkIndex(index);
  EXPECT_EQ(before.height, 1);
  EXPECT_EQ(before.treePages, 1);
  addKey(index, 93, key4(93));
  ASSERT_TRUE(resultOk);
  PageBuffer* root = getPage(index, index.root);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->page.count, 1);
  // Of 93 keys in order the 47th is the middle. It moves up into the new root, with 1 to 46 on its
  // left and 48 to 93 on its right.
  EXPECT_EQ(root->page.item(1).key.text(), key4(47));
  // Both pages are copied, and the root is fetched anew for the second, so no comparison depends
  // on a buffer staying put during later getPage calls.
  IndexPage left = getPage(index, root->page.p0)->page;
  IndexPage right = getPage(index, getPage(index, index.root)->page.item(1).child)->page;
  EXPECT_EQ(left.count, 46);
  EXPECT_EQ(right.count, 46);
  EXPECT_EQ(left.item(46).key.text(), key4(46));
  EXPECT_EQ(right.item(1).key.text(), key4(48));
  IndexCheck after = checkIndex(index);
  EXPECT_TRUE(after.sound) << after.problem;
  EXPECT_EQ(after.items, 93);
}

TEST_F(BTreeTest, SplitHandsUpTheMiddleWhereverTheNewKeyFalls) {
  // The new key lands before, at and after the middle of a full page.
  for (int newKey : {0, 30, 46, 47, 60, 93}) {
    SCOPED_TRACE(newKey);
    make(4, false);
    int added = 0;
    // Adds the first 92 keys of 0 to 93 other than newKey, which fills the page exactly. For 30
    // these are 0 to 92 without 30; for 93 they are 0 to 91. The next addKey must therefore split.
    for (int i = 0; i <= 93 && added < 92; ++i)
      if (i != newKey) addKey(index, i + 1000, key4(i)), ++added;
    addKey(index, newKey + 1000, key4(newKey));
    ASSERT_TRUE(resultOk);
    IndexCheck c = checkIndex(index);
    EXPECT_TRUE(c.sound) << c.problem;
    Items all = walkForward();
    ASSERT_EQ(all.size(), 93u);
    for (std::size_t i = 1; i < all.size(); ++i) EXPECT_LT(all[i - 1].first, all[i].first);
    // The next turn makes the index again under the same name, so this one has to be closed.
    closeIndex(index);
  }
}

TEST_F(BTreeTest, DuplicatesAreOrderedByDataReference) {
  make(6, true);
  // The references are added out of order to show that the index sorts equal keys by reference
  // itself.
  for (std::int32_t r : {7, 3, 5}) addKey(index, r, "K");
  addKey(index, 1, "A");
  addKey(index, 9, "Z");
  EXPECT_EQ(walkForward(), (Items{{"A", 1}, {"K", 3}, {"K", 5}, {"K", 7}, {"Z", 9}}));
  std::int32_t ref = 0;
  std::string key = "K";
  // With reference 0 the search lands on the lowest reference of the key, and it leaves the cursor
  // there for nextKey.
  findKey(index, ref, key);
  EXPECT_TRUE(resultOk);
  EXPECT_EQ(ref, 3);
  nextKey(index, ref, key);
  EXPECT_EQ(ref, 5);
  // With duplicates allowed only the pair of key and reference has to be unique; "K" with 5 is
  // already there.
  addKey(index, 5, "K");
  EXPECT_FALSE(resultOk) << "same key and same reference";
  EXPECT_EQ(walkForward().size(), 5u);
  // Not found: the key variable receives the next key.
  key = "B";
  findKey(index, ref, key);
  EXPECT_FALSE(resultOk);
  EXPECT_EQ(key, "K");
  // Deleting needs key and reference.
  ref = 4;
  deleteKey(index, ref, "K");
  EXPECT_FALSE(resultOk);
  ref = 5;
  deleteKey(index, ref, "K");
  EXPECT_TRUE(resultOk);
  EXPECT_EQ(walkForward(), (Items{{"A", 1}, {"K", 3}, {"K", 7}, {"Z", 9}}));
}

TEST_F(BTreeTest, WithoutDuplicatesAnExistingKeyIsNotAdded) {
  make(6, false);
  addKey(index, 1, "KEY");
  addKey(index, 2, "KEY");
  EXPECT_FALSE(resultOk);
  EXPECT_EQ(walkForward(), (Items{{"KEY", 1}}));
  std::int32_t ref = 0;
  std::string key = "KEY";
  findKey(index, ref, key);
  EXPECT_TRUE(resultOk);
  EXPECT_EQ(ref, 1);
  key = "KEZ";
  findKey(index, ref, key);
  EXPECT_FALSE(resultOk);
  // Without duplicates the miss leaves the key variable as it was asked, unlike the duplicates
  // case, where it receives the next key.
  EXPECT_EQ(key, "KEZ");
  ref = 99;  // without duplicates the reference does not matter for deleting
  deleteKey(index, ref, "KEY");
  EXPECT_TRUE(resultOk);
  // deleteKey hands back the reference that was stored, so 99 is replaced by 1.
  EXPECT_EQ(ref, 1);
}

TEST_F(BTreeTest, SearchKeyFindsTheFirstKeyNotLess) {
  make(6, true);
  // Only even numbers from 0 to 998 are stored, so every odd one falls in a gap. The reference is
  // half the key plus one: "0500" has 251.
  for (int i = 0; i < 500; ++i) addKey(index, i + 1, key4(i * 2));
  struct Case {
    std::string from;
    bool found;
    std::string key;
  };
  // A shorter key sorts before its extensions, so "05" lands on "0500". "0999" and "A" lie behind
  // the last key "0998" and find nothing.
  for (const Case& c : {Case{"", true, "0000"}, Case{"0000", true, "0000"}, Case{"0001", true, "0002"},
                        Case{"0500", true, "0500"}, Case{"05", true, "0500"}, Case{"0998", true, "0998"},
                        Case{"0999", false, ""}, Case{"A", false, ""}}) {
    SCOPED_TRACE(c.from);
    std::int32_t ref = 0;
    std::string key = c.from;
    searchKey(index, ref, key);
    EXPECT_EQ(resultOk, c.found);
    if (c.found) {
      EXPECT_EQ(key, c.key);
      EXPECT_EQ(ref, std::stoi(c.key) / 2 + 1);
      // The search must also leave the cursor in place: one step back gives the key two lower, or
      // nothing from "0000".
      previousKey(index, ref, key);
      if (c.key == "0000") {
        EXPECT_FALSE(resultOk);
      } else {
        EXPECT_TRUE(resultOk);
        EXPECT_EQ(key, key4(std::stoi(c.key) - 2));
      }
    }
  }
}

TEST_F(BTreeTest, WalksBothWaysOverSeveralLevels) {
  make(6, true);
  Items expected;
  for (int i = 0; i < 6000; ++i) {
    // 7919 and 6000 have no common factor, so each number from 0 to 5999 comes up once, in
    // scattered order: 0, 1919, 3838, 5757, 1676.
    int k = (i * 7919) % 6000;
    addKey(index, k + 1, key4(k));
  }
  for (int k = 0; k < 6000; ++k) expected.emplace_back(key4(k), k + 1);
  IndexCheck c = checkIndex(index);
  EXPECT_TRUE(c.sound) << c.problem;
  // Two levels could hold up to 92 + 93 * 92 = 8648 keys. The third level comes from pages left
  // partly filled by this order of adding, so another order or count may change the height.
  EXPECT_EQ(c.height, 3);
  EXPECT_EQ(walkForward(), expected);
  EXPECT_EQ(walkBackward(), expected);
  // Stepping back and forth from the middle.
  std::int32_t ref = 0;
  std::string key = key4(3000);
  findKey(index, ref, key);
  for (int step = 0; step < 200; ++step) nextKey(index, ref, key);
  EXPECT_EQ(key, key4(3200));
  for (int step = 0; step < 400; ++step) previousKey(index, ref, key);
  EXPECT_EQ(key, key4(2800));
}

TEST_F(BTreeTest, LongKeysAreCutToTheKeyLength) {
  make(4, false);
  addKey(index, 1, "ABCDEFG");
  std::int32_t ref = 0;
  std::string key = "ABCDXYZ";
  findKey(index, ref, key);
  EXPECT_TRUE(resultOk);
  EXPECT_EQ(walkForward(), (Items{{"ABCD", 1}}));
  // "ABCDQ" is cut to "ABCD" as well and meets the key already stored.
  addKey(index, 2, "ABCDQ");
  EXPECT_FALSE(resultOk);
}

TEST_F(BTreeTest, DeletingEveryKeyLeavesAnEmptyTreeAndAllPagesFree) {
  make(6, true);
  const int n = 5000;
  for (int i = 0; i < n; ++i) addKey(index, i + 1, key4((i * 31) % n));
  // Record 0 is the header, so it is not counted among the tree's pages. 5000 keys at 92 to a page
  // need at least 55 pages.
  std::int32_t pagesUsed = fileLength(index.file) - 1;
  EXPECT_GT(pagesUsed, 50);
  for (int i = 0; i < n; ++i) {
    std::int32_t ref = i + 1;
    deleteKey(index, ref, key4((i * 31) % n));
    ASSERT_TRUE(resultOk) << i;
  }
  EXPECT_EQ(index.root, 0);
  IndexCheck c = checkIndex(index);
  EXPECT_TRUE(c.sound) << c.problem;
  // Every page the tree once used must be free again; a smaller number would mean a page was lost
  // on the way.
  EXPECT_EQ(c.freePages, pagesUsed);
  closeIndex(index);
  IndexFile again;
  openIndex(again, name, 6, true);
  ASSERT_TRUE(ioOk);
  EXPECT_EQ(again.root, 0);
  // The count of free pages has to survive closing and opening too.
  EXPECT_EQ(again.file.freeCount, pagesUsed);
  EXPECT_TRUE(checkIndex(again).sound);
}

TEST_F(BTreeTest, OpenChecksKeyLengthAndPageSize) {
  make(6, true);
  closeIndex(index);
  // The page size follows from the key length, so a length of 4 does not fit the 1385-byte pages
  // made for 6.
  openIndex(index, name, 4, true);
  EXPECT_EQ(ioStatus, statusPageSizeMismatch);
  openIndex(index, name, 7, true);
  EXPECT_EQ(ioStatus, statusKeyTooLong);
  makeIndex(index, drive.dos("J.TDX"), 7, true);
  EXPECT_EQ(ioStatus, statusKeyTooLong);
  // The refused attempts must leave the file usable with its right key length.
  openIndex(index, name, 6, true);
  EXPECT_TRUE(ioOk);
}

TEST_F(BTreeTest, TwoIndexesShareTheCache) {
  IndexFile second;
  make(6, true);
  makeIndex(second, drive.dos("J.TDX"), 3, false);
  ASSERT_TRUE(ioOk);
  for (int i = 0; i < 3000; ++i) {
    addKey(index, i + 1, key4((i * 17) % 3000));
    // Dropping the first digit makes 0123, 1123 and 2123 the same key "123". Each of the 1000 keys
    // thus comes three times, and only its first arrival is stored.
    addKey(second, i + 1, key4((i * 13) % 3000).substr(1));
  }
  closeIndex(second);
  openIndex(second, drive.dos("J.TDX"), 3, false);
  IndexCheck a = checkIndex(index);
  IndexCheck b = checkIndex(second);
  EXPECT_TRUE(a.sound) << a.problem;
  EXPECT_TRUE(b.sound) << b.problem;
  EXPECT_EQ(a.items, 3000);
  EXPECT_EQ(b.items, 1000) << "three-character keys repeat";
}

// A small index file built by hand: header and pages.
class HostileIndexTest : public BTreeTest {
 protected:
  // pages[0] becomes page 1, since the header takes record 0. The root number is written
  // unchecked, so a test can point it anywhere.
  void writeIndex(std::int32_t root, const std::vector<IndexPage>& pages) {
    RecordFile header;
    header.firstFree = -1;
    header.rootPage = root;
    header.recordSize = 1385;
    std::vector<std::uint8_t> bytes(1385 * (pages.size() + 1));
    encodeHeader(header, std::span<std::uint8_t>(bytes.data(), 1385));
    for (std::size_t i = 0; i < pages.size(); ++i)
      encodePage(pages[i], 6, std::span<std::uint8_t>(bytes.data() + 1385 * (i + 1), 1385));
    std::ofstream out(drive.host("I.TDX"), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

  static IndexPage pageOf(int count, std::int32_t p0, std::int32_t child) {
    IndexPage p;
    p.count = count;
    p.p0 = p0;
    // The count is stored as given, but only 92 items are filled because a page has no more
    // places. Every item gets the same child; 0 for p0 and child makes a leaf.
    for (int i = 1; i <= std::min(count, 92); ++i) {
      p.item(i).dataReference = i;
      p.item(i).child = child;
      p.item(i).key = IndexKey::from(key4(i), 6);
    }
    return p;
  }

  // Every operation ends, reports and writes nothing outside the file.
  void expectEveryOperationFailsSafely() {
    auto size = std::filesystem::file_size(drive.host("I.TDX"));
    std::int32_t ref = 0;
    std::string key = "0001";
    findKey(index, ref, key);
    EXPECT_FALSE(resultOk);
    // Set again because a miss in findKey may have put the next key into the variable.
    key = "0001";
    searchKey(index, ref, key);
    Items walked = walkForward();
    // The bound matters for trees that run in circles: the walk has to stop by itself.
    EXPECT_LE(walked.size(), 1000u);
    addKey(index, 5, "0005X");
    deleteKey(index, ref, "0001");
    IndexCheck c = checkIndex(index);
    EXPECT_FALSE(c.sound);
    EXPECT_FALSE(c.problem.empty());
    dropIndexPages(index);  // nothing of the damaged tree is written back
    EXPECT_EQ(std::filesystem::file_size(drive.host("I.TDX")), size);
  }
};

TEST_F(HostileIndexTest, CountAbove92) {
  writeIndex(1, {pageOf(92, 0, 0)});
  std::fstream f(drive.host("I.TDX"), std::ios::binary | std::ios::in | std::ios::out);
  f.seekp(1385);
  f.put(static_cast<char>(200));  // the count byte of page 1
  f.close();
  // Opening does not notice the count; the damage is reported once findKey reads the page.
  openIndex(index, name, 6, true);
  ASSERT_TRUE(ioOk);
  std::int32_t ref = 0;
  std::string key = "0001";
  findKey(index, ref, key);
  EXPECT_EQ(ioStatus, statusIndexDamaged);
  expectEveryOperationFailsSafely();
}

TEST_F(HostileIndexTest, CycleOfChildPages) {
  // Page 1 -> page 2 -> page 1 ...
  writeIndex(1, {pageOf(2, 2, 2), pageOf(2, 1, 1)});
  openIndex(index, name, 6, true);
  ASSERT_TRUE(ioOk);
  std::int32_t ref = 0;
  std::string key = "0001";
  searchKey(index, ref, key);
  EXPECT_EQ(ioStatus, statusIndexDamaged);
  expectEveryOperationFailsSafely();
}

TEST_F(HostileIndexTest, ChildOutsideTheFile) {
  // The file has only the header and page 1, so neither child exists. Opening still succeeds, as
  // the test expects damage only from later operations.
  writeIndex(1, {pageOf(3, 77, 1000000)});
  openIndex(index, name, 6, true);
  ASSERT_TRUE(ioOk);
  expectEveryOperationFailsSafely();
}

TEST_F(HostileIndexTest, RootOutsideTheFile) {
  writeIndex(12345, {pageOf(3, 0, 0)});
  openIndex(index, name, 6, true);
  // Unlike a bad child, a bad root is refused by openIndex itself.
  EXPECT_EQ(ioStatus, statusIndexDamaged);
}

TEST_F(HostileIndexTest, TruncatedHeader) {
  writeIndex(0, {});
  // The cut leaves less than one 1385-byte record, so the header cannot be read whole.
  std::filesystem::resize_file(drive.host("I.TDX"), 100);
  openIndex(index, name, 6, true);
  EXPECT_EQ(ioStatus, statusReadNothing);
}

TEST_F(HostileIndexTest, UnderfilledPagesAreReported) {
  // A root with two leaves of 3 items each: readable, but not a sound tree.
  IndexPage root = pageOf(1, 2, 3);
  root.item(1).key = IndexKey::from("0004", 6);
  IndexPage left = pageOf(3, 0, 0);
  IndexPage right = pageOf(3, 0, 0);
  // The right leaf gets 0005 to 0007 in place of 0001 to 0003, so the keys are in order around the
  // root's 0004 and the small count is what checkIndex reports.
  for (int i = 1; i <= 3; ++i) right.item(i).key = IndexKey::from(key4(i + 4), 6);
  writeIndex(1, {root, left, right});
  openIndex(index, name, 6, true);
  ASSERT_TRUE(ioOk);
  IndexCheck c = checkIndex(index);
  EXPECT_FALSE(c.sound);
  EXPECT_EQ(c.problem, "item count out of range");
  // 3 items on the left, 1 in the root and 3 on the right.
  EXPECT_EQ(walkForward().size(), 7u);
}

}  // namespace
}  // namespace storage
