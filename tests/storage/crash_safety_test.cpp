// A program killed in the middle of a run of writes: whatever it had written is there
// at the next opening, the index is rebuilt, and no record in use is handed out again.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>

#include "appointment_fixture.h"
#include "platform/dos_file.h"
#include "storage/byte_codec.h"
#include "storage/index_check.h"

namespace storage {
namespace {

std::string textOf(int i) { return "Termin " + std::to_string(i); }

// Runs in the child: opens the file and adds appointments without end, telling the
// parent the number of each one stored; every 7th one is rewritten, every 11th
// deleted again.
[[noreturn]] void writeUntilKilled(const std::string& name, int reportFd) {
  AppointmentFile f;
  if (!openAppointmentFile(f, name, false, false)) _exit(2);
  for (int i = 1;; ++i) {
    std::int32_t n = 0;
    AppointmentRecord r = appointment(2460000 + (i * 37) % 900, static_cast<std::uint8_t>(i % 24), 0, textOf(i));
    if (!addAppointmentRecord(f, n, r) || !addAppointmentKey(f, n, r.key)) _exit(3);
    if (i % 7 == 0) {
      r.priority = 7;
      if (!writeAppointment(f, n, r)) _exit(4);
    }
    std::int32_t message[2] = {i, n};
    if (i % 11 == 0) {
      if (!deleteAppointmentKey(f, n, r.key) || !deleteAppointmentRecord(f, n)) _exit(5);
      message[0] = -i;
    }
    if (::write(reportFd, message, sizeof message) != static_cast<ssize_t>(sizeof message)) _exit(6);
  }
}

class CrashSafetyTest : public AppointmentFileTest {
 protected:
  // Starts the writer, lets it store `count` appointments, kills it. Returns the
  // appointments it reported stored and not deleted.
  std::set<std::string> killWriterAfter(int count) {
    int fds[2];
    EXPECT_EQ(::pipe(fds), 0);
    pid_t child = ::fork();
    if (child == 0) {
      ::close(fds[0]);
      writeUntilKilled(name, fds[1]);
    }
    ::close(fds[1]);
    std::set<std::string> stored;
    std::int32_t message[2];
    int received = 0;
    while (received < count && ::read(fds[0], message, sizeof message) == static_cast<ssize_t>(sizeof message)) {
      ++received;
      if (message[0] > 0)
        stored.insert(textOf(message[0]));
      else
        stored.erase(textOf(-message[0]));
    }
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(fds[0]);
    EXPECT_EQ(received, count) << "the writer stopped early, status " << status;
    EXPECT_TRUE(WIFSIGNALED(status));
    return stored;
  }
};

TEST_F(CrashSafetyTest, KilledWriterLosesNothingItWrote) {
  std::vector<AppointmentRecord> start;
  for (int i = 0; i < 20; ++i) start.push_back(appointment(2459000 + i, 8, 0, "Alt " + std::to_string(i)));
  createFile(start);
  {
    // Deleted records that the killed run will reuse: the header's chain goes stale.
    AppointmentFile f;
    ASSERT_TRUE(openAppointmentFile(f, name, false, false));
    for (std::int32_t n = 2; n <= 20; n += 3) {
      ASSERT_TRUE(deleteAppointmentKey(f, n, start[static_cast<std::size_t>(n - 1)].key));
      ASSERT_TRUE(deleteAppointmentRecord(f, n));
    }
    commitAppointmentFile(f, true);
  }
  std::set<std::string> expected;
  for (std::int32_t n = 1; n <= 20; ++n)
    if ((n - 2) % 3 != 0) expected.insert("Alt " + std::to_string(n - 1));
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    std::set<std::string> stored = killWriterAfter(3000 + 500 * round);
    for (const std::string& t : stored) {
      // The writer numbers its texts from 1 in every round; keep them apart.
      expected.insert(std::to_string(round) + ":" + t);
    }
    script.clear();
    AppointmentFile f;
    ASSERT_TRUE(openAppointmentFile(f, name, false, false));
    EXPECT_EQ(rebuilds(), 1) << "the killed run never closed its files";
    // Rename this round's texts so that the next round's do not collide.
    Listing l = listing(f);
    std::set<std::string> found;
    ASSERT_TRUE(ensureFilesOpen(f));
    for (std::int32_t n = 1; n < fileLength(f.data); ++n) {
      AppointmentRecord r;
      ASSERT_TRUE(readAppointment(f, n, r));
      if (r.status != 0) continue;
      if (r.text.rfind("Termin ", 0) == 0) {
        r.text = std::to_string(round) + ":" + r.text;
        ASSERT_TRUE(writeAppointment(f, n, r));
      }
      found.insert(r.text);
    }
    for (const std::string& t : expected) EXPECT_TRUE(found.count(t)) << t;
    EXPECT_EQ(l.size(), found.size()) << "every record in use is in the index once";
    // A new record never lands on a record in use.
    std::int32_t n = 0;
    ASSERT_TRUE(store(f, appointment(2461000, 1, 1, "Nach dem Absturz"), n));
    expected.insert("Nach dem Absturz " + std::to_string(round));
    AppointmentRecord r;
    ASSERT_TRUE(readAppointment(f, n, r));
    r.text += " " + std::to_string(round);
    ASSERT_TRUE(writeAppointment(f, n, r));
    EXPECT_EQ(listing(f).size(), found.size() + 1);
    IndexCheck c = checkIndex(f.index);
    EXPECT_TRUE(c.sound) << c.problem;
    commitAppointmentFile(f, true);
    EXPECT_EQ(filesInDirectory(), (std::vector<std::string>{"PRIVAT.BAK", "PRIVAT.TDX", "PRIVAT.TQ7"}))
        << "the killed run's copies were cleared";
    if (HasFailure()) return;
  }
}

TEST_F(CrashSafetyTest, SecondProcessIsRefusedWhileTheFirstHasTheFile) {
  createFile({appointment(2460000, 9, 0, "Geteilt")});
  int ready[2], release[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(release), 0);
  pid_t child = ::fork();
  if (child == 0) {
    AppointmentFile f;
    char c = openAppointmentFile(f, name, false, false) && ensureFilesOpen(f) ? 'y' : 'n';
    if (::write(ready[1], &c, 1) != 1) _exit(2);
    if (::read(release[0], &c, 1) != 1) _exit(3);
    commitAppointmentFile(f, true);
    _exit(0);
  }
  char c = 0;
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  ASSERT_EQ(c, 'y');
  auto before = hostBytes(indexHost);
  AppointmentFile second;
  EXPECT_FALSE(openAppointmentFile(second, name, false, false));
  ASSERT_EQ(script.questions().size(), 1u);
  EXPECT_EQ(script.questions()[0].kind, common::MessageKind::error);
  EXPECT_EQ(hostBytes(indexHost), before) << "the index in use is not rebuilt under the other program";
  ASSERT_EQ(::write(release[1], "x", 1), 1);
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  script.clear();
  AppointmentFile later;
  EXPECT_TRUE(openAppointmentFile(later, name, false, false));
  EXPECT_EQ(rebuilds(), 0);
  EXPECT_EQ(listing(later).size(), 1u);
  for (int fd : {ready[0], ready[1], release[0], release[1]}) ::close(fd);
}

TEST_F(CrashSafetyTest, InterruptedRunIsRebuiltEvenWhenTheTimesCameOutEqual) {
  createFile({appointment(2460000, 9, 0, "Vorher")});
  pid_t child = ::fork();
  if (child == 0) {
    AppointmentFile f;
    if (!openAppointmentFile(f, name, false, false)) _exit(2);
    for (int i = 0; i < 500; ++i) {
      std::int32_t n = 0;
      AppointmentRecord r = appointment(2460001 + i, 10, 0, "Neu");
      if (!addAppointmentRecord(f, n, r) || !addAppointmentKey(f, n, r.key)) _exit(3);
    }
    _exit(0);  // ends without closing anything
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  // Time stamps coarser than the run can make the two files' times equal.
  platform::FileTime t;
  platform::getFileTime(name, t);
  platform::setFileTime(drive.dos("PRIVAT.TDX"), t);
  script.clear();
  AppointmentFile f;
  ASSERT_TRUE(openAppointmentFile(f, name, false, false));
  EXPECT_EQ(rebuilds(), 1);
  EXPECT_EQ(listing(f).size(), 501u);
}

// A writer killed (SIGKILL) after it reused deleted records: the data file's header
// counts them wrongly and the copies made at opening are left beside the file. The
// next reader lists everything without writing the data file, clears the leftovers
// (the copy of the data file becomes the .BAK), and puts an index in place that the
// next reader trusts and the next writer rebuilds (mending the header).
TEST_F(CrashSafetyTest, KilledWritersLeftoversAreClearedAtTheNextOpening) {
  std::vector<AppointmentRecord> start;
  for (int i = 0; i < 20; ++i) start.push_back(appointment(2459000 + i, 8, 0, "Alt " + std::to_string(i)));
  createFile(start);
  {
    AppointmentFile f;
    ASSERT_TRUE(openAppointmentFile(f, name, false, false));
    for (std::int32_t n = 2; n <= 10; n += 2) {
      ASSERT_TRUE(deleteAppointmentKey(f, n, start[static_cast<std::size_t>(n - 1)].key));
      ASSERT_TRUE(deleteAppointmentRecord(f, n));
    }
    commitAppointmentFile(f, true);
  }
  std::filesystem::remove(drive.host("PRIVAT.BAK"));
  pid_t child = ::fork();
  if (child == 0) {
    AppointmentFile f;
    if (!openAppointmentFile(f, name, false, false)) _exit(2);
    for (int i = 0; i < 3; ++i) {
      std::int32_t n = 0;
      AppointmentRecord r = appointment(2460100 + i, 10, 0, "Neu " + std::to_string(i));
      if (!addAppointmentRecord(f, n, r) || !addAppointmentKey(f, n, r.key)) _exit(3);
    }
    ::kill(::getpid(), SIGKILL);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
  EXPECT_EQ(filesInDirectory(), (std::vector<std::string>{"PRIVAT.$DX", "PRIVAT.$Q7", "PRIVAT.TDX", "PRIVAT.TQ7"}))
      << "the copies are named after their file";
  const std::vector<std::uint8_t> data = hostBytes(dataHost);
  const std::vector<std::uint8_t> atOpening = hostBytes(drive.host("PRIVAT.$Q7"));
  script.clear();
  {
    AppointmentFile reader;
    ASSERT_TRUE(openAppointmentFileForReading(reader, name, true));
    EXPECT_EQ(rebuilds(), 1);
    EXPECT_EQ(listing(reader).size(), 18u);
  }
  EXPECT_EQ(hostBytes(dataHost), data);
  EXPECT_EQ(filesInDirectory(), (std::vector<std::string>{"PRIVAT.BAK", "PRIVAT.TDX", "PRIVAT.TQ7"}));
  EXPECT_EQ(hostBytes(drive.host("PRIVAT.BAK")), atOpening);
  EXPECT_EQ(hostBytes(indexHost)[14], RecordFile::markBuiltByReader);
  script.clear();
  {
    AppointmentFile reader;
    ASSERT_TRUE(openAppointmentFileForReading(reader, name, true));
    EXPECT_EQ(rebuilds(), 0) << "the reader's index is trusted";
    EXPECT_EQ(listing(reader).size(), 18u);
  }
  script.clear();
  {
    AppointmentFile writer;
    ASSERT_TRUE(openAppointmentFile(writer, name, false, false));
    EXPECT_EQ(rebuilds(), 1) << "a writer mends the header";
    EXPECT_EQ(listing(writer).size(), 18u);
    commitAppointmentFile(writer, true);
  }
  EXPECT_EQ(hostBytes(indexHost)[14], 0);
  EXPECT_EQ(getI32(std::span<const std::uint8_t>(hostBytes(dataHost)), 4), 2) << "two deleted records left";
}

// Told to end (SIGTERM, SIGHUP) while it has a file loaded for changes, a program
// goes on until the file is closed, then ends by the signal: the changes are kept,
// the copies gone, the index trusted.
TEST_F(CrashSafetyTest, TerminationWaitsUntilTheFileIsClosed) {
  for (int signal : {SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal);
    std::filesystem::remove(dataHost);
    std::filesystem::remove(indexHost);
    std::filesystem::remove(drive.host("PRIVAT.BAK"));
    createFile({appointment(2460000, 9, 0, "Vorher")});
    pid_t child = ::fork();
    if (child == 0) {
      AppointmentFile f;
      if (!openAppointmentFile(f, name, false, false)) _exit(2);
      for (int i = 0; i < 40; ++i) {
        if (i == 20) ::kill(::getpid(), signal);
        std::int32_t n = 0;
        AppointmentRecord r = appointment(2460001 + i, 10, 0, "Neu");
        if (!addAppointmentRecord(f, n, r) || !addAppointmentKey(f, n, r.key)) _exit(3);
      }
      commitWithoutQuestion(f);
      _exit(4);  // never reached: the signal ends the program once the file is closed
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
    EXPECT_EQ(filesInDirectory(), (std::vector<std::string>{"PRIVAT.BAK", "PRIVAT.TDX", "PRIVAT.TQ7"}));
    script.clear();
    AppointmentFile f;
    ASSERT_TRUE(openAppointmentFile(f, name, false, false));
    EXPECT_EQ(rebuilds(), 0) << "closed properly";
    EXPECT_EQ(listing(f).size(), 41u);
    commitAppointmentFile(f, true);
  }
}

}  // namespace
}  // namespace storage
