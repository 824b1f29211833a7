/*
 * Covers the translation between DOS names and host paths in both directions, and the mapping of
 * drive letters and host errors. A DOS name is made absolute, its drive letter gives a host
 * directory, and the parts below are matched to existing entries without regard to case; the way
 * back gives upper-case CP437. The tests set up files of a chosen spelling on the host and check
 * which of them a DOS name reaches. Drive mappings and the current directory belong to the
 * process, so tests that change them limit the change to their own scope.
 */
#include "platform/dos_names.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <fstream>

#include "platform/cp437.h"
#include "support/temp_drive.h"

namespace {

using namespace platform;

// Leaves a file of exactly one byte, which a size check below relies on.
void touch(const std::string& host) { std::ofstream(host) << "x"; }

TEST(DosNames, FileCreatedWithMixedSeparatorsIsFoundByItsUpperCaseName) {
  support::TempDrive drive;
  // In ASCII a small letter lies 32 above its capital, so drive D is written as "d:" here.
  std::string mixed = std::string(1, static_cast<char>(drive.letter() + 32)) + ":\\termine/Privat.tq7";
  ASSERT_EQ(::mkdir(drive.host("termine").c_str(), 0777), 0);
  DosFile f;
  ASSERT_EQ(f.create(mixed), dosOk);
  ASSERT_EQ(f.writeAt(0, "abc", 3), dosOk);
  ASSERT_EQ(f.close(), dosOk);

  // The host file carries the name as written.
  struct stat st {};
  EXPECT_EQ(::stat(drive.host("termine/Privat.tq7").c_str(), &st), 0);

  std::string host;
  ASSERT_EQ(hostPathOf(drive.dos("TERMINE\\PRIVAT.TQ7"), host), dosOk);
  EXPECT_EQ(host, drive.host("termine/Privat.tq7"));
  EXPECT_TRUE(isExistingFile(drive.dos("TERMINE\\PRIVAT.TQ7")));

  std::string dos;
  ASSERT_EQ(dosNameOfHostPath(host, dos), dosOk);
  EXPECT_EQ(dos, drive.dos("TERMINE\\PRIVAT.TQ7"));
}

TEST(DosNames, ExistingHostFileIsFoundThroughItsDosName) {
  support::TempDrive drive;
  ASSERT_EQ(::mkdir(drive.host("Termine").c_str(), 0777), 0);
  touch(drive.host("Termine/privat.TQ7"));
  std::string host;
  ASSERT_EQ(hostPathOf(drive.dos("TERMINE\\PRIVAT.TQ7"), host), dosOk);
  EXPECT_EQ(host, drive.host("Termine/privat.TQ7"));
  std::uint64_t size = 0;
  EXPECT_EQ(getFileSize(drive.dos("termine\\Privat.tq7"), size), dosOk);
  EXPECT_EQ(size, 1u);
}

TEST(DosNames, ExactMatchWinsOverOneThatDiffersInCase) {
  support::TempDrive drive;
  // The three names can exist side by side only on a host file system that distinguishes case.
  touch(drive.host("Notiz.txt"));
  touch(drive.host("NOTIZ.TXT"));
  touch(drive.host("notiz.txt"));
  const char* cases[] = {"Notiz.txt", "NOTIZ.TXT", "notiz.txt"};
  for (const char* name : cases) {
    std::string host;
    ASSERT_EQ(hostPathOf(drive.dos(name), host), dosOk);
    EXPECT_EQ(host, drive.host(name));
  }
}

TEST(DosNames, WithoutAnExactMatchLowerCaseWinsThenByteOrder) {
  support::TempDrive drive;
  touch(drive.host("Notiz.txt"));
  touch(drive.host("notiz.txt"));
  touch(drive.host("NOTIZ.txt"));
  touch(drive.host("Brief.TXT"));
  touch(drive.host("BRIEF.txt"));
  // In the first row notiz.txt wins although NOTIZ.txt comes earlier in byte order. For the other
  // two no all-lower-case file exists, so byte order decides: BRIEF.txt precedes Brief.TXT because
  // 'R' (0x52) is less than 'r' (0x72).
  struct Case {
    const char* dos;
    const char* host;
  } cases[] = {{"NOTIZ.TXT", "notiz.txt"}, {"brief.txt", "BRIEF.txt"}, {"Brief.Txt", "BRIEF.txt"}};
  for (const Case& c : cases) {
    std::string host;
    ASSERT_EQ(hostPathOf(drive.dos(c.dos), host), dosOk);
    EXPECT_EQ(host, drive.host(c.host)) << c.dos;
  }
}

// A directory found once is remembered, but not trusted blindly: renamed or removed
// behind the program's back, it is looked for again.
TEST(DosNames, DirectoriesChangedBehindTheProgramAreLookedForAgain) {
  support::TempDrive drive;
  ASSERT_EQ(::mkdir(drive.host("termine").c_str(), 0777), 0);
  ASSERT_EQ(::mkdir(drive.host("termine/alt").c_str(), 0777), 0);
  touch(drive.host("termine/alt/privat.tq7"));
  const std::string name = drive.dos("TERMINE\\ALT\\PRIVAT.TQ7");
  std::string host;
  // This first lookup lets the directories be remembered; the changes that follow would prove
  // little without it.
  ASSERT_EQ(hostPathOf(name, host), dosOk);
  EXPECT_EQ(host, drive.host("termine/alt/privat.tq7"));
  ASSERT_EQ(::rename(drive.host("termine/alt").c_str(), drive.host("termine/Alt").c_str()), 0);
  ASSERT_EQ(hostPathOf(name, host), dosOk);
  EXPECT_EQ(host, drive.host("termine/Alt/privat.tq7")) << "renamed to another case";
  EXPECT_TRUE(isExistingFile(name));
  ASSERT_EQ(::rename(drive.host("termine").c_str(), drive.host("weg").c_str()), 0);
  EXPECT_FALSE(isExistingFile(name)) << "its parent renamed away";
  // The same DOS name now leads to directories with another spelling, so an answer remembered from
  // termine or Alt would be wrong.
  ASSERT_EQ(::mkdir(drive.host("TERMINE").c_str(), 0777), 0);
  ASSERT_EQ(::mkdir(drive.host("TERMINE/ALT").c_str(), 0777), 0);
  touch(drive.host("TERMINE/ALT/PRIVAT.TQ7"));
  ASSERT_EQ(hostPathOf(name, host), dosOk);
  EXPECT_EQ(host, drive.host("TERMINE/ALT/PRIVAT.TQ7")) << "made anew";
}

TEST(DosNames, UmlautHostNamesMatchTheirCp437UpperCase) {
  support::TempDrive drive;
  touch(drive.host("Müller.txt"));  // the host writes UTF-8
  std::string host;
  ASSERT_EQ(hostPathOf(drive.dos(std::string("M\x9aLLER.TXT")), host), dosOk);  // MÜLLER in CP437
  EXPECT_EQ(host, drive.host("Müller.txt"));
  std::string dos;
  ASSERT_EQ(dosNameOfHostPath(host, dos), dosOk);
  EXPECT_EQ(dos, drive.dos("M\x9aLLER.TXT"));
  // A new name with an umlaut is created in UTF-8 on the host.
  DosFile f;
  // The literal is split before the e, since the escape \xe1 would otherwise take it in as a
  // further hex digit.
  ASSERT_EQ(f.create(drive.dos(std::string("Gr\x81\xe1" "e.txt"))), dosOk);  // Grüße
  struct stat st {};
  EXPECT_EQ(::stat(drive.host("Grüße.txt").c_str(), &st), 0);
}

TEST(DosNames, HostNamesWithoutCp437FormStillRoundTrip) {
  support::TempDrive drive;
  touch(drive.host("日本.txt"));
  std::string dos;
  ASSERT_EQ(dosNameOfHostPath(drive.host("日本.txt"), dos), dosOk);
  // Each of the two characters without a CP437 form becomes one underscore.
  EXPECT_EQ(dos, drive.dos("__.TXT"));
  std::string host;
  // No host file is really called __.TXT. The lookup must compare the DOS form of the host names,
  // or the name just handed out could not be opened.
  ASSERT_EQ(hostPathOf(dos, host), dosOk);
  EXPECT_EQ(host, drive.host("日本.txt"));
}

TEST(DosNames, MakeAbsoluteResolvesDotsAndKeepsCase) {
  support::TempDrive drive;
  std::string d(1, drive.letter());
  // Going up from the root stays at the root. A trailing separator is dropped, except for the root
  // itself, which keeps its backslash.
  struct Case {
    std::string in, out;
  } cases[] = {
      {d + ":\\a\\b\\..\\c", d + ":\\a\\c"},
      {d + ":/x/./y/", d + ":\\x\\y"},
      {d + ":\\..\\..", d + ":\\"},
      {d + ":", d + ":\\"},
      {d + ":Termine\\Privat", d + ":\\Termine\\Privat"},
  };
  for (const Case& c : cases) {
    std::string abs;
    ASSERT_EQ(makeAbsolute(c.in, abs), dosOk) << c.in;
    EXPECT_EQ(abs, c.out) << c.in;
  }
}

TEST(DosNames, RelativeNamesFollowTheHostCurrentDirectory) {
  support::TempDrive drive;
  ASSERT_EQ(::mkdir(drive.host("Sub").c_str(), 0777), 0);
  support::ScopedCurrentDirectory cwd(drive.host("Sub"));
  std::string dir;
  ASSERT_EQ(currentDirectory(dir), dosOk);
  EXPECT_EQ(dir, drive.dos("SUB"));
  EXPECT_EQ(currentDrive(), drive.letter());
  std::string abs;
  ASSERT_EQ(makeAbsolute("..\\x.tq7", abs), dosOk);
  EXPECT_EQ(abs, drive.dos("x.tq7"));
  ASSERT_EQ(makeAbsolute("\\y", abs), dosOk);
  EXPECT_EQ(abs, drive.dos("y"));
  ASSERT_EQ(makeAbsolute("z", abs), dosOk);
  // The part taken from the current directory is in upper case, while the part passed in keeps its
  // spelling.
  EXPECT_EQ(abs, drive.dos("SUB\\z"));
}

TEST(DosNames, HostRootIsDriveCByDefault) {
  std::optional<std::string> root = driveRoot('C');
  ASSERT_TRUE(root.has_value());
  // The variable can place drive C elsewhere, so the fixed paths are checked only when it is not
  // set.
  if (std::getenv("MV4_DRIVE_C") == nullptr) {
    EXPECT_EQ(*root, "/");
    std::string dos;
    ASSERT_EQ(dosNameOfHostPath("/usr/bin", dos), dosOk);
    EXPECT_EQ(dos, "C:\\USR\\BIN");
    std::string host;
    ASSERT_EQ(hostPathOf("C:\\USR\\BIN", host), dosOk);
    EXPECT_EQ(host, "/usr/bin");
  }
}

TEST(DosNames, DriveCanBeMappedToATemporaryDirectory) {
  support::TempDrive drive('C', {});
  ASSERT_EQ(driveRoot('C'), drive.hostRoot());
  DosFile f;
  // create makes the file but not the directories above it. After the failure the same object can
  // be used for another try.
  ASSERT_EQ(f.create("c:\\termine/Privat.tq7"), dosPathNotFound);  // no TERMINE yet
  ASSERT_EQ(::mkdir(drive.host("termine").c_str(), 0777), 0);
  ASSERT_EQ(f.create("c:\\termine/Privat.tq7"), dosOk);
  f.close();
  std::string host;
  ASSERT_EQ(hostPathOf("C:\\TERMINE\\PRIVAT.TQ7", host), dosOk);
  EXPECT_EQ(host, drive.host("termine/Privat.tq7"));
  std::string dos;
  ASSERT_EQ(dosNameOfHostPath(host, dos), dosOk);
  EXPECT_EQ(dos, "C:\\TERMINE\\PRIVAT.TQ7");
}

TEST(DosNames, PathOutsideEveryDriveGetsASpareLetterOnlyWhenAsked) {
  support::TempDrive base;
  ASSERT_EQ(::mkdir(base.host("prog").c_str(), 0777), 0);
  std::string progDir = base.host("prog");
  // C: moved away, so the directory lies outside every drive but `base`; unmap that too.
  support::TempDrive c('C', {});
  unmapDrive(base.letter());
  std::string dos;
  EXPECT_EQ(dosNameOfHostPath(progDir + "/MV4.HLP", dos), dosInvalidDrive);
  // With the third argument set, a free letter is mapped to the directory that holds the file, so
  // the name has no directory part left.
  ASSERT_EQ(dosNameOfHostPath(progDir + "/MV4.HLP", dos, true), dosOk);
  ASSERT_EQ(dos.substr(1), ":\\MV4.HLP");
  char spare = dos[0];
  EXPECT_EQ(driveRoot(spare), progDir);
  // The spare letter was mapped by the call above and no TempDrive owns it, so it has to be
  // released by hand.
  unmapDrive(spare);
}

TEST(DosNames, BadNamesGiveDosCodes) {
  support::TempDrive drive;
  ASSERT_EQ(mapDrive('Q', ""), dosOk);  // Q: unmapped
  std::string host;
  // The name with a zero byte is built with an explicit length of 3; without it the string would
  // end after the A and be valid.
  struct Case {
    std::string name;
    DosError expected;
  } cases[] = {
      {"Q:\\X.TQ7", dosInvalidDrive},
      {"1:\\X", dosInvalidDrive},
      {"", dosPathNotFound},
      {drive.dos(std::string(300, 'A')), dosPathNotFound},
      {drive.dos(std::string("A\0B", 3)), dosPathNotFound},
  };
  for (const Case& c : cases) EXPECT_EQ(hostPathOf(c.name, host), c.expected) << c.name;
}

TEST(DosNames, HostErrorsBecomeDosCodes) {
  // The direction matters for EIO, which becomes 100 when reading and 101 when writing. A full
  // disk is reported as the same write fault, 101.
  struct Case {
    int err;
    IoDirection dir;
    DosError expected;
  } cases[] = {
      {ENOENT, IoDirection::none, 2},    {EMFILE, IoDirection::none, 4},
      {EACCES, IoDirection::none, 5},    {EPERM, IoDirection::none, 5},
      {EROFS, IoDirection::writing, 5},  {EXDEV, IoDirection::none, 17},
      {EIO, IoDirection::reading, 100},  {EIO, IoDirection::writing, 101},
      {ENOSPC, IoDirection::writing, 101}, {EBADF, IoDirection::none, 6},
      {ENAMETOOLONG, IoDirection::none, dosNameTooLong}, {EPROTO, IoDirection::none, dosGeneralFailure},
  };
  for (const Case& c : cases) EXPECT_EQ(dosErrorOf(c.err, c.dir), c.expected) << c.err;
}

}  // namespace
