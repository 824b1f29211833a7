// The menu bar, its pull-down boxes and the status line: keyboard and mouse,
// hot letters and hot keys, disabled entries, help contexts and hints.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/cp437.h"
#include "textui/application.h"
#include "textui/backend/headless_backend.h"

namespace textui::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr KeyCode kbUmlautU = 0x1A81;  // the ü key

class MenuApp : public Application {
 public:
  explicit MenuApp(std::unique_ptr<Backend> b) : Application(std::move(b)) { initialize(); }

  std::unique_ptr<MenuBar> initMenuBar(const Rect& r) override {
    Menu m;
    m.items = {
        subMenu("~D~atei", 1003,
                {menuItem("~L~aden", 1001, kbF3, 1020, "F3"), menuItem("~N~eu", 1002, kbF4, 1028, "F4"),
                 separatorLine(),
                 subMenu("~Z~eitraum laden", 1021,
                         {menuItem("~H~eute", 123, kbNoKey, 1022), menuItem("~D~atum", 124, kbNoKey, 1023)}),
                 menuItem("~B~eenden", cmQuit, kbAltX, 1039, "Alt-X")}),
        subMenu("~T~ermine", 1004,
                {menuItem("~B~earbeiten", 163, kbNoKey, 1049, "<Enter>"),
                 menuItem("~D~atum", 129, kbCtrlD, 1051, "Strg-D")}),
        subMenu("~F~enster", 1006,
                {menuItem("~Ü~berlappend"_cp, cmCascade, kbUmlautU, 1100),
                 menuItem("~U~ntereinander", cmTile, kbNoKey, 1101), menuItem("~Z~oom", cmZoom, kbF5, 1103, "F5")}),
    };
    return std::make_unique<MenuBar>(r, std::move(m));
  }

  class Hints : public StatusLine {
   public:
    using StatusLine::StatusLine;
    std::string hint(HelpContext c) override { return c > 1000 ? "Hinweis " + std::to_string(c) : std::string(); }
  };

  std::unique_ptr<StatusLine> initStatusLine(const Rect& r) override {
    std::vector<StatusDef> defs = {
        {2, 1229,
         {statusItem("~Alt-X~ Exit", kbAltX, cmQuit), statusItem("~F10~ Menü"_cp, kbF10, cmMenu),
          statusItem("~F8~ Monat", kbF8, 168), statusItem("", kbCtrlF5, cmResize), statusItem("", kbF1, cmHelp)}},
        {1, 1, {statusItem("~ESC~ Abbruch", kbNoKey, 0)}},
    };
    return std::make_unique<Hints>(r, std::move(defs));
  }

  // Help is taken where events are fetched, with the context of what is open.
  void getEvent(Event& event) override {
    Application::getEvent(event);
    if (event.what == evCommand && event.message.command == cmHelp) {
      helpAsked.push_back(currentHelpCtx());
      clearEvent(event);
    }
  }
  std::vector<HelpContext> helpAsked;

  void handleEvent(Event& event) override {
    // Every command the application sees, except the one that opens the menus.
    if (event.what == evCommand && event.message.command != cmMenu) commands.push_back(event.message.command);
    Application::handleEvent(event);
    if (event.what == evCommand) clearEvent(event);
  }

  std::vector<Command> commands;
};

class MenuTest : public ::testing::Test {
 protected:
  MenuTest() {
    auto b = std::make_unique<HeadlessBackend>(40, 12);
    backend = b.get();
    app = std::make_unique<MenuApp>(std::move(b));
    app->desktop()->helpCtx = 1001;
  }
  void play() {
    app->run();
    app->redraw();
  }
  std::vector<std::string> rows(int top, int bottom, int left = 0, int right = 40) const {
    return backend->lines(Rect(left, top, right, bottom));
  }
  std::uint8_t pal(int entry) const { return static_cast<std::uint8_t>(app->appPalette(ScreenKind::color)[static_cast<std::size_t>(entry - 1)]); }

  HeadlessBackend* backend;
  std::unique_ptr<MenuApp> app;
};

TEST_F(MenuTest, BarShowsMenusWithHotLettersHighlighted) {
  play();
  EXPECT_EQ(backend->line(0), "  Datei  Termine  Fenster               ");
  EXPECT_EQ(backend->attr(2, 0), pal(4));  // D: hot letter
  EXPECT_EQ(backend->attr(3, 0), pal(2));  // a: normal
  EXPECT_EQ(backend->line(11), " Alt-X Exit  F10 Menü  F8 Monat │ Hinwei");  // the desktop's hint, cut off
}

