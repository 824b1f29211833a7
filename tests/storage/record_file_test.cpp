/*
 * Runs the record file calls on a temporary drive and compares what they report with the bytes
 * they leave on the host. Record 0 is the header, so data records count from 1 and the file length
 * includes the header. Deleted records form a chain: the header holds its head, and the first four
 * bytes of a deleted record hold the next link. Calls report through the shared ioStatus, ioOk and
 * resultOk, so a test reads these before its next file call. Chain changes reach the header on
 * disk at closing; dropping an open file without closing stands for an interrupted program.
 */
#include "storage/record_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "storage/file_settings.h"
#include "storage/storage_status.h"
#include "support/temp_drive.h"

namespace storage {
namespace {

// A file that cannot be opened gives an empty vector, the same as an empty file.
std::vector<std::uint8_t> readHostFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeHostFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// `size` must be at least 4, because the status field is cleared without a check. Four zero bytes
// mark a record in use; a deleted one holds its link there instead, the next record number or -1.
std::vector<std::uint8_t> record(std::uint16_t size, std::uint8_t fill) {
  std::vector<std::uint8_t> r(size, fill);
  for (int i = 0; i < 4; ++i) r[static_cast<std::size_t>(i)] = 0;  // status field of a record in use
  return r;
}

// The header of a new file as the table lays it out, for a record of `size` bytes.
std::vector<std::uint8_t> expectedNewHeader(std::uint16_t size) {
  // Built at the full 312 bytes and cut at the end, so that the fixed offsets below stay inside
  // the vector even for a 14-byte record. Numbers are stored low byte first: 312 is 0x0138, giving
  // 0x38 at offset 12 and 0x01 at 13.
  std::vector<std::uint8_t> h(312, 0);
  h[0] = h[1] = h[2] = h[3] = 0xFF;  // firstFree -1
  h[12] = static_cast<std::uint8_t>(size);
  h[13] = static_cast<std::uint8_t>(size >> 8);
  std::string sig = "Q7 Termindatei Format 2.00     \x1A";
  // Length byte in front of the text, which is 32 characters including the padding and the final
  // 0x1A.
  h[19] = 32;
  for (std::size_t i = 0; i < sig.size(); ++i) h[20 + i] = static_cast<std::uint8_t>(sig[i]);
  const std::uint8_t settings[] = {0, 1, 1, 0, 1, 2};  // confirm, mayMove, later, dayFirst, holidays, reserved
  for (std::size_t i = 0; i < sizeof settings; ++i) h[60 + i] = settings[i];
  h.resize(size);
  return h;
}

// A new file's header with another chain head, padded with zero records to `size` bytes.
std::vector<std::uint8_t> fileWithChainHead(std::int32_t firstFree, std::size_t size) {
  std::vector<std::uint8_t> h = expectedNewHeader(312);
  h.resize(size, 0);
  // Going through unsigned makes the shifts plain for negative heads too: -1 becomes four 0xFF
  // bytes, 50 becomes 0x32 and three zeros. The free count stays 0 whatever the head is.
  auto u = static_cast<std::uint32_t>(firstFree);
  std::uint8_t head[4] = {static_cast<std::uint8_t>(u), static_cast<std::uint8_t>(u >> 8),
                          static_cast<std::uint8_t>(u >> 16), static_cast<std::uint8_t>(u >> 24)};
  std::copy(std::begin(head), std::end(head), h.begin());
  return h;
}

class RecordFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    initStorage();
    // The current settings outlive a single test and are copied into new headers, so each test
    // starts from the initial ones.
    setCurrentSettings(initialSettings());
  }
  // Must stay declared before `name` and `host`, whose initializers call it; members are built in
  // declaration order.
  support::TempDrive drive;
  std::string name = drive.dos("T.TQ7");
  std::string host = drive.host("T.TQ7");
};

