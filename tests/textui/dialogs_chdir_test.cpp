// The change-directory dialog on a temporary drive: its German buttons, "Wechseln" by
// the tree and by a typed name, "Ursprung", Ok changing the current directory, Esc
// leaving it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "app_fixture.h"
#include "platform/cp437.h"
#include "platform/dos_names.h"
#include "support/temp_drive.h"
#include "textui/chdir_dialog.h"

namespace textui::testing {
namespace {

using ::testing::ElementsAre;

// The tree's entries are CP437 bytes while the literals in this source are UTF-8, so expected
// names with box-drawing characters must be converted before comparing.
std::string cp(const char* utf8) { return platform::utf8ToCp437(utf8); }

class ChDirDialogTest : public AppFixture {
 protected:
  // A parent directory has to be made before those inside it. cwd is built from drive and declared
  // after it, so it is also destroyed first, while the temporary drive still exists.
  ChDirDialogTest() : AppFixture(60, 22), cwd(drive.hostRoot()) {
    ::mkdir(drive.host("TERMINE").c_str(), 0755);
    ::mkdir(drive.host("TERMINE/ALT").c_str(), 0755);
    ::mkdir(drive.host("TERMINE/NEU").c_str(), 0755);
    ::mkdir(drive.host("NOTIZEN").c_str(), 0755);
    d = drive.root();
  }
  // The result has no trailing backslash except at the root, unlike ChDirDialog::directory(),
  // which ends in one.
  std::string current() const {
    std::string dir;
    platform::currentDirectory(dir);
    return dir;
  }
  support::TempDrive drive;
  support::ScopedCurrentDirectory cwd;
  std::string d;
};

// Moving through the tree only fills the name line; the dialog's directory changes with Alt+W.
// Alt+U returns to the directory it started from, and after Esc the process is still in the root.
TEST_F(ChDirDialogTest, ShowsTheTreeAndChangesByTreeAndByName) {
  ChDirDialog dlg(3);
  EXPECT_EQ(dlg.directory(), d);
  backend->pushAction([&] {
    app->redraw();
    EXPECT_THAT(backend->lines(Rect(40, 8, 52, 16)), ElementsAre("    Ok    ▄ ",
                                                                 "  ▀▀▀▀▀▀▀▀▀ ",
                                                                 "            ",
                                                                 " Wechseln ▄ ",
                                                                 "  ▀▀▀▀▀▀▀▀▀ ",
                                                                 "            ",
                                                                 " Ursprung ▄ ",
                                                                 "  ▀▀▀▀▀▀▀▀▀ "));
  });
  EXPECT_THAT(dlg.tree()->list(), ElementsAre(d, cp("├─NOTIZEN"), cp("└─TERMINE")));
  backend->pushKey(kbTab);    // to the tree
  backend->pushKey(kbDown);
  // The root is entry 0 and NOTIZEN entry 1, so the second Down lands on TERMINE, entry 2.
  backend->pushKey(kbDown);   // TERMINE
  backend->pushAction([&] { EXPECT_EQ(dlg.nameLine()->text(), d + "TERMINE\\"); });
  backend->pushKey(kbAltW);
  backend->pushAction([&] {
    EXPECT_EQ(dlg.directory(), d + "TERMINE\\");
    // The tree now shows the path down to the chosen directory and its children. The sibling
    // NOTIZEN is gone, so TERMINE has moved up to entry 1 and keeps the focus.
    EXPECT_THAT(dlg.tree()->list(), ElementsAre(d, cp("└─TERMINE"), cp("  ├─ALT"), cp("  └─NEU")));
    EXPECT_EQ(dlg.tree()->focused(), 1);
  });
  backend->pushKey(kbAltN);   // the name line
  // A name without a drive or leading backslash is taken relative to the dialog's directory, here
  // TERMINE, and comes back in capitals.
  backend->pushText("neu");
  backend->pushKey(kbAltW);
  backend->pushAction([&] { EXPECT_EQ(dlg.directory(), d + "TERMINE\\NEU\\"); });
  backend->pushKey(kbAltU);
  backend->pushAction([&] { EXPECT_EQ(dlg.directory(), d); });
  backend->pushKey(kbEsc);
  EXPECT_EQ(app->executeDialog(dlg), cmCancel);
  EXPECT_EQ(current(), d.substr(0, 3));
}

// A refused name must leave the dialog open for another try. The second path is typed in lower
// case and still leads to TERMINE\ALT, now as the real current directory.
TEST_F(ChDirDialogTest, OkChangesTheCurrentDirectoryAndBadNamesAreRefused) {
  ChDirDialog dlg(3);
  backend->pushText(d + "FEHLT");
  backend->pushKey(kbEnter);
  backend->pushAction([&] {
    std::string all;
    // All rows are joined into one string, so the check does not depend on where the message box
    // appears.
    for (const std::string& l : backend->lines()) all += l;
    EXPECT_THAT(all, ::testing::HasSubstr("Ungültiges Verzeichnis!"));
    EXPECT_TRUE(dlg.getState(sfModal));
  });
  backend->pushKey(kbEnter);  // the message's OK
  backend->pushKey(kbHome);
  // The refused path is still in the name line and is cleared before the new one is typed.
  backend->pushKey(kbCtrlY);
  backend->pushText(d + "termine\\alt");
  backend->pushKey(kbEnter);
  EXPECT_EQ(app->executeDialog(dlg), cmOK);
  EXPECT_EQ(current(), d + "TERMINE\\ALT");
}

}  // namespace
}  // namespace textui::testing
