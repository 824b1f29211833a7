// MV4.HLP byte for byte against its layout table, read back by the reader, and
// hostile files refused when they are opened.
#include "help/help_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "help/help_file_format.h"
#include "help_test_files.h"
#include "platform/cp437.h"

namespace help {
namespace {

// Builds help files in memory with buildHelpFile, checks their bytes against fixed offsets, and
// opens them through HelpFile to see what comes back. tinyImage is the common starting point: the
// layout test reads its bytes with u16At and u32At, the reading tests write it to a temporary
// drive, and the hostile cases first damage it, some with put16 and put32. The offsets used here
// are worked out from tinyImage, so changing its width, lines per page or number of entries shifts
// many of them. Numbers in the file are little-endian, and text is a length byte followed by a
// field of fixed width.
std::uint16_t u16At(const std::string& b, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) | (static_cast<unsigned char>(b[at + 1]) << 8));
}
// The low word comes first: the bytes 82 02 00 00 give 0x0282, which is 642. The high word is
// widened before the shift, because as an int a large value shifted by 16 would not fit.
std::uint32_t u32At(const std::string& b, std::size_t at) {
  return u16At(b, at) | (static_cast<std::uint32_t>(u16At(b, at + 2)) << 16);
}
// Overwrites two bytes in place, low byte first, so the file keeps its length and just this one
// number changes. Both bytes must already exist in the string.
void put16(std::string& b, std::size_t at, std::uint16_t v) {
  b[at] = static_cast<char>(v & 0xFF);
  b[at + 1] = static_cast<char>(v >> 8);
}
void put32(std::string& b, std::size_t at, std::uint32_t v) {
  put16(b, at, static_cast<std::uint16_t>(v & 0xFFFF));
  put16(b, at + 2, static_cast<std::uint16_t>(v >> 16));
}

// Two pages of at most three lines, ten characters wide. This gives page records of 141 + 3 * 11 =
// 174 bytes, a file of 887 bytes, and the offsets that the hostile cases below rely on.
HelpFileImage tinyImage() {
  HelpFileImage image;
  image.left = 2;
  image.top = 1;
  image.right = 78;
  image.bottom = 20;
  image.lineWidth = 10;
  image.linesPerPage = 3;
  HelpPage p1;
  p1.lines = {"Titel", "", "ab cd"};
  p1.header.headings[0] = 1;
  p1.header.references[0] = CrossReference{3, 4, 2, 2};
  p1.header.highlights[0] = HighlightRange{3, 1, 2};
  HelpPage p2;
  p2.lines = {"Zwei"};
  image.pages = {p1, p2};
  image.contents = {ContentsEntry{"Titel", 1}, ContentsEntry{"  Zwei", 2}};
  KeywordEntry k{"Wort", {}};
  // The pages are deliberately not ascending, so the tests see that their order is kept in the
  // file and by the reader.
  k.pages[0] = 2;
  k.pages[1] = 1;
  image.keywords = {k};
  image.contexts = {ContextEntry{1001, 1}, ContextEntry{1298, 2}};
  return image;
}

