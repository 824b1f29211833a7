// Damaged index files, from a seeded stream of byte mutations: opening always ends,
// and since the data file is untouched, every appointment is still there.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "appointment_fixture.h"
#include "platform/dos_file.h"
#include "storage/index_check.h"
#include "support/small_drive.h"

namespace storage {
namespace {

class HostileFilesTest : public AppointmentFileTest {
 protected:
  void SetUp() override {
    AppointmentFileTest::SetUp();
    std::vector<AppointmentRecord> records;
    for (int i = 0; i < 400; ++i)
      records.push_back(appointment(2460000 + (i * 13) % 97, static_cast<std::uint8_t>(i % 24), 0,
                                    "Termin " + std::to_string(i)));
    createFile(records);
    AppointmentFile f;
    ASSERT_TRUE(openAppointmentFile(f, name, false, false));
    expected = listing(f);
    commitAppointmentFile(f, true);
    ASSERT_EQ(expected.size(), 400u);
    goodIndex = hostBytes(indexHost);
  }

  void withEqualTimes() {
    platform::FileTime t;
    platform::getFileTime(name, t);
    platform::setFileTime(drive.dos("PRIVAT.TDX"), t);
  }

  // The good index with a few bytes changed, mostly the fields that steer a walk
  // (counts, child numbers, the header); every tenth round also cut short.
  std::vector<std::uint8_t> mutated(std::mt19937& rng, int round) const {
    std::vector<std::uint8_t> bytes = goodIndex;
    int flips = std::uniform_int_distribution<int>(1, 8)(rng);
    for (int i = 0; i < flips; ++i) {
      std::size_t page = std::uniform_int_distribution<std::size_t>(0, bytes.size() / 1385 - 1)(rng);
      std::size_t at = page * 1385 + std::uniform_int_distribution<std::size_t>(0, 40)(rng);
      if (round % 3 == 0) at = std::uniform_int_distribution<std::size_t>(0, bytes.size() - 1)(rng);
      bytes[at] = static_cast<std::uint8_t>(std::uniform_int_distribution<int>(0, 255)(rng));
    }
    if (round % 10 == 9) bytes.resize(std::uniform_int_distribution<std::size_t>(0, bytes.size())(rng));
    return bytes;
  }

  static std::vector<std::string> texts(const Listing& l) {
    std::vector<std::string> t;
    for (const auto& item : l) t.push_back(item.second);
    std::sort(t.begin(), t.end());
    return t;
  }

