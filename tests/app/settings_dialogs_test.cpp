// The colour, mouse, video and "Statuszeile" dialogs with the program wired, and
// MV4.COL read at start: the mouse delay tried and put back, the right button's five
// commands, the screen asked for 25 or 50 lines, a colour edited on a copy of the
// palette, the info line kept off across a start, a file cut short at start, and the
// free-memory figure of the info line.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "app/app_fixture.h"
#include "app/colour_file.h"
#include "app/colour_groups.h"
#include "app/colour_settings.h"
#include "app/commands.h"
#include "app/info_line_view.h"
#include "app/mouse_dialog.h"
#include "app/subsystem_wiring.h"
#include "appointments/appointment_list_view.h"
#include "appointments/appointment_list_window.h"
#include "appointments/today_list.h"
#include "appointments/appointment_store.h"
#include "appointments/load_file_dialog.h"
#include "appointments/loaded_files.h"
#include "appointments/open_lists.h"
#include "common/scripted_prompter.h"
#include "platform/clock.h"
#include "platform/cp437.h"
#include "support/host_files.h"
#include "support/scoped_env.h"
#include "textui/palette.h"

namespace app::testing {
namespace {

using namespace textui;

class SettingsTest : public AppFixture {
 protected:
  SettingsTest() { wire(); }
  ~SettingsTest() override { appointments::loadFileDialogHooks().fileDialog = {}; }

  void wire() {
    StartupHooks hooks;
    wireSubsystems(*app, hooks);
  }
  void restart(int height = 25) {
    app.reset();
    auto b = std::make_unique<HeadlessBackend>(80, height);
    backend = b.get();
    app = std::make_unique<MainApplication>(std::move(b));
    wire();
  }
  std::string colourFile() const { return program.host("MV4.COL"); }
  std::vector<std::uint8_t> colourBytes() const {
    const std::string s = support::readHostFile(colourFile());
    return std::vector<std::uint8_t>(s.begin(), s.end());
  }
  void openMenuEntry(char letter) {
    backend->pushKey(kbAltO);
    backend->pushText(std::string(1, letter));
  }
  bool shows(std::string_view utf8) const {
    for (const auto& l : backend->lines())
      if (l.find(utf8) != std::string::npos) return true;
    return false;
  }

  common::ScriptedPrompter script;
  common::ScopedPrompter installed{script};
};

TEST_F(SettingsTest, TheMouseDialogTriesTheDelayAndPutsItBackWhenLeft) {
  ASSERT_EQ(app->mouse.doubleClickTicks, defaultDoubleClickTicks);
  openMenuEntry('m');
  int during = 0;
  bool dialogShown = false;
  backend->pushKey(kbAltM);  // the label takes the focus to the scroll bar
  backend->pushKey(kbRight);
  backend->pushAction([&] {
    during = backend->doubleClickDelay();
    dialogShown = shows("Maus Einstellungen") && shows("++     +     +-     -    --");
  });
  backend->pushKey(kbEsc);
  play();
  EXPECT_TRUE(dialogShown);
  EXPECT_EQ(during, 9 * 55) << "the new delay at once, for the test field";
  EXPECT_EQ(app->mouse.doubleClickTicks, 8);
  EXPECT_EQ(backend->doubleClickDelay(), 8 * 55);
  EXPECT_FALSE(std::filesystem::exists(colourFile())) << "nothing written";
}

TEST_F(SettingsTest, TheMouseDialogKeepsItsChoicesInTheColourFile) {
  openMenuEntry('m');
  backend->pushKeys({kbUp, kbUp});  // from "Kal.-Anzeigen" to "Datei-Heute"
  backend->pushKey(kbAltV);         // "Knöpfe ~v~ertauschen"
  backend->pushKey(kbAltM);
  backend->pushKeys({kbRight, kbRight, kbEnter});
  play();
  EXPECT_EQ(app->rightButtonCommand, cmLoadToday);
  EXPECT_TRUE(app->mouse.swapButtons);
  EXPECT_TRUE(backend->buttonsSwapped());
  EXPECT_EQ(app->mouse.doubleClickTicks, 10);
  const std::vector<std::uint8_t> b = colourBytes();
  ASSERT_EQ(b.size(), colourFileSize);
  EXPECT_EQ(b[445], 10);
  EXPECT_EQ(b[447], 1);
  EXPECT_EQ(b[448] | (b[449] << 8), 123);

  restart();
  EXPECT_EQ(app->rightButtonCommand, cmLoadToday) << "read again at the next start";
  EXPECT_TRUE(backend->buttonsSwapped());
  EXPECT_EQ(backend->doubleClickDelay(), 10 * 55);
}

// The test field lights up at a double click and goes dark at the next one.
TEST_F(SettingsTest, TheTestFieldAnswersDoubleClicks) {
  DoubleClickTestField field(Rect(0, 0, 27, 1));
  Event e;
  e.what = evMouseDown;
  e.mouse.doubleClick = false;
  field.handleEvent(e);
  EXPECT_FALSE(field.lit()) << "a single click";
  for (bool expected : {true, false}) {
    e.what = evMouseDown;
    e.mouse.doubleClick = true;
    field.handleEvent(e);
    EXPECT_EQ(field.lit(), expected);
  }
}

// A window that notes the right button's commands that reach it (the focused
// window sees every command first).
class CommandRecorder : public Window {
 public:
  explicit CommandRecorder(std::vector<Command>& seen) : Window(Rect(1, 1, 30, 8), "Zeuge"), seen_(seen) {}
  void handleEvent(Event& event) override {
    if (event.what == evCommand) {
      const Command c = event.message.command;
      if (c == cmLoadFile || c == cmLoadToday || c == cmLoadCalendar || c == cmShowCalendar) seen_.push_back(c);
    }
    Window::handleEvent(event);
  }

