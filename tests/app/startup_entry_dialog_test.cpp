// The start-up entry on the headless screen: the start file's lines in the dialog,
// deleting, inserting the line with a chosen configuration file, writing only after
// "O~k~" with a change, and a start file that is not there.
#include "app/startup_entry_dialog.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/app_fixture.h"
#include "common/scripted_prompter.h"
#include "platform/system_info.h"
#include "support/host_files.h"
#include "support/scoped_env.h"

namespace app::testing {
namespace {

using namespace textui;
using ::testing::ElementsAre;
using support::readHostFile;
using support::writeHostFile;

// The prompter is declared before the object that installs it, so it exists first and goes last.
// HOME points into the temporary drive, which keeps the tests away from the real user's start
// file. With SHELL set to /bin/sh the file chosen is .profile, and the cleared MV4_AUTOEXEC keeps
// the caller's environment from naming another.
class StartupEntryDialogTest : public AppFixture {
 protected:
  support::ScopedEnv home{"HOME", work.hostRoot()};
  support::ScopedEnv shell{"SHELL", "/bin/sh"};
  support::ScopedEnv noOther{"MV4_AUTOEXEC", nullptr};
  common::ScriptedPrompter script;
  common::ScopedPrompter installed{script};
  std::string profile = work.host(".profile");
  const std::string original = "# Anmeldung\nexport PATH=\"$HOME/bin:$PATH\"\numask 022\n";
};

// Input is queued before the call, because editStartupBatch returns only when its dialog has
// closed.
TEST_F(StartupEntryDialogTest, TheLinesAreShownWithThePlaceholder) {
  writeHostFile(profile, original);
  backend->pushAction([&] {
    // The ranges are half open: rows 4 to 18 and columns 5 to 74, so r[0] is the frame line with
    // the title.
    std::vector<std::string> r = rows(4, 19, 5, 75);  // 70 x 15, centred
    EXPECT_NE(r[0].find(" " + work.hostRoot() + "/.profile "), std::string::npos) << screenText();
    // The blank row after "umask 022" is the placeholder, the entry below the last line where a
    // new line can be inserted.
    EXPECT_THAT(std::vector<std::string>(r.begin() + 1, r.begin() + 6),
                ElementsAre("║ Autoexec:                                                          ║",
                            "║ # Anmeldung                                          ▲     Ok     ▄║",
                            "║ export PATH=\"$HOME/bin:$PATH\"                        ■  ▀▀▀▀▀▀▀▀▀▀▀║",
                            "║ umask 022                                            ▒             ║",
                            "║                                                      ▒   Zurück   ▄║"))
        << screenText();
    EXPECT_NE(r[8].find("Löschen"), std::string::npos);
    EXPECT_NE(r[11].find("Einfügen"), std::string::npos);
  });
  backend->pushKey(kbEnter);  // O~k~ without a change: nothing is written
  editStartupBatch(*app);
  EXPECT_EQ(readHostFile(profile), original);
  EXPECT_FALSE(support::hostFileExists(work.host(".profile.BAK")));
}

TEST_F(StartupEntryDialogTest, DeleteAndInsertThenWriteWithTheBackupFirst) {
  writeHostFile(profile, original);
  writeHostFile(work.host("MV4.CFG"), "Voranzeige=3\r\n");
  backend->pushKey(kbDown);
  backend->pushKey(kbAltL);  // the PATH line goes
  backend->pushKey(kbEnd);   // the placeholder
  backend->pushKey(kbAltL);  // nothing happens on it
  backend->pushKey(kbAltE);
  backend->pushAction([&] { EXPECT_NE(screenText().find("Konfigurationsdatei wählen"), std::string::npos) << screenText(); });
  // Typed in lower case, yet the entry written below names the file as it is spelled on the host,
  // MV4.CFG.
  backend->pushText("mv4.cfg");
  backend->pushKey(kbEnter);
  backend->pushAction([&] { EXPECT_NE(screenText().find("║ if [ -t 0 ] && [ -t 1 ]; then "), std::string::npos) << screenText(); });
  backend->pushKey(kbEnter);
  editStartupBatch(*app);
  EXPECT_EQ(readHostFile(work.host(".profile.BAK")), original);
  EXPECT_EQ(readHostFile(profile), "# Anmeldung\numask 022\nif [ -t 0 ] && [ -t 1 ]; then " +
                                       platform::programHostFile() + " /c" + work.hostRoot() + "/MV4.CFG; fi\n");
  EXPECT_TRUE(script.questions().empty());
}

// The deletion touches only the dialog's own list, so leaving with Alt-Z makes neither a new file
// nor a backup.
TEST_F(StartupEntryDialogTest, CancelledChangesAreNotWritten) {
  writeHostFile(profile, original);
  backend->pushKey(kbAltL);
  backend->pushKey(kbAltZ);  // "~Z~urück"
  editStartupBatch(*app);
  EXPECT_EQ(readHostFile(profile), original);
  EXPECT_FALSE(support::hostFileExists(work.host(".profile.BAK")));
}

TEST_F(StartupEntryDialogTest, AMissingStartFileIsNamed) {
  // No key is queued here: without a start file the call gives its message and returns without
  // waiting for input.
  editStartupBatch(*app);
  ASSERT_EQ(script.questions().size(), 1u);
  EXPECT_EQ(script.questions()[0].kind, common::MessageKind::error);
  EXPECT_EQ(script.questions()[0].text, "\x03" + work.hostRoot() + "/.profile nicht gefunden!");
  EXPECT_FALSE(support::hostFileExists(profile)) << "not made";

  // Overrides the fixture's setting until the test ends, this time with a DOS name.
  support::ScopedEnv other("MV4_AUTOEXEC", work.dos("AUTOEXEC.BAT"));
  writeHostFile(work.host("AUTOEXEC.BAT"), "@ECHO OFF\r\nPATH C:\\DOS\r\n");
  backend->pushKey(kbAltL);
  backend->pushKey(kbEnter);
  editStartupBatch(*app);
  EXPECT_EQ(readHostFile(work.host("AUTOEXEC.BAT")), "PATH C:\\DOS\r\n") << "the CR stays with its line";
  // An existing extension is replaced by BAK, while .profile, whose only dot leads the name, gets
  // it appended as .profile.BAK.
  EXPECT_EQ(readHostFile(work.host("AUTOEXEC.BAK")), "@ECHO OFF\r\nPATH C:\\DOS\r\n");
}

}  // namespace
}  // namespace app::testing
