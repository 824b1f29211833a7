// The file dialog on a temporary drive: the list of matching files, directories
// and drives, changing directories by typing and by double clicks, wildcards typed
// into the name line, the info pane, the full DOS name it returns and Esc.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <ctime>

#include "app_fixture.h"
#include "platform/dos_file.h"
#include "support/host_files.h"
#include "support/temp_drive.h"
#include "textui/control_commands.h"
#include "textui/file_dialog.h"

namespace textui::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class FileDialogTest : public AppFixture {
 protected:
  FileDialogTest() : AppFixture(60, 24) {
    ::mkdir(drive.host("TERMINE").c_str(), 0755);
    ::mkdir(drive.host("TERMINE/ALT").c_str(), 0755);
    support::writeHostFile(drive.host("PRIVAT.TQ7"), std::string(1234, 'x'));
    support::writeHostFile(drive.host("ARBEIT.TQ7"), "a");
    support::writeHostFile(drive.host("NOTIZ.TXT"), "n");
    support::writeHostFile(drive.host("TERMINE/VEREIN.TQ7"), "v");
    d = drive.root();
  }
  // The screen cell of list entry i: the dialog (49 x 20) is centred on the 22-line
  // desktop at (5, 2); the list starts at (3, 6) in it, 9 rows, columns 15 wide.
  static Point entry(int i) { return Point{5 + 3 + (i / 9) * 15 + 2, 2 + 6 + i % 9}; }
  std::vector<std::string> names(const FileDialog& f) const {
    std::vector<std::string> out;
    for (const platform::FoundFile& e : f.fileList()->entries())
      if (e.name.size() != 2 || e.name[1] != ':') out.push_back(FileList::displayName(e));
    return out;
  }
  void doubleClick(Point p) {
    backend->pushClick(p);
    backend->pushClick(p);
  }

  support::TempDrive drive;
  std::string d;  // "D:\"
};

TEST_F(FileDialogTest, ListsMatchingFilesThenDirectoriesThenDrives) {
  FileDialog f(d + "*.TQ7", "Datei laden", "~N~ame", 1);
  EXPECT_EQ(f.directory(), d);
  EXPECT_THAT(names(f), ElementsAre("ARBEIT.TQ7", "PRIVAT.TQ7", "TERMINE\\"));
  // Every mapped drive follows, this one among them.
  bool found = false;
  for (const platform::FoundFile& e : f.fileList()->entries()) found |= e.name == std::string(1, drive.letter()) + ":";
  EXPECT_TRUE(found);
  EXPECT_EQ(f.nameLine()->text(), "*.TQ7");

  backend->pushAction([&] {
    std::vector<std::string> r = rows(8, 11);
    EXPECT_THAT(r[0], HasSubstr("ARBEIT.TQ7"));
    EXPECT_THAT(r[1], HasSubstr("PRIVAT.TQ7"));
    EXPECT_THAT(r[2], HasSubstr("TERMINE\\"));
    EXPECT_THAT(rows(19, 20)[0], HasSubstr(d + "*.TQ7"));
  });
  backend->pushKey(kbEsc);
  EXPECT_EQ(app->executeDialog(f), cmCancel);
}

TEST_F(FileDialogTest, TypedDirectoriesAndDotDotChangeTheList) {
  FileDialog f(d + "*.TQ7", "Datei laden", "~N~ame", 1);
  backend->pushText("termine\\");
  backend->pushKey(kbEnter);
  backend->pushAction([&] {
    EXPECT_EQ(f.directory(), d + "TERMINE\\");
    EXPECT_THAT(names(f), ElementsAre("VEREIN.TQ7", "ALT\\", "..\\"));
    EXPECT_EQ(f.nameLine()->text(), "*.TQ7");
  });
  backend->pushText("..\\");
  backend->pushKey(kbEnter);
  backend->pushAction([&] { EXPECT_EQ(f.directory(), d); });
  backend->pushText("privat.tq7");
  backend->pushKey(kbEnter);
  EXPECT_EQ(app->executeDialog(f), cmFileOpen);
  EXPECT_EQ(f.fileName(), d + "PRIVAT.TQ7");
}

TEST_F(FileDialogTest, DoubleClicksOpenDirectoriesAndChooseFiles) {
  doubleClick(entry(2));  // TERMINE\ .
  doubleClick(entry(0));  // VEREIN.TQ7
  std::optional<std::string> name = fileDialog(d + "*.TQ7", "Datei laden", "~N~ame", 1);
  EXPECT_EQ(name, std::optional<std::string>(d + "TERMINE\\VEREIN.TQ7"));
}

