/*
 * Exercises DosFile and the functions that work on whole files by name, comparing DOS error codes
 * and then looking at the host file to see what really happened. Most tests create a temporary
 * drive, act through DOS names and read back through the host. Those that depend on permissions or
 * on a second process use a child: permission checks return their result in its exit code, and the
 * locking tests use a pipe to tell the parent when the child is ready. Locking is opt-in, through
 * guardWrites on the writing side and readGuardedAt on the reading side.
 */
#include "platform/dos_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include <sys/stat.h>

#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/directory.h"
#include "platform/dos_names.h"
#include "support/host_files.h"
#include "support/temp_drive.h"

namespace {

using namespace platform;

// The braces choose the vector's iterator constructor, since iterators cannot be list elements of
// type uint8_t. The result is a byte copy of the text.
std::vector<std::uint8_t> bytesOf(std::string_view s) { return {s.begin(), s.end()}; }

using support::readHostFile;

TEST(DosFile, WritesAndReadsAtPositions) {
  support::TempDrive drive;
  DosFile f;
  ASSERT_EQ(f.create(drive.dos("DATA.TQ7")), dosOk);
  EXPECT_TRUE(f.isOpen());
  EXPECT_EQ(f.dosName(), drive.dos("DATA.TQ7"));
  ASSERT_EQ(f.writeAt(0, "hello", 5), dosOk);
  ASSERT_EQ(f.writeAt(10, "world", 5), dosOk);  // a gap reads as zeros
  std::uint64_t size = 0;
  ASSERT_EQ(f.size(size), dosOk);
  EXPECT_EQ(size, 15u);

  char buffer[20] = {};
  std::size_t got = 0;
  // The file is 15 bytes long, so a read of 20 at position 8 gets 15 - 8 = 7: the last two bytes
  // of the gap and "world". A short read is still dosOk, and got is the only sign of it.
  ASSERT_EQ(f.readAt(8, buffer, 20, &got), dosOk);
  EXPECT_EQ(got, 7u);  // short at the end of the file
  // The explicit length 7 is needed because the expected text starts with zero bytes, at which a
  // plain literal would end.
  EXPECT_EQ(std::string(buffer, got), std::string("\0\0world", 7));
  EXPECT_EQ(f.readExactAt(12, buffer, 3), dosOk);
  // Position 12 plus 4 bytes would end at 16, one past the end. Unlike readAt, the exact form
  // turns a short read into an error.
  EXPECT_EQ(f.readExactAt(12, buffer, 4), dosReadFault);

  ASSERT_EQ(f.truncate(5), dosOk);
  ASSERT_EQ(f.size(size), dosOk);
  EXPECT_EQ(size, 5u);
  EXPECT_EQ(f.flush(), dosOk);
  EXPECT_EQ(f.close(), dosOk);
  EXPECT_FALSE(f.isOpen());
  EXPECT_EQ(readHostFile(drive.host("DATA.TQ7")), "hello");

  // Open again read-only: reading works, writing is refused.
  ASSERT_EQ(f.open(drive.dos("data.tq7"), DosFile::Access::readOnly), dosOk);
  EXPECT_EQ(f.readExactAt(0, buffer, 5), dosOk);
  // Only a refusal is required here; which code it carries is left open.
  EXPECT_NE(f.writeAt(0, "x", 1), dosOk);
}

TEST(DosFile, MovedFileKeepsItsHandle) {
  support::TempDrive drive;
  DosFile a;
  ASSERT_EQ(a.create(drive.dos("A")), dosOk);
  DosFile b(std::move(a));
  // The source of a move must be left closed, or two objects would own one host handle and close
  // it twice.
  EXPECT_FALSE(a.isOpen());
  EXPECT_TRUE(b.isOpen());
  EXPECT_EQ(b.writeAt(0, "1", 1), dosOk);
  DosFile c;
  c = std::move(b);
  EXPECT_EQ(c.writeAt(1, "2", 1), dosOk);
  c.close();
  EXPECT_EQ(readHostFile(drive.host("A")), "12");
}

TEST(DosFile, ClosedFileGivesInvalidHandle) {
  DosFile f;
  char b = 0;
  std::uint64_t n = 0;
  FileTime t;
  EXPECT_EQ(f.readExactAt(0, &b, 1), dosInvalidHandle);
  EXPECT_EQ(f.writeAt(0, &b, 1), dosInvalidHandle);
  EXPECT_EQ(f.size(n), dosInvalidHandle);
  EXPECT_EQ(f.truncate(0), dosInvalidHandle);
  EXPECT_EQ(f.flush(), dosInvalidHandle);
  EXPECT_EQ(f.getTime(t), dosInvalidHandle);
  EXPECT_EQ(f.setTime(t), dosInvalidHandle);
  // Closing a file that is not open counts as success, so cleanup code may call close without
  // asking first.
  EXPECT_EQ(f.close(), dosOk);
}

TEST(DosFile, MissingAndWrongNamesGiveDosCodes) {
  support::TempDrive drive;
  ASSERT_EQ(::mkdir(drive.host("DIR").c_str(), 0777), 0);
  std::ofstream(drive.host("FILE")) << "x";
  ASSERT_EQ(mapDrive('R', ""), dosOk);
  // Each row holds the code expected from open and from a create that follows it. Only the first
  // row ends with a file on disk, because there just the last part of the name is missing.
  struct Case {
    std::string name;
    DosError open, create;
  } cases[] = {
      {drive.dos("NOFILE.TQ7"), dosFileNotFound, dosOk},
      {drive.dos("NODIR\\X.TQ7"), dosPathNotFound, dosPathNotFound},
      {drive.dos("FILE\\X.TQ7"), dosPathNotFound, dosPathNotFound},  // a file used as directory
      {drive.dos("DIR"), dosAccessDenied, dosAccessDenied},
      {"R:\\X.TQ7", dosInvalidDrive, dosInvalidDrive},
      {drive.dos(std::string(260, 'N')), dosPathNotFound, dosPathNotFound},
      // 200 times "ä": a legal DOS length, but 400 bytes of UTF-8, more than the host takes
      {drive.dos(std::string(200, '\x84')), dosNameTooLong, dosNameTooLong},
  };
  for (const Case& c : cases) {
    DosFile f;
    // The order matters: open must run before create, which would otherwise make NOFILE.TQ7 exist
    // and turn the expected dosFileNotFound into a success.
    EXPECT_EQ(f.open(c.name), c.open) << c.name;
    EXPECT_FALSE(f.isOpen());
    EXPECT_EQ(f.create(c.name), c.create) << c.name;
    f.close();
    std::uint64_t n = 0;
    FileTime t;
    std::vector<std::uint8_t> bytes;
    // By now create has run, so the functions by name must succeed for the row where it made the
    // file and give the same code as open for the others. The directory row is left out, as its
    // open code is dosAccessDenied.
    if (c.open != dosOk && c.open != dosAccessDenied) {
      EXPECT_EQ(getFileSize(c.name, n), c.create == dosOk ? dosOk : c.open) << c.name;
      EXPECT_EQ(readWholeFile(c.name, bytes), c.create == dosOk ? dosOk : c.open) << c.name;
    }
    (void)t;
  }
}

TEST(DosFile, DeleteAndRename) {
  support::TempDrive drive;
  ASSERT_EQ(writeWholeFile(drive.dos("A.TQ7"), bytesOf("a")), dosOk);
  ASSERT_EQ(writeWholeFile(drive.dos("B.TQ7"), bytesOf("b")), dosOk);
  // DOS never replaces a file by renaming onto it.
  EXPECT_EQ(renameFile(drive.dos("A.TQ7"), drive.dos("B.TQ7")), dosAccessDenied);
  EXPECT_EQ(readHostFile(drive.host("B.TQ7")), "b");
  EXPECT_EQ(renameFile(drive.dos("A.TQ7"), drive.dos("C.TQ7")), dosOk);
  EXPECT_FALSE(isExistingFile(drive.dos("A.TQ7")));
  EXPECT_EQ(readHostFile(drive.host("C.TQ7")), "a");
  // A.TQ7 has already become C.TQ7, so a missing source gives dosFileNotFound, while a missing
  // target directory in the next check gives dosPathNotFound.
  EXPECT_EQ(renameFile(drive.dos("A.TQ7"), drive.dos("D.TQ7")), dosFileNotFound);
  EXPECT_EQ(renameFile(drive.dos("C.TQ7"), drive.dos("NODIR\\D.TQ7")), dosPathNotFound);
  // Renaming to the same name in another case is allowed.
  EXPECT_EQ(renameFile(drive.dos("C.TQ7"), drive.dos("c.tq7")), dosOk);

  EXPECT_EQ(deleteFile(drive.dos("B.TQ7")), dosOk);
  EXPECT_EQ(deleteFile(drive.dos("B.TQ7")), dosFileNotFound);
  EXPECT_EQ(deleteFile(drive.dos("NODIR\\B.TQ7")), dosPathNotFound);
  ASSERT_EQ(::mkdir(drive.host("SUB").c_str(), 0777), 0);
  // A directory is refused, not reported as missing, and stays where it is.
  EXPECT_EQ(deleteFile(drive.dos("SUB")), dosAccessDenied);
  EXPECT_TRUE(isExistingDirectory(drive.dos("sub")));
  EXPECT_FALSE(isExistingFile(drive.dos("sub")));
}

TEST(DosFile, RenameAcrossFileSystemsIsNotSameDevice) {
  struct stat a {}, b {};
  // Looked at before a temporary drive is made there, so that a host without this directory skips
  // the test instead of failing in the setup.
  if (::stat("/dev/shm", &b) != 0) GTEST_SKIP() << "no /dev/shm";
  support::TempDrive disk;
  support::TempDrive shm("/dev/shm");
  ASSERT_EQ(::stat(disk.hostRoot().c_str(), &a), 0);
  // The error arises only between two devices. If both directories share one, the rename would
  // simply succeed and the test would prove nothing.
  if (a.st_dev == b.st_dev) GTEST_SKIP() << "/dev/shm is on the same file system as the temporary directory";
  ASSERT_EQ(writeWholeFile(disk.dos("X"), bytesOf("x")), dosOk);
  EXPECT_EQ(renameFile(disk.dos("X"), shm.dos("X")), dosNotSameDevice);
  // A refused rename must leave the source alone; there is no silent copy and delete.
  EXPECT_TRUE(isExistingFile(disk.dos("X")));
}

TEST(DosFile, TimesAreKeptExactly) {
  support::TempDrive drive;
  ASSERT_EQ(writeWholeFile(drive.dos("T"), bytesOf("t")), dosOk);
  // The odd number of nanoseconds shows up any rounding, be it to full seconds or to the
  // two-second steps of real DOS file times.
  FileTime stamp{1'700'000'000, 123'456'789};
  ASSERT_EQ(setFileTime(drive.dos("T"), stamp), dosOk);
  FileTime read;
  ASSERT_EQ(getFileTime(drive.dos("t"), read), dosOk);
  EXPECT_EQ(read, stamp);

  DosFile f;
  ASSERT_EQ(f.open(drive.dos("T")), dosOk);
  // Differs from the first stamp in both parts, so a setTime that did nothing would be noticed.
  FileTime other{1'600'000'000, 5};
  ASSERT_EQ(f.setTime(other), dosOk);
  ASSERT_EQ(f.getTime(read), dosOk);
  EXPECT_EQ(read, other);
  EXPECT_EQ(getFileTime(drive.dos("NONE"), read), dosFileNotFound);
  EXPECT_EQ(setFileTime(drive.dos("NONE"), other), dosFileNotFound);
}

TEST(DosFile, WholeFileWriteReplacesAtomically) {
  support::TempDrive drive;
  ASSERT_EQ(writeWholeFile(drive.dos("CFG"), bytesOf("first")), dosOk);
  ASSERT_EQ(writeWholeFile(drive.dos("cfg"), bytesOf("second")), dosOk);  // same file, found by case
  std::vector<std::uint8_t> bytes;
  ASSERT_EQ(readWholeFile(drive.dos("CFG"), bytes), dosOk);
  EXPECT_EQ(bytes, bytesOf("second"));
  ASSERT_EQ(writeWholeFile(drive.dos("EMPTY"), {}), dosOk);
  ASSERT_EQ(readWholeFile(drive.dos("EMPTY"), bytes), dosOk);
  EXPECT_TRUE(bytes.empty());
  // No temporary file is left beside the target.
  int entries = 0;
  for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(drive.hostRoot())) ++entries;
  // Only CFG and EMPTY may be there. A third entry would be a leftover temporary file or a second
  // file named cfg.
  EXPECT_EQ(entries, 2);
  EXPECT_EQ(writeWholeFile(drive.dos("NODIR\\CFG"), bytesOf("x")), dosPathNotFound);
}

TEST(DosFile, WholeFileWriteThroughALinkKeepsTheLink) {
  support::TempDrive drive;
  ASSERT_EQ(::mkdir(drive.host("dotfiles").c_str(), 0777), 0);
  support::writeHostFile(drive.host("dotfiles/mv4.cfg"), "old");
  // The link's target is relative and is resolved from the directory holding the link, not from
  // the current directory of the process.
  ASSERT_EQ(::symlink("dotfiles/mv4.cfg", drive.host("MV4.CFG").c_str()), 0);
  ASSERT_EQ(writeWholeFile(drive.dos("MV4.CFG"), bytesOf("new")), dosOk);
  struct stat st {};
  // lstat looks at the link itself; stat would follow it and could not tell whether the link had
  // been replaced by a plain file.
  ASSERT_EQ(::lstat(drive.host("MV4.CFG").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(readHostFile(drive.host("dotfiles/mv4.cfg")), "new");
}

// The new contents keep the file's permissions; a file its user may not write is
// left as it is even where the directory would let a rename replace it. Root
// writes anything, so the check runs in a child that has given up root.
TEST(DosFile, WholeFileWriteKeepsPermissionsAndLeavesAReadOnlyFile) {
  support::TempDrive drive;
  // Everybody may create and rename files in this directory, so in the child only the mode of RO
  // itself can be the reason for a refusal.
  ASSERT_EQ(::chmod(drive.hostRoot().c_str(), 0777), 0);
  support::writeHostFile(drive.host("PRIVATE"), "old");
  // Mode 0600 is narrower than what a newly created file usually gets, so contents written to a
  // new file without copying the mode would show.
  ASSERT_EQ(::chmod(drive.host("PRIVATE").c_str(), 0600), 0);
  ASSERT_EQ(writeWholeFile(drive.dos("PRIVATE"), bytesOf("new")), dosOk);
  struct stat st {};
  ASSERT_EQ(::stat(drive.host("PRIVATE").c_str(), &st), 0);
  // The mask removes the file type bits, which st_mode carries beside the permissions.
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  EXPECT_EQ(readHostFile(drive.host("PRIVATE")), "new");

  support::writeHostFile(drive.host("RO"), "kept");
  ASSERT_EQ(::chmod(drive.host("RO").c_str(), 0444), 0);
  if (::getuid() == 0) {
    // The child takes on user 65534. Owning the file, it is judged by the owner's bits of mode
    // 0444, which also lack the write permission.
    ASSERT_EQ(::chown(drive.host("RO").c_str(), 65534, 65534), 0);
  }
  // The exit code tells what went wrong: 100 if root could not be given up, otherwise a sum of 1
  // for a wrong error code, 2 for changed contents and 4 for a temporary file left behind. The
  // group is changed before the user, since after setuid the process may no longer change its
  // group.
  EXPECT_EXIT(
      {
        if (::getuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(100);
        int failed = 0;
        if (writeWholeFile(drive.dos("RO"), bytesOf("lost")) != dosAccessDenied) failed |= 1;
        if (readHostFile(drive.host("RO")) != "kept") failed |= 2;
        if (support::hostFileExists(drive.host("RO.~mv"))) failed |= 4;
        ::_exit(failed);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(DosFile, WholeFileTooBigForMemoryIsNotEnoughMemory) {
  support::TempDrive drive("/dev/shm");  // tmpfs takes a sparse file of any size
  int fd = ::open(drive.host("HUGE").c_str(), O_WRONLY | O_CREAT, 0644);
  ASSERT_GE(fd, 0);
  // This sets the length without storing any data, so the file claims 2^60 bytes and takes up next
  // to no memory.
  bool sparse = ::ftruncate(fd, off_t{1} << 60) == 0;
  ::close(fd);
  if (!sparse) GTEST_SKIP() << "no sparse file of 2^60 bytes here";
  std::vector<std::uint8_t> bytes = bytesOf("kept");
  EXPECT_EQ(readWholeFile(drive.dos("HUGE"), bytes), dosNotEnoughMemory);
  // On failure the caller's vector must keep its old contents.
  EXPECT_EQ(bytes, bytesOf("kept"));
}

// Root passes every permission check, so the checks run in a child that has given up
// root; each failed check shows in the exit code.
TEST(DosFile, UnreadableDirectoriesAndReadOnlyFilesAreAccessDenied) {
  support::TempDrive drive;
  // Others may enter this directory but not write to it. Deleting needs write permission on the
  // directory, not on the file, which is why the child's deleteFile is refused.
  ASSERT_EQ(::chmod(drive.hostRoot().c_str(), 0755), 0);
  ASSERT_EQ(::mkdir(drive.host("LOCKED").c_str(), 0777), 0);
  std::ofstream(drive.host("LOCKED/X.TQ7")) << "x";
  // Done after the file inside was written, because with mode 0 an ordinary user can neither list
  // the directory nor reach anything in it.
  ASSERT_EQ(::chmod(drive.host("LOCKED").c_str(), 0), 0);
  ASSERT_EQ(::mkdir(drive.host("READONLY").c_str(), 0555), 0);
  std::ofstream(drive.host("RO.TQ7")) << "x";
  ASSERT_EQ(::chmod(drive.host("RO.TQ7").c_str(), 0444), 0);
  // Each check sets its own bit, so several failures can be told apart: 33 is 32 + 1, the search
  // in LOCKED and the first open. The second open uses lower case, which needs a look through the
  // directory and must still end in dosAccessDenied, not in a missing file.
  EXPECT_EXIT(
      {
        if (::getuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(100);
        int failed = 0;
        DosFile f;
        if (f.open(drive.dos("LOCKED\\X.TQ7")) != dosAccessDenied) failed |= 1;
        if (f.open(drive.dos("locked\\x.tq7")) != dosAccessDenied) failed |= 2;
        if (f.create(drive.dos("READONLY\\NEW.TQ7")) != dosAccessDenied) failed |= 4;
        if (f.open(drive.dos("RO.TQ7")) != dosAccessDenied) failed |= 8;
        if (f.open(drive.dos("RO.TQ7"), DosFile::Access::readOnly) != dosOk) failed |= 16;
        DirectorySearch search;
        FoundFile found;
        if (search.first(drive.dos("LOCKED\\*.*"), attrAnyFile, found) != dosAccessDenied) failed |= 32;
        if (deleteFile(drive.dos("RO.TQ7")) != dosAccessDenied) failed |= 64;  // the directory is not ours
        ::_exit(failed);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(DosFile, InMemoryFileWorksLikeAFileAndLeavesNothingOnDisk) {
  support::TempDrive drive;
  // With the current directory set to the drive's root, a file created under a relative host name
  // would land there as well and be caught by the final check for an empty directory.
  support::ScopedCurrentDirectory cwd(drive.hostRoot());
  DosFile f;
  ASSERT_EQ(f.createInMemory(drive.dos("PRIVAT.TDX")), dosOk);
  EXPECT_EQ(f.dosName(), drive.dos("PRIVAT.TDX")) << "the name for messages";
  // The write starts at 12293, far beyond the empty start, so the file has to grow by itself;
  // 12293 + 4 gives the size of 12297 expected below.
  ASSERT_EQ(f.writeAt(4096 * 3 + 5, "tail", 4), dosOk);
  std::uint64_t size = 0;
  ASSERT_EQ(f.size(size), dosOk);
  EXPECT_EQ(size, 4096u * 3 + 9);
  char buffer[4] = {};
  ASSERT_EQ(f.readExactAt(4096 * 3 + 5, buffer, 4), dosOk);
  EXPECT_EQ(std::string(buffer, 4), "tail");
  ASSERT_EQ(f.truncate(10), dosOk);
  ASSERT_EQ(f.size(size), dosOk);
  EXPECT_EQ(size, 10u);
  EXPECT_FALSE(isExistingFile(drive.dos("PRIVAT.TDX")));
  EXPECT_TRUE(std::filesystem::is_empty(drive.hostRoot()));
}

// A writer in another process rewrites one large record over and over, each time all
// of one byte; every guarded read sees it whole, one byte throughout.
TEST(DosFile, GuardedReadsNeverSeeAWriteHalfDone) {
  support::TempDrive drive;
  // Large enough that a write covers many memory pages, which gives an unguarded reader a real
  // chance to see old and new bytes mixed.
  constexpr std::size_t recordSize = 256 * 1024;
  {
    DosFile f;
    ASSERT_EQ(f.create(drive.dos("DATA.TQ7")), dosOk);
    // The file already has its full size with 'A' throughout, so the first read gets a complete
    // record even before the writer has written.
    ASSERT_EQ(f.writeAt(0, std::vector<char>(recordSize + 100, 'A').data(), recordSize + 100), dosOk);
  }
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  pid_t writer = ::fork();
  if (writer == 0) {
    DosFile f;
    if (f.open(drive.dos("DATA.TQ7")) != dosOk) ::_exit(2);
    f.guardWrites();
    std::vector<char> a(recordSize, 'A'), b(recordSize, 'B');
    if (::write(ready[1], "r", 1) != 1) ::_exit(3);
    // Runs until the parent kills the process. Even rounds write 'A' and odd ones 'B', so
    // neighbouring writes differ in every byte.
    for (int i = 0;; ++i)
      if (f.writeAt(100, (i % 2 != 0 ? b : a).data(), recordSize) != dosOk) ::_exit(4);
  }
  char c = 0;
  // Blocks until the writer has opened the file and is about to start its loop; otherwise the
  // reads could be over before the first write.
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  DosFile f;
  ASSERT_EQ(f.open(drive.dos("DATA.TQ7"), DosFile::Access::readOnly), dosOk);
  std::vector<char> seen(recordSize);
  int torn = 0;
  for (int i = 0; i < 400; ++i) {
    std::size_t got = 0;
    ASSERT_EQ(f.readGuardedAt(100, seen.data(), recordSize, &got), dosOk);
    ASSERT_EQ(got, recordSize);
    // A record is whole if all of its bytes equal the first one. Whether that is 'A' or 'B'
    // depends on timing and does not matter.
    if (std::count(seen.begin(), seen.end(), seen[0]) != static_cast<std::ptrdiff_t>(recordSize)) ++torn;
  }
  ::kill(writer, SIGKILL);
  ::waitpid(writer, nullptr, 0);
  ::close(ready[0]);
  ::close(ready[1]);
  EXPECT_EQ(torn, 0);
}

// A reader that holds its range (stopped half way) keeps the writer waiting about a
// second, once; the writer then writes without waiting.
TEST(DosFile, GuardedWriteDoesNotWaitForEverOnAStoppedReader) {
  support::TempDrive drive;
  {
    DosFile f;
    ASSERT_EQ(f.create(drive.dos("DATA.TQ7")), dosOk);
    ASSERT_EQ(f.writeAt(0, "0123456789", 10), dosOk);
  }
  int held[2];
  ASSERT_EQ(::pipe(held), 0);
  pid_t reader = ::fork();
  if (reader == 0) {
    int fd = ::open(drive.host("DATA.TQ7").c_str(), O_RDONLY);
    // Zeroing matters: it leaves l_start at 0, so the lock covers bytes 0 to 9, and it leaves
    // l_pid at 0, which the F_OFD commands demand.
    struct flock range {};
    range.l_type = F_RDLCK;
    range.l_whence = SEEK_SET;
    range.l_len = 10;
    // An open file description lock lasts as long as that description is open, so the reader keeps
    // it while it sleeps in pause.
    if (fd < 0 || ::fcntl(fd, F_OFD_SETLK, &range) != 0) ::_exit(2);
    if (::write(held[1], "h", 1) != 1) ::_exit(3);
    ::pause();
    ::_exit(0);
  }
  char c = 0;
  ASSERT_EQ(::read(held[0], &c, 1), 1);
  DosFile f;
  ASSERT_EQ(f.open(drive.dos("DATA.TQ7")), dosOk);
  f.guardWrites();
  auto start = std::chrono::steady_clock::now();
  // Bytes 2 and 3 lie inside the locked range. The lock is advisory, so the writer can go ahead
  // after its wait and still report dosOk.
  EXPECT_EQ(f.writeAt(2, "xy", 2), dosOk);
  auto waited = std::chrono::steady_clock::now() - start;
  // The limits are wide on purpose: the lower one proves that the writer waited, the upper one
  // that it gave up, without depending on exact timing on a busy machine.
  EXPECT_GE(waited, std::chrono::milliseconds(500));
  EXPECT_LT(waited, std::chrono::seconds(5));
  start = std::chrono::steady_clock::now();
  // The reader still holds its lock here, so a quick return shows that the writer has stopped
  // waiting for it, not that the range became free.
  EXPECT_EQ(f.writeAt(4, "zz", 2), dosOk);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200)) << "waits only once";
  ::kill(reader, SIGKILL);
  ::waitpid(reader, nullptr, 0);
  // Both writes arrived: "xy" replaced 23 and "zz" replaced 45.
  EXPECT_EQ(readHostFile(drive.host("DATA.TQ7")), "01xyzz6789");
  ::close(held[0]);
  ::close(held[1]);
}

TEST(DosFile, PipesAndSocketsAreRefusedWithoutWaiting) {
  support::TempDrive drive;
  // Nobody opens the other end of this pipe, so a plain blocking open for reading would hang the
  // test.
  ASSERT_EQ(::mkfifo(drive.host("PIPE").c_str(), 0666), 0);
  DosFile f;
  EXPECT_EQ(f.open(drive.dos("PIPE"), DosFile::Access::readOnly), dosAccessDenied);
  EXPECT_EQ(f.open(drive.dos("PIPE")), dosAccessDenied);
  std::vector<std::uint8_t> bytes;
  EXPECT_EQ(readWholeFile(drive.dos("PIPE"), bytes), dosAccessDenied);
}

TEST(DosFile, FullDiskIsAWriteFault) {
  DosFile f;
  // With drive C at the host's root this name leads to /dev/full, a Linux device that opens
  // normally but fails each write with ENOSPC.
  if (f.open("C:\\DEV\\FULL") != dosOk) GTEST_SKIP() << "no /dev/full";
  EXPECT_EQ(f.writeAt(0, "x", 1), dosWriteFault);
}

}  // namespace