 private:
  std::vector<Command>& seen_;
};

// Each choice of "~R~echter Knopf:" makes a right click anywhere give its command;
// "Nichts" gives none.
TEST_F(SettingsTest, TheRightButtonGivesTheChosenCommand) {
  std::vector<Command> given;
  for (Command c : {cmLoadFile, cmLoadToday, cmShowCalendar}) app->commandHandlers[c] = [] {};
  app->openWindow(std::make_unique<CommandRecorder>(given));
  const struct {
    int ups;  // from "Kal.-Anzeigen"
    Command expected;
  } choices[] = {{4, 0}, {3, cmLoadFile}, {2, cmLoadToday}, {1, cmLoadCalendar}, {0, cmShowCalendar}};
  for (const auto& choice : choices) {
    app->rightButtonCommand = cmShowCalendar;
    openMenuEntry('m');
    for (int i = 0; i < choice.ups; ++i) backend->pushKey(kbUp);
    backend->pushKey(kbEnter);
    backend->pushAction([&] { given.clear(); });
    backend->pushPause(1000);  // not a double click with the click before
    backend->pushClick({60, 15}, mbRightButton);
    play();
    EXPECT_EQ(app->rightButtonCommand, choice.expected);
    if (choice.expected == 0) {
      EXPECT_TRUE(given.empty());
    } else {
      EXPECT_EQ(given, std::vector<Command>{choice.expected});
    }
  }
}

// "Datei-Heute" on the right button: the today list of the chosen file without the
// preview days of the configuration, as "~H~eute" in "~Z~eitraum laden" opens it; an
// appointment that asks for its own preview is announced still.
TEST_F(SettingsTest, DateiHeuteOnTheRightButtonOpensTodaysListWithoutPreview) {
  platform::ScopedClock clock({2026, 12, 10, 8, 0, 0, 0});
  app->config.previewDays = 3;
  script.answer(common::cmYes);  // "Neue Datei anlegen?"
  appointments::openWholeFile(work.dos("PRIVAT.TQ7"));
  storage::AppointmentFile* file = appointments::loadedFiles().find(work.dos("PRIVAT.TQ7"));
  ASSERT_NE(file, nullptr);
  const struct {
    int fromToday;
    int ownPreview;
    const char* text;
  } entries[] = {{0, 0, "Heute"}, {1, 0, "Morgen"}, {2, 5, "Bald, angekündigt"}};
  for (const auto& e : entries) {
    appointments::Appointment a = appointments::newAppointment(file);
    a.record.key.day = appointments::systemToday() + e.fromToday;
    a.record.text = e.text;
    a.record.previewDays = static_cast<std::int16_t>(e.ownPreview);
    a.editState = appointments::esKeyChanged;
    ASSERT_TRUE(appointments::storeAppointment(a, *file));
  }
  appointments::saveFile(*file);
  app->desktop()->destroy(app->desktop()->windows()[0]);
  Group::collectGarbage();
  appointments::loadFileDialogHooks().fileDialog = [this](std::string_view, std::string_view, std::string_view) {
    return std::optional<std::string>(work.dos("PRIVAT.TQ7"));
  };
  app->rightButtonCommand = cmLoadToday;
  backend->pushClick({40, 12}, mbRightButton);
  play();
  ASSERT_EQ(app->desktop()->windows().size(), 1u);
  auto* view = appointments::listViewOf(app->desktop()->windows()[0]);
  ASSERT_NE(view, nullptr);
  std::vector<std::string> texts;
  for (std::size_t i = 0; i < view->list()->size(); ++i) texts.push_back(view->list()->at(i).record.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"Heute", "Bald, angekündigt"}));
  EXPECT_EQ(view->list()->previewDays, 0);
}