TEST(HelpFileFormat, HeaderAndPagesLieAtTheOffsetsOfTheTable) {
  const std::string b = testing::bytesOf(tinyImage());
  // Signature: a string field of 255 characters holding 32.
  ASSERT_GE(b.size(), fileHeaderSize);
  // The length byte says 32 although the field has room for 255 characters, so the signature field
  // fills bytes 0 to 255 and the numbers start at 256.
  EXPECT_EQ(static_cast<unsigned char>(b[0]), 32);
  // 14 characters of text, 17 blanks and the end-of-file mark 1A make up the 32.
  EXPECT_EQ(b.substr(1, 32), std::string("MV4 Hilfedatei") + std::string(17, ' ') + "\x1A");
  EXPECT_EQ(b.substr(33, 256 - 33), std::string(256 - 33, '\0'));
  EXPECT_EQ(u16At(b, 256), 294u);  // page 1
  // 141 is made up of 2 leading bytes, 15 references of 5 bytes, 20 highlights of 3 bytes and 4
  // heading bytes: 2 + 75 + 60 + 4.
  EXPECT_EQ(u16At(b, 258), 141u);  // page header size
  EXPECT_EQ(u16At(b, 260), 2u);    // pages
  // Each of the three lines takes a length byte and 10 characters, used or not, so each page has
  // the same size and page n starts at 294 + (n - 1) * 174.
  const std::uint32_t record = 141 + 3 * 11;
  EXPECT_EQ(u32At(b, 262), 294 + 2 * record);  // contents after the pages
  EXPECT_EQ(u16At(b, 266), 0u);
  EXPECT_EQ(u16At(b, 268), 2u);
  EXPECT_EQ(u16At(b, 270), 0u);
  EXPECT_EQ(u16At(b, 272), 1u);
  // A contents entry takes 1 + 80 + 2 = 83 bytes, so the keywords start at 642 + 166 = 808.
  EXPECT_EQ(u32At(b, 274), 294 + 2 * record + 2 * 83);
  EXPECT_EQ(u16At(b, 278), 2u);
  // A keyword entry takes 1 + 30 + 20 * 2 = 71 bytes, so the contexts start at 808 + 71 = 879.
  EXPECT_EQ(u32At(b, 280), 294 + 2 * record + 2 * 83 + 71);
  EXPECT_EQ(u16At(b, 284), 2u);
  EXPECT_EQ(u16At(b, 286), 1u);
  EXPECT_EQ(u16At(b, 288), 78u);
  EXPECT_EQ(u16At(b, 290), 20u);
  EXPECT_EQ(static_cast<unsigned char>(b[292]), 10);
  EXPECT_EQ(static_cast<unsigned char>(b[293]), 3);
  // Two contexts of 4 bytes end the file at 887, with nothing after them.
  EXPECT_EQ(b.size(), 294 + 2 * record + 2 * 83 + 71 + 2 * 4);

  // Page 1: the header's cross reference, highlight and heading, then the lines as
  // string fields of W characters.
  const std::size_t p1 = 294;
  EXPECT_EQ(u16At(b, p1), 0u);
  EXPECT_EQ(static_cast<unsigned char>(b[p1 + 2]), 3);   // line
  EXPECT_EQ(static_cast<unsigned char>(b[p1 + 3]), 4);   // column
  EXPECT_EQ(static_cast<unsigned char>(b[p1 + 4]), 2);   // length
  EXPECT_EQ(u16At(b, p1 + 5), 2u);                        // target
  // The second reference starts 5 bytes after the first. A line number of 0 marks an unused slot,
  // which works because lines count from 1.
  EXPECT_EQ(static_cast<unsigned char>(b[p1 + 7]), 0);   // second reference: none
  EXPECT_EQ(static_cast<unsigned char>(b[p1 + 77]), 3);  // highlight line
  EXPECT_EQ(static_cast<unsigned char>(b[p1 + 78]), 1);
  EXPECT_EQ(static_cast<unsigned char>(b[p1 + 79]), 2);
  EXPECT_EQ(static_cast<unsigned char>(b[p1 + 137]), 1);  // heading line
  EXPECT_EQ(static_cast<unsigned char>(b[p1 + 141]), 5);  // "Titel"
  EXPECT_EQ(b.substr(p1 + 142, 5), "Titel");
  EXPECT_EQ(static_cast<unsigned char>(b[p1 + 141 + 11]), 0);  // the empty line
  // The third line starts 2 * 11 bytes into the text; one more byte skips its length.
  EXPECT_EQ(b.substr(p1 + 141 + 22 + 1, 5), "ab cd");
  EXPECT_EQ(b.substr(p1 + record + 142, 4), "Zwei");

  // The tables: a title field of 80 and its page; a keyword field of 30 and 20
  // pages; context and page.
  const std::size_t contents = u32At(b, 262);
  EXPECT_EQ(static_cast<unsigned char>(b[contents + 83]), 6);
  EXPECT_EQ(b.substr(contents + 84, 6), "  Zwei");
  // The page number follows the whole title field, 1 + 80 bytes into the entry, however short the
  // title is.
  EXPECT_EQ(u16At(b, contents + 83 + 81), 2u);
  const std::size_t keywords = u32At(b, 274);
  EXPECT_EQ(b.substr(keywords + 1, 4), "Wort");
  EXPECT_EQ(u16At(b, keywords + 31), 2u);
  EXPECT_EQ(u16At(b, keywords + 33), 1u);
  // Unused page slots of a keyword are zero.
  EXPECT_EQ(u16At(b, keywords + 35), 0u);
  const std::size_t contexts = u32At(b, 280);
  EXPECT_EQ(u16At(b, contexts + 4), 1298u);
  EXPECT_EQ(u16At(b, contexts + 6), 2u);
}

