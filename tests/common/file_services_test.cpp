/*
 * Runs the file services against real directories that stand behind drive letters. Tests put files
 * in place through the host file system, call a service with the DOS name, and then look at the
 * host files again, so a wrong result on disk shows even when the return value is right. Errors
 * and confirmations go to a scripted prompter: a test queues answers beforehand and afterwards
 * reads the questions that were recorded. Some tests change state of the whole process, such as
 * environment variables, the working directory or the memory source, and have to put it back for
 * the tests that follow.
 */
#include "common/file_services.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "common/out_of_memory.h"
#include "common/scripted_prompter.h"
#include "platform/cp437.h"
#include "platform/dos_names.h"
#include "support/host_files.h"
#include "support/small_drive.h"
#include "support/temp_drive.h"

namespace {

using namespace common;
using platform::dosOk;

using support::hostFileExists;
using support::readHostFile;
using support::writeHostFile;

// The members are built in the order they are declared, so script exists before installed takes
// hold of it, and it is destroyed after installed has let go.
class FileServices : public ::testing::Test {
 protected:
  ScriptedPrompter script;
  ScopedPrompter installed{script};
  support::TempDrive drive;
};

TEST_F(FileServices, AbsolutePath) {
  // Relative names are completed from the current directory, so it has to lie on this drive for
  // the expected letter to be known.
  support::ScopedCurrentDirectory cwd(drive.hostRoot());
  ASSERT_EQ(::mkdir(drive.host("Termine").c_str(), 0777), 0);
  std::string d(1, drive.letter());
  // A name with a drive keeps that drive and is not completed: c:x/y stays relative to C: and only
  // changes its slash and case. Without a drive, termine\..\x loses the pair "termine\.." and
  // becomes X in the root. The ß turns into a single S.
  struct Case {
    std::string in, out;
  } cases[] = {
      {"privat.tq7", d + ":\\PRIVAT.TQ7"},
      {"termine\\..\\x", d + ":\\X"},
      {"\\straße", d + ":\\STRASE"},
      {"/a/b", d + ":\\A\\B"},
      {"c:x/y", "C:X\\Y"},  // with a drive: kept as it is
      {"a:\\x.tq7", "A:\\X.TQ7"},
  };
  // The table is written in UTF-8, but absolutePath takes code page 437; without the conversion
  // the ß would arrive as two bytes.
  for (const Case& c : cases) EXPECT_EQ(absolutePath(platform::utf8ToCp437(c.in)), c.out) << c.in;
  support::ScopedCurrentDirectory sub(drive.host("Termine"));
  EXPECT_EQ(absolutePath("privat"), drive.dos("TERMINE\\PRIVAT"));
}

TEST_F(FileServices, ExtensionsAndFileExists) {
  // Only a dot in the last part of the path begins an extension. D:\A.B\PRIVAT therefore has none,
  // although its directory does, and P.X.Y gives up just ".Y". The name ".." counts as having no
  // extension, so ".BAK" is appended to both dots.
  struct Case {
    const char* name;
    bool has;
    const char* bak;
  } cases[] = {
      {"PRIVAT.TQ7", true, "PRIVAT.BAK"},
      {"PRIVAT", false, "PRIVAT.BAK"},
      {"D:\\A.B\\PRIVAT", false, "D:\\A.B\\PRIVAT.BAK"},
      {"D:\\A.B\\P.X.Y", true, "D:\\A.B\\P.X.BAK"},
      {"..", false, "...BAK"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(hasExtension(c.name), c.has) << c.name;
    EXPECT_EQ(withExtension(c.name, ".BAK"), c.bak) << c.name;
  }
  writeHostFile(drive.host("DA.TQ7"), "x");
  // The lookup ignores case but not a missing extension, and a directory such as the root does not
  // count as a file.
  EXPECT_TRUE(fileExists(drive.dos("da.tq7")));
  EXPECT_FALSE(fileExists(drive.dos("DA")));
  EXPECT_FALSE(fileExists(drive.root()));
}

TEST_F(FileServices, LocateFileSearchesProgramDirectoryThenPath) {
  support::TempDrive program, onPath1, onPath2;
  ::setenv("MV4DIR", program.hostRoot().c_str(), 1);
  // The old value is copied into a string because a later setenv may overwrite what getenv points
  // to. The null check is needed because a string must not be built from a null pointer.
  std::string oldPath = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
  ::setenv("PATH", (onPath1.hostRoot() + ":" + onPath2.hostRoot()).c_str(), 1);
  // The same name lies in several places, so the result tells the search order: STANDARD.CX3 is
  // both in the program directory and on the path, MV4.CFG in both path directories but not in the
  // program directory.
  writeHostFile(program.host("STANDARD.CX3"), "p");
  writeHostFile(onPath1.host("standard.cx3"), "1");
  writeHostFile(onPath2.host("Privat.tq7"), "2");
  writeHostFile(onPath1.host("MV4.CFG"), "1");
  writeHostFile(onPath2.host("MV4.CFG"), "2");

  EXPECT_EQ(locateFile("standard", ".CX3"), program.dos("STANDARD.CX3"));
  EXPECT_EQ(locateFile("privat", ".TQ7"), onPath2.dos("PRIVAT.TQ7"));
  EXPECT_EQ(locateFile("mv4.cfg", ".TQ7"), onPath1.dos("MV4.CFG"));  // has an extension already
  {
    // The name for a file that was not found depends on the current directory, so that is set to a
    // known drive for this block.
    support::ScopedCurrentDirectory cwd(drive.hostRoot());
    EXPECT_EQ(locateFile("nirgends", ".TQ7"), drive.dos("NIRGENDS.TQ7"));  // not found: made absolute
  }
  EXPECT_EQ(locateFile(drive.dos("sub\\x"), ".TQ7"), drive.dos("SUB\\X.TQ7"));  // a path is not searched
  // A relative name with a directory is searched like a bare one.
  ASSERT_EQ(::mkdir(onPath2.host("kal").c_str(), 0777), 0);
  // The file is found by joining the whole relative name, directory included, to a path entry; the
  // result comes back in upper case although the host names are mixed.
  writeHostFile(onPath2.host("kal/Bayern.cx3"), "b");
  EXPECT_EQ(locateFile("kal\\bayern", ".CX3"), onPath2.dos("KAL\\BAYERN.CX3"));
  ::setenv("PATH", oldPath.c_str(), 1);
  ::unsetenv("MV4DIR");
}

TEST_F(FileServices, CopyKeepsContentsAndTimeStamp) {
  std::string data;
  // Since 7 and 256 have no common factor, the bytes run through all 256 values before they
  // repeat. The data thus holds zeros, line ends and 0x1A, which a copy in text mode could change
  // or stop at.
  for (int i = 0; i < 200000; ++i) data += static_cast<char>(i * 7);  // several buffers' worth
  writeHostFile(drive.host("SRC.TQ7"), data);
  // Both parts of the stamp are non-zero, so a copy that keeps just the first part fails the
  // comparison below.
  platform::FileTime stamp{1'500'000'000, 987'654'321};
  ASSERT_EQ(platform::setFileTime(drive.dos("SRC.TQ7"), stamp), dosOk);
  ASSERT_TRUE(copyFile(drive.dos("SRC.TQ7"), drive.dos("DST.BAK")));
  EXPECT_EQ(readHostFile(drive.host("DST.BAK")), data);
  platform::FileTime copied;
  ASSERT_EQ(platform::getFileTime(drive.dos("DST.BAK"), copied), dosOk);
  EXPECT_EQ(copied, stamp);
  // An empty file copies too.
  writeHostFile(drive.host("EMPTY"), "");
  EXPECT_TRUE(copyFile(drive.dos("EMPTY"), drive.dos("EMPTY2")));
  EXPECT_TRUE(hostFileExists(drive.host("EMPTY2")));
  EXPECT_TRUE(script.questions().empty());
  // Copying a file onto itself is refused without harm.
  EXPECT_FALSE(copyFile(drive.dos("SRC.TQ7"), drive.dos("src.tq7")));
  EXPECT_EQ(readHostFile(drive.host("SRC.TQ7")), data);
}

TEST_F(FileServices, CopyOntoItselfThroughALinkedDirectoryLeavesTheSourceWhole) {
  writeHostFile(drive.host("SRC.TQ7"), "termine");
  // The link points to the directory it lies in, so LINK\SRC.TQ7 is SRC.TQ7 itself under another
  // path.
  ASSERT_EQ(::symlink(".", drive.host("LINK").c_str()), 0);
  support::TempDrive other;
  ASSERT_EQ(platform::mapDrive(other.letter(), drive.hostRoot()), dosOk);  // a second drive over the same place
  // Neither target is spelled like the source, even after upper-casing, so comparing names cannot
  // bring about the refusal. The contents are checked as well, because a refusal that came after
  // truncating the file would be too late.
  for (const std::string& target : {drive.dos("LINK\\SRC.TQ7"), other.dos("SRC.TQ7")}) {
    EXPECT_FALSE(copyFile(drive.dos("SRC.TQ7"), target)) << target;
    EXPECT_EQ(readHostFile(drive.host("SRC.TQ7")), "termine") << target;
  }
}

TEST_F(FileServices, CopyOfAMissingSourceAsksAndGivesUp) {
  // Answers are used up in order: the retry makes copyFile try again and fail a second time, the
  // second answer ends it. That is why two questions are expected.
  script.answer(retryAnswer).answer(giveUpAnswer);
  EXPECT_FALSE(copyFile(drive.dos("NONE.TQ7"), drive.dos("X.BAK")));
  ASSERT_EQ(script.questions().size(), 2u);
  EXPECT_EQ(script.questions()[0].code, platform::dosFileNotFound);
  EXPECT_EQ(script.questions()[0].fileName, drive.dos("NONE.TQ7"));
  EXPECT_FALSE(hostFileExists(drive.host("X.BAK")));
  // A target in a missing directory: the error names the target.
  writeHostFile(drive.host("A"), "a");
  // The questions of the first half are dropped so that the count and index 0 below refer to this
  // copy. No answer is queued here; one question is enough to end it with false.
  script.clear();
  EXPECT_FALSE(copyFile(drive.dos("A"), drive.dos("NODIR\\A")));
  ASSERT_EQ(script.questions().size(), 1u);
  EXPECT_EQ(script.questions()[0].code, platform::dosPathNotFound);
  EXPECT_EQ(script.questions()[0].fileName, drive.dos("NODIR\\A"));
}

TEST_F(FileServices, CopyToAFullDriveLeavesTheTargetUntouched) {
  support::SmallDrive small(64 * 1024);
  // The small drive may not be obtainable on every machine, and then the test is skipped with the
  // reason instead of failing.
  if (!small.available()) GTEST_SKIP() << small.reason();
  writeHostFile(drive.host("BIG.TQ7"), std::string(100 * 1024, 'b'));
  // An older target is in place so that a copy which deletes or truncates it before finding out
  // about the space would be noticed: 100 KB cannot fit on a drive of 64 KB.
  writeHostFile(small.host("BIG.BAK"), "old backup");
  EXPECT_FALSE(copyFile(drive.dos("BIG.TQ7"), small.dos("BIG.BAK")));
  EXPECT_EQ(readHostFile(small.host("BIG.BAK")), "old backup");
  ASSERT_EQ(script.questions().size(), 1u);
  // Lack of space is reported as a message with an OK button, not as a file error that can be
  // retried, so there is no answer to queue.
  EXPECT_EQ(script.questions()[0].kind, MessageKind::error);
  EXPECT_EQ(script.questions()[0].text, "Nicht genügend Platz zum Anlegen einer BAK-Datei!"_cp);
  EXPECT_EQ(script.questions()[0].buttons, buttonOK);
  // What fits is copied.
  writeHostFile(drive.host("SMALL.TQ7"), std::string(10 * 1024, 's'));
  EXPECT_TRUE(copyFile(drive.dos("SMALL.TQ7"), small.dos("SMALL.BAK")));
  EXPECT_EQ(readHostFile(small.host("SMALL.BAK")).size(), 10u * 1024u);
}

TEST_F(FileServices, CopyWithoutMemoryReportsIt) {
  writeHostFile(drive.host("A"), std::string(1000, 'a'));
  int reports = 0;
  // The handler refers to the local variable reports and is kept beyond this line, so it must be
  // removed before the function returns. The checks here are all EXPECT, which carries on after a
  // failure and still reaches the two resets at the end; a failed ASSERT would return before them.
  setOutOfMemoryHandler([&] { ++reports; });
  // Exactly the reserve is available, which leaves nothing for a buffer: the copy fails, calls the
  // handler once and creates no target.
  setAvailableMemorySource([] { return std::uint64_t{memoryReserve}; });
  EXPECT_FALSE(copyFile(drive.dos("A"), drive.dos("B")));
  EXPECT_EQ(reports, 1);
  EXPECT_FALSE(hostFileExists(drive.host("B")));
  // Little memory above the reserve: a small buffer, still a whole copy.
  setAvailableMemorySource([] { return std::uint64_t{memoryReserve + 7}; });
  // With a buffer of just the 7 bytes above the reserve, the 1000 bytes would take 143 rounds, the
  // last one with 6 bytes. The report count stays at 1, so this run did not call the handler.
  EXPECT_TRUE(copyFile(drive.dos("A"), drive.dos("B")));
  EXPECT_EQ(readHostFile(drive.host("B")), std::string(1000, 'a'));
  EXPECT_EQ(reports, 1);
  setAvailableMemorySource(nullptr);
  setOutOfMemoryHandler(nullptr);
}

TEST_F(FileServices, RenameAcrossFileSystemsCopiesAndDeletes) {
  struct stat a {}, b {};
  ASSERT_EQ(::stat(drive.hostRoot().c_str(), &a), 0);
  // A host rename works only within one file system. If both directories lie on the same device,
  // the plain rename would succeed and the copying branch would go untested, so the test is
  // skipped.
  if (::stat("/dev/shm", &b) != 0 || a.st_dev == b.st_dev) GTEST_SKIP() << "no second file system at /dev/shm";
  support::TempDrive shm("/dev/shm");
  writeHostFile(drive.host("PRIVAT.TQ7"), "termine");
  platform::FileTime stamp{1'400'000'000, 1};
  // The stamp lies far in the past, so a target that merely got the time of its creation would not
  // match it.
  ASSERT_EQ(platform::setFileTime(drive.dos("PRIVAT.TQ7"), stamp), dosOk);
  ASSERT_TRUE(renameOrCopy(drive.dos("PRIVAT.TQ7"), shm.dos("PRIVAT.BAK")));
  EXPECT_FALSE(hostFileExists(drive.host("PRIVAT.TQ7")));
  EXPECT_EQ(readHostFile(shm.host("PRIVAT.BAK")), "termine");
  platform::FileTime moved;
  ASSERT_EQ(platform::getFileTime(shm.dos("PRIVAT.BAK"), moved), dosOk);
  EXPECT_EQ(moved, stamp);
  EXPECT_TRUE(script.questions().empty());
}

TEST_F(FileServices, RenameWithinADrive) {
  writeHostFile(drive.host("A"), "a");
  EXPECT_TRUE(renameOrCopy(drive.dos("A"), drive.dos("B")));
  EXPECT_EQ(readHostFile(drive.host("B")), "a");
  script.answer(giveUpAnswer);
  // A has already become B, so this call has no source to move and asks about a missing file.
  EXPECT_FALSE(renameOrCopy(drive.dos("A"), drive.dos("C")));
  ASSERT_EQ(script.questions().size(), 1u);
  EXPECT_EQ(script.questions()[0].code, platform::dosFileNotFound);
}

TEST_F(FileServices, PrepareOverwriteMakesABackup) {
  writeHostFile(drive.host("PRIVAT.TQ7"), "neu");
  writeHostFile(drive.host("PRIVAT.BAK"), "alt");
  // False means that no confirmation is asked for. The file itself is moved to the .BAK name,
  // replacing the older backup, so the original name is free for the caller to write.
  EXPECT_EQ(prepareOverwrite(drive.dos("PRIVAT.TQ7"), false), cmOK);
  EXPECT_FALSE(hostFileExists(drive.host("PRIVAT.TQ7")));
  EXPECT_EQ(readHostFile(drive.host("PRIVAT.BAK")), "neu");
  // Nothing to overwrite: OK at once, nothing asked.
  EXPECT_EQ(prepareOverwrite(drive.dos("PRIVAT.TQ7"), true), cmOK);
  EXPECT_TRUE(script.questions().empty());
}

TEST_F(FileServices, PrepareOverwriteAsksFirst) {
  std::string name = drive.dos("PRIVAT.TQ7");
  // Only Yes moves the file away. No and Cancel give the same result, giveUpAnswer, so a caller
  // cannot tell them apart, and the file stays where it is.
  struct Case {
    int answer, result;
    bool moved;
  } cases[] = {{cmYes, cmOK, true}, {cmNo, giveUpAnswer, false}, {cmCancel, giveUpAnswer, false}};
  for (const Case& c : cases) {
    // The Yes case moves the file to its backup name, so it is written anew for the next round;
    // clearing the script keeps the count of questions at one per round.
    writeHostFile(drive.host("PRIVAT.TQ7"), "x");
    script.clear();
    script.answer(c.answer);
    EXPECT_EQ(prepareOverwrite(name, true), c.result);
    ASSERT_EQ(script.questions().size(), 1u);
    EXPECT_EQ(script.questions()[0].text, "Datei " + name + std::string(" überschreiben?"_cp));
    EXPECT_EQ(script.questions()[0].kind, MessageKind::confirmation);
    EXPECT_EQ(script.questions()[0].buttons, buttonsYesNoCancel);
    EXPECT_EQ(hostFileExists(drive.host("PRIVAT.TQ7")), !c.moved);
  }
}

TEST_F(FileServices, PrepareOverwriteOfABackupKeepsTheFile) {
  writeHostFile(drive.host("X.BAK"), "x");
  // The backup name of X.BAK is X.BAK itself. There is nothing to move it to, so the call returns
  // OK and leaves the file in place for the caller to overwrite.
  EXPECT_EQ(prepareOverwrite(drive.dos("X.BAK"), false), cmOK);
  EXPECT_EQ(readHostFile(drive.host("X.BAK")), "x");
}

TEST_F(FileServices, BackupCopyKeepsTheFileAndReplacesAnOlderCopy) {
  writeHostFile(drive.host("MV4.CFG"), "jetzt");
  writeHostFile(drive.host("MV4.BAK"), "alt");
  // Unlike prepareOverwrite, this copies instead of moving, so MV4.CFG must still be there
  // afterwards.
  EXPECT_TRUE(makeBackupCopy(drive.dos("MV4.CFG")));
  EXPECT_EQ(readHostFile(drive.host("MV4.CFG")), "jetzt");
  EXPECT_EQ(readHostFile(drive.host("MV4.BAK")), "jetzt");
  // A name that begins with its dot gets ".BAK" added.
  writeHostFile(drive.host(".profile"), "export A=1\n");
  EXPECT_TRUE(makeBackupCopy(drive.dos(".profile")));
  EXPECT_EQ(readHostFile(drive.host(".profile.BAK")), "export A=1\n");
  // A .BAK file is not deleted as its own backup.
  EXPECT_TRUE(makeBackupCopy(drive.dos("MV4.BAK")));
  EXPECT_EQ(readHostFile(drive.host("MV4.BAK")), "jetzt");
  // No file, no copy: the file-error dialog and false.
  EXPECT_FALSE(makeBackupCopy(drive.dos("NONE.CFG")));
  ASSERT_EQ(script.questions().size(), 1u);
  EXPECT_EQ(script.questions()[0].code, platform::dosFileNotFound);
}

TEST_F(FileServices, UniqueTempNameCheckDirectoryDeleteQuietly) {
  support::ScopedCurrentDirectory cwd(drive.hostRoot());
  std::string a = uniqueTempName();
  ASSERT_FALSE(a.empty());
  // The first three characters are the letter, the colon and the backslash, so the name lies in
  // the current directory, here the root.
  EXPECT_EQ(a.substr(0, 3), drive.root());
  EXPECT_FALSE(fileExists(a));  // deleted again at once
  // The first file no longer exists, so the names must differ by themselves and not because one of
  // them is taken.
  EXPECT_NE(uniqueTempName(), a);

  ASSERT_EQ(::mkdir(drive.host("SUB").c_str(), 0777), 0);
  // With false the result is 0 or the DOS error code and nothing is asked; with true a failure is
  // put to the user and the result is the answer given.
  EXPECT_EQ(checkDirectory(drive.dos("SUB"), false), 0);
  std::string dir;
  ASSERT_EQ(platform::currentDirectory(dir), dosOk);
  EXPECT_EQ(dir, drive.root());  // back where it was
  EXPECT_EQ(checkDirectory(drive.dos("NONE"), false), platform::dosPathNotFound);
  EXPECT_TRUE(script.questions().empty());
  script.answer(retryAnswer);
  EXPECT_EQ(checkDirectory(drive.dos("NONE"), true), retryAnswer);
  ASSERT_EQ(script.questions().size(), 1u);
  EXPECT_EQ(script.questions()[0].code, platform::dosPathNotFound);

  writeHostFile(drive.host("GONE"), "x");
  deleteQuietly(drive.dos("GONE"));
  EXPECT_FALSE(hostFileExists(drive.host("GONE")));
  // These calls have no file of their own left to delete. They are checked by returning normally,
  // without an exception or a crash.
  deleteQuietly(drive.dos("GONE"));
  deleteQuietly("Q:\\NOWHERE");
  deleteQuietly("");
}

}  // namespace