TEST_F(RecordFileTest, NewFileHeaderMatchesTheTableForEveryRecordSize) {
  // 14 is the smallest size accepted and just reaches past the size field at 12 and 13; 20 ends
  // with the length byte. The settings block covers offsets 60 to 93, so 93 cuts its last byte, 94
  // just holds it and 95 adds one byte. 312 is the largest size.
  for (std::uint16_t size : {14, 20, 93, 94, 95, 312}) {
    SCOPED_TRACE(size);
    RecordFile f;
    makeRecordFile(f, name, size);
    ASSERT_TRUE(ioOk) << ioStatus;
    EXPECT_TRUE(resultOk);
    EXPECT_EQ(fileLength(f), 1);
    EXPECT_EQ(f.firstFree, -1);
    // Used records are the file length less the header and the free ones: 1 - 1 - 0.
    EXPECT_EQ(usedRecords(f), 0);
    EXPECT_EQ(readHostFile(host), expectedNewHeader(size));
    closeRecordFile(f);
    ASSERT_TRUE(ioOk);
    EXPECT_EQ(readHostFile(host), expectedNewHeader(size));
  }
}

TEST_F(RecordFileTest, HeaderCarriesTheCurrentSettingsBlock) {
  FileSettings s = initialSettings();
  s.gridStep = 30;
  s.gridStart = 8 * 256 + 15;
  s.password = "geheim";
  setCurrentSettings(s);
  RecordFile f;
  makeRecordFile(f, name, 312);
  closeRecordFile(f);
  auto bytes = readHostFile(host);
  ASSERT_EQ(bytes.size(), 312u);
  std::array<std::uint8_t, 34> block{};
  std::copy_n(bytes.begin() + 60, 34, block.begin());
  EXPECT_EQ(decodeSettings(block), s);
  EXPECT_EQ(bytes[60 + 8], 15);  // minute in the low byte
  EXPECT_EQ(bytes[60 + 9], 8);
  EXPECT_EQ(bytes[60 + 12], 30);
  // Length byte of the password, which has six letters.
  EXPECT_EQ(bytes[60 + 13], 6);
  // A failed ASSERT above leaves the test before this line; the reset in SetUp covers that case.
  setCurrentSettings(initialSettings());
}

TEST_F(RecordFileTest, RecordSizeLimitsAndMismatch) {
  struct Case {
    std::uint16_t size;
    std::uint16_t status;
  };
  // One above and one below the accepted range. The file is created before the size is refused,
  // which is why an empty one remains.
  for (Case c : {Case{313, statusRecordTooLarge}, Case{13, statusRecordTooSmall}}) {
    SCOPED_TRACE(c.size);
    RecordFile f;
    makeRecordFile(f, name, c.size);
    EXPECT_EQ(ioStatus, c.status);
    EXPECT_FALSE(ioOk);
    EXPECT_TRUE(std::filesystem::exists(host));
    EXPECT_EQ(std::filesystem::file_size(host), 0u);  // created and empty
  }
  RecordFile made;
  makeRecordFile(made, name, 312);
  closeRecordFile(made);
  // 313 and 13 also differ from the stored 312, yet the range status is expected, so the limits
  // take precedence over the comparison. 300 is within the limits and reaches the mismatch.
  for (Case c : {Case{313, statusRecordTooLarge}, Case{13, statusRecordTooSmall}, Case{300, statusRecordSizeMismatch}}) {
    SCOPED_TRACE(c.size);
    RecordFile f;
    openRecordFile(f, name, c.size);
    EXPECT_EQ(ioStatus, c.status);
    EXPECT_TRUE(resultOk);  // the system opened the file
  }
}

TEST_F(RecordFileTest, OpenMissingFileReportsTheSystemCode) {
  RecordFile f;
  openRecordFile(f, drive.dos("NONE.TQ7"), 312);
  EXPECT_EQ(ioStatus, 2);
  // Here the system open itself fails, unlike a refused record size, where resultOk stays true.
  EXPECT_FALSE(resultOk);
}

