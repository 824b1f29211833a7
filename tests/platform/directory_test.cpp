/*
 * Checks wildcard matching, directory searches, directory changes and unique file creation against
 * real files in a temporary drive. Files are mostly made through host calls in mixed case and then
 * looked up by DOS name, so the results also show the upper-casing and the ordering of names. A
 * search starts with first and goes on with next until a code other than dosOk ends it; the search
 * helper wraps that loop and hands out the final code.
 */
#include "platform/directory.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "platform/dos_names.h"
#include "platform/temp_file.h"
#include "support/temp_drive.h"

namespace {

using namespace platform;

// Collects the names in the order the search delivers them. The code that stops the loop comes
// from first if nothing was found at all and from next otherwise, and end receives it in both
// cases.
std::vector<std::string> search(const std::string& pattern, unsigned attributes, DosError* end = nullptr) {
  std::vector<std::string> names;
  DirectorySearch s;
  FoundFile f;
  DosError e = s.first(pattern, attributes, f);
  for (; e == dosOk; e = s.next(f)) names.push_back(f.name);
  if (end != nullptr) *end = e;
  return names;
}

TEST(Wildcard, DosPatterns) {
  // A pattern of "*.*" also takes a name without a dot, but "*.TQ7" does not take the bare name
  // TQ7. In A.B.C the star covers A.B, so the extension is what follows the last dot.
  struct Case {
    const char* name;
    const char* pattern;
    bool matches;
  } cases[] = {
      {"PRIVAT.TQ7", "*.TQ7", true},   {"privat.tq7", "*.TQ7", true},  {"PRIVAT.TDX", "*.TQ7", false},
      {"PRIVAT.TQ7", "*.*", true},     {"README", "*.*", true},         {"README", "*", true},
      {"README", "READ?E", true},      {"READE", "READ?E", false},      {"PRIVAT.TQ7", "PRIV*.T?7", true},
      {"A.B.C", "*.C", true},          {"TQ7", "*.TQ7", false},         {"X", "", false},
      {"M\x9aLLER", "m\x81ller", true},  // ü matches Ü
      // "?" at the end of the name or of the extension may stand for nothing.
      {"PRIVAT.TQ7", "PRIVAT??.TQ7", true}, {"X.TQ", "*.TQ?", true},  {"READ", "READ??", true},
      {"READ.ME", "READ?.*", true},         {"READ.ME", "RE?.ME", false}, {"READ", "?READ", false},
  };
  for (const Case& c : cases) EXPECT_EQ(matchesWildcard(c.name, c.pattern), c.matches) << c.name << " ~ " << c.pattern;
}

TEST(DirectorySearch, FindsFilesByPatternWithAttributesSizesAndTimes) {
  support::TempDrive drive;
  std::ofstream(drive.host("privat.tq7")) << "12345";
  std::ofstream(drive.host("Privat.tdx")) << "1";
  std::ofstream(drive.host("GESCH.TQ7")) << "";
  std::ofstream(drive.host(".hidden.tq7")) << "";
  ASSERT_EQ(::mkdir(drive.host("Termine.tq7").c_str(), 0777), 0);  // a directory that matches too
  // Removing the write permission is what makes the search report attrReadOnly for this file
  // further down.
  ASSERT_EQ(::chmod(drive.host("GESCH.TQ7").c_str(), 0444), 0);

  EXPECT_EQ(search(drive.dos("*.TQ7"), attrNormalFiles), (std::vector<std::string>{"GESCH.TQ7", "PRIVAT.TQ7"}));
  // The attribute argument adds to the ordinary files instead of selecting by it: attrDirectory
  // brings in TERMINE.TQ7 and still lists the two files, and attrHidden does the same for the name
  // with a leading dot.
  EXPECT_EQ(search(drive.dos("*.tq7"), attrDirectory),
            (std::vector<std::string>{"GESCH.TQ7", "PRIVAT.TQ7", "TERMINE.TQ7"}));
  EXPECT_EQ(search(drive.dos("*.TQ7"), attrHidden),
            (std::vector<std::string>{".HIDDEN.TQ7", "GESCH.TQ7", "PRIVAT.TQ7"}));

  DirectorySearch s;
  FoundFile f;
  ASSERT_EQ(s.first(drive.dos("PRIVAT.*"), attrNormalFiles, f), dosOk);
  // PRIVAT.TDX comes before PRIVAT.TQ7 although it was created later, because results are expected
  // in name order, not in the order of the host directory.
  EXPECT_EQ(f.name, "PRIVAT.TDX");
  EXPECT_EQ(f.size, 1u);
  ASSERT_EQ(s.next(f), dosOk);
  EXPECT_EQ(f.name, "PRIVAT.TQ7");
  EXPECT_EQ(f.size, 5u);
  EXPECT_EQ(f.attributes & attrDirectory, 0u);
  FileTime t;
  ASSERT_EQ(getFileTime(drive.dos("PRIVAT.TQ7"), t), dosOk);
  EXPECT_EQ(f.time, t);
  EXPECT_EQ(s.next(f), dosNoMoreFiles);
  // Asking again after the end must give the same answer and not restart the search.
  EXPECT_EQ(s.next(f), dosNoMoreFiles);

  ASSERT_EQ(s.first(drive.dos("GESCH.TQ7"), attrNormalFiles, f), dosOk);
  EXPECT_NE(f.attributes & attrReadOnly, 0u);
  ASSERT_EQ(s.first(drive.dos("TERMINE.TQ7"), attrDirectory, f), dosOk);
  EXPECT_NE(f.attributes & attrDirectory, 0u);
}

TEST(DirectorySearch, DotEntriesOnlyBelowTheRoot) {
  support::TempDrive drive;
  ASSERT_EQ(makeDirectory(drive.dos("SUB")), dosOk);
  std::ofstream(drive.host("SUB/A.TXT")) << "";
  EXPECT_EQ(search(drive.dos("SUB\\*.*"), attrDirectory), (std::vector<std::string>{".", "..", "A.TXT"}));
  EXPECT_EQ(search(drive.dos("*.*"), attrDirectory), (std::vector<std::string>{"SUB"}));
  // A name ending in a backslash searches the whole directory, as "*.*" would. Without
  // attrDirectory the two dot entries stay out.
  EXPECT_EQ(search(drive.dos("SUB\\"), attrNormalFiles), (std::vector<std::string>{"A.TXT"}));
}

TEST(DirectorySearch, NothingFoundAndMissingDirectories) {
  support::TempDrive drive;
  ASSERT_EQ(mapDrive('S', ""), dosOk);
  std::ofstream(drive.host("FILE")) << "";
  // The first case has a directory to search but no match, which gives dosFileNotFound. If the
  // directory part is missing or is a plain file, the code is dosPathNotFound instead.
  struct Case {
    std::string pattern;
    DosError end;
  } cases[] = {
      {drive.dos("*.TQ7"), dosFileNotFound},
      {drive.dos("NODIR\\*.TQ7"), dosPathNotFound},
      {drive.dos("FILE\\*.*"), dosPathNotFound},
      {"S:\\*.*", dosInvalidDrive},
  };
  for (const Case& c : cases) {
    DosError end = dosOk;
    EXPECT_TRUE(search(c.pattern, attrAnyFile, &end).empty()) << c.pattern;
    EXPECT_EQ(end, c.end) << c.pattern;
  }
}

TEST(Directories, MakeChangeRemove) {
  support::TempDrive drive;
  // The test changes the current directory, which belongs to the whole process. As keep is
  // declared after drive, it is destroyed first.
  support::ScopedCurrentDirectory keep(drive.hostRoot());
  ASSERT_EQ(makeDirectory(drive.dos("Termine")), dosOk);
  EXPECT_EQ(makeDirectory(drive.dos("TERMINE")), dosAccessDenied);  // exists (in another case)
  EXPECT_EQ(makeDirectory(drive.dos("NO\\SUB")), dosPathNotFound);
  ASSERT_EQ(changeDirectory(drive.dos("termine")), dosOk);
  std::string dir;
  ASSERT_EQ(currentDirectory(dir), dosOk);
  // The directory was created as Termine and entered as termine, yet its DOS name is reported in
  // upper case.
  EXPECT_EQ(dir, drive.dos("TERMINE"));
  ASSERT_EQ(changeDirectory(".."), dosOk);
  ASSERT_EQ(currentDirectory(dir), dosOk);
  EXPECT_EQ(dir, drive.root());
  EXPECT_EQ(changeDirectory(drive.dos("NOWHERE")), dosPathNotFound);
  std::ofstream(drive.host("Termine/X")) << "";
  EXPECT_EQ(changeDirectory(drive.dos("TERMINE\\X")), dosPathNotFound);
  EXPECT_EQ(removeDirectory(drive.dos("TERMINE")), dosAccessDenied);  // not empty
  // The directory can only go once it is empty, so the file inside is deleted first.
  ASSERT_EQ(deleteFile(drive.dos("TERMINE\\X")), dosOk);
  EXPECT_EQ(removeDirectory(drive.dos("TERMINE")), dosOk);
  EXPECT_EQ(removeDirectory(drive.dos("TERMINE")), dosPathNotFound);
}

TEST(UniqueFile, EachNameIsNewAndTheFileIsOpen) {
  support::TempDrive drive;
  std::string first, second;
  DosFile a, b;
  ASSERT_EQ(createUniqueFile(drive.root(), a, first), dosOk);
  ASSERT_EQ(createUniqueFile(drive.root(), b, second), dosOk);
  EXPECT_NE(first, second);
  EXPECT_EQ(first.substr(0, 3), drive.root());
  // Three characters for the root, such as "D:\", and eight for the generated name.
  EXPECT_EQ(first.size(), 3u + 8u);
  EXPECT_TRUE(a.isOpen());
  EXPECT_EQ(a.writeAt(0, "x", 1), dosOk);
  EXPECT_TRUE(isExistingFile(first));
  DosFile c;
  std::string name;
  EXPECT_EQ(createUniqueFile(drive.dos("NODIR"), c, name), dosPathNotFound);
}

}  // namespace