TEST_F(SettingsTest, TheVideoDialogAsksForTheOtherNumberOfLines) {
  openMenuEntry('v');
  bool first = false;
  backend->pushAction([&] { first = shows("(•) 25    Zeilen") && shows("( ) 43/50 Zeilen"); });
  backend->pushKeys({kbDown, kbEnter});
  play();
  EXPECT_TRUE(first);
  EXPECT_EQ(backend->size().y, 50);

  openMenuEntry('v');
  bool second = false;
  backend->pushAction([&] { second = shows("( ) 25    Zeilen") && shows("(•) 43/50 Zeilen"); });
  backend->pushKey(kbEnter);  // unchanged: nothing happens
  play();
  EXPECT_TRUE(second);
  EXPECT_EQ(backend->size().y, 50);

  openMenuEntry('v');
  backend->pushKeys({kbUp, kbEsc});  // changed but left with "~Z~urück"
  play();
  EXPECT_EQ(backend->size().y, 50);
  openMenuEntry('v');
  backend->pushKeys({kbUp, kbEnter});
  play();
  EXPECT_EQ(backend->size().y, 25);
}

class MonochromeSettingsTest : public AppFixture {
 protected:
  MonochromeSettingsTest() : AppFixture(ScreenKind::monochrome) {
    StartupHooks hooks;
    wireSubsystems(*app, hooks);
  }
};

TEST_F(MonochromeSettingsTest, NoVideoModeOnAMonochromeScreen) {
  bool dialog = true;
  backend->pushAction([&] {
    Event e;
    e.what = evCommand;
    e.message.command = cmVideoMode;
    app->handleEvent(e);
  });
  backend->pushAction([&] {
    app->redraw();
    dialog = false;
    for (const auto& l : backend->lines())
      if (l.find("Videomodus") != std::string::npos) dialog = true;
  });
  play();
  EXPECT_FALSE(View::commandEnabled(cmVideoMode));
  EXPECT_FALSE(dialog);
}