TEST_F(RecordFileTest, DeletedRecordsAreReusedLastInFirstOut) {
  RecordFile f;
  makeRecordFile(f, name, 20);
  for (int i = 1; i <= 5; ++i) {
    std::int32_t n = 0;
    addRecord(f, n, record(20, static_cast<std::uint8_t>(i)));
    ASSERT_EQ(n, i);
  }
  // After both deletes the head is 4, record 4 links to 2, and 2 ends the chain. Six records in
  // the file less the header and two free ones leaves three used.
  deleteRecord(f, 2);
  deleteRecord(f, 4);
  EXPECT_EQ(usedRecords(f), 3);
  EXPECT_EQ(f.firstFree, 4);
  EXPECT_EQ(f.freeCount, 2);
  std::vector<std::int32_t> got;
  // The first two adds take 4 and then 2 from the chain. The third finds it empty and appends at
  // 6, the old file length.
  for (int i = 0; i < 3; ++i) {
    std::int32_t n = 0;
    addRecord(f, n, record(20, 0xAA));
    got.push_back(n);
    if (i < 2) {
      EXPECT_EQ(std::filesystem::file_size(host), 6u * 20) << "the file does not grow while reusing";
    }
  }
  EXPECT_EQ(got, (std::vector<std::int32_t>{4, 2, 6}));
  EXPECT_EQ(f.firstFree, -1);
  EXPECT_EQ(usedRecords(f), 6);
}

TEST_F(RecordFileTest, ChainAndCountsSurviveCloseAndReopen) {
  RecordFile f;
  makeRecordFile(f, name, 312);
  for (int i = 1; i <= 4; ++i) {
    std::int32_t n = 0;
    addRecord(f, n, record(312, static_cast<std::uint8_t>(i)));
  }
  // Deleting 3 and then 1 gives the chain 1, 3, end. The links are 32-bit with the low byte first,
  // so checking the first byte is enough for these small numbers.
  deleteRecord(f, 3);
  deleteRecord(f, 1);
  closeRecordFile(f);
  auto bytes = readHostFile(host);
  ASSERT_EQ(bytes.size(), 5u * 312);
  EXPECT_EQ(bytes[0], 1);          // firstFree
  EXPECT_EQ(bytes[4], 2);          // freeCount
  EXPECT_EQ(bytes[312 + 0], 3);    // record 1 links to record 3
  EXPECT_EQ(bytes[3 * 312 + 0], 0xFF);  // record 3 ends the chain
  RecordFile g;
  openRecordFile(g, name, 312);
  ASSERT_TRUE(ioOk);
  EXPECT_EQ(g.firstFree, 1);
  EXPECT_EQ(g.freeCount, 2);
  EXPECT_EQ(fileLength(g), 5);
  EXPECT_EQ(usedRecords(g), 2);
  std::vector<std::uint8_t> r(312);
  getRecord(g, 4, r);
  EXPECT_EQ(r, record(312, 4));
}

TEST_F(RecordFileTest, ReadingPastTheEndReports100) {
  RecordFile f;
  makeRecordFile(f, name, 312);
  std::vector<std::uint8_t> r(312);
  // Valid numbers run from 0 to the length less one, so the length itself is the first number past
  // the end.
  getRecord(f, fileLength(f), r);
  EXPECT_EQ(ioStatus, statusReadNothing);
  getRecord(f, -1, r);
  EXPECT_EQ(ioStatus, statusReadNothing);
}

TEST_F(RecordFileTest, RecordsAppendedWithoutHeaderRewriteAreCountedFromTheFileSize) {
  {
    RecordFile f;
    makeRecordFile(f, name, 312);
    for (int i = 0; i < 3; ++i) {
      std::int32_t n = 0;
      addRecord(f, n, record(312, 7));
    }
  }  // dropped without closing: the header on disk is the one written at creation
  RecordFile g;
  openRecordFile(g, name, 312);
  ASSERT_TRUE(ioOk);
  // Four whole records of 312 bytes: the header and three appended ones.
  EXPECT_EQ(fileLength(g), 4);
  EXPECT_EQ(usedRecords(g), 3);
}