// Each case goes just one beyond a limit of tinyImage: 11 characters where the width is 10, and 4
// lines where a page has 3. The builder answers with no bytes at all instead of cutting the text.
TEST(HelpFileFormat, ImagesThatDoNotFitAreNotWritten) {
  HelpFileImage longLine = tinyImage();
  longLine.pages[0].lines[0] = std::string(11, 'x');
  EXPECT_TRUE(buildHelpFile(longLine).empty());
  HelpFileImage tooManyLines = tinyImage();
  tooManyLines.pages[1].lines = {"a", "b", "c", "d"};
  EXPECT_TRUE(buildHelpFile(tooManyLines).empty());
}

class HelpFileRead : public ::testing::Test {
 protected:
  // The drive is declared before the file, so it is destroyed after it and the directory is still
  // there when the HelpFile goes away.
  support::TempDrive drive;
  HelpFile file;
};

TEST_F(HelpFileRead, ReadsWhatWasWritten) {
  ASSERT_EQ(file.open(testing::writeHelpFile(drive, testing::bytesOf(tinyImage()))), HelpFile::OpenResult::ok);
  EXPECT_EQ(file.pageCount(), 2u);
  EXPECT_EQ(file.pageForContext(1298), 2u);
  EXPECT_EQ(file.pageForContext(1001), 1u);
  EXPECT_EQ(file.pageForContext(4711), 1u) << "a context the file does not know shows page 1";

  PageText page;
  ASSERT_EQ(file.readPage(1, page), platform::dosOk);
  EXPECT_EQ(page.line(1), "Titel");
  EXPECT_EQ(page.line(2), "");
  EXPECT_EQ(page.line(3), "ab cd");
  EXPECT_EQ(page.line(4), "") << "beyond the page";
  EXPECT_EQ(page.lastUsedLine(), 3);
  EXPECT_TRUE(page.header.isHeading(1));
  EXPECT_FALSE(page.header.isHeading(3));
  EXPECT_EQ(page.header.crossReferenceCount(), 1);
  // Pages count from 1, so with two pages both 3 and 0 lie outside and give the same error.
  EXPECT_EQ(file.readPage(3, page), platform::dosInvalidHandle);
  EXPECT_EQ(file.readPage(0, page), platform::dosInvalidHandle);

  std::vector<ContentsEntry> contents;
  ASSERT_EQ(file.readContents(contents), platform::dosOk);
  EXPECT_EQ(contents, tinyImage().contents);
  std::vector<KeywordEntry> keywords;
  ASSERT_EQ(file.readKeywords(keywords), platform::dosOk);
  ASSERT_EQ(keywords.size(), 1u);
  EXPECT_EQ(keywords[0].pages[0], 2u);
  EXPECT_EQ(keywords[0].pages[1], 1u);
}

