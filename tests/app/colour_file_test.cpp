// MV4.COL: the 453 bytes field by field as the layout table gives them, files cut
// short at every field (a palette in part, the rest kept), a wrong signature, and
// the messages and retry of reading and writing.
#include "app/colour_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "common/scripted_prompter.h"
#include "platform/cp437.h"
#include "platform/dos_file.h"
#include "support/host_files.h"
#include "support/small_drive.h"
#include "support/temp_drive.h"

namespace app {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Settings whose every field differs from the built-in ones and from each other.
ColourSettings sample() {
  ColourSettings s;
  for (std::size_t p = 0; p < 3; ++p) {
    s.palettes[p].resize(paletteEntries);
    for (std::size_t i = 0; i < paletteEntries; ++i) s.palettes[p][i] = static_cast<char>(p * 50 + i + 1);
  }
  s.doubleClickTicks = 0x0312;
  s.swapButtons = true;
  s.rightButtonCommand = 1005;  // 0x03ED
  s.reserved = 0xBEEF;
  s.infoLine = false;
  return s;
}

// What a program that never read a file has: other palettes, the other values.
ColourSettings builtIn() {
  ColourSettings s;
  for (std::size_t p = 0; p < 3; ++p) s.palettes[p] = std::string(paletteEntries, static_cast<char>(0x70 + p));
  return s;
}

TEST(ColourFile, EveryFieldAtItsOffset) {
  const Bytes b = encodeColourFile(sample());
  ASSERT_EQ(b.size(), colourFileSize);
  EXPECT_EQ(b[0], 36);
  EXPECT_EQ(std::string(b.begin() + 1, b.begin() + 37), "MV4 - Farb- und Mauskonfiguration^z1");
  struct Field {
    const char* what;
    std::size_t offset;
    Bytes bytes;
  };
  const Field fields[] = {
      {"colour palette: length", 37, {135}},
      {"colour palette: entries 1, 2 and 135", 38, {1, 2}},
      {"colour palette: entry 135", 172, {135}},
      {"black-and-white palette", 173, {135, 51, 52}},
      {"monochrome palette", 309, {135, 101, 102}},
      {"monochrome palette: entry 135", 444, {static_cast<std::uint8_t>(100 + 135)}},
      {"double-click delay, little-endian", 445, {0x12, 0x03}},
      {"swap buttons", 447, {1}},
      {"right-button command", 448, {0xED, 0x03}},
      {"reserved word", 450, {0xEF, 0xBE}},
      {"info line", 452, {0}},
  };
  for (const Field& f : fields)
    EXPECT_EQ(Bytes(b.begin() + static_cast<std::ptrdiff_t>(f.offset),
                    b.begin() + static_cast<std::ptrdiff_t>(f.offset + f.bytes.size())),
              f.bytes)
        << f.what;

  ColourSettings none = sample();
  none.rightButtonCommand = -1;
  EXPECT_EQ(encodeColourFile(none)[448], 0xFF) << "the command is signed";
}

TEST(ColourFile, WrittenSettingsReadBackEqual) {
  ColourSettings read = builtIn();
  EXPECT_EQ(decodeColourFile(encodeColourFile(sample()), read), ColourFileRead::complete);
  EXPECT_EQ(read, sample());
}

// A file cut short: every field before the cut is taken, a palette cut in its
// middle gives the entries it holds, everything after keeps its value.
TEST(ColourFile, CutShortAtEveryField) {
  const Bytes whole = encodeColourFile(sample());
  const ColourSettings before = builtIn(), full = sample();
  struct Cut {
    std::size_t length;
    std::size_t colourEntries;  // of the first palette taken from the file
    bool bwPalette, delay, swap, command, reserved;
  };
  const Cut cuts[] = {
      {37, 0, false, false, false, false, false},    // the signature alone
      {100, 62, false, false, false, false, false},  // the case of a 100-byte file
      {173, 135, false, false, false, false, false},
      {445, 135, true, false, false, false, false},
      {446, 135, true, false, false, false, false},  // half the delay
      {447, 135, true, true, false, false, false},
      {448, 135, true, true, true, false, false},
      {450, 135, true, true, true, true, false},
      {452, 135, true, true, true, true, true},
  };
  for (const Cut& c : cuts) {
    ColourSettings s = before;
    EXPECT_EQ(decodeColourFile(Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(c.length)), s),
              ColourFileRead::cutShort)
        << c.length;
    std::string colour = before.palettes[0];
    colour.replace(0, c.colourEntries, full.palettes[0].substr(0, c.colourEntries));
    EXPECT_EQ(s.palettes[0], colour) << c.length;
    EXPECT_EQ(s.palettes[1], c.bwPalette ? full.palettes[1] : before.palettes[1]) << c.length;
    EXPECT_EQ(s.doubleClickTicks, c.delay ? full.doubleClickTicks : before.doubleClickTicks) << c.length;
    EXPECT_EQ(s.swapButtons, c.swap ? full.swapButtons : before.swapButtons) << c.length;
    EXPECT_EQ(s.rightButtonCommand, c.command ? full.rightButtonCommand : before.rightButtonCommand) << c.length;
    EXPECT_EQ(s.reserved, c.reserved ? full.reserved : before.reserved) << c.length;
    EXPECT_EQ(s.infoLine, before.infoLine) << c.length;
  }
}