// The groups and items the colour dialog offers, with the palette entries they edit.
TEST(ColourGroups, EveryGroupWithItsItemsAndEntries) {
  const struct {
    const char* name;
    std::size_t items;
    std::uint8_t first, last;
  } expected[] = {
      {"Desktop", 1, 1, 1},          {"Menüs", 6, 2, 7},           {"Dialogfenster", 27, 33, 61},
      {"Termine", 9, 8, 125},        {"T.- Übersicht", 9, 126, 135}, {"Kalender", 12, 93, 105},
      {"Kalender-Info", 6, 106, 114}, {"Kal.-Berchng.", 5, 115, 123}, {"Kal. ändern", 16, 74, 91},
      {"Hilfe", 10, 64, 73},         {"ASCII-Tabelle", 4, 24, 29},
  };
  const auto& groups = programColourGroups();
  ASSERT_EQ(groups.size(), std::size(expected));
  std::set<std::uint8_t> entries;
  for (std::size_t g = 0; g < groups.size(); ++g) {
    EXPECT_EQ(platform::cp437ToUtf8(groups[g].name), expected[g].name);
    ASSERT_EQ(groups[g].items.size(), expected[g].items) << expected[g].name;
    EXPECT_EQ(groups[g].items.front().index, expected[g].first) << expected[g].name;
    EXPECT_EQ(groups[g].items.back().index, expected[g].last) << expected[g].name;
    for (const auto& item : groups[g].items) {
      EXPECT_TRUE(entries.insert(item.index).second) << "entry " << int(item.index) << " offered twice";
      EXPECT_LE(item.name.size(), 18u) << item.name;  // the item list's width
    }
  }
}

// A colour edited in the dialog: the copy becomes the palette and MV4.COL keeps it;
// left with "Abbruch", the palette stays as it was.
TEST_F(SettingsTest, TheColourDialogEditsACopyOfThePalette) {
  const std::string before = app->appPalette(ScreenKind::color);
  openMenuEntry('f');
  backend->pushKeys({kbTab, kbTab, kbRight});  // another foreground for the desktop
  backend->pushKey(kbEsc);
  play();
  EXPECT_EQ(app->appPalette(ScreenKind::color), before);
  EXPECT_FALSE(std::filesystem::exists(colourFile()));

  openMenuEntry('f');
  backend->pushKeys({kbDown, kbDown, kbDown});  // "Termine"
  backend->pushKeys({kbTab, kbDown});           // "Rahmen aktiv" (entry 9)
  backend->pushKeys({kbTab, kbLeft});           // from white to yellow
  backend->pushKey(kbEnter);
  play();
  const std::string after = app->appPalette(ScreenKind::color);
  ASSERT_EQ(after.size(), before.size());
  for (std::size_t i = 0; i < after.size(); ++i)
    if (i != 8) {
      EXPECT_EQ(after[i], before[i]) << "entry " << i + 1;
    }
  EXPECT_EQ(after[8] & 0xF0, before[8] & 0xF0) << "the background stays";
  EXPECT_EQ(after[8], 0x1E);
  const std::vector<std::uint8_t> b = colourBytes();
  ASSERT_EQ(b.size(), colourFileSize);
  EXPECT_EQ(b[37 + 1 + 8], static_cast<std::uint8_t>(after[8]));
}

// "Statuszeile" off is kept in MV4.COL: at the next start the desktop reaches down to
// the line above the status line from the start.
TEST_F(SettingsTest, TheInfoLineStaysOffAcrossAStart) {
  ASSERT_TRUE(app->infoLineOn());
  openMenuEntry('t');
  backend->pushKeys({kbSpace, kbEnter});
  play();
  EXPECT_FALSE(app->infoLineOn());
  ASSERT_EQ(colourBytes().size(), colourFileSize);
  EXPECT_EQ(colourBytes()[452], 0);

  restart();
  play();
  EXPECT_FALSE(app->infoLineOn());
  EXPECT_EQ(app->desktop()->getBounds(), Rect(0, 1, 80, 24));
  EXPECT_FALSE(shows("Bytes frei"));
}

