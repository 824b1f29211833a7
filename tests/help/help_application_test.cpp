// The help in the running program: F1 from windows, menus, dialogs and the help
// window itself, the commands of the menu "~H~ilfe", and "~D~okumentation".
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <memory>

#include "app/commands.h"
#include "app/main_application.h"
#include "app/startup.h"
#include "app/subsystem_wiring.h"
#include "common/prompter.h"
#include "common/scripted_prompter.h"
#include "help/help_system.h"
#include "help/help_window.h"
#include "help_test_files.h"
#include "platform/cp437.h"
#include "support/scoped_env.h"
#include "textui/backend/headless_backend.h"
#include "textui/input_line.h"

namespace help {
namespace {

using namespace textui;

// Drives a whole application without a screen and checks which help page appears where. The
// fixture writes a small help file, builds the application on a headless backend and installs a
// prompter that records messages. A test first queues keys and actions, then starts the event
// loop; queued actions look at the state between two keys, and checks after the loop see what is
// left. Help shown on the desktop is found among its windows, while help run over a menu or dialog
// exists only during the loop, so its values are copied out by an action.
std::string utf8(std::string_view cp437) { return platform::cp437ToUtf8(cp437); }

// Stands in for the appointment list: F1 needs only a window that carries a help context.
class ContextWindow : public Window {
 public:
  explicit ContextWindow(HelpContext context) : Window(Rect(0, 0, 50, 12), "Liste") { helpCtx = context; }
};

class HelpApplicationTest : public ::testing::Test {
 protected:
  // The help file must be on disk before the application is wired. The previous help page is state
  // outside the fixture, so it is set to 0 to keep a page from an earlier test out of this one.
  HelpApplicationTest() {
    testing::writeHelpFile(programDir, testing::bytesOf(testing::imageOf(testing::smallHelp)));
    auto b = std::make_unique<HeadlessBackend>(80, 25);
    backend = b.get();
    app = std::make_unique<app::MainApplication>(std::move(b));
    app::wireSubsystems(*app, startup);
    setPreviousHelpPage(0);
  }
  // Ends the application while the prompter, hooks and directories it may use still exist.
  ~HelpApplicationTest() override { app.reset(); }

  void play() {
    app->run();
    app->redraw();
  }
  // Finds desktop windows only; a modal help window is not among them. The pointers stay owned by
  // the desktop.
  std::vector<HelpWindow*> helpWindows() const {
    std::vector<HelpWindow*> out;
    for (View* v : app->desktop()->windows())
      if (auto* h = dynamic_cast<HelpWindow*>(v)) out.push_back(h);
    return out;
  }
  // The modal help window while it runs: the front view of the application.
  HelpWindow* modalHelp() const { return dynamic_cast<HelpWindow*>(app->at(0)); }

