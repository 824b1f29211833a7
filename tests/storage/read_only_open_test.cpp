// Opening an appointment file for reading: the data file never changes, no copies
// are made, an index that fails the cheap check at opening or the checks of what is
// walked is built anew from the records (in place of the old one, or in memory where
// the files cannot be written), and while a writer holds the file the records are
// read as they stand, none of them half written.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "appointment_fixture.h"
#include "platform/cp437.h"
#include "storage/byte_codec.h"
#include "support/small_drive.h"
#include "support/unprivileged.h"

namespace storage {
namespace {

namespace fs = std::filesystem;

// Bytes and the full time stamps (nanoseconds) of a host file.
struct Snapshot {
  std::vector<std::uint8_t> bytes;
  struct timespec modified {};
  // A rewrite with the same bytes moves the time stamp, which a comparison of the bytes alone
  // would miss.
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

// Since 997 is prime, the first 997 records fall on different days, and not in ascending order:
// records 1, 2 and 3 get 2460000, 2460940 and 2460883. Index order thus differs from record order.
// The result depends on count alone, so a later call gives the same records again.
std::vector<AppointmentRecord> manyRecords(int count) {
  std::vector<AppointmentRecord> out;
  for (int i = 0; i < count; ++i)
    out.push_back(appointment(2460000 + (i * 7919) % 997, static_cast<std::uint8_t>(i % 24),
                              static_cast<std::uint8_t>(i % 60), "Termin " + std::to_string(i)));
  return out;
}

// The order is by key and, among equal keys, by record number. That number is the position in the
// vector plus one, so the listing fits only files whose records were stored in the vector's order.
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
    // Taken before the first opening and compared after the reader is gone, so a write at opening,
    // during the refused calls or at closing would show.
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
      // Copying gives the two files times of their own. The index needs exactly the data file's
      // time, or the opening would distrust it and build it anew.
      platform::getFileTime(drive.dos("ANDERE.TQ7"), t);
      platform::setFileTime(drive.dos("ANDERE.TDX"), t);
      if (!c.password.empty()) script.answerText(c.password);
      ASSERT_TRUE(openAppointmentFileForReading(other, drive.dos("ANDERE"), true));
      EXPECT_EQ(listing(other).size(), records.size());
      // f was listed before other was opened and read, so a second full listing shows that f gets
      // its own files back.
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

// Each case makes a fresh file, damages it and opens it twice: the first reader has to build the
// index anew, the second has to accept that index and leave both files as they are.
TEST_F(ReadOnlyOpenTest, UntrustworthyIndexIsBuiltAnewWithoutTouchingTheDataFile) {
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
  // The damage functions are plain function pointers, so their lambdas cannot capture patch. A
  // static copy can be used without a capture.
  static decltype(patch) patchAt = patch;
  const Case cases[] = {
      {"missing index", [](const std::string&, const std::string& i) { fs::remove(i); }, false},
      {"index time differs", [](const std::string&, const std::string&) {}, false},
      {"index marked in use", [](const std::string&, const std::string& i) { patchAt(i, 14, 1); }, true},
      {"root count above 92",
       [](const std::string&, const std::string& i) {
         // The header holds the root's page number at byte 8. Page n starts at n * 1385, the page
         // size for 6-character keys, and its first byte is the count.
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
         // Byte 1 of a page starts its leftmost child, so the way down from the root would lead to
         // the root again.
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
    // The time is taken before the damage, since writing or cutting a file changes it, and is put
    // back afterwards. Where keepTimes is set, both files end up with the same time and the damage
    // itself is the only reason left for a rebuild.
    platform::getFileTime(name, t);
    c.damage(dataHost, indexHost);
    platform::setFileTime(name, t);
    // One nanosecond is enough to differ, and the remainder keeps the value in range: 999999999
    // becomes 0.
    if (!c.keepTimes) t.nanoseconds = (t.nanoseconds + 1) % 1000000000;
    if (fs::exists(indexHost)) platform::setFileTime(drive.dos("PRIVAT.TDX"), t);
    const Snapshot damagedData = snapshot(dataHost);
    script.clear();
    {
      AppointmentFile f;
      ASSERT_TRUE(openAppointmentFileForReading(f, name, true));
      EXPECT_TRUE(f.readOnly);
      EXPECT_EQ(rebuilds(), 1);
      EXPECT_EQ(filesInDirectory(), (std::vector<std::string>{"PRIVAT.TDX", "PRIVAT.TQ7"})) << "no copies";
      // Every record still in the data file is found through the rebuilt index.
      const Listing l = listing(f);
      // The first 312 bytes are not counted as a record. A data file cut to 312 * 4 bytes
      // therefore has 4 - 1 = 3 records left, while the one with 2000 copies added is held to the
      // 300 originals by min.
      const std::size_t kept = std::min<std::size_t>(records.size(), fs::file_size(dataHost) / 312 - 1);
      const auto wanted = expectedListing(std::vector<AppointmentRecord>(records.begin(), records.begin() + static_cast<std::ptrdiff_t>(kept)));
      // At least, not exactly: the copies added in the last case are in the data file too and may
      // be listed beside the originals.
      EXPECT_GE(l.size(), kept);
      for (const auto& item : wanted)
        if (std::find(l.begin(), l.end(), item) == l.end()) ADD_FAILURE() << "not found: " << item.second;
      EXPECT_TRUE(script.questions().empty());
    }
    EXPECT_TRUE(snapshot(dataHost) == damagedData) << "the data file is never written by a reader";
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

// Where this program may not write (files and directory of another user), an index
// that cannot be trusted is built in memory, every time, and nothing on disk changes.
TEST_F(ReadOnlyOpenTest, UntrustworthyIndexOfAFileThatCannotBeWrittenIsBuiltInMemory) {
  createFile(manyRecords(300));
  platform::FileTime t;
  platform::getFileTime(name, t);
  // Nothing else is wrong with the files; a difference of one nanosecond is all that makes the
  // index unfit for use.
  t.nanoseconds = (t.nanoseconds + 1) % 1000000000;
  platform::setFileTime(drive.dos("PRIVAT.TDX"), t);
  fs::permissions(dataHost, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  fs::permissions(indexHost, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  // Others may enter and list the directory but not create files in it, so a new index cannot be
  // put beside the data file either.
  fs::permissions(drive.hostRoot(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                        fs::perms::others_read | fs::perms::others_exec);
  const Snapshot data = snapshot(dataHost), index = snapshot(indexHost);
  support::runUnprivileged([&] {  // the superuser writes files without write permission
    // The second run has to rebuild again, as the index of the first existed only in memory.
    for (int run = 0; run < 2; ++run) {
      SCOPED_TRACE(run);
      script.clear();
      AppointmentFile f;
      ASSERT_TRUE(openAppointmentFileForReading(f, name, true));
      EXPECT_TRUE(f.indexInMemory);
      EXPECT_EQ(rebuilds(), 1);
      EXPECT_EQ(listing(f), expectedListing(manyRecords(300)));
      EXPECT_TRUE(script.questions().empty());
    }
  });
  EXPECT_TRUE(snapshot(dataHost) == data);
  EXPECT_TRUE(snapshot(indexHost) == index);
  EXPECT_EQ(filesInDirectory(), (std::vector<std::string>{"PRIVAT.TDX", "PRIVAT.TQ7"}));
  fs::permissions(dataHost, fs::perms::owner_all);
  fs::permissions(indexHost, fs::perms::owner_all);
}

// No room beside the file for a new index (and none needed for copies): the reader
// answers from an index in memory, without a message and without a file left behind.
TEST_F(ReadOnlyOpenTest, OnAFullDiskTheIndexIsBuiltInMemory) {
  support::SmallDrive small(1024 * 1024);
  if (!small.available()) GTEST_SKIP() << small.reason();
  name = small.dos("VOLL.TQ7");
  dataHost = small.host("VOLL.TQ7");
  indexHost = small.host("VOLL.TDX");
  const auto records = manyRecords(1500);
  createFile(records);
  std::filesystem::remove(indexHost);
  // The index is removed before the free space is measured. The other way round, its freed room
  // would be left for a new index and the disk would not be full.
  writeHostBytes(small.host("FILLER"), std::vector<std::uint8_t>(std::filesystem::space(small.hostRoot()).available, 0));
  const Snapshot data = snapshot(dataHost);
  script.clear();
  {
    AppointmentFile f;
    // The result is kept first so that messages shown by a failed opening are reported before
    // ASSERT_TRUE ends the test.
    const bool opened = openAppointmentFileForReading(f, name, true);
    for (const auto& q : script.questions()) ADD_FAILURE() << q.text;
    ASSERT_TRUE(opened);
    EXPECT_TRUE(f.indexInMemory);
    EXPECT_EQ(listing(f), expectedListing(records));
    EXPECT_TRUE(script.questions().empty()) << script.questions()[0].text;
  }
  EXPECT_TRUE(snapshot(dataHost) == data);
  std::vector<std::string> left;
  for (const auto& e : std::filesystem::directory_iterator(small.hostRoot())) left.push_back(e.path().filename().string());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"FILLER", "VOLL.TQ7"}));
}

TEST_F(ReadOnlyOpenTest, ReadersShareTheFileAndAnswerWhileAWriterHasIt) {
  createFile(three);
  const std::string busy = "Datei " + name + std::string(" wird bereits von einem anderen Programm benutzt!"_cp);
  {
    // The writer's changes reach the data file at once; a reader takes the records
    // as they stand (the index is the writer's, and its pages may still be in memory).
    AppointmentFile writer;
    ASSERT_TRUE(openAppointmentFile(writer, name, false, true));
    std::int32_t n = 0;
    const AppointmentRecord added = appointment(2459000, 7, 0, "Eben eingetragen");
    ASSERT_TRUE(store(writer, added, n));
    ASSERT_TRUE(deleteAppointmentKey(writer, 2, three[1].key));
    ASSERT_TRUE(deleteAppointmentRecord(writer, 2));
    closeFiles(writer);  // as the reader's opening does in this process; the lock stays
    const auto before = filesInDirectory();
    const Snapshot data = snapshot(dataHost), index = snapshot(indexHost);
    script.clear();
    AppointmentFile reader;
    ASSERT_TRUE(openAppointmentFileForReading(reader, name, true));
    EXPECT_TRUE(reader.dataInMemory);
    EXPECT_TRUE(script.questions().empty());
    // The reader has to see the writer's added record and must not see record 2, which is three[1]
    // and was deleted above.
    Listing wanted = {{added.key.indexKey(), added.text}};
    for (const Listing::value_type& item : threeListed)
      if (item.second != three[1].text) wanted.push_back(item);
    std::sort(wanted.begin(), wanted.end());
    EXPECT_EQ(listing(reader), wanted);
    EXPECT_EQ(filesInDirectory(), before) << "the reader made no copies";
    EXPECT_TRUE(snapshot(dataHost) == data);
    EXPECT_TRUE(snapshot(indexHost) == index);
    // Passing false drops the writer's changes: the listings below expect the three records as
    // they were first stored.
    commitAppointmentFile(writer, false);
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
  // Both readers ended with the block above, and their hold on the file with them.
  AppointmentFile writer;
  EXPECT_TRUE(openAppointmentFile(writer, name, false, true));
  commitAppointmentFile(writer, true);
}

// A writer in another process rewrites its records all the time, each either
// "A..." on one day or "B..." on the next; every reading sees each record whole.
TEST_F(ReadOnlyOpenTest, RecordsAreNeverSeenHalfWritten) {
  constexpr int count = 200;
  std::vector<AppointmentRecord> records;
  for (int i = 0; i < count; ++i) records.push_back(appointment(2460000, 9, 0, std::string(250, 'A')));
  createFile(records);
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  pid_t child = ::fork();
  // The child never returns into the test: it leaves through _exit, which skips the exit handlers
  // inherited from the parent, or is killed at the end.
  if (child == 0) {
    AppointmentFile f;
    if (!openAppointmentFile(f, name, false, false) || !ensureFilesOpen(f)) ::_exit(2);
    // Sent only once the files are open, so the parent's readings start when the writer is ready
    // to rewrite records.
    if (::write(ready[1], "r", 1) != 1) ::_exit(3);
    for (int round = 1;; ++round)
      for (std::int32_t n = 1; n <= count; ++n) {
        // The form changes with each round: record 1 gets A in round 1 and B in round 2, its
        // neighbour the opposite. Day and letter go out in one write, so they belong together in a
        // whole record.
        const bool b = (round + n) % 2 != 0;
        if (!writeAppointment(f, n, appointment(2460000 + (b ? 1 : 0), 9, 0, std::string(250, b ? 'B' : 'A'))))
          ::_exit(4);
      }
  }
  char c = 0;
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  int torn = 0;
  for (int reading = 0; reading < 500; ++reading) {
    AppointmentFile reader;
    ASSERT_TRUE(openAppointmentFileForReading(reader, name, true));
    ASSERT_TRUE(ensureFilesOpen(reader));
    // Records are read by number, not through the index, because the child rewrites their days
    // without adding or deleting a key.
    for (std::int32_t n = 1; n <= count; ++n) {
      AppointmentRecord r;
      ASSERT_TRUE(readAppointment(reader, n, r));
      // The day says which letter the text must consist of. A record with day 2460001 and an A in
      // its text mixes two writings and counts as torn.
      const char mark = r.key.day == 2460001 ? 'B' : 'A';
      if (r.text != std::string(250, mark)) ++torn;
    }
  }
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  ::close(ready[0]);
  ::close(ready[1]);
  EXPECT_EQ(torn, 0);
}

// An index of three levels damaged below its root in ways the check at opening does
// not see (the file times equal, the header and root page sound): the reader finds
// the damage where it walks, builds its own index and answers right, without asking.
class DamagedIndexTest : public AppointmentFileTest {
 protected:
  void SetUp() override {
    AppointmentFileTest::SetUp();
    // Two levels hold at most 92 + 93 * 92 = 8648 keys, so 9000 records force a third. The
    // assertions below stop the test if the tree has another shape, since the damage is aimed at
    // these levels.
    records = manyRecords(9000);
    createFile(records);
    expected = expectedListing(records);
    goodIndex = hostBytes(indexHost);
    goodData = hostBytes(dataHost);
    Pages p{goodIndex};
    ASSERT_NE(p.child(p.levelTwo(), 0), 0);
    ASSERT_EQ(p.child(p.leaf(), 0), 0) << "three levels: root, level 2, leaves";
  }

  // The pages of an index file of 6-character keys.
  struct Pages {
    // A reference, not a copy: changes made through Pages land in the caller's vector, which has
    // to outlive it.
    std::vector<std::uint8_t>& b;
    static constexpr std::size_t size = 1385;
    std::span<std::uint8_t> all() { return {b.data(), b.size()}; }
    std::int32_t root() { return getI32(all(), 8); }
    std::size_t at(std::int32_t page) { return static_cast<std::size_t>(page) * size; }
    int count(std::int32_t page) { return b[at(page)]; }
    // Items count from 1: item 1 starts at byte 5 of the page and item 92 at 5 + 91 * 15 = 1370,
    // which ends the page at 1385.
    std::size_t item(std::int32_t page, int i) { return at(page) + 5 + static_cast<std::size_t>(i - 1) * 15; }
    // Child 0 is the leftmost one, kept in the page's head. The others stand in their item, behind
    // the four bytes of the record number.
    std::int32_t child(std::int32_t page, int i) { return getI32(all(), i == 0 ? at(page) + 1 : item(page, i) + 4); }
    void setChild(std::int32_t page, int i, std::int32_t c) { putI32(all(), i == 0 ? at(page) + 1 : item(page, i) + 4, c); }
    std::int32_t reference(std::int32_t page, int i) { return getI32(all(), item(page, i)); }
    void setReference(std::int32_t page, int i, std::int32_t r) { putI32(all(), item(page, i), r); }
    // The damage goes into the last pages, which every walk here reaches.
    std::int32_t levelTwo() { return child(root(), count(root())); }
    std::int32_t leaf() { return child(levelTwo(), count(levelTwo())); }
  };

  // Every appointment; false when the walk failed.
  static bool walkAll(AppointmentFile& f, Listing& out) {
    out = listing(f);
    return ioOk;
  }

  // From the first key of the day of the record in the middle to the end.
  bool walkFromTheMiddle(AppointmentFile& f, Listing& out) {
    // The walk may be started again after the index was rebuilt, and what an earlier, broken walk
    // collected must not stay in the list.
    out.clear();
    if (!ensureFilesOpen(f)) return false;
    std::string key = middleDay();
    std::int32_t ref = 0;
    // key is passed in as the start and holds the key found after each step, so it can go into the
    // list. The loop ends when resultOk is false; whether that was the end of the index or a
    // failure is told by ioOk afterwards.
    for (searchKey(f.index, ref, key); resultOk; nextKey(f.index, ref, key)) {
      AppointmentRecord r;
      if (!readAppointment(f, ref, r)) return false;
      out.emplace_back(key, r.text);
    }
    return ioOk;
  }

  // The start of the day of the key in the middle of the index.
  std::string middleDay() const {
    // With 9000 records this is the key at position 4500. Its time of day is dropped, so the walk
    // begins with that day's first appointment.
    return AppointmentKey::dayStart(AppointmentKey::fromIndexKey(expected[expected.size() / 2].first).day).indexKey();
  }

  std::vector<AppointmentRecord> records;
  Listing expected;
  std::vector<std::uint8_t> goodIndex, goodData;
};

TEST_F(DamagedIndexTest, DamageBelowTheRootIsFoundWhereItIsWalked) {
  struct Case {
    const char* what;
    std::function<void(Pages&, std::vector<std::uint8_t>& data)> damage;
  };
  const Case cases[] = {
      {"every child of a level-2 page points at one leaf",
       [](Pages& p, std::vector<std::uint8_t>&) {
         // The leaf itself stays well formed. What is wrong is that the walk meets it again under
         // the next item, instead of the keys that belong there.
         const std::int32_t two = p.levelTwo(), leaf = p.child(two, 0);
         for (int i = 1; i <= p.count(two); ++i) p.setChild(two, i, leaf);
       }},
      {"a leaf item names a record outside the data file",
       [](Pages& p, std::vector<std::uint8_t>&) { p.setReference(p.leaf(), 3, 99999); }},
      {"two leaf items name each other's records",
       [](Pages& p, std::vector<std::uint8_t>&) {
         // Both numbers are read before either is written. Each still names an existing record, so
         // a check of the range alone cannot find this damage; the keys have to be compared with
         // the records.
         const std::int32_t leaf = p.leaf(), a = p.reference(leaf, 3), b = p.reference(leaf, 9);
         p.setReference(leaf, 3, b);
         p.setReference(leaf, 9, a);
       }},
      {"two leaf items name one record",
       [](Pages& p, std::vector<std::uint8_t>&) { p.setReference(p.leaf(), 4, p.reference(p.leaf(), 3)); }},
      {"a leaf lost most of its items", [](Pages& p, std::vector<std::uint8_t>&) { p.b[p.at(p.leaf())] = 5; }},
      {"a page holds more than 92 items", [](Pages& p, std::vector<std::uint8_t>&) { p.b[p.at(p.leaf())] = 93; }},
      {"a child page lies outside the index", [](Pages& p, std::vector<std::uint8_t>&) { p.setChild(p.levelTwo(), p.count(p.levelTwo()), 77777); }},
      {"a child is the root again", [](Pages& p, std::vector<std::uint8_t>&) { p.setChild(p.levelTwo(), p.count(p.levelTwo()), p.root()); }},
      {"a key of a leaf changed", [](Pages& p, std::vector<std::uint8_t>&) { p.b[p.item(p.leaf(), 7) + 8 + 6] ^= 1; }},
      {"the data file holds a record the index lacks",
       [](Pages&, std::vector<std::uint8_t>& data) {
         // The last record is copied out first, because inserting into data may move the bytes
         // while they are being read.
         std::vector<std::uint8_t> last(data.end() - 312, data.end());
         data.insert(data.end(), last.begin(), last.end());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (bool fromTheMiddle : {false, true}) {
      SCOPED_TRACE(fromTheMiddle ? "from the middle" : "whole");
      // Each walk starts from fresh copies, since the rebuild of the run before may have replaced
      // the damaged index on disk.
      std::vector<std::uint8_t> index = goodIndex, data = goodData;
      Pages pages{index};
      c.damage(pages, data);
      writeHostBytes(indexHost, index);
      writeHostBytes(dataHost, data);
      platform::FileTime t;
      platform::getFileTime(name, t);
      // Without equal times the opening itself would rebuild the index, and the walk would never
      // meet the damage.
      platform::setFileTime(drive.dos("PRIVAT.TDX"), t);
      Listing wanted = expected;
      if (data.size() > goodData.size()) {
        wanted.emplace_back(records.back().key.indexKey(), records.back().text);
        // Only the keys are compared, so the stable sort leaves the added record behind the
        // entries with the same key, where its record number, the highest, puts it.
        std::stable_sort(wanted.begin(), wanted.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
      }
      if (fromTheMiddle) {
        const std::string from = middleDay();
        wanted.erase(wanted.begin(), std::find_if(wanted.begin(), wanted.end(), [&](const auto& i) { return i.first >= from; }));
      }
      const Snapshot dataBefore = snapshot(dataHost);
      script.clear();
      AppointmentFile f;
      ASSERT_TRUE(openAppointmentFileForReading(f, name, true));
      Listing got;
      // The walk is handed over as a function so that it can be run once more after a rebuild. got
      // then has to hold just the entries of the last run.
      const bool whole = readThroughSoundIndex(f, [&] { return fromTheMiddle ? walkFromTheMiddle(f, got) : walkAll(f, got); });
      EXPECT_TRUE(whole);
      EXPECT_EQ(got.size(), wanted.size());
      // Compared inside EXPECT_TRUE so that a difference does not print thousands of entries.
      EXPECT_TRUE(got == wanted);
      EXPECT_EQ(rebuilds(), 1) << "the damage is found and mended once";
      EXPECT_TRUE(script.questions().empty()) << script.questions()[0].text;
      EXPECT_TRUE(snapshot(dataHost) == dataBefore);
      if (HasFailure()) return;
    }
  }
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
  // Each wrong password uses up two answers, the text and the OK to the error message, so they
  // have to be queued in turn. After the third the opening gives up.
  script.answerText("falsch").answer(common::cmOK).answerText("falsch").answer(common::cmOK);
  script.answerText("falsch").answer(common::cmOK);
  AppointmentFile f;
  EXPECT_FALSE(openAppointmentFileForReading(f, name, true));
  // A refused opening must leave neither open files nor a lock behind, or the writer below would
  // be turned away.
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