TEST(ColourFile, AnotherSignatureTakesNothing) {
  const Bytes whole = encodeColourFile(sample());
  const std::pair<std::size_t, std::uint8_t> damages[] = {{0, 35}, {1, 'm'}, {36, '2'}, {30, 0}};
  for (auto [at, value] : damages) {
    Bytes b = whole;
    b[at] = value;
    ColourSettings s = builtIn();
    EXPECT_EQ(decodeColourFile(b, s), ColourFileRead::badSignature) << at;
    EXPECT_EQ(s, builtIn()) << at;
  }
  ColourSettings s = builtIn();
  EXPECT_EQ(decodeColourFile(Bytes(whole.begin(), whole.begin() + 20), s), ColourFileRead::badSignature);
  EXPECT_EQ(decodeColourFile(Bytes{}, s), ColourFileRead::badSignature);
}

TEST(ColourFile, AShortPaletteGivesTheEntriesItNames) {
  Bytes b = encodeColourFile(sample());
  b[37] = 3;  // three entries of the colour palette
  ColourSettings s = builtIn();
  EXPECT_EQ(decodeColourFile(b, s), ColourFileRead::complete);
  EXPECT_EQ(s.palettes[0].substr(0, 3), sample().palettes[0].substr(0, 3));
  EXPECT_EQ(s.palettes[0].substr(3), builtIn().palettes[0].substr(3));
  EXPECT_EQ(s.palettes[1], sample().palettes[1]) << "the next palette is at its place";
  EXPECT_EQ(s.reserved, sample().reserved);
}

class ColourFileOnDisk : public ::testing::Test {
 protected:
  void put(const Bytes& bytes) { ASSERT_EQ(platform::writeWholeFile(name, bytes), platform::dosOk); }
  support::TempDrive drive;
  std::string name = drive.dos("MV4.COL");
  common::ScriptedPrompter script;
  common::ScopedPrompter installed{script};
};

TEST_F(ColourFileOnDisk, AMissingFileSaysNothing) {
  ColourSettings s = builtIn();
  loadColourFile(name, s);
  EXPECT_EQ(s, builtIn());
  EXPECT_TRUE(script.questions().empty());
}

TEST_F(ColourFileOnDisk, AWrongSignatureIsReportedAndTakesNothing) {
  Bytes b = encodeColourFile(sample());
  b[5] = 'X';
  put(b);
  ColourSettings s = builtIn();
  loadColourFile(name, s);
  EXPECT_EQ(s, builtIn());
  ASSERT_EQ(script.questions().size(), 1u);
  EXPECT_EQ(script.questions()[0].kind, common::MessageKind::error);
  EXPECT_EQ(script.questions()[0].text, "\x03Ungültige Farbkonfigurationsdatei MV4.COL!"_cp);
}

// 100 bytes: the file-error dialog; "retry" reads again (still short), "no" keeps
// the palette entries read and every other setting.
TEST_F(ColourFileOnDisk, AHundredByteFileGoesThroughTheFileErrorDialog) {
  const Bytes whole = encodeColourFile(sample());
  put(Bytes(whole.begin(), whole.begin() + 100));
  script.answer(common::retryAnswer).answer(common::giveUpAnswer);
  ColourSettings s = builtIn();
  loadColourFile(name, s);
  ASSERT_EQ(script.questions().size(), 2u);
  for (const auto& q : script.questions()) {
    EXPECT_EQ(q.type, common::Question::Type::fileError);
    EXPECT_EQ(q.fileName, name);
    EXPECT_EQ(q.code, platform::dosReadFault);
  }
  EXPECT_EQ(s.palettes[0].substr(0, 62), sample().palettes[0].substr(0, 62));
  EXPECT_EQ(s.palettes[0].substr(62), builtIn().palettes[0].substr(62));
  EXPECT_EQ(s.palettes[1], builtIn().palettes[1]);
  EXPECT_EQ(s.doubleClickTicks, builtIn().doubleClickTicks);
  EXPECT_EQ(s.rightButtonCommand, builtIn().rightButtonCommand);
  EXPECT_EQ(s.infoLine, builtIn().infoLine);
}

TEST_F(ColourFileOnDisk, SavingWritesTheWholeFile) {
  ASSERT_TRUE(saveColourFile(name, sample()));
  EXPECT_EQ(support::readHostFile(drive.host("MV4.COL")), std::string(reinterpret_cast<const char*>(encodeColourFile(sample()).data()), colourFileSize));
  ColourSettings s = builtIn();
  loadColourFile(name, s);
  EXPECT_EQ(s, sample());
  EXPECT_TRUE(script.questions().empty());
}

// A save that cannot be done (a full disk) is reported with retry; given up, the
// file before it is left as it was, whole.
TEST(ColourFileOnAFullDisk, AFailedSaveLeavesThePreviousFileWhole) {
  support::SmallDrive small(16 * 1024);
  if (!small.available()) GTEST_SKIP() << small.reason();
  common::ScriptedPrompter script;
  common::ScopedPrompter installed(script);
  const std::string name = small.dos("MV4.COL");
  ASSERT_TRUE(saveColourFile(name, builtIn()));
  const std::string before = support::readHostFile(small.host("MV4.COL"));
  {  // the rest of the disk filled
    std::ofstream filler(small.host("FILLER"), std::ios::binary);
    const std::string block(1024, 'x');
    while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) && filler.flush()) {
    }
  }
  script.answer(common::retryAnswer).answer(common::giveUpAnswer);
  EXPECT_FALSE(saveColourFile(name, sample()));
  ASSERT_EQ(script.questions().size(), 2u);
  EXPECT_EQ(script.questions()[0].type, common::Question::Type::fileError);
  EXPECT_EQ(script.questions()[0].fileName, name);
  EXPECT_EQ(support::readHostFile(small.host("MV4.COL")), before);
  std::filesystem::remove(small.host("FILLER"));
}

}  // namespace
}  // namespace app