// A colour file of the right signature but 100 bytes, found at start: the file-error
// dialog, the colour palette's first 62 entries from the file, every other setting
// as built in.
TEST_F(SettingsTest, AHundredByteColourFileAtStart) {
  ColourSettings s = colourSettingsOf(*app);
  for (char& c : s.palettes[0]) c = 0x1E;
  s.doubleClickTicks = 3;
  s.infoLine = false;
  s.rightButtonCommand = 0;
  std::vector<std::uint8_t> bytes = encodeColourFile(s);
  bytes.resize(100);
  support::writeHostFile(colourFile(), std::string(bytes.begin(), bytes.end()));
  const std::string builtIn = builtInAppPalette(ScreenKind::color);
  script.clear();
  restart();
  ASSERT_EQ(script.questions().size(), 1u);
  EXPECT_EQ(script.questions()[0].type, common::Question::Type::fileError);
  EXPECT_EQ(script.questions()[0].fileName, colourFileName());
  const std::string palette = app->appPalette(ScreenKind::color);
  EXPECT_EQ(palette.substr(0, 62), std::string(62, '\x1E'));
  EXPECT_EQ(palette.substr(62), builtIn.substr(62));
  EXPECT_EQ(app->mouse.doubleClickTicks, defaultDoubleClickTicks);
  EXPECT_TRUE(app->infoLineOn());
  EXPECT_EQ(app->rightButtonCommand, cmShowCalendar);
}

// A command the mouse dialog does not offer, from a colour file, gives nothing: a
// right click must never quit the program.
TEST_F(SettingsTest, ARightButtonCommandNotOfferedCountsAsNone) {
  ColourSettings s = colourSettingsOf(*app);
  s.rightButtonCommand = cmQuit;
  ASSERT_TRUE(saveColourFile(colourFileName(), s));
  restart();
  EXPECT_EQ(app->rightButtonCommand, 0);
  backend->pushClick({40, 12}, mbRightButton);
  backend->pushAction([&] { EXPECT_TRUE(shows("Bytes frei")); });
  play();
}

// The info line asks for the free memory at every idle cycle, so the figure follows
// the windows as they open.
TEST_F(SettingsTest, TheFreeMemoryFigureFollowsTheWindows) {
  ASSERT_NE(app->infoLine(), nullptr);
  app->infoLine()->setFreeMemorySource(
      [this] { return std::uint64_t{600000} - 50000 * app->desktop()->windows().size(); });
  std::vector<std::string> figures;
  for (int i = 0; i < 3; ++i) {
    app->openWindow(std::make_unique<Window>(Rect(i, i, 30 + i, 10 + i), "Fenster"));
    play();
    figures.push_back(backend->line(23).substr(30, 21));
  }
  EXPECT_EQ(figures, (std::vector<std::string>{"    550000 Bytes frei", "    500000 Bytes frei",
                                               "    450000 Bytes frei"}));
}

// F1 in the colour dialog, the configuration editor's form and the start-file dialog
// shows the help page of that dialog, and the status line its hint; a dialog
// without its help context left F1 doing nothing and the status line empty.
TEST_F(SettingsTest, F1InTheOptionDialogsShowsTheirPages) {
  support::ScopedEnv startFile{"MV4_AUTOEXEC", work.host("start.sh").c_str()};
  support::writeHostFile(work.host("start.sh"), "umask 022\n");
  support::writeHostFile(work.host("MV4.CFG"), "Voranzeige=3\r\n");
  struct Case {
    char letter;             // the entry of "~O~ptionen"
    bool asksForFile;        // the configuration editor asks for its file first
    std::string hint;        // the status line while the dialog runs
    std::string page;        // the first line of the help page
  };
  const Case cases[] = {
      {'f', false, "Die Farben der Teile des Bildschirms", "Die Farben einstellen"},
      {'k', true, "Die Angaben der Konfigurationsdatei", "Die Konfigurationsdatei bearbeiten"},
      {'a', false, "Die Zeilen der Startdatei der Shell", "Molvenda beim Anmelden starten"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    openMenuEntry(c.letter);
    if (c.asksForFile) {
      backend->pushText("MV4.CFG");
      backend->pushKey(kbEnter);
    }
    backend->pushAction([&] {
      EXPECT_NE(statusRow().find("F1 Hilfe"), std::string::npos) << statusRow();
      EXPECT_NE(statusRow().find(c.hint), std::string::npos) << statusRow();
    });
    backend->pushKey(kbF1);
    backend->pushAction([&] { EXPECT_TRUE(shows(c.page)) << screenText(); });
    backend->pushKey(kbEsc);  // the help
    backend->pushKey(kbEsc);  // the dialog
    play();
  }
}

}  // namespace
}  // namespace app::testing