  Listing expected;
  std::vector<std::uint8_t> goodIndex;
};

TEST_F(HostileFilesTest, MutatedIndexNeverLosesAnAppointment) {
  std::mt19937 rng(2026);
  int undetected = 0;
  for (int round = 0; round < 150; ++round) {
    SCOPED_TRACE(round);
    writeHostBytes(indexHost, mutated(rng, round));
    withEqualTimes();
    AppointmentFile f;
    ASSERT_TRUE(openAppointmentFile(f, name, false, false));
    Listing got = listing(f);
    // Damage that leaves a sound tree over exactly the records in use (a changed
    // character of a key) cannot be told from data; everything else is rebuilt.
    if (rebuilds() > 0) {
      EXPECT_EQ(got, expected);
    } else {
      ++undetected;
    }
    EXPECT_EQ(texts(got), texts(expected)) << "every appointment listed once";
    EXPECT_TRUE(checkIndex(f.index).sound);
    std::int32_t n = 0;
    EXPECT_TRUE(store(f, appointment(2461000, 1, 0, "Neu"), n));
    commitAppointmentFile(f, false);
    script.clear();
  }
  EXPECT_LT(undetected, 50);
}

// The same damage met by a reader (the shell's --list): whatever the check at opening
// lets through is found where it is walked, and the reader still lists every
// appointment once, without a question and without writing the data file.
TEST_F(HostileFilesTest, ReaderOfAMutatedIndexListsEveryAppointmentOnce) {
  std::mt19937 rng(4711);
  const std::vector<std::uint8_t> data = hostBytes(dataHost);
  for (int round = 0; round < 150; ++round) {
    SCOPED_TRACE(round);
    writeHostBytes(indexHost, mutated(rng, round));
    withEqualTimes();
    script.clear();
    AppointmentFile f;
    ASSERT_TRUE(openAppointmentFileForReading(f, name, true));
    Listing got;
    const bool whole = readThroughSoundIndex(f, [&] {
      got = listing(f);
      return ioOk;
    });
    EXPECT_TRUE(whole);
    EXPECT_EQ(got, expected);
    EXPECT_TRUE(script.questions().empty()) << script.questions()[0].text;
    EXPECT_EQ(hostBytes(dataHost), data);
    if (HasFailure()) return;
  }
}

TEST_F(HostileFilesTest, IndexRemovedAfterOpeningIsRebuiltWhenTheFilesOpen) {
  AppointmentFile f;
  ASSERT_TRUE(openAppointmentFile(f, name, false, false));
  std::filesystem::remove(indexHost);
  ASSERT_TRUE(ensureFilesOpen(f));
  EXPECT_EQ(rebuilds(), 1);
  EXPECT_EQ(listing(f), expected);
  EXPECT_TRUE(script.questions().empty());
  commitAppointmentFile(f, true);
}

// An index cut short behind the program's back cannot be opened; once the user gives
// up, nothing may be written into it (no header from the half-read one), and the next
// opening rebuilds it.
TEST_F(HostileFilesTest, IndexGivenUpIsNotWrittenTo) {
  {
    AppointmentFile f;
    ASSERT_TRUE(openAppointmentFile(f, name, false, false));
    std::vector<std::uint8_t> cut(goodIndex.begin(), goodIndex.begin() + 100);
    writeHostBytes(indexHost, cut);
    script.clear();
    EXPECT_FALSE(ensureFilesOpen(f));  // the file-error dialog, answered "give up"
    ASSERT_FALSE(script.questions().empty());
    EXPECT_EQ(script.questions()[0].type, common::Question::Type::fileError);
    EXPECT_FALSE(f.index.isOpen());
    commitAppointmentFile(f, true);
    EXPECT_EQ(hostBytes(indexHost), cut);
  }
  EXPECT_EQ(hostBytes(indexHost).size(), 100u);
  AppointmentFile again;
  ASSERT_TRUE(openAppointmentFile(again, name, false, false));
  EXPECT_EQ(listing(again), expected);
  commitAppointmentFile(again, true);
}

TEST_F(HostileFilesTest, IndexOfAnotherKeyLengthIsRebuiltWhenTheFilesOpen) {
  AppointmentFile f;
  ASSERT_TRUE(openAppointmentFile(f, name, false, false));
  // Replaced behind the program's back by an index with 4-character keys.
  IndexFile other;
  makeIndex(other, drive.dos("PRIVAT.TDX"), 4, true);
  addKey(other, 1, "ABCD");
  closeIndex(other);
  ASSERT_TRUE(ensureFilesOpen(f));
  EXPECT_EQ(rebuilds(), 1);
  EXPECT_EQ(listing(f), expected);
  commitAppointmentFile(f, true);
}

// A data file on a nearly full drive: passes that need room fail and leave the file
// as it was.
TEST_F(AppointmentFileTest, FullDiskLeavesTheFileAsItWas) {
  support::SmallDrive small(192 * 1024);
  if (!small.available()) GTEST_SKIP() << small.reason();
  name = small.dos("VOLL.TQ7");
  dataHost = small.host("VOLL.TQ7");
  std::vector<AppointmentRecord> records;
  for (int i = 0; i < 150; ++i) records.push_back(appointment(2460000 + i, 9, 0, std::string(200, 'x')));
  createFile(records);
  {
    AppointmentFile f;
    ASSERT_TRUE(openAppointmentFile(f, name, false, false));
    for (std::int32_t n = 1; n <= 150; n += 2) {
      ASSERT_TRUE(deleteAppointmentKey(f, n, records[static_cast<std::size_t>(n - 1)].key));
      ASSERT_TRUE(deleteAppointmentRecord(f, n));
    }
    commitAppointmentFile(f, true);
  }
  // Leave room for the copies made at opening (beside the file), and then less than
  // another copy of the data file needs.
  std::uintmax_t free = std::filesystem::space(small.hostRoot()).available;
  std::uintmax_t dataSize = std::filesystem::file_size(dataHost);
  std::uintmax_t copies = dataSize + std::filesystem::file_size(small.host("VOLL.TDX")) + 8192;
  ASSERT_GT(free, copies + dataSize / 8);
  writeHostBytes(small.host("FILLER"), std::vector<std::uint8_t>(free - copies - dataSize / 8, 0));
  auto before = hostBytes(dataHost);
  script.clear();
  AppointmentFile f;
  ASSERT_TRUE(openAppointmentFile(f, name, false, false));
  EXPECT_FALSE(changePassword(f, "geheim"));
  EXPECT_TRUE(f.settings.password.empty());
  EXPECT_EQ(hostBytes(dataHost), before);
  script.clear();
  packAppointmentFile(f);  // the packed file does not fit either: given up, old one kept
  EXPECT_EQ(hostBytes(dataHost), before);
  ASSERT_FALSE(script.questions().empty());
  EXPECT_EQ(script.questions()[0].type, common::Question::Type::fileError);
  Listing l = listing(f);
  EXPECT_EQ(l.size(), 75u);
  commitAppointmentFile(f, false);
  EXPECT_EQ(hostBytes(dataHost), before);
  std::vector<std::string> left;
  for (const auto& e : std::filesystem::directory_iterator(small.hostRoot())) left.push_back(e.path().filename().string());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"FILLER", "VOLL.BAK", "VOLL.TDX", "VOLL.TQ7"})) << "no work files left";
}