TEST_F(MenuTest, F10HighlightsTheBarEnterOpensArrowsMoveAndEnterRunsTheCommand) {
  backend->pushKey(kbF10);
  backend->pushAction([&] {
    EXPECT_THAT(rows(0, 2), ElementsAre("  Datei  Termine  Fenster               ",
                                         "░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░"));
    EXPECT_EQ(backend->attr(1, 0), pal(5));  // the highlighted bar entry
  });
  backend->pushKey(kbEnter);
  backend->pushAction([&] {
    EXPECT_THAT(rows(1, 9, 0, 24), ElementsAre("░┌──────────────────┐░░░",
                                                "░│ Laden         F3 │░░░",
                                                "░│ Neu           F4 │░░░",
                                                "░├──────────────────┤░░░",
                                                "░│ Zeitraum laden ► │░░░",
                                                "░│ Beenden    Alt-X │░░░",
                                                "░└──────────────────┘░░░",
                                                "░░░░░░░░░░░░░░░░░░░░░░░░"));
    EXPECT_EQ(backend->attr(3, 2), pal(7));  // highlighted entry, hot letter
    EXPECT_EQ(backend->attr(4, 2), pal(5));
    // The first two entries: frame and blanks in the menu colour, the hot letter
    // highlighted; the highlighted line across the whole inner width.
    EXPECT_THAT(backend->attrLines(Rect(1, 2, 9, 4)), ElementsAre("7020242020202020", "7070747070707070"));
    // The status line shows the hint of the highlighted entry.
    EXPECT_EQ(backend->line(11), " Alt-X Exit  F10 Menü  F8 Monat │ Hinwei");
  });
  backend->pushKey(kbDown);
  backend->pushAction([&] { EXPECT_EQ(app->currentHelpCtx(), 1028); });
  backend->pushKey(kbEnter);
  play();
  EXPECT_THAT(app->commands, ElementsAre(1002));
  EXPECT_EQ(backend->line(2), "░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░");  // closed
}

TEST_F(MenuTest, AltLetterOpensAMenuAtOnceAndEscClosesStepByStep) {
  backend->pushKey(kbAltT);
  backend->pushAction([&] {
    EXPECT_THAT(rows(1, 6, 7, 33), ElementsAre("░┌─────────────────────┐░░",
                                                "░│ Bearbeiten  <Enter> │░░",
                                                "░│ Datum        Strg-D │░░",
                                                "░└─────────────────────┘░░",
                                                "░░░░░░░░░░░░░░░░░░░░░░░░░░"));
    ASSERT_EQ(app->menuBar()->boxes().size(), 1u);
  });
  backend->pushKey(kbEsc);
  backend->pushAction([&] {
    EXPECT_TRUE(app->menuBar()->active());
    EXPECT_THAT(app->menuBar()->boxes(), IsEmpty());
  });
  backend->pushKey(kbEsc);
  backend->pushAction([&] { EXPECT_FALSE(app->menuBar()->active()); });
  play();
  EXPECT_THAT(app->commands, IsEmpty());
}