TEST_F(RecordFileTest, StaleChainNeverHandsOutARecordInUse) {
  {
    RecordFile f;
    makeRecordFile(f, name, 312);
    for (int i = 1; i <= 3; ++i) {
      std::int32_t n = 0;
      addRecord(f, n, record(312, static_cast<std::uint8_t>(i)));
    }
    deleteRecord(f, 2);
    closeRecordFile(f);  // header: firstFree 2
  }
  {
    RecordFile f;
    openRecordFile(f, name, 312);
    std::int32_t n = 0;
    addRecord(f, n, record(312, 0x55));  // reuses record 2
    ASSERT_EQ(n, 2);
  }  // interrupted: the header still names record 2 as free
  RecordFile g;
  openRecordFile(g, name, 312);
  // Opening accepts the stale head because 2 lies inside the file; the conflict only shows when
  // the record itself is read.
  ASSERT_EQ(g.firstFree, 2);
  std::int32_t n = 0;
  // Record 2 now starts with a zero status field. A free record cannot hold zero there, since its
  // link is -1 or a data record number and 0 is the header. The chain is therefore not followed
  // and the record is appended at 4.
  addRecord(g, n, record(312, 0x66));
  EXPECT_EQ(n, 4);
  std::vector<std::uint8_t> r(312);
  getRecord(g, 2, r);
  EXPECT_EQ(r, record(312, 0x55));
}

TEST_F(RecordFileTest, HostileHeadersAndSizes) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    std::uint16_t status;
    std::int32_t count;  // expected record count when the open succeeds
  };
  auto header = expectedNewHeader(312);
  auto chainOutside = fileWithChainHead(50, 3 * 312);  // firstFree 50 in a file of 3 records
  auto chainToHeader = fileWithChainHead(0, 2 * 312);
  // 724 bytes hold two whole records and a tail of 100 bytes. The next add writes record 2 at
  // offset 624, over the tail, and the file ends at 936 bytes.
  auto ragged = fileWithChainHead(-1, 2 * 312 + 100);
  auto truncated = header;
  // 40 bytes still include the record size at offset 12, but a partly present header counts as
  // nothing read.
  truncated.resize(40);
  std::vector<Case> cases;
  cases.push_back(Case{"empty file", std::vector<std::uint8_t>(), statusReadNothing, 0});
  cases.push_back(Case{"truncated header", truncated, statusReadNothing, 0});
  cases.push_back(Case{"chain outside the file", chainOutside, 0, 3});
  cases.push_back(Case{"chain pointing at the header", chainToHeader, 0, 2});
  cases.push_back(Case{"size not a multiple of 312", ragged, 0, 2});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writeHostFile(host, c.bytes);
    RecordFile f;
    openRecordFile(f, name, 312);
    EXPECT_EQ(ioStatus, c.status);
    if (c.status != 0) continue;
    EXPECT_EQ(fileLength(f), c.count);
    // A head of 50 or 0 has to be dropped on opening; following 0 would hand out the header as a
    // free record.
    EXPECT_EQ(f.firstFree, -1);
    std::int32_t n = 0;
    addRecord(f, n, record(312, 9));
    ASSERT_TRUE(ioOk);
    EXPECT_EQ(n, c.count) << "a new record goes to the end of the whole records";
    closeRecordFile(f);
    EXPECT_EQ(std::filesystem::file_size(host), static_cast<std::uintmax_t>(c.count + 1) * 312);
  }
}