// The words are put in out of order and with mixed case. Compared byte by byte, "Birne" would come
// before "apfel", because capitals have the lower codes.
TEST_F(HelpFileRead, KeywordsComeSortedTheGermanWay) {
  HelpFileImage image = tinyImage();
  image.keywords.clear();
  for (const char* word : {"zwiebel", "Äpfel", "apfel", "Birne"}) {
    // Keywords are held in code page 437, so the UTF-8 literals are converted on the way in and
    // back again before the comparison.
    KeywordEntry k{platform::utf8ToCp437(word), {}};
    k.pages[0] = 1;
    image.keywords.push_back(k);
  }
  ASSERT_EQ(file.open(testing::writeHelpFile(drive, testing::bytesOf(image))), HelpFile::OpenResult::ok);
  std::vector<KeywordEntry> keywords;
  ASSERT_EQ(file.readKeywords(keywords), platform::dosOk);
  std::vector<std::string> order;
  for (const auto& k : keywords) order.push_back(platform::cp437ToUtf8(k.keyword));
  // Upper-cased the German way: APFEL, BIRNE, ZWIEBEL, then ÄPFEL (code 142).
  EXPECT_EQ(order, (std::vector<std::string>{"apfel", "Birne", "zwiebel", "Äpfel"}));
}

TEST_F(HelpFileRead, EntriesPointingToNoPageAreLeftOut) {
  HelpFileImage image = tinyImage();
  // Page 0 and page 3 do not exist in a file of two pages. Both contexts are then answered like
  // unknown ones, with page 1, while 1003 keeps its page 2.
  image.contexts = {ContextEntry{1001, 0}, ContextEntry{1002, 3}, ContextEntry{1003, 2}};
  image.contents = {ContentsEntry{"weg", 9}, ContentsEntry{"da", 2}};
  KeywordEntry k{"Wort", {}};
  k.pages[0] = 7;  // no such page
  k.pages[1] = 2;
  KeywordEntry gone{"Nichts", {}};
  // A keyword whose pages are all invalid disappears altogether, while "Wort" above loses just its
  // page 7.
  gone.pages[0] = 99;
  image.keywords = {k, gone};
  // The line fills the field completely, so cutting the damaged length to 10 must give exactly
  // these ten characters and nothing from beyond the field.
  image.pages[1].lines = {std::string(10, 'y')};
  std::string bytes = testing::bytesOf(image);
  // A length byte beyond the field's capacity is cut to W.
  bytes[294 + 174 + 141] = static_cast<char>(200);
  ASSERT_EQ(file.open(testing::writeHelpFile(drive, bytes)), HelpFile::OpenResult::ok);
  EXPECT_EQ(file.pageForContext(1001), 1u);
  EXPECT_EQ(file.pageForContext(1002), 1u);
  EXPECT_EQ(file.pageForContext(1003), 2u);
  std::vector<ContentsEntry> contents;
  ASSERT_EQ(file.readContents(contents), platform::dosOk);
  ASSERT_EQ(contents.size(), 1u);
  EXPECT_EQ(contents[0].title, "da");
  std::vector<KeywordEntry> keywords;
  ASSERT_EQ(file.readKeywords(keywords), platform::dosOk);
  ASSERT_EQ(keywords.size(), 1u);
  EXPECT_EQ(keywords[0].pages[0], 2u) << "the valid pages move to the front";
  EXPECT_EQ(keywords[0].pages[1], 0u);
  PageText page;
  ASSERT_EQ(file.readPage(2, page), platform::dosOk);
  EXPECT_EQ(page.line(1), std::string(10, 'y'));
}

// Damaged and hostile files: every one is refused at opening, so help stays
// unavailable, and nothing is read outside the file.
struct HostileCase {
  // Also becomes the name of the test, so it must differ from that of each other case even after
  // its punctuation is replaced.
  const char* what;
  // Changes the bytes of a valid file in place, so a refusal can be put down to this one change.
  std::function<void(std::string&)> damage;
};