TEST_F(MenuTest, ArrowsMoveAcrossMenusAndIntoSubmenusHotLettersChoose) {
  struct Case {
    const char* name;
    std::vector<KeyCode> keys;
    std::vector<Command> expected;
  };
  const std::vector<Case> cases = {
      {"right to the next menu", {kbAltD, kbRight, kbDown, kbEnter}, {129}},
      {"left wraps to the last menu", {kbAltD, kbLeft, kbEnter}, {cmCascade}},
      {"into a submenu with Enter", {kbAltD, kbUp, kbUp, kbEnter, kbDown, kbEnter}, {124}},
      {"into a submenu with Right, out with Left", {kbAltD, kbEnd, kbUp, kbRight, kbLeft, kbEnd, kbEnter}, {cmQuit}},
      {"hot letters, no Alt needed inside", {kbAltD, 'z', 'h'}, {123}},
      {"Alt+letter of another menu inside one", {kbAltD, kbAltF, 'u'}, {cmTile}},
      {"umlaut hot letter", {kbAltF, 0x81}, {cmCascade}},
      {"separator skipped", {kbAltD, kbDown, kbDown, kbEnter, kbEnter}, {123}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    app->commands.clear();
    for (KeyCode k : c.keys) backend->pushKey(k);
    play();
    EXPECT_EQ(app->commands, c.expected);
    EXPECT_FALSE(app->menuBar()->active());
  }
}

TEST_F(MenuTest, UmlautKeyFiresAlsoWithoutItsScanCode) {
  // A terminal sends "ü" as the character alone (0x0081); the PC keyboard adds the
  // scan code (0x1A81). Both are the key of "~Ü~berlappend".
  backend->pushText("\x81");
  backend->pushKey(kbUmlautU);
  play();
  EXPECT_THAT(app->commands, ElementsAre(cmCascade, cmCascade));
}

TEST_F(MenuTest, DisabledEntryIsGreyedAndCannotBeChosen) {
  View::disableCommand(129);
  View::disableCommand(168);
  backend->pushKey(kbAltT);
  backend->pushAction([&] {
    EXPECT_EQ(backend->attr(10, 3), pal(3));  // "Datum", greyed, hot letter too
    EXPECT_EQ(backend->attr(9, 3), pal(3));
    EXPECT_EQ(backend->attr(24, 11), pal(3));  // the status line item of 168
  });
  backend->pushKey(kbDown);
  backend->pushAction([&] { EXPECT_EQ(backend->attr(10, 3), pal(6)); });  // highlighted and disabled
  backend->pushKey(kbEnter);
  backend->pushKey('d');
  backend->pushKey(kbEsc);
  backend->pushKey(kbEsc);
  backend->pushKey(kbCtrlD);  // its hot key does nothing either
  backend->pushKey(kbF8);
  play();
  EXPECT_THAT(app->commands, IsEmpty());
  View::enableCommand(129);
  backend->pushKey(kbCtrlD);
  play();
  EXPECT_THAT(app->commands, ElementsAre(129));
}

TEST_F(MenuTest, HotKeysGiveTheirCommandsFromAnywhere) {
  backend->pushKey(kbF3);
  backend->pushKey(kbUmlautU);
  backend->pushKey(kbF8);
  play();
  EXPECT_THAT(app->commands, ElementsAre(1001, cmCascade, 168));
}

TEST_F(MenuTest, MouseOpensAMenuAndChoosesAnEntry) {
  // "Fenster" spans columns 17-25 of the bar.
  backend->pushClick(Point{19, 0});
  backend->pushAction([&] {
    ASSERT_EQ(app->menuBar()->boxes().size(), 1u);
    EXPECT_EQ(app->menuBar()->boxes()[0]->getBounds().a, (Point{17, 1}));
  });
  backend->pushClick(Point{20, 4});  // "Zoom"
  play();
  EXPECT_THAT(app->commands, ElementsAre(cmZoom));

  app->commands.clear();
  backend->pushClick(Point{3, 0});
  backend->pushClick(Point{35, 8});  // outside: the menus close
  play();
  EXPECT_THAT(app->commands, IsEmpty());
  EXPECT_FALSE(app->menuBar()->active());

  // Press on the bar, drag down onto an entry, release there.
  backend->pushMouse(evMouseDown, Point{3, 0});
  backend->pushMouse(evMouseMove, Point{3, 2});
  backend->pushMouse(evMouseMove, Point{3, 3});
  backend->pushMouse(evMouseUp, Point{3, 3});
  play();
  EXPECT_THAT(app->commands, ElementsAre(1002));
}

TEST_F(MenuTest, StatusLineDefinitionFollowsTheHelpContext) {
  auto* w = app->insertWindow(std::make_unique<Window>(Rect(0, 0, 20, 6), "W", 1));
  w->helpCtx = 1180;
  backend->pushKey(kbCtrlF5);
  backend->pushAction([&] { EXPECT_EQ(backend->line(11), " ESC Abbruch                            "); });
  backend->pushKey(kbEnter);
  play();
  EXPECT_EQ(backend->line(11), " Alt-X Exit  F10 Menü  F8 Monat │ Hinwei");
  // A context outside every range shows no items.
  w->helpCtx = 3000;
  play();
  EXPECT_EQ(backend->line(11), " Hinweis 3000                           ");
}

TEST_F(MenuTest, ClickOnAStatusItemGivesItsCommand) {
  backend->pushClick(Point{27, 11});  // "F8 Monat"
  backend->pushClick(Point{38, 11});  // the hint: nothing
  // Press on one item, release on another: nothing.
  backend->pushMouse(evMouseDown, Point{3, 11});
  backend->pushMouse(evMouseMove, Point{15, 11});
  backend->pushMouse(evMouseUp, Point{15, 11});
  play();
  EXPECT_THAT(app->commands, ElementsAre(168));
}

TEST_F(MenuTest, StatusKeysWorkInsideMenusAndDialogs) {
  backend->pushKey(kbF1);  // on the desktop
  backend->pushKey(kbAltT);
  backend->pushKey(kbDown);
  backend->pushKey(kbF1);  // in the open menu: the entry's context; the menu stays open
  backend->pushAction([&] { EXPECT_EQ(app->menuBar()->boxes().size(), 1u); });
  backend->pushKey(kbEsc);
  backend->pushKey(kbEsc);
  play();
  EXPECT_THAT(app->helpAsked, ElementsAre(1001, 1051));

  Dialog d(Rect(0, 0, 20, 6), "Dialog");
  d.helpCtx = 1200;  // a context the first status definition covers
  backend->pushKey(kbF1);
  backend->pushKey(kbAltX);  // a status line command the dialog does not take
  backend->pushKey(kbCtrlF5);
  backend->pushKey(kbRight);
  backend->pushKey(kbEnter);
  backend->pushAction([&] { EXPECT_TRUE(d.getState(sfModal)); });
  backend->pushKey(kbEsc);
  EXPECT_EQ(app->executeDialog(d), cmCancel);
  EXPECT_EQ(d.origin(), (Point{1, 0}));
  EXPECT_THAT(app->helpAsked, ElementsAre(1001, 1051, 1200));
}

TEST_F(MenuTest, AltXQuitsTheLoop) {
  backend->pushKey(kbAltX);
  backend->pushKey(kbF3);  // not reached
  EXPECT_EQ(app->run(), cmQuit);
  EXPECT_THAT(app->commands, ElementsAre(cmQuit));
  EXPECT_FALSE(backend->drained());
}

}  // namespace
}  // namespace textui::testing