TEST_F(FileDialogTest, ATypedWildcardChangesTheMaskAndAFullNameIsTakenAsItIs) {
  FileDialog f(d + "*.TQ7", "Notiz", "~D~atei", 2);
  backend->pushText("*.txt");
  backend->pushKey(kbEnter);
  backend->pushAction([&] {
    EXPECT_EQ(f.wildCard(), "*.TXT");
    EXPECT_THAT(names(f), ElementsAre("NOTIZ.TXT", "TERMINE\\"));
  });
  backend->pushText(d + "TERMINE\\NEU.TQ7");  // a new name is fine for saving
  backend->pushKey(kbEnter);
  EXPECT_EQ(app->executeDialog(f), cmFileOpen);
  EXPECT_EQ(f.fileName(), d + "TERMINE\\NEU.TQ7");
}

// A typed name without an extension takes the wildcard's, a name with one keeps it,
// and a wildcard that is no plain extension adds nothing; a directory of the typed
// name is entered instead.
TEST_F(FileDialogTest, ANameWithoutExtensionGetsTheWildcardsExtension) {
  ::mkdir(drive.host("ARCHIV").c_str(), 0755);
  struct Case {
    const char* mask;
    const char* typed;
    std::string expected;  // below the drive's root
  };
  const Case cases[] = {
      {"*.TQ7", "privat", "PRIVAT.TQ7"},
      {"*.TQ7", "neu", "NEU.TQ7"},
      {"*.TQ7", "termine\\verein", "TERMINE\\VEREIN.TQ7"},
      {"*.TQ7", "notiz.txt", "NOTIZ.TXT"},
      {"*.CX3", "privat.", "PRIVAT."},
      {"*.*", "privat", "PRIVAT"},
      {"*.T?7", "privat", "PRIVAT"},
      {"*.TQ7", "archiv", ""},  // a directory: the dialog changes into it and stays
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mask) + " " + c.typed);
    FileDialog f(d + c.mask, "Datei laden", "~N~ame", 1);
    backend->pushText(c.typed);
    backend->pushKey(kbEnter);
    if (c.expected.empty()) {
      backend->pushAction([&] { EXPECT_EQ(f.directory(), d + "ARCHIV\\"); });
      backend->pushKey(kbEsc);
      EXPECT_EQ(app->executeDialog(f), cmCancel);
    } else {
      EXPECT_EQ(app->executeDialog(f), cmFileOpen);
      EXPECT_EQ(f.fileName(), d + c.expected);
    }
  }
}

TEST_F(FileDialogTest, InfoPaneShowsSizeAndDateOfTheFocusedFile) {
  ::setenv("TZ", "UTC", 1);
  ::tzset();
  platform::FileTime t;
  t.seconds = 756720000;  // 24.12.1993 08:00 UTC
  ASSERT_EQ(platform::setFileTime(d + "PRIVAT.TQ7", t), platform::dosOk);
  FileDialog f(d + "*.TQ7", "Datei laden", "~N~ame", 1);
  backend->pushKey(kbTab);
  backend->pushKey(kbDown);
  backend->pushAction([&] {
    EXPECT_EQ(f.nameLine()->text(), "PRIVAT.TQ7");
    EXPECT_THAT(f.infoPane()->lineText(1), HasSubstr("PRIVAT.TQ7"));
    EXPECT_THAT(f.infoPane()->lineText(1), HasSubstr("1234  24.12.1993 08:00"));
    EXPECT_THAT(rows(20, 21)[0], HasSubstr("24.12.1993 08:00"));
  });
  backend->pushKey(kbEnter);
  EXPECT_EQ(app->executeDialog(f), cmFileOpen);
  EXPECT_EQ(f.fileName(), d + "PRIVAT.TQ7");
}

TEST_F(FileDialogTest, EscGivesNothing) {
  backend->pushText("privat.tq7");
  backend->pushKey(kbEsc);
  EXPECT_EQ(fileDialog(d + "*.TQ7", "Datei laden", "~N~ame", 1), std::nullopt);
}

TEST_F(FileDialogTest, AMissingDirectoryIsReportedAndTheDialogStays) {
  FileDialog f(d + "*.TQ7", "Datei laden", "~N~ame", 1);
  backend->pushText("FEHLT\\*.TQ7");
  backend->pushKey(kbEnter);
  backend->pushAction([&] {
    std::string all;
    for (const std::string& l : backend->lines()) all += l;
    EXPECT_THAT(all, HasSubstr("Ungültiges Verzeichnis!"));
  });
  backend->pushKey(kbEnter);
  backend->pushAction([&] { EXPECT_EQ(f.directory(), d); });
  backend->pushKey(kbEsc);
  EXPECT_EQ(app->executeDialog(f), cmCancel);
}

}  // namespace
}  // namespace textui::testing