class HostileHelpFile : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileHelpFile, IsRefusedWhenOpened) {
  support::TempDrive drive;
  std::string bytes = testing::bytesOf(tinyImage());
  GetParam().damage(bytes);
  HelpFile file;
  EXPECT_NE(file.open(testing::writeHelpFile(drive, bytes)), HelpFile::OpenResult::ok);
  // A refused file must leave the object closed: reading a page fails, and asking for a context
  // still gives page 1, so callers always get a page number.
  EXPECT_FALSE(file.isOpen());
  PageText page;
  EXPECT_NE(file.readPage(1, page), platform::dosOk);
  EXPECT_EQ(file.pageForContext(1001), 1u);
}

// Sizes are measured against the 887 bytes of the valid file. Six pages would need 294 + 6 * 174 =
// 1338 bytes, and 40 keywords would end at 808 + 40 * 71 = 3648. The contents offset 0xFFFFFFF0
// plus 166 bytes wraps round to 150 in 32 bits, so a sum made in that width would seem to lie
// inside the file. Contexts starting at 885 leave 2 of the 8 bytes they need.
INSTANTIATE_TEST_SUITE_P(
    Cases, HostileHelpFile,
    ::testing::Values(
        HostileCase{"empty", [](std::string& b) { b.clear(); }},
        HostileCase{"only the signature", [](std::string& b) { b.resize(33); }},
        HostileCase{"header cut short", [](std::string& b) { b.resize(293); }},
        HostileCase{"signature length byte", [](std::string& b) { b[0] = 31; }},
        HostileCase{"signature character", [](std::string& b) { b[5] = 'h'; }},
        HostileCase{"end-of-file mark missing", [](std::string& b) { b[32] = ' '; }},
        HostileCase{"no pages", [](std::string& b) { put16(b, 260, 0); }},
        HostileCase{"line width 0", [](std::string& b) { b[292] = 0; }},
        HostileCase{"no lines per page", [](std::string& b) { b[293] = 0; }},
        HostileCase{"page header smaller than 141", [](std::string& b) { put16(b, 258, 140); }},
        HostileCase{"page header size far too large", [](std::string& b) { put16(b, 258, 60000); }},
        HostileCase{"more pages than the file holds", [](std::string& b) { put16(b, 260, 6); }},
        HostileCase{"page count 65535", [](std::string& b) { put16(b, 260, 65535); }},
        HostileCase{"pages start beyond the end", [](std::string& b) { put16(b, 256, 65000); }},
        HostileCase{"truncated in the last page", [](std::string& b) { b.resize(294 + 174 + 100); }},
        HostileCase{"contents outside the file", [](std::string& b) { put32(b, 262, 0xFFFFFFF0u); }},
        HostileCase{"contents count too large", [](std::string& b) { put16(b, 268, 65535); }},
        HostileCase{"keywords outside the file", [](std::string& b) { put32(b, 274, 1u << 30); }},
        HostileCase{"keyword count too large", [](std::string& b) { put16(b, 272, 40); }},
        HostileCase{"contexts outside the file", [](std::string& b) { put32(b, 280, static_cast<std::uint32_t>(b.size()) - 2); }},
        HostileCase{"context count too large", [](std::string& b) { put16(b, 278, 65535); }},
        HostileCase{"tables cut off", [](std::string& b) { b.resize(b.size() - 3); }}),
    [](const ::testing::TestParamInfo<HostileCase>& p) {
      std::string name;
      // Test names may hold just letters, digits and underscores, so "line width 0" becomes
      // "line_width_0". The cast matters because isalnum is undefined for negative characters.
      for (const char* c = p.param.what; *c != '\0'; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
      return name;
    });

// The drive exists but nothing is written to it, so a file that is absent is told apart from one
// that is damaged.
TEST(HelpFileOpen, AMissingFileIsNotFound) {
  support::TempDrive drive;
  HelpFile file;
  EXPECT_EQ(file.open(drive.dos("MV4.HLP")), HelpFile::OpenResult::notFound);
}

}  // namespace
}  // namespace help