// The disk fills while the index grows (new pages are written when the cache lets
// them go): a key that cannot be added leaves the tree as it was, the page waits in
// the cache, and once there is room again the same key goes in; an index a write of
// which failed is never trusted again as it is. A record that cannot be appended
// leaves no fragment behind.
TEST_F(AppointmentFileTest, FullDiskWhileTheIndexGrowsLosesNoKey) {
  support::SmallDrive small(6 * 1024 * 1024);  // room for the file and its copies
  if (!small.available()) GTEST_SKIP() << small.reason();
  name = small.dos("VOLL.TQ7");
  dataHost = small.host("VOLL.TQ7");
  std::mt19937 rng(99);
  auto randomDay = [&rng] { return 2440000 + std::uniform_int_distribution<std::int32_t>(0, 20000)(rng); };
  std::vector<AppointmentRecord> records;
  for (int i = 0; i < 6000; ++i) records.push_back(appointment(randomDay(), 9, 0, "Termin " + std::to_string(i)));
  createFile(records);
  {
    // Room in the data file for the appointments to come: deleted records.
    AppointmentFile f;
    ASSERT_TRUE(openAppointmentFile(f, name, false, false));
    for (std::int32_t n = 1; n <= 3000; ++n) {
      ASSERT_TRUE(deleteAppointmentKey(f, n, records[static_cast<std::size_t>(n - 1)].key));
      ASSERT_TRUE(deleteAppointmentRecord(f, n));
    }
    commitAppointmentFile(f, true);
    std::filesystem::remove(small.host("VOLL.BAK"));
    // An index without free pages, larger than the cache: new pages grow the file.
    std::filesystem::remove(small.host("VOLL.TDX"));
  }
  AppointmentFile f;
  ASSERT_TRUE(openAppointmentFile(f, name, false, false));
  ASSERT_TRUE(ensureFilesOpen(f));
  const std::uintmax_t free = std::filesystem::space(small.hostRoot()).available;
  writeHostBytes(small.host("FILLER"), std::vector<std::uint8_t>(free, 0));
  script.clear();
  int added = 0;
  AppointmentRecord failed;
  std::int32_t failedRecord = 0;
  for (int i = 0; i < 3000; ++i) {
    std::int32_t n = 0;
    AppointmentRecord r = appointment(randomDay(), 10, 0, "Neu " + std::to_string(i));
    ASSERT_TRUE(addAppointmentRecord(f, n, r)) << "the record goes on a deleted one";
    if (!addAppointmentKey(f, n, r.key)) {
      failed = r;
      failedRecord = n;
      break;
    }
    ++added;
  }
  ASSERT_NE(failedRecord, 0) << "the disk never filled";
  ASSERT_FALSE(script.questions().empty());
  EXPECT_EQ(script.questions()[0].code, platform::dosWriteFault);
  std::filesystem::remove(small.host("FILLER"));
  IndexCheck c = checkIndex(f.index);
  EXPECT_TRUE(c.sound) << c.problem;
  EXPECT_EQ(c.items, 3000 + added) << "no key lost in the cache";
  EXPECT_TRUE(addAppointmentKey(f, failedRecord, failed.key)) << "the same key, once there is room";
  EXPECT_EQ(listing(f).size(), static_cast<std::size_t>(3000 + added + 1));
  // A write of this index failed once: whatever comes after, it is not trusted at the
  // next opening, even with equal file times.
  const std::size_t expected = listing(f).size();
  commitAppointmentFile(f, true);
  EXPECT_EQ(hostBytes(small.host("VOLL.TDX"))[14], RecordFile::markInUse);
  platform::FileTime t;
  platform::getFileTime(name, t);
  platform::setFileTime(small.dos("VOLL.TDX"), t);
  script.clear();
  AppointmentFile again;
  ASSERT_TRUE(openAppointmentFile(again, name, false, false));
  EXPECT_EQ(rebuilds(), 1);
  EXPECT_EQ(listing(again).size(), expected);
  commitAppointmentFile(again, false);
}