TEST_F(RecordFileTest, WritesAndDeletesOutsideTheFileAreRefused) {
  RecordFile f;
  makeRecordFile(f, name, 312);
  std::int32_t n = 0;
  addRecord(f, n, record(312, 1));
  putRecord(f, 5, record(312, 2));
  EXPECT_EQ(ioStatus, statusBadRecordNumber);
  // 0 is the header, -1 the end mark of the chain, 2 the first number past the end, and 100 far
  // beyond it.
  for (std::int32_t bad : {0, -1, 2, 100}) {
    deleteRecord(f, bad);
    EXPECT_EQ(ioStatus, statusBadRecordNumber) << bad;
  }
  // Still the header and one record: a write to 5 that went through would have left a gap at 2 to
  // 4.
  EXPECT_EQ(std::filesystem::file_size(host), 2u * 312);
  EXPECT_EQ(f.firstFree, -1);
}

// Writes beyond `limit` bytes fail (as on a full disk) while the object lives.
class FileSizeLimit {
 public:
  // The signal is ignored before the limit drops, because SIGXFSZ ends the process by default;
  // ignored, the write returns an error instead. The limit holds for the whole process and every
  // regular file it writes, so keep the object's life short.
  explicit FileSizeLimit(rlim_t limit) {
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &previous_);
    rlimit l = previous_;
    // Only the soft limit changes. With the hard limit untouched, the destructor can raise it
    // again without privileges.
    l.rlim_cur = limit;
    setrlimit(RLIMIT_FSIZE, &l);
  }
  ~FileSizeLimit() {
    // The limit is restored before the handler, so that the default action is never in force under
    // the low limit.
    setrlimit(RLIMIT_FSIZE, &previous_);
    std::signal(SIGXFSZ, previousHandler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit previous_{};
  void (*previousHandler_)(int) = nullptr;
};

// A failed append (disk full) must not count the record it could not write: the user
// retries, and the retry must land on the same number, not leave a hole of zero bytes
// behind that reads as a record in use.
TEST_F(RecordFileTest, FailedAppendGivesItsNumberBack) {
  RecordFile f;
  makeRecordFile(f, name, 312);
  std::int32_t n = 0;
  addRecord(f, n, record(312, 1));
  ASSERT_TRUE(ioOk);
  for (int attempt = 0; attempt < 3; ++attempt) {  // the user answers "retry" twice
    // 624 bytes are exactly the header and record 1, so not one byte of record 2 fits. The limit
    // ends with each pass and is gone for the add after the loop.
    FileSizeLimit full(2 * 312);
    addRecord(f, n, record(312, 2));
    EXPECT_FALSE(ioOk);
    EXPECT_EQ(fileLength(f), 2);
    EXPECT_EQ(usedRecords(f), 1);
  }
  addRecord(f, n, record(312, 3));
  ASSERT_TRUE(ioOk);
  EXPECT_EQ(n, 2);
  addRecord(f, n, record(312, 4));
  EXPECT_EQ(n, 3);
  closeRecordFile(f);
  auto bytes = readHostFile(host);
  ASSERT_EQ(bytes.size(), 4u * 312);
  for (std::size_t r = 1; r < 4; ++r) {
    std::vector<std::uint8_t> got(bytes.begin() + static_cast<std::ptrdiff_t>(r * 312),
                                  bytes.begin() + static_cast<std::ptrdiff_t>((r + 1) * 312));
    // Record 1 keeps fill 1, while 2 and 3 hold fills 3 and 4. Fill 2 belongs to the failed
    // attempts and must not appear.
    EXPECT_EQ(got, record(312, static_cast<std::uint8_t>(r == 1 ? 1 : r + 1))) << "record " << r;
  }
}

TEST_F(RecordFileTest, EraseRemovesTheFile) {
  RecordFile f;
  makeRecordFile(f, name, 312);
  // Erased while still open, with no close before it.
  eraseRecordFile(f);
  EXPECT_TRUE(ioOk);
  EXPECT_FALSE(std::filesystem::exists(host));
}

}  // namespace
}  // namespace storage
