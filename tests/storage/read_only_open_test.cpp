// Opening an appointment file for reading: nothing on disk changes, no copies are
// made, an index that fails the cheap check is rebuilt through the normal opening,
// and the locks keep readers and a writer apart.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "appointment_fixture.h"
#include "platform/cp437.h"
#include "storage/byte_codec.h"

namespace storage {
namespace {

namespace fs = std::filesystem;

// Bytes and the full time stamps (nanoseconds) of a host file.
struct Snapshot {
  std::vector<std::uint8_t> bytes;
  struct timespec modified {};
  bool operator==(const Snapshot& o) const {
    return bytes == o.bytes && modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec;
  }
};

Snapshot snapshot(const std::string& path) {
  Snapshot s;
  s.bytes = hostBytes(path);
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) s.modified = st.st_mtim;
  return s;
}

std::vector<AppointmentRecord> manyRecords(int count) {
  std::vector<AppointmentRecord> out;
  for (int i = 0; i < count; ++i)
    out.push_back(appointment(2460000 + (i * 7919) % 997, static_cast<std::uint8_t>(i % 24),
                              static_cast<std::uint8_t>(i % 60), "Termin " + std::to_string(i)));
  return out;
}

Listing expectedListing(const std::vector<AppointmentRecord>& records) {
  std::vector<std::pair<std::pair<std::string, std::int32_t>, std::string>> sorted;
  for (std::size_t i = 0; i < records.size(); ++i)
    sorted.push_back({{records[i].key.indexKey(), static_cast<std::int32_t>(i + 1)}, records[i].text});
  std::sort(sorted.begin(), sorted.end());
  Listing out;
  for (const auto& s : sorted) out.emplace_back(s.first.first, s.second);
  return out;
}

const std::vector<AppointmentRecord> three = manyRecords(3);
const Listing threeListed = expectedListing(three);

class ReadOnlyOpenTest : public AppointmentFileTest {};

TEST_F(ReadOnlyOpenTest, LeavesBothFilesUnchangedAndMakesNoCopies) {
  struct Case {
    const char* what;
    int records;  // 3: the root is a leaf; 500: a tree of three levels
    std::string password;
  };
  const Case cases[] = {{"root is a leaf", 3, ""}, {"tree of several levels", 500, ""}, {"with password", 40, "geheim"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(dataHost);
    fs::remove(indexHost);
    const auto records = manyRecords(c.records);
    createFile(records, c.password);
    const Snapshot data = snapshot(dataHost), index = snapshot(indexHost);
    {
      if (!c.password.empty()) script.answerText(c.password);
      AppointmentFile f;
      ASSERT_TRUE(openAppointmentFileForReading(f, name, true));
      EXPECT_TRUE(f.readOnly);
      EXPECT_EQ(rebuilds(), 0);
      EXPECT_EQ(filesInDirectory(), (std::vector<std::string>{"PRIVAT.TDX", "PRIVAT.TQ7"})) << "no copies";
      EXPECT_EQ(listing(f), expectedListing(records));

      // Every write is refused and nothing reaches the disk.
      AppointmentRecord r;
      std::int32_t n = 0;
      EXPECT_FALSE(writeAppointment(f, 1, records[0]));
      EXPECT_FALSE(addAppointmentRecord(f, n, records[0]));
      EXPECT_FALSE(deleteAppointmentRecord(f, 1));
      EXPECT_FALSE(addAppointmentKey(f, 1, records[0].key));
      EXPECT_FALSE(deleteAppointmentKey(f, 1, records[0].key));
      EXPECT_FALSE(rebuildIndex(f));
      EXPECT_FALSE(changePassword(f, "anders"));
      packAppointmentFile(f);
      EXPECT_TRUE(readAppointment(f, 1, r));

      // Another file taking the record files, then this one reading again.
      AppointmentFile other;
      fs::copy_file(dataHost, drive.host("ANDERE.TQ7"));
      fs::copy_file(indexHost, drive.host("ANDERE.TDX"));
      platform::FileTime t;
      platform::getFileTime(drive.dos("ANDERE.TQ7"), t);
      platform::setFileTime(drive.dos("ANDERE.TDX"), t);
      if (!c.password.empty()) script.answerText(c.password);
      ASSERT_TRUE(openAppointmentFileForReading(other, drive.dos("ANDERE"), true));
      EXPECT_EQ(listing(other).size(), records.size());
      EXPECT_EQ(listing(f), expectedListing(records));
      commitAppointmentFile(f, true);  // the save decision on a file read only writes nothing either
    }
    EXPECT_TRUE(snapshot(dataHost) == data) << "data file changed";
    EXPECT_TRUE(snapshot(indexHost) == index) << "index changed";
    fs::remove(drive.host("ANDERE.TQ7"));
    fs::remove(drive.host("ANDERE.TDX"));
    EXPECT_EQ(filesInDirectory(), (std::vector<std::string>{"PRIVAT.TDX", "PRIVAT.TQ7"}));
    script.clear();
  }
}

TEST_F(ReadOnlyOpenTest, UntrustworthyIndexIsRebuiltThroughTheNormalOpening) {
  const auto records = manyRecords(300);  // root with children
  struct Case {
    const char* what;
    void (*damage)(const std::string& dataHost, const std::string& indexHost);
    bool keepTimes;  // the damage leaves the times equal
  };
  auto patch = [](const std::string& p, std::size_t at, std::uint8_t value) {
    auto b = hostBytes(p);
    b[at] = value;
    writeHostBytes(p, b);
  };
  static decltype(patch) patchAt = patch;
  const Case cases[] = {
      {"missing index", [](const std::string&, const std::string& i) { fs::remove(i); }, false},
      {"index time differs", [](const std::string&, const std::string&) {}, false},
      {"index marked in use", [](const std::string&, const std::string& i) { patchAt(i, 14, 1); }, true},
      {"root count above 92",
       [](const std::string&, const std::string& i) {
         auto b = hostBytes(i);
         std::int32_t root = getI32(std::span<const std::uint8_t>(b), 8);
         patchAt(i, static_cast<std::size_t>(root) * 1385, 93);
       },
       true},
      {"root counts fewer keys than a leaf root should hold",
       [](const std::string& d, const std::string&) { fs::resize_file(d, 312 * 4); }, true},
      {"truncated index", [](const std::string&, const std::string& i) { fs::resize_file(i, 1385 * 2 + 7); }, true},
      {"root's child is the root itself",
       [](const std::string&, const std::string& i) {
         auto b = hostBytes(i);
         std::int32_t root = getI32(std::span<const std::uint8_t>(b), 8);
         putI32(std::span<std::uint8_t>(b), static_cast<std::size_t>(root) * 1385 + 1, root);
         writeHostBytes(i, b);
       },
       true},
      {"more records than the tree can hold",
       [](const std::string& d, const std::string&) {
         auto b = hostBytes(d);
         std::vector<std::uint8_t> last(b.end() - 312, b.end());
         for (int n = 0; n < 2000; ++n) b.insert(b.end(), last.begin(), last.end());  // none in the index
         writeHostBytes(d, b);
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(dataHost);
    fs::remove(indexHost);
    createFile(records);
    platform::FileTime t;
    platform::getFileTime(name, t);
    c.damage(dataHost, indexHost);
    platform::setFileTime(name, t);
    if (!c.keepTimes) t.nanoseconds = (t.nanoseconds + 1) % 1000000000;
    if (fs::exists(indexHost)) platform::setFileTime(drive.dos("PRIVAT.TDX"), t);
    script.clear();
    {
      AppointmentFile f;
      ASSERT_TRUE(openAppointmentFileForReading(f, name, true));
      EXPECT_TRUE(f.readOnly);
      EXPECT_EQ(rebuilds(), 1);
      EXPECT_EQ(filesInDirectory(), (std::vector<std::string>{"PRIVAT.TDX", "PRIVAT.TQ7"})) << "no copies";
      // Every record still in the data file is found through the rebuilt index.
      const Listing l = listing(f);
      const std::size_t kept = std::min<std::size_t>(records.size(), fs::file_size(dataHost) / 312 - 1);
      const auto wanted = expectedListing(std::vector<AppointmentRecord>(records.begin(), records.begin() + static_cast<std::ptrdiff_t>(kept)));
      EXPECT_GE(l.size(), kept);
      for (const auto& item : wanted)
        if (std::find(l.begin(), l.end(), item) == l.end()) ADD_FAILURE() << "not found: " << item.second;
    }
    // The rebuilt index carries the data file's time: the next reader trusts it.
    const Snapshot data = snapshot(dataHost), index = snapshot(indexHost);
    script.clear();
    {
      AppointmentFile f;
      ASSERT_TRUE(openAppointmentFileForReading(f, name, true));
      EXPECT_EQ(rebuilds(), 0);
    }
    EXPECT_TRUE(snapshot(dataHost) == data);
    EXPECT_TRUE(snapshot(indexHost) == index);
  }
}

TEST_F(ReadOnlyOpenTest, UntrustworthyIndexOfAFileThatCannotBeWrittenIsReported) {
  if (::geteuid() == 0) GTEST_SKIP() << "the superuser writes files without write permission";
  createFile(three);
  platform::FileTime t;
  platform::getFileTime(name, t);
  t.nanoseconds = (t.nanoseconds + 1) % 1000000000;
  platform::setFileTime(drive.dos("PRIVAT.TDX"), t);
  fs::permissions(dataHost, fs::perms::owner_read | fs::perms::group_read);
  fs::permissions(indexHost, fs::perms::owner_read | fs::perms::group_read);
  const Snapshot data = snapshot(dataHost), index = snapshot(indexHost);
  script.clear();
  {
    AppointmentFile f;
    EXPECT_FALSE(openAppointmentFileForReading(f, name, true));
  }
  ASSERT_EQ(script.questions().size(), 1u);
  EXPECT_EQ(script.questions()[0].code, platform::dosAccessDenied);
  EXPECT_EQ(rebuilds(), 0);
  EXPECT_TRUE(snapshot(dataHost) == data);
  EXPECT_TRUE(snapshot(indexHost) == index);
  fs::permissions(dataHost, fs::perms::owner_all);
  fs::permissions(indexHost, fs::perms::owner_all);
}

TEST_F(ReadOnlyOpenTest, ReadersShareTheFileAndAWriterExcludesThem) {
  createFile(three);
  const std::string busy = "Datei " + name + std::string(" wird bereits von einem anderen Programm benutzt!"_cp);
  {
    AppointmentFile writer;
    ASSERT_TRUE(openAppointmentFile(writer, name, false, true));
    script.clear();
    AppointmentFile reader;
    EXPECT_FALSE(openAppointmentFileForReading(reader, name, true)) << "a B-tree being written is not read";
    ASSERT_EQ(script.questions().size(), 1u);
    EXPECT_EQ(script.questions()[0].text, busy);
    commitAppointmentFile(writer, true);
  }
  script.clear();
  {
    AppointmentFile first, second;
    ASSERT_TRUE(openAppointmentFileForReading(first, name, true));
    ASSERT_TRUE(openAppointmentFileForReading(second, name, true));
    EXPECT_EQ(listing(second), threeListed);
    EXPECT_EQ(listing(first), threeListed);
    AppointmentFile writer;
    EXPECT_FALSE(openAppointmentFile(writer, name, false, true)) << "no writer while a reader reads";
    ASSERT_EQ(script.questions().size(), 1u);
    EXPECT_EQ(script.questions()[0].text, busy);
  }
  script.clear();
  AppointmentFile writer;
  EXPECT_TRUE(openAppointmentFile(writer, name, false, true));
  commitAppointmentFile(writer, true);
}

TEST_F(ReadOnlyOpenTest, MissingFileOrWrongPasswordOpensNothing) {
  {
    AppointmentFile f;
    EXPECT_FALSE(openAppointmentFileForReading(f, name, true));
    ASSERT_EQ(script.questions().size(), 1u);
    EXPECT_EQ(script.questions()[0].code, platform::dosFileNotFound);
    EXPECT_TRUE(filesInDirectory().empty()) << "a missing file is never created";
  }
  createFile(three, "geheim");
  script.clear();
  script.answerText("falsch").answer(common::cmOK).answerText("falsch").answer(common::cmOK);
  script.answerText("falsch").answer(common::cmOK);
  AppointmentFile f;
  EXPECT_FALSE(openAppointmentFileForReading(f, name, true));
  EXPECT_FALSE(f.filesOpen);
  EXPECT_FALSE(f.lock.held());
  AppointmentFile writer;
  script.clear();
  script.answerText("geheim");
  EXPECT_TRUE(openAppointmentFile(writer, name, false, true)) << "the lock was given back";
  commitAppointmentFile(writer, true);
}

}  // namespace
}  // namespace storage