TEST_F(AppointmentFileTest, RecordThatCannotBeAppendedLeavesNoFragment) {
  support::SmallDrive small(64 * 1024);
  if (!small.available()) GTEST_SKIP() << small.reason();
  name = small.dos("VOLL.TQ7");
  dataHost = small.host("VOLL.TQ7");
  createFile({});
  AppointmentFile f;
  ASSERT_TRUE(openAppointmentFile(f, name, false, false));
  ASSERT_TRUE(ensureFilesOpen(f));
  writeHostBytes(small.host("FILLER"),
                 std::vector<std::uint8_t>(std::filesystem::space(small.hostRoot()).available - 20000, 0));
  script.clear();
  int added = 0;
  for (int i = 0; i < 1000; ++i) {
    std::int32_t n = 0;
    if (!addAppointmentRecord(f, n, appointment(2460000 + i, 9, 0, std::string(200, 'x')))) break;
    ++added;
  }
  ASSERT_LT(added, 1000);
  EXPECT_EQ(std::filesystem::file_size(dataHost) % 312, 0u) << "a fragment of a record at the end";
  EXPECT_EQ(std::filesystem::file_size(dataHost), static_cast<std::uintmax_t>(added + 1) * 312);
  std::filesystem::remove(small.host("FILLER"));
  std::int32_t n = 0;
  EXPECT_TRUE(addAppointmentRecord(f, n, appointment(2461000, 9, 0, "Danach")));
  EXPECT_EQ(n, added + 1) << "the next record follows the last whole one";
  commitAppointmentFile(f, false);
}

}  // namespace
}  // namespace storage
