// The file layer's fault points: what each planned fault does to the call it hits,
// that a full disk stays full, and that a plan ends the process where it says.
#include "platform/fault_injection.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/directory.h"
#include "platform/dos_file.h"
#include "support/temp_drive.h"

namespace platform {
namespace {

std::string hostText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class FaultInjectionTest : public ::testing::Test {
 protected:
  void TearDown() override { faults::disarm(); }
  support::TempDrive drive;
};

// One write of ten bytes into a file that holds "0123456789", hit by each fault.
TEST_F(FaultInjectionTest, EachFaultDoesWhatItSaysToTheWriteItHits) {
  struct Case {
    faults::Outcome outcome;
    DosError result;
    std::string after;
  } cases[] = {
      {faults::Outcome::none, dosOk, "abcdefghij"},
      {faults::Outcome::writeFault, dosErrorOf(EIO, IoDirection::writing), "0123456789"},
      {faults::Outcome::diskFull, dosErrorOf(ENOSPC, IoDirection::writing), "0123456789"},
      {faults::Outcome::diskFullHalfWritten, dosErrorOf(ENOSPC, IoDirection::writing), "abcde56789"},
  };
  EXPECT_EQ(dosErrorOf(ENOSPC, IoDirection::writing), dosWriteFault) << "a full disk is a write fault, as on DOS";
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.outcome));
    DosFile f;
    ASSERT_EQ(f.create(drive.dos("F.DAT")), dosOk);
    ASSERT_EQ(f.writeAt(0, "0123456789", 10), dosOk);
    faults::arm({.at = 1, .outcome = c.outcome, .keepLog = true});
    EXPECT_EQ(f.writeAt(0, "abcdefghij", 10), c.result);
    faults::disarm();
    EXPECT_TRUE(faults::fired());
    ASSERT_EQ(faults::log().size(), 1u);
    EXPECT_EQ(faults::log()[0].step, faults::Step::write);
    EXPECT_EQ(faults::log()[0].bytes, 10u);
    f.close();
    EXPECT_EQ(hostText(drive.host("F.DAT")), c.after);
  }
}

// A full disk stays full: every later call that needs room fails as well, calls that
// free room or need none go through, and disarming makes room again.
TEST_F(FaultInjectionTest, FullDiskStaysFullUntilDisarmed) {
  DosFile f;
  ASSERT_EQ(f.create(drive.dos("F.DAT")), dosOk);
  faults::arm({.at = 1, .outcome = faults::Outcome::diskFull, .keepLog = true});
  EXPECT_EQ(f.writeAt(0, "x", 1), dosWriteFault);
  EXPECT_EQ(f.writeAt(0, "y", 1), dosWriteFault);
  DosFile g;
  EXPECT_NE(g.create(drive.dos("G.DAT")), dosOk);
  EXPECT_NE(writeWholeFile(drive.dos("H.DAT"), {1, 2, 3}), dosOk);
  EXPECT_NE(makeDirectory(drive.dos("SUB")), dosOk);
  EXPECT_EQ(f.truncate(0), dosOk);
  EXPECT_EQ(f.close(), dosOk);
  EXPECT_EQ(renameFile(drive.dos("F.DAT"), drive.dos("E.DAT")), dosOk);
  EXPECT_EQ(deleteFile(drive.dos("E.DAT")), dosOk);
  faults::disarm();
  EXPECT_EQ(writeWholeFile(drive.dos("H.DAT"), {1, 2, 3}), dosOk);
  EXPECT_FALSE(std::filesystem::exists(drive.host("H.DAT") + ".~mv")) << "a failed whole-file write leaves no temporary file";
  EXPECT_EQ(hostText(drive.host("H.DAT")), std::string("\x01\x02\x03"));
}

// Every kind of call passes its point, counted in order; a file in memory passes none.
TEST_F(FaultInjectionTest, EveryChangeOfTheDiskPassesAPoint) {
  faults::arm({.keepLog = true});
  DosFile f;
  ASSERT_EQ(f.create(drive.dos("F.DAT")), dosOk);
  ASSERT_EQ(f.writeAt(0, "abc", 3), dosOk);
  ASSERT_EQ(f.truncate(2), dosOk);
  ASSERT_EQ(f.flush(), dosOk);
  ASSERT_EQ(f.setTime(FileTime{1000000000, 0}), dosOk);
  f.close();
  ASSERT_EQ(renameFile(drive.dos("F.DAT"), drive.dos("G.DAT")), dosOk);
  ASSERT_EQ(replaceFile(drive.dos("G.DAT"), drive.dos("H.DAT")), dosOk);
  ASSERT_EQ(deleteFile(drive.dos("H.DAT")), dosOk);
  ASSERT_EQ(makeDirectory(drive.dos("SUB")), dosOk);
  DosFile memory;
  ASSERT_EQ(memory.createInMemory(drive.dos("M.DAT")), dosOk);
  ASSERT_EQ(memory.writeAt(0, "abc", 3), dosOk);
  faults::disarm();
  using S = faults::Step;
  const std::vector<S> expected{S::create, S::write, S::truncate, S::sync, S::setTime, S::rename, S::rename, S::remove,
                                S::makeDirectory};
  std::vector<S> seen;
  for (const faults::Point& p : faults::log()) seen.push_back(p.step);
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(faults::pointsPassed(), expected.size());
  EXPECT_FALSE(faults::fired());
}

// At the planned point the process ends by SIGKILL: before the call (nothing of it
// done) or, for a write told to, with half of its bytes written.
TEST_F(FaultInjectionTest, KillEndsTheProcessAtThePlannedPoint) {
  for (faults::Outcome outcome : {faults::Outcome::kill, faults::Outcome::killHalfWritten}) {
    SCOPED_TRACE(static_cast<int>(outcome));
    std::filesystem::remove(drive.host("F.DAT"));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      faults::arm({.at = 3, .outcome = outcome});
      DosFile f;
      if (f.create(drive.dos("F.DAT")) != dosOk) ::_exit(2);
      if (f.writeAt(0, "0123", 4) != dosOk) ::_exit(3);
      if (f.writeAt(0, "abcd", 4) != dosOk) ::_exit(4);
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    EXPECT_EQ(hostText(drive.host("F.DAT")), outcome == faults::Outcome::kill ? "0123" : "ab23");
  }
}

}  // namespace
}  // namespace platform
