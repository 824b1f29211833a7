/*
 * Runs the platform layer against the real host: environment variables, the clock, the reported
 * DOS version, disk space, child processes and file locks. Where files are involved, a TempDrive
 * gives a host directory a drive letter, and a test compares the DOS name it gets with the host
 * path behind it. Environment, drive map, clock, reported version and signal mask belong to the
 * whole process, so overrides are held in scoped objects or reset by hand. The process tests start
 * real shells, and read their results from exit codes and from files the shells write.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/disk_space.h"
#include "platform/dos_names.h"
#include "platform/environment.h"
#include "platform/file_lock.h"
#include "platform/process.h"
#include "platform/system_info.h"
#include "support/scoped_env.h"
#include "support/temp_drive.h"

namespace {

using namespace platform;

using support::ScopedEnv;

TEST(Environment, PathIsSeenThroughTheDriveMap) {
  support::TempDrive drive;
  ASSERT_EQ(::mkdir(drive.host("bin").c_str(), 0777), 0);
  // Three PATH entries: a directory on the drive, an empty one and one outside every drive. Only
  // the first has a DOS name, so one directory is expected below and the other two leave no gap or
  // stray separator.
  std::string hostPath = drive.host("bin") + "::" + "/nonexistent-outside/x";
  support::TempDrive c('C', {});  // C: no longer the host root: /nonexistent-outside is outside
  ScopedEnv path("PATH", hostPath.c_str());
  EXPECT_EQ(dosPath(), drive.dos("BIN"));
  EXPECT_EQ(dosPathDirectories(), std::vector<std::string>{drive.dos("BIN")});
}

TEST(Environment, CommandInterpreterAndPrompt) {
  {
    ScopedEnv comspec("COMSPEC", nullptr);
    ScopedEnv shell("SHELL", "/bin/bash");
    EXPECT_EQ(commandInterpreter(), "/bin/bash");
  }
  {
    // With both variables unset the last resort is /bin/sh; the block above shows that SHELL is
    // asked before that.
    ScopedEnv comspec("COMSPEC", nullptr);
    ScopedEnv shell("SHELL", nullptr);
    EXPECT_EQ(commandInterpreter(), "/bin/sh");
  }
  {
    ScopedEnv prompt("PROMPT", nullptr);
    EXPECT_EQ(promptText(), "$p$g");
  }
  ScopedEnv prompt("PROMPT", "Müller $p");
  // The hex escape ends at the 'l', which is no hex digit. A letter from a to f there would be
  // swallowed by it, and the literal would need splitting.
  EXPECT_EQ(promptText(), "M\x81ller $p");  // as CP437
}

TEST(Clock, OverrideFixesTodayAndReleasesIt) {
  DateTime fixed{2024, 2, 29, 23, 59, 58, 50};
  {
    ScopedClock clock(fixed);
    EXPECT_EQ(now(), fixed);
  }
  DateTime real = now();
  EXPECT_NE(real, fixed);
  EXPECT_GE(real.year, 2024);
  EXPECT_TRUE(real.month >= 1 && real.month <= 12);
  EXPECT_TRUE(real.day >= 1 && real.day <= 31);
  EXPECT_TRUE(real.hundredths >= 0 && real.hundredths < 100);
}

TEST(SystemInfo, DosVersionIsFiveUnlessSet) {
  EXPECT_EQ(dosVersion(), (DosVersion{5, 0}));
  setReportedDosVersion(DosVersion{2, 11});
  EXPECT_EQ(dosVersion(), (DosVersion{2, 11}));
  // An empty optional brings the default 5.0 back. Without this call the 2.11 would stay in force
  // for later tests in the same process.
  setReportedDosVersion(std::nullopt);
  EXPECT_EQ(dosVersion(), (DosVersion{5, 0}));
}

TEST(SystemInfo, AvailableMemoryIsPlausible) {
  std::uint64_t bytes = availableMemory();
  EXPECT_GT(bytes, 1024u * 1024u);
}

TEST(SystemInfo, ProgramDirectoryIsTheExecutablesOrMv4Dir) {
  {
    ScopedEnv dir("MV4DIR", nullptr);
    std::string dos;
    ASSERT_EQ(programDirectory(dos), dosOk);
    EXPECT_EQ(dos.back(), '\\');
    std::string host;
    ASSERT_EQ(hostPathOf(dos, host), dosOk);
    char exe[4096];
    // readlink writes no terminating zero, so the string below is built from the returned length.
    ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
    ASSERT_GT(n, 0);
    std::string exePath(exe, static_cast<std::size_t>(n));
    // The DOS name ends in a backslash but the host path in no slash, so one is added. For an
    // executable /a/b/test both sides are then "/a/b/".
    EXPECT_EQ(host + "/", exePath.substr(0, exePath.rfind('/') + 1));
  }
  support::TempDrive drive;
  ASSERT_EQ(::mkdir(drive.host("Prog").c_str(), 0777), 0);
  {
    ScopedEnv dir("MV4DIR", drive.host("Prog").c_str());
    std::string dos;
    ASSERT_EQ(programDirectory(dos), dosOk);
    EXPECT_EQ(dos, drive.dos("PROG\\"));
  }
  {
    // Here the variable holds a DOS name in lower case instead of a host path; the answer must
    // still have the host's spelling, "Prog".
    ScopedEnv dir("MV4DIR", drive.dos("prog").c_str());
    EXPECT_EQ(programHostDirectory(), drive.host("Prog"));
  }
  // Outside every drive: a spare letter is mapped.
  support::TempDrive c('C', {});
  std::string hostDir = drive.host("Prog");
  // C: already points at another directory, so once this letter is gone no drive leads to hostDir
  // and the call has to map one itself.
  unmapDrive(drive.letter());
  ScopedEnv dir("MV4DIR", hostDir.c_str());
  std::string dos;
  ASSERT_EQ(programDirectory(dos), dosOk);
  // Which letter gets chosen is left open. The rest must be ":\", because the directory itself
  // becomes the root of the new drive.
  EXPECT_EQ(dos.substr(1), ":\\");
  EXPECT_EQ(driveRoot(dos[0]), hostDir);
  // The letter was mapped inside programDirectory and no scoped object owns it, so it is freed by
  // hand.
  unmapDrive(dos[0]);
}

TEST(DiskSpace, OfDrivesAndNames) {
  support::TempDrive drive;
  DiskSpace space;
  ASSERT_EQ(diskSpaceOfDrive(drive.letter(), space), dosOk);
  EXPECT_GT(space.totalBytes, 0u);
  EXPECT_LE(space.freeBytes, space.totalBytes);
  DiskSpace at;
  // Neither NEW nor DEEPER exists, yet the space of the drive is expected. Only the totals are
  // compared, since free space can change between the two calls.
  ASSERT_EQ(diskSpaceAt(drive.dos("NEW\\DEEPER\\X.BAK"), at), dosOk);
  EXPECT_EQ(at.totalBytes, space.totalBytes);
  ASSERT_EQ(mapDrive('T', ""), dosOk);
  EXPECT_EQ(diskSpaceOfDrive('T', space), dosInvalidDrive);
  EXPECT_EQ(diskSpaceOfDrive('!', space), dosInvalidDrive);
}

TEST(Process, RunsWithArgumentsAndEnvironmentAndReturnsTheExitCode) {
  support::TempDrive drive;
  int code = -1;
  // Arguments reach the program one by one, spaces and quotes untouched.
  std::string out = drive.host("out.txt");
  // After -c and the script, sh takes the next argument as $0, here the output file, and the rest
  // as "$@". printf repeats its format for each argument, giving "a b|", "'q'|" and a bare "|" for
  // GREETING, which is expected to be unset.
  ASSERT_EQ(runProgram("/bin/sh", {"-c", "printf '%s|' \"$@\" \"$GREETING\" > \"$0\"; exit 7", out, "a b", "'q'"},
                       nullptr, code),
            dosOk);
  EXPECT_EQ(code, 7);
  std::ifstream in(out);
  std::string text;
  std::getline(in, text);
  EXPECT_EQ(text, "a b|'q'||");

  // Arguments and environment are CP437 and reach the program as UTF-8.
  std::vector<std::string> env{"GREETING=Gr\x81\xe1"};
  // The script's text and GREETING are converted alike, so they match inside the child. The empty
  // HOME shows that the list replaces the inherited environment and is not added to it.
  ASSERT_EQ(runProgram("sh", {"-c", "[ \"$GREETING\" = 'Gr\x81\xe1' ] && [ -z \"$HOME\" ]"}, &env, code), dosOk);
  EXPECT_EQ(code, 0);

  EXPECT_EQ(runProgram("/nonexistent/program", {}, nullptr, code), dosFileNotFound);
  EXPECT_EQ(runProgram("no-such-program-anywhere", {}, nullptr, code), dosFileNotFound);
  EXPECT_EQ(runProgram(drive.dos("NOPE.EXE"), {}, nullptr, code), dosFileNotFound);
  ASSERT_EQ(runProgram("/bin/sh", {"-c", "kill -9 $$"}, nullptr, code), dosOk);
  // A child killed by a signal counts as a successful run; its code is 128 plus the signal number,
  // here 137.
  EXPECT_EQ(code, 128 + 9);
}

// The reminders' commands: one that hangs is stopped at its limit with all it started,
// one that ignores SIGTERM a second later by SIGKILL, and what the caller blocks (the
// watcher blocks SIGTERM for its signal descriptor) is not blocked in the child.
TEST(Process, AProgramWithATimeLimitIsStoppedWithItsGroup) {
  support::TempDrive drive;
  const std::string pidFile = drive.host("child.pid");
  struct Case {
    std::string script;
    int limitMs;
    // Tells a stop at the limit from a SIGTERM the child sent itself: the second and fourth
    // scripts both end with 128 + 15 = 143.
    bool timedOut;
    int code;
    // The third script needs about 0.2 s to its limit and one more second until SIGKILL, so it
    // gets 2.5. The others must end well before their sleeps of 5 or 30 seconds would.
    double atMostSeconds;
  };
  for (const Case& c : std::vector<Case>{
           {"exit 5", 5000, false, 5, 1.0},
           {"sleep 30 & echo $! >" + pidFile + "; sleep 30", 200, true, 128 + SIGTERM, 1.0},
           {"trap '' TERM; sleep 30 & echo $! >" + pidFile + "; while :; do sleep 0.05; done", 200, true, 128 + SIGKILL,
            2.5},
           {"kill -TERM $$; sleep 5", 5000, false, 128 + SIGTERM, 1.0},
       }) {
    ::unlink(pidFile.c_str());
    // A blocked signal stays blocked across fork and exec. If the child kept this mask, SIGTERM
    // would only stay pending, and the second script would end by SIGKILL with 137 instead of 143.
    sigset_t term, before;
    ::sigemptyset(&term);
    ::sigaddset(&term, SIGTERM);
    ::sigprocmask(SIG_BLOCK, &term, &before);
    int code = -1;
    bool timedOut = false;
    const auto started = std::chrono::steady_clock::now();
    const DosError e = runProgramWithTimeLimit("/bin/sh", {"-c", c.script}, c.limitMs, code, timedOut);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    ::sigprocmask(SIG_SETMASK, &before, nullptr);
    EXPECT_EQ(e, dosOk) << c.script;
    EXPECT_EQ(timedOut, c.timedOut) << c.script;
    EXPECT_EQ(code, c.code) << c.script;
    EXPECT_LT(seconds, c.atMostSeconds) << c.script;
    std::ifstream in(pidFile);
    // The first and last scripts write no pid file, so the extraction fails and this check is
    // skipped for them.
    if (int pid = 0; in >> pid) {
      // What it started in the background went with it (a zombie at most, until init reaps it).
      for (int i = 0; i < 100 && ::kill(pid, 0) == 0; ++i) {
        // The third field of the stat line is the state. kill with signal 0 also succeeds for a
        // zombie, so the state has to be read to end the wait early.
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string ignored, state;
        if (stat >> ignored >> ignored >> state && state == "Z") break;
        ::usleep(10'000);
      }
      // Looks afresh after waiting up to 100 times 10 ms. An unreadable file means the process is
      // gone, which passes just as a zombie does.
      std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
      std::string ignored, state;
      EXPECT_TRUE(!(stat >> ignored >> ignored >> state) || state == "Z") << c.script << ": " << state;
    }
  }
  int code = 0;
  bool timedOut = false;
  EXPECT_EQ(runProgramWithTimeLimit("no-such-program-anywhere", {}, 1000, code, timedOut), dosFileNotFound);
}

TEST(Process, CtrlCAtTheTerminalIsTheChildsBusiness) {
  // The child sends SIGINT to us, as a Ctrl+C typed in its terminal reaches the
  // whole process group; we must survive it and get the child's exit code.
  int code = -1;
  ASSERT_EQ(runProgram("/bin/sh", {"-c", "kill -INT $PPID; kill -QUIT $PPID; exit 3"}, nullptr, code), dosOk);
  EXPECT_EQ(code, 3);
  // With a null new action sigaction only reports the current one. Were SIGINT left ignored,
  // Ctrl+C would no longer stop the caller.
  struct sigaction now {};
  ::sigaction(SIGINT, nullptr, &now);
  EXPECT_NE(now.sa_handler, SIG_IGN) << "the caller's handling is given back";
}

TEST(FileLock, OneHolderAtATime) {
  support::TempDrive drive;
  std::ofstream(drive.host("PRIVAT.TQ7")) << "x";
  FileLock first, second;
  ASSERT_EQ(first.acquire(drive.dos("PRIVAT.TQ7")), dosOk);
  EXPECT_TRUE(first.held());
  // The other spelling reaches the same file. The refusal within one process shows that a lock
  // belongs to its FileLock object and not to the process.
  EXPECT_EQ(second.acquire(drive.dos("privat.tq7")), dosSharingViolation);
  EXPECT_FALSE(second.held());
  // Another process is refused as well.
  int code = -1;
  // With -n flock gives up at once instead of waiting, so a held lock shows as a non-zero exit
  // code.
  ASSERT_EQ(runProgram("flock", {"-n", drive.host("PRIVAT.TQ7"), "true"}, nullptr, code), dosOk);
  EXPECT_NE(code, 0);
  FileLock moved(std::move(first));
  EXPECT_TRUE(moved.held());
  // The lock went along with the move, so releasing the new object is enough for the second one to
  // succeed, though the first still exists.
  moved.release();
  EXPECT_EQ(second.acquire(drive.dos("PRIVAT.TQ7")), dosOk);
  EXPECT_EQ(FileLock().acquire(drive.dos("NONE.TQ7")), dosFileNotFound);
}

}  // namespace