  support::TempDrive programDir;
  // Members are initialised in this order, so the variable and the current directory are set
  // before the constructor body builds the application.
  support::ScopedEnv dir{"MV4DIR", programDir.hostRoot()};
  support::TempDrive work;
  support::ScopedCurrentDirectory cd{work.hostRoot()};
  common::ScriptedPrompter script;
  common::ScopedPrompter installed{script};
  app::StartupHooks startup;
  // Owned by the application and valid only as long as it lives.
  HeadlessBackend* backend = nullptr;
  std::unique_ptr<app::MainApplication> app;
};

TEST_F(HelpApplicationTest, F1OnTheListWindowOpensOneHelpWindowAndBringsItBack) {
  Window* list = app->openWindow(std::make_unique<ContextWindow>(app::hcAppointmentList));
  backend->pushKey(kbF1);
  backend->pushAction([&] {
    // A failing ASSERT leaves only this lambda; the test itself runs on.
    ASSERT_EQ(helpWindows().size(), 1u);
    EXPECT_EQ(helpWindows()[0]->viewer()->currentPage(), 1u) << "the page of context 1180";
    EXPECT_NE(helpWindows()[0]->number, 0) << "a numbered desktop window";
    // Without this the second F1 would come from the help window and show the help on help instead
    // of the list's page.
    list->select();
  });
  backend->pushKey(kbF1);
  play();
  ASSERT_EQ(helpWindows().size(), 1u) << "no second help window";
  EXPECT_EQ(app->desktop()->current(), helpWindows()[0]) << "brought to the front";
  EXPECT_EQ(app->helpWindow, helpWindows()[0]);
}

TEST_F(HelpApplicationTest, F1InTheHelpWindowShowsTheHelpOnHelp) {
  backend->pushKey(kbF1);  // on the desktop: page 1
  backend->pushKey(kbF1);  // in the help window: its own context
  play();
  ASSERT_EQ(helpWindows().size(), 1u);
  EXPECT_EQ(helpWindows()[0]->viewer()->currentPage(), 2u);
  EXPECT_EQ(previousHelpPage(), 1u);
}

TEST_F(HelpApplicationTest, F1InAMenuRunsTheModalHelpAboveItAndF1ThereShowsHelpOnHelp) {
  std::vector<unsigned> pages;
  int top = -1, number = -1;
  backend->pushKey(kbAltD);  // the menu "Datei"
  backend->pushKey(kbF1);
  backend->pushAction([&] {
    HelpWindow* help = modalHelp();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(app->helpInUse);
    pages.push_back(help->viewer()->currentPage());
    top = help->getBounds().a.y;
    number = help->number;
    app->idle();
    EXPECT_TRUE(View::commandEnabled(app::cmHelpNextPage)) << "paging works in the modal help";
  });
  backend->pushKey(kbF1);  // inside the running help: help on help, in the same window
  backend->pushAction([&] {
    HelpWindow* help = modalHelp();
    ASSERT_NE(help, nullptr);
    pages.push_back(help->viewer()->currentPage());
  });
  backend->pushKey(kbEsc);  // closes the help, the menu is still open
  backend->pushAction([&] {
    EXPECT_FALSE(app->helpInUse);
    EXPECT_EQ(modalHelp(), nullptr);
  });
  backend->pushKey(kbEsc);
  play();
  EXPECT_EQ(pages, (std::vector<unsigned>{1, 2}));
  EXPECT_EQ(top, 2) << "one line below the help window's place on the desktop";
  EXPECT_EQ(number, 0);
  EXPECT_TRUE(helpWindows().empty()) << "nothing left on the desktop";
}

// There is no play() here because executeDialog takes the queued events itself. All keys must
// therefore be queued before it, including the second Esc that ends the dialog. If no modal help
// appears, page stays 0 and the check fails.
TEST_F(HelpApplicationTest, F1InADialogShowsThePageOfTheFocusedControl) {
  unsigned page = 0;
  backend->pushKey(kbF1);
  backend->pushAction([&] {
    if (HelpWindow* help = modalHelp()) page = help->viewer()->currentPage();
  });
  backend->pushKey(kbEsc);  // the help
  backend->pushKey(kbEsc);  // the dialog
  Dialog dialog(Rect(0, 0, 40, 8), "Termin eingeben");
  auto* text = dialog.insert(std::make_unique<InputLine>(Rect(2, 2, 30, 3), 255));
  text->helpCtx = 1335;
  text->select();
  app->executeDialog(dialog);
  EXPECT_EQ(page, 3u);
}

TEST_F(HelpApplicationTest, TheHelpMenusCommandsShowTheirPagesInTheDesktopWindow) {
  std::vector<unsigned> pages;
  // Notes 0 when no help window is open, so a missing window shows up as a wrong page in the list.
  auto note = [&] { pages.push_back(helpWindows().empty() ? 0 : helpWindows()[0]->viewer()->currentPage()); };
  backend->pushKey(kbCtrlF1);  // contents: the second entry
  backend->pushKey(kbDown);
  backend->pushKey(kbEnter);
  backend->pushAction(note);
  backend->pushKey(kbShiftF1);  // index: "Ende" is on page 3 only
  backend->pushText("ende");
  backend->pushKey(kbEnter);
  backend->pushAction(note);
  backend->pushKey(kbAltF1);  // the page before
  backend->pushAction(note);
  backend->pushKey(kbAltN);  // the next page, through the status line
  backend->pushAction(note);
  play();
  EXPECT_EQ(pages, (std::vector<unsigned>{2, 3, 2, 3}));
  EXPECT_EQ(helpWindows().size(), 1u);
  EXPECT_TRUE(script.questions().empty());
}

TEST_F(HelpApplicationTest, WithoutTheHelpFileF1SaysSo) {
  // The fixture has already written the file, so the missing help is brought about by closing it.
  closeHelpFile();
  backend->pushKey(kbF1);
  play();
  ASSERT_EQ(script.questions().size(), 1u);
  EXPECT_EQ(utf8(script.questions()[0].text), "Zugriff auf MV4.HLP nicht möglich!");
  EXPECT_TRUE(helpWindows().empty());
}

class DocumentationTest : public HelpApplicationTest {
 protected:
  // The script writes its parameters to "args" in the work directory and ends with the given code.
  // It manages with the empty PATH because /bin/sh is named in full and echo is built into the
  // shell.
  void writeFormatter(int exitCode) {
    const std::string formatter = programDir.host("formhlp");
    support::writeHostFile(formatter, "#!/bin/sh\necho \"$@\" > '" + work.host("args") + "'\nexit " +
                                     std::to_string(exitCode) + "\n");
    ::chmod(formatter.c_str(), 0755);
  }
  void run() {
    // Sent from a queued action so that the command arrives while the event loop is running.
    backend->pushAction([&] { message(app.get(), evCommand, app::cmDocumentation); });
    play();
  }
  support::TempDrive emptyPath;
  // Keeps a formatter installed on the host from being found, so only the one in programDir can
  // count.
  support::ScopedEnv path{"PATH", emptyPath.hostRoot()};
};

TEST_F(DocumentationTest, AMissingFormatterIsReported) {
  run();
  ASSERT_EQ(script.questions().size(), 1u);
  // The literal is in two parts because "\x03" would otherwise take the D and a of "Datei" as
  // further hex digits.
  EXPECT_EQ(utf8(script.questions()[0].text), "\x03" "Datei formhlp nicht gefunden!");
}

TEST_F(DocumentationTest, TheFormatterRunsWithTheParameterV) {
  writeFormatter(0);
  run();
  EXPECT_TRUE(script.questions().empty());
  EXPECT_EQ(support::readHostFile(work.host("args")), "v\n");
  EXPECT_TRUE(helpFile().isOpen()) << "the help file is open again";
}

TEST_F(DocumentationTest, AFailedFormattingIsReported) {
  writeFormatter(3);
  run();
  ASSERT_EQ(script.questions().size(), 1u);
  EXPECT_EQ(utf8(script.questions()[0].text), "\x03" "Fehler bei der Formatierung!");
}

}  // namespace
}  // namespace help
