// The application on the headless screen: menus with their hints, status-line
// definitions, command groups, window numbers, wait notice, info line, help key,
// right button and the quit handling.
#include "app/main_application.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include "app/app_fixture.h"
#include "app/hint_file.h"
#include "app/hint_status_line.h"
#include "app/info_line_view.h"
#include "app/menu_tables.h"
#include "app/platform_hooks.h"
#include "app/subsystem_wiring.h"
#include "appointments/appointment_hooks.h"
#include "appointments/appointment_store.h"
#include "appointments/loaded_files.h"
#include "appointments/list_wiring.h"
#include "appointments/open_lists.h"
#include "calendar/calendar_io.h"
#include "storage/appointment_file.h"
#include "common/dialog_prompter.h"
#include "common/message_box.h"
#include "common/scripted_prompter.h"
#include "platform/clock.h"
#include "platform/cp437.h"
#include "textui/chdir_dialog.h"
#include "textui/file_dialog.h"

namespace app::testing {
namespace {

using namespace textui;

// The status line is 80 columns: the expected text padded or cut to that width.
std::string statusWidth(std::string_view utf8Text) {
  // The width has to be set in code page 437, where one byte is one column. In UTF-8 "ü" takes two
  // bytes and "│" three, so a resize there would come out too short or cut a character in half.
  std::string cp = platform::utf8ToCp437(utf8Text);
  cp.resize(80, ' ');
  return platform::cp437ToUtf8(cp);
}
using ::testing::ElementsAre;

// Menu and hint texts are kept in code page 437, while the headless screen returns its rows as
// UTF-8; expected texts pass through here before they are compared.
std::string utf8(std::string_view cp437) { return platform::cp437ToUtf8(cp437); }

// The menu text as the box shows it: without the "~" marks.
std::string shown(std::string_view text) {
  std::string out;
  for (char c : text)
    if (c != '~') out += c;
  return utf8(out);
}

// A plain window with a help context of its own.
class ContextWindow : public Window {
 public:
  // Each of these windows gets the same place, so a later one covers the earlier ones. The number
  // is left alone, which lets openWindow() hand out the lowest free one.
  explicit ContextWindow(HelpContext context, std::string windowTitle = "Fenster")
      : Window(Rect(2, 2, 40, 12), std::move(windowTitle)) {
    helpCtx = context;
  }
};

// Adds to the common fixture what needs the shipped data files. The tests queue keys, clicks and
// actions on the headless backend first; nothing of that happens until play() or run() works
// through the queue.
class ApplicationTest : public AppFixture {
 protected:
  // Opens the file by a DOS path, hence the drive letter before the host directory. The result of
  // open() is not returned, so a test that depends on the file asks isOpen() itself.
  HintFile shippedHints() {
    HintFile h;
    h.open("C:" + std::string(MOLVENDA_PROGRAM_DIR) + "/MV4.HLQ");
    return h;
  }
  // The program wired, the German calendar loaded and a list window of a new, empty
  // PRIVAT.TQ7 in front.
  void wireWithCalendarAndList() {
    // The order matters: the wiring hands the calendars to the appointment code, the calendar is
    // loaded next, and the answer is queued before openWholeFile() asks its question. The prompter
    // is installed for this function only, so a test that expects later questions needs one of its
    // own.
    StartupHooks hooks;
    wireSubsystems(*app, hooks);
    std::filesystem::copy_file(std::string(MOLVENDA_PROGRAM_DIR) + "/DEUTSCH.CX3", work.host("DEUTSCH.CX3"));
    app->calendars.addCalendar(calendar::openCalendarFile(work.dos("DEUTSCH.CX3")));
    common::ScriptedPrompter script;
    common::ScopedPrompter installed(script);
    script.answer(common::cmYes);  // "Neue Datei anlegen?"
    appointments::openWholeFile(work.dos("PRIVAT.TQ7"));
  }
  // Matches a part of one row, so the caller need not know where a box lies or what stands beside
  // it.
  bool screenHasRow(const std::string& part) const {
    for (const auto& l : backend->lines())
      if (l.find(part) != std::string::npos) return true;
    return false;
  }
};

TEST_F(ApplicationTest, MenuBarInfoLineAndStatusLineAtStart) {
  // The clock is fixed before play() draws, so that date and time are known. The free memory is
  // not, which is why the info line is matched by a pattern.
  platform::ScopedClock clock({2026, 3, 4, 5, 6, 7, 0});
  play();
  EXPECT_EQ(backend->line(0),
            "  ≡  Datei  Termine  Wiedervorlage  Fenster  Kalender  Drucken  Optionen  Hilfe ");
  // Date and time fill 21 columns and nine blanks follow, so the ten columns of the figure run
  // from 30 to 39 and " Bytes frei" starts at column 40. The row has only ASCII characters, so
  // byte positions are columns.
  EXPECT_TRUE(std::regex_match(backend->line(23),
                               std::regex("04\\.03\\.2026, 05:06:07h {9} *[0-9]+ Bytes frei *")))
      << backend->line(23);
  // The figure keeps to its ten columns, however much memory the machine has.
  EXPECT_EQ(backend->line(23).substr(40, 11), " Bytes frei") << backend->line(23);
  EXPECT_EQ(statusRow(), statusWidth(" Alt-X Exit  F10 Menü  F1 Hilfe │ F10 öffnet das Menü, Alt+X beendet Molvenda"));
}

// Walks every menu and submenu with the arrow keys: each entry is shown with its
// key hint, and the status line shows the entry's hint from MV4.HLQ.
TEST_F(ApplicationTest, EveryMenuEntryShowsItsKeyHintAndStatusHint) {
  HintFile hints = shippedHints();
  ASSERT_TRUE(hints.isOpen());
  auto menus = menuBarTable(false);
  // Queues the keys and checks for one box and calls itself for a submenu; it needs a
  // std::function because a lambda cannot name itself. On entry the first item of the box has to
  // be highlighted. Separators are skipped without a key, since the highlight passes over them
  // too.
  std::function<void(const std::vector<MenuItemDef>&)> walk = [&](const std::vector<MenuItemDef>& items) {
    for (const auto& item : items) {
      if (item.kind == MenuItemDef::Kind::separator) continue;
      std::string name = shown(item.text);
      std::string hint = utf8(hints.hint(item.helpCtx));
      // The action runs in play(), long after this round of the loop, so it holds copies of the
      // texts and the context instead of references to name, hint or item.
      backend->pushAction([this, name, hint, keyHint = std::string(item.keyHint), ctx = item.helpCtx] {
        EXPECT_EQ(app->currentHelpCtx(), ctx) << name;
        // A row of an open box shows the entry with its key hint at the right.
        bool found = false;
        // The key hint is searched from the entry's own position onwards, so that a box further
        // left on the same row cannot supply it. An entry without a key hint needs only its name.
        for (const auto& l : backend->lines()) {
          auto at = l.find("│ " + name);
          if (at != std::string::npos && (keyHint.empty() || l.find(keyHint + " │", at) != std::string::npos))
            found = true;
        }
        EXPECT_TRUE(found) << name << " not in an open menu box";
        // The status line may cut a long hint at the right edge, so its first 20 bytes are enough.
        // If they end inside a UTF-8 character the search still works, because it compares bytes.
        EXPECT_NE(statusRow().find("│ " + hint.substr(0, 20)), std::string::npos)
            << name << ": " << statusRow();
      });
      if (item.kind == MenuItemDef::Kind::submenu) {
        // Enter opens the submenu on its first item and Esc returns to the entry that opened it,
        // so the Down key below goes on from the right place.
        backend->pushKey(kbEnter);
        walk(item.items);
        backend->pushKey(kbEsc);
      }
      backend->pushKey(kbDown);
    }
  };
  for (std::size_t m = 0; m < menus.size(); ++m) {
    // The first menu through F10 at the start, every other one by its Alt letter.
    std::string_view t = menus[m].title;
    // The letter after the first "~" is the menu's Alt key: a title written "~D~atei" would give
    // D. For the first menu the letter is read but not used, as F10 and Enter open that one.
    char letter = t[t.find('~') + 1];
    if (m == 0) {
      backend->pushKey(kbF10);
    } else {
      ASSERT_NE(altKeyOf(letter), kbNoKey) << shown(t);
      backend->pushKey(altKeyOf(letter));
    }
    if (m == 0) backend->pushKey(kbEnter);
    walk(menus[m].items);
    // Esc twice makes sure that neither the box nor the bar is still active when the key of the
    // next menu arrives.
    backend->pushKey(kbEsc);
    backend->pushKey(kbEsc);
  }
  // Up to here keys and checks were only queued; this call runs them all in order.
  play();
}

// F10 highlights the bar; moving along it shows each menu's own hint.
TEST_F(ApplicationTest, EveryMenuOfTheBarShowsItsHint) {
  HintFile hints = shippedHints();
  backend->pushKey(kbF10);
  for (const auto& menu : menuBarTable(false)) {
    std::string title = shown(menu.title);
    std::string hint = utf8(hints.hint(menu.helpCtx));
    // Queued before the Right key, so the first check sees the menu that F10 itself highlighted.
    // Title, hint and context are copied because the loop is over when the action runs.
    backend->pushAction([this, title, hint, ctx = menu.helpCtx] {
      EXPECT_EQ(app->currentHelpCtx(), ctx) << title;
      EXPECT_NE(statusRow().find("│ " + hint.substr(0, 20)), std::string::npos) << title << ": " << statusRow();
    });
    backend->pushKey(kbRight);
  }
  backend->pushKey(kbEsc);
  play();
}

TEST_F(ApplicationTest, WindowMenuPicture) {
  backend->pushKey(kbAltF);
  backend->pushAction([&] {
    // The end values are exclusive: rows 1 to 12 and columns 33 to 60. That is the box of 24
    // columns with two columns of desktop on either side, 28 in all, which shows its place as well
    // as its text. The picture is taken before the Esc below closes the menu.
    EXPECT_THAT(rows(1, 13, 33, 61), ElementsAre("░░┌──────────────────────┐░░",
                                                  "░░│ Überlappend          │░░",
                                                  "░░│ Untereinander        │░░",
                                                  "░░│ Bewegen      Strg-F5 │░░",
                                                  "░░│ Zoom              F5 │░░",
                                                  "░░├──────────────────────┤░░",
                                                  "░░│ Nächstes          F6 │░░",
                                                  "░░│ Voriges  Umschalt-F6 │░░",
                                                  "░░│ Schließen     Alt-F3 │░░",
                                                  "░░├──────────────────────┤░░",
                                                  "░░│ Liste          Alt-0 │░░",
                                                  "░░└──────────────────────┘░░"));
  });
  backend->pushKey(kbEsc);
  play();
}

struct StatusCase {
  HelpContext context;
  const char* expected;
};

// GoogleTest finds this function through the argument's type and names a failing case by its
// context number instead of dumping the bytes of the struct.
void PrintTo(const StatusCase& c, std::ostream* os) { *os << c.context; }

class StatusLineContexts : public AppFixture, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(StatusLineContexts, DefinitionAndHintOfTheFocusedContext) {
  const auto& c = GetParam();
  // The empty desktop supplies hcDesktop by itself; any other context needs a focused window that
  // carries it.
  if (c.context != hcDesktop) app->openWindow(std::make_unique<ContextWindow>(c.context));
  play();
  EXPECT_EQ(statusRow(), statusWidth(c.expected));
}

// The row is made of the keys, then "│ " and the hint. For 1001 the keys take 12 + 10 + 10 = 32
// columns, the divider two and the hint 43, which leaves three blanks for statusWidth() to add.
// Contexts 1230 and 1231 lie side by side but show different keys, so a range boundary that moves
// by one is noticed.
INSTANTIATE_TEST_SUITE_P(
    Table, StatusLineContexts,
    ::testing::Values(
        StatusCase{1001, " Alt-X Exit  F10 Menü  F1 Hilfe │ F10 öffnet das Menü, Alt+X beendet Molvenda"},
        StatusCase{1180, " Alt-X Exit  F10 Menü  F1 Hilfe │ Enter bearbeiten, Ins einfügen, Del löschen"},
        StatusCase{1230, " Alt-X Exit  F10 Menü  F1 Hilfe  F8 Monat ändern │ F8 wählt einen anderen Monat"},
        StatusCase{1231, " Alt-X Exit  F10 Menü  F1 Hilfe  Umschalt-F8 Monat ändern │ Anderen Monat wählen"},
        // The help window's keys fill the line; its context has no hint.
        StatusCase{1298, " F1 Hilfe zur Hilfe  Alt-N Nächste Seite  Alt-V Vorige Seite  ESC schließen"},
        StatusCase{1300, " F1 Hilfe │ Die Eingaben übernehmen"},
        StatusCase{1650, " F1 Hilfe │ Datum, Uhrzeit und freien Speicher über der Statuszeile anzeigen"}));

// The framework's own dialogs carry contexts of the dialog range, so the status line
// shows their key and hint instead of staying empty.
TEST_F(ApplicationTest, StandardDialogsShowTheDialogKeysOnTheStatusLine) {
  struct Case {
    const char* what;
    std::function<void()> run;
    const char* status;
  };
  // Each run() opens a modal dialog and returns only when that dialog is closed, so the check and
  // the closing key have to be queued before the call.
  const Case cases[] = {
      {"message box", [] { common::showMessageBox(common::MessageKind::error, "Fehler!", common::buttonOK); },
       " F1 Hilfe │ Die Meldung mit einer der Schaltflächen beantworten"},
      {"input box", [] { common::showInputBox("Eingabe", "~T~ext", "", 20); },
       " F1 Hilfe │ Den Text eingeben; Enter übernimmt ihn, ESC bricht ab"},
      {"input box of a context", [] {
         // A question can bring its own help context, which replaces the one of the plain input
         // box: the expected row is the one that StatusLineContexts lists for 1650.
         common::DialogPrompter dialogs;
         common::TextQuestion q{"Notiz-Nummer", "Neue Nummer:", "0", 8};
         q.helpContext = 1650;
         dialogs.ask(q);
       },
       " F1 Hilfe │ Datum, Uhrzeit und freien Speicher über der Statuszeile anzeigen"},
      {"file dialog", [] { textui::fileDialog("*.TQ7", "Termine laden", "~D~ateiname", 2); },
       " F1 Hilfe │ Eine Datei wählen oder ihren Namen eingeben"},
      {"change-directory dialog", [] { textui::changeDirectoryDialog(3); },
       " F1 Hilfe │ Ein Verzeichnis wählen oder seinen Namen eingeben"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string status;
    // The row is only stored here, while the dialog is still open, and compared once run() has
    // returned and the dialog is gone.
    backend->pushAction([&] {
      app->redraw();
      status = statusRow();
    });
    backend->pushKey(kbEsc);
    c.run();
    EXPECT_EQ(status, statusWidth(c.status));
  }
}

TEST_F(ApplicationTest, MovingAWindowShowsTheArrowKeys) {
  app->openWindow(std::make_unique<ContextWindow>(1180));
  play();  // one idle cycle switches the window commands on
  backend->pushKey(kbCtrlF5);
  // Looks at the row while the window is being moved. The keys take 67 columns and the 13 blanks
  // fill up the 80; no hint follows them.
  backend->pushAction([&] {
    EXPECT_EQ(statusRow(), " ↑↓←→Bewegen  Umschalt-↑↓←→ Größe ändern  Enter ◄─┘ OK  ESC Abbruch" +
                               std::string(13, ' '));
  });
  // Enter ends the moving, so that play() gets back to the ordinary event loop.
  backend->pushKey(kbEnter);
  play();
}

TEST_F(ApplicationTest, CalendarCommandsFollowTheCalendarSet) {
  bool loaded = false;
  // Both hooks read the same local variable, so a change of it acts like loading a calendar
  // without any real one. The commands take notice in the idle cycle, not at the assignment.
  app->hooks.calendarLoaded = [&] { return loaded; };
  app->hooks.hasMainCalendar = [&] { return loaded; };
  EXPECT_FALSE(View::commandEnabled(cmShowCalendar)) << "off from the start";
  play();
  for (CommandId c : {cmShowCalendar, cmChooseCalendar, cmRemoveCalendar, cmSaveCalendar, cmMonthTimes, cmMonthCount})
    EXPECT_FALSE(View::commandEnabled(c)) << c;
  EXPECT_FALSE(View::commandEnabled(cmCloseNumber)) << "no window";
  loaded = true;
  play();  // one idle cycle
  for (CommandId c : {cmShowCalendar, cmChooseCalendar, cmRemoveCalendar, cmSaveCalendar})
    EXPECT_TRUE(View::commandEnabled(c)) << c;
  // A calendar alone is not enough for this command: it also depends on the kind of window in
  // front, and here no window is open.
  EXPECT_FALSE(View::commandEnabled(cmMonthTimes)) << "no appointment list in front";
}

TEST_F(ApplicationTest, CommandsOfPartsStillMissingStayGreyed) {
  // The hooks claim that everything a command could ask for is there: a calendar, a main calendar
  // and a filled appointment list in front. A command that is off all the same can then be off
  // only because of notYetBuilt.
  app->hooks.calendarLoaded = [] { return true; };
  app->hooks.hasMainCalendar = [] { return true; };
  app->hooks.windowKind = [](View*) { return FocusedWindowKind::appointmentList; };
  app->hooks.listNotEmpty = [](View*) { return true; };
  app->openWindow(std::make_unique<ContextWindow>(hcMonthCount));
  play();
  for (CommandId c : {cmVideoMode, cmSaveDesktop, cmColours, cmPrintYearCalendar, cmPrintDailyOverview, cmPrintMarked,
                      cmPrintAll})
    EXPECT_TRUE(View::commandEnabled(c)) << c << " is built";
  EXPECT_TRUE(View::commandEnabled(cmPackFile)) << "the list's own commands are on";
  for (CommandId c : {cmMonthTimes, cmMonthCount, cmEditWeekdays, cmEditHolidays, cmEditMonths, cmEditWeekend, cmImport,
                      cmExport})
    EXPECT_TRUE(View::commandEnabled(c)) << c << " is built";
  EXPECT_TRUE(View::commandEnabled(cmShowCalendar));

  // A command put on the list is off until it is taken off again.
  app->notYetBuilt.insert(cmVideoMode);
  // cmColours stands for the commands numbered from 256 on, which have to obey the list just as
  // the lower ones do.
  app->notYetBuilt.insert(cmColours);
  play();
  EXPECT_FALSE(View::commandEnabled(cmVideoMode));
  EXPECT_FALSE(View::commandEnabled(cmColours)) << "from 256 on too";
  // Taking a command off the list does not switch it on at once; the next idle cycle, run by
  // play(), does.
  app->notYetBuilt.erase(cmVideoMode);
  app->notYetBuilt.erase(cmColours);
  play();
  EXPECT_TRUE(View::commandEnabled(cmVideoMode));
  EXPECT_TRUE(View::commandEnabled(cmColours)) << "from 256 on too";
}

// A key typed ahead while a window opens finds that window's commands on: Ins right
// after the list appears opens the entry dialog, with no idle moment in between.
TEST_F(ApplicationTest, AKeyTypedAheadOfANewWindowFindsItsCommands) {
  // The steps are those of wireWithCalendarAndList(), but the list has to open inside the running
  // event loop here, so the helper cannot be used.
  StartupHooks hooks;
  wireSubsystems(*app, hooks);
  std::filesystem::copy_file(std::string(MOLVENDA_PROGRAM_DIR) + "/DEUTSCH.CX3", work.host("DEUTSCH.CX3"));
  app->calendars.addCalendar(calendar::openCalendarFile(work.dos("DEUTSCH.CX3")));
  // Lets the commands settle while there is no list. Without this starting point the test could
  // not tell that opening the window switched the insert command on.
  play();
  ASSERT_FALSE(View::commandEnabled(cmInsertAppointment)) << "no list yet";
  // Has to live until the second play() is over, because the question about the new file is asked
  // from the queued action.
  common::ScriptedPrompter script;
  common::ScopedPrompter installed(script);
  script.answer(common::cmYes);  // "Neue Datei anlegen?"
  bool dialogSeen = false;
  // List and key follow each other directly in the queue. If the commands were renewed in the idle
  // cycle only, Ins would meet a disabled command and the dialog would not appear.
  backend->pushAction([&] { appointments::openWholeFile(work.dos("PRIVAT.TQ7")); });
  backend->pushKey(kbIns);
  backend->pushAction([&] { dialogSeen = screenHasRow("Termin eingeben"); });
  backend->pushKey(kbEsc);
  play();
  EXPECT_TRUE(dialogSeen);
}

// With the program wired, a calendar loaded and a list with an entry in front: every
// command of the list is off, and nothing in the program carries one of them out
// (whoever builds one takes it off the list).
TEST_F(ApplicationTest, GreyedCommandsAreOffAndNothingCarriesThemOut) {
  wireWithCalendarAndList();
  ASSERT_EQ(appointments::loadedFiles().size(), 1u);
  // The file belongs to the set of loaded files; the plain pointer is good as long as the file
  // stays loaded.
  storage::AppointmentFile* file = appointments::loadedFiles().files()[0].get();
  // The list needs an entry, as an empty one leaves the commands that work on an entry off. The
  // day is taken from the main calendar, so a calendar has to be loaded before this point.
  appointments::Appointment a = appointments::newAppointment(file);
  a.record.key.day = app->calendars.mainCalendar()->currentDate();
  a.record.text = "Termin";
  a.editState = appointments::esKeyChanged;
  ASSERT_TRUE(appointments::storeAppointment(a, *file));
  play();
  ASSERT_TRUE(View::commandEnabled(cmEditAppointment)) << "the list with its entry is in front";
  EXPECT_TRUE(app->notYetBuilt.empty()) << "every part of the program is built";
  // With an empty list the loop does nothing. It starts to work when a command is put on the list
  // again, and then demands that the command is disabled and has no handler.
  for (Command c : app->notYetBuilt) {
    EXPECT_FALSE(View::commandEnabled(c)) << c << " is greyed";
    EXPECT_EQ(app->commandHandlers.count(c), 0u) << c << " has a handler: take it off commandsNotYetBuilt()";
    // Whoever carries out a command clears the event. If it is still evCommand after
    // handleEvent(), no part of the program took it.
    Event e;
    e.what = evCommand;
    e.message.command = c;
    app->handleEvent(e);
    EXPECT_EQ(e.what, evCommand) << c << " is carried out: take it off commandsNotYetBuilt()";
  }
  for (CommandId c : {cmLoadFile, cmAbout, cmChangeDir, cmStatusLine, cmShowCalendar, cmSaveFileAs, cmRecurYearly,
                      cmNewNoteNumber, cmEditNote, cmWindowList, cmMonthTimes, cmEditWeekdays, cmYearLayout,
                      cmPrinterDriver, cmCalculator, cmAsciiTable, cmDosShell, cmSystemInfo, cmConfigFile,
                      cmAutoexec, cmHelpNumber, cmHelpContents, cmHelpIndex, cmHelpPrevious, cmDocumentation,
                      cmPrintYearCalendar, cmPrintMarked, cmPrintAll, cmImport, cmExport, cmColours, cmMouse,
                      cmVideoMode, cmSaveDesktop, cmLoadDesktop})
    EXPECT_EQ(app->notYetBuilt.count(c), 0u) << c << " is built";
  // A command still on the list, from 256 on too, is off whatever its groups say.
  app->notYetBuilt.insert(cmColours);
  play();
  EXPECT_FALSE(View::commandEnabled(cmColours));

  // The menu shows it greyed: in "Optionen" the colours, not the system information.
  backend->pushKey(kbAltO);
  // Zero means that the entry was not found on the screen; the two assertions after play() rule
  // that out before the colours are compared.
  std::uint8_t greyed = 0, built = 0;
  backend->pushAction([&] {
    app->redraw();
    for (int y = 0; y < backend->size().y; ++y) {
      std::string line = backend->line(y);
      // find() returns a byte position in UTF-8, but attr() wants a screen column. Converting the
      // text before the match to code page 437 gives one byte for each column: "│ " is four bytes
      // long but two columns wide. The result is -1 when the text is not in the row.
      auto column = [&](const char* text) {
        std::size_t at = line.find(text);
        return at == std::string::npos ? -1 : static_cast<int>(platform::utf8ToCp437(line.substr(0, at)).size());
      };
      if (int x = column("Farbeinstellung"); x >= 0) greyed = backend->attr(x, y);
      if (int x = column("Systeminformationen"); x >= 0) built = backend->attr(x, y);
    }
  });
  backend->pushKey(kbEsc);
  play();
  ASSERT_NE(greyed, 0);
  ASSERT_NE(built, 0);
  // Compares the two entries with each other and not with fixed colours, so a changed palette does
  // not break the test.
  EXPECT_NE(greyed, built);
}

TEST_F(ApplicationTest, MonthOverviewKeysFollowTheFocusedWindow) {
  app->notYetBuilt.clear();  // the groups alone decide here
  app->hooks.calendarLoaded = [] { return true; };
  // Tells the window kinds apart by the help context alone, so a plain ContextWindow can pass for
  // the month overview.
  app->hooks.windowKind = [](View* v) {
    return v->helpCtx == hcMonthCount ? FocusedWindowKind::monthCount : FocusedWindowKind::other;
  };
  app->openWindow(std::make_unique<ContextWindow>(hcMonthCount));
  play();
  EXPECT_TRUE(View::commandEnabled(cmMonthCount));
  // Counting is allowed in the month overview, but the month's times need an appointment list in
  // front, which the hook does not report.
  EXPECT_FALSE(View::commandEnabled(cmMonthTimes));
  EXPECT_TRUE(View::commandEnabled(cmCloseNumber));
  EXPECT_TRUE(View::commandEnabled(cmWindowList));
}

TEST_F(ApplicationTest, NoteCommandsOffAtStartAndVideoModeOnColour) {
  app->notYetBuilt.erase(cmVideoMode);  // what wiring the video mode dialog does
  play();
  for (CommandId c : {cmDeleteNote, cmEditNote, cmNewNoteNumber}) EXPECT_FALSE(View::commandEnabled(c)) << c;
  EXPECT_TRUE(View::commandEnabled(cmVideoMode));
}

// The same fixture on a monochrome screen, where the video mode is left out of the menu as well as
// switched off as a command.
class MonochromeTest : public AppFixture {
 protected:
  MonochromeTest() : AppFixture(ScreenKind::monochrome) {}
};

TEST_F(MonochromeTest, NoVideoModeEntryAndCommandOff) {
  EXPECT_FALSE(View::commandEnabled(cmVideoMode));
  backend->pushKey(kbAltO);
  // Rows are joined with line ends, so a match cannot run from one row into the next. The two
  // entries that must be found prove that the menu was open; only then does the missing one mean
  // anything.
  backend->pushAction([&] {
    std::string all;
    for (const auto& l : backend->lines()) all += l + "\n";
    EXPECT_NE(all.find("│ Farbeinstellung"), std::string::npos);
    EXPECT_EQ(all.find("Videomodus"), std::string::npos);
    EXPECT_NE(all.find("│ Maus"), std::string::npos);
  });
  backend->pushKey(kbEsc);
  play();
}

TEST_F(ApplicationTest, WindowNumbersLowestFreeAndNoTenth) {
  std::vector<Window*> windows;
  // One window more than there are numbers: 1 to 9 are given out, and 0 stands for none.
  for (int i = 0; i < 10; ++i) windows.push_back(app->openWindow(std::make_unique<ContextWindow>(1180)));
  for (int i = 0; i < 9; ++i) EXPECT_EQ(windows[static_cast<std::size_t>(i)]->number, i + 1);
  EXPECT_EQ(windows[9]->number, 0) << "a tenth window gets no number";
  EXPECT_EQ(app->windowRegistry().windows(), windows) << "registry in order of creation";

  // Window 3 closes the way the user closes it.
  play();
  // Alt-F3 closes the window in front, so window 3 has to be selected first. The play() before it
  // switches the window commands on.
  windows[2]->select();
  backend->pushKey(kbAltF3);
  play();
  // The window is deleted by now; its old address is only compared, not followed.
  EXPECT_FALSE(app->windowRegistry().contains(windows[2]));
  Window* next = app->openWindow(std::make_unique<ContextWindow>(1180));
  EXPECT_EQ(next->number, 3) << "closing window 3 frees 3";
}

TEST_F(ApplicationTest, LoadedWindowKeepsItsNumber) {
  auto loaded = std::make_unique<ContextWindow>(1180);
  // A number set before openWindow() is kept, and the next window still gets the lowest free one:
  // 1, not 6.
  loaded->number = 5;
  Window* w5 = app->openWindow(std::move(loaded));
  Window* first = app->openWindow(std::make_unique<ContextWindow>(1180));
  EXPECT_EQ(w5->number, 5);
  EXPECT_EQ(first->number, 1);
}

TEST_F(ApplicationTest, WindowsInsertedElsewhereAreAdoptedInTheIdleCycle) {
  // insertWindow() goes past the registry, as framework code may do; the idle cycle in play()
  // finds the window, enters it and gives it a number.
  Window* direct = app->insertWindow(std::make_unique<ContextWindow>(1180));
  play();
  EXPECT_TRUE(app->windowRegistry().contains(direct));
  EXPECT_EQ(direct->number, 1);
}

// A window that may refuse to close, and notes whether it was asked.
class GuardedWindow : public ContextWindow {
 public:
  // The base class is built first and takes a copy of the name, so moving it into the member
  // afterwards does no harm. The log is held by reference and written to by the destructor, so it
  // has to outlive the window.
  GuardedWindow(bool agree, std::vector<std::string>& log, std::string name)
      : ContextWindow(1180, name), agree_(agree), log_(log), name_(std::move(name)) {}
  ~GuardedWindow() override { log_.push_back("closed " + name_); }
  // Only the question for closing is logged and can be refused; any other command is agreed to.
  bool valid(Command command) override {
    if (command == cmClose) log_.push_back("asked " + name_);
    return command != cmClose || agree_;
  }

 private:
  bool agree_;
  std::vector<std::string>& log_;
  std::string name_;
};

TEST_F(ApplicationTest, QuitStopsAtTheFirstWindowThatRefuses) {
  std::vector<std::string> log;
  // Saving the desktop at the end depends on this setting; QuitClosesEveryWindowAndEnds leaves it
  // alone and must not see the hook called.
  app->config.desktopAutoStore = true;
  app->hooks.saveDesktop = [&] { log.push_back("desktop saved"); };
  app->hooks.saveChangedCalendars = [&] { log.push_back("calendars"); };
  // A window opened later lies in front, and quitting asks from front to back: "front" agrees,
  // "middle" refuses, and "back" is not reached.
  app->openWindow(std::make_unique<GuardedWindow>(true, log, "back"));
  app->openWindow(std::make_unique<GuardedWindow>(false, log, "middle"));
  app->openWindow(std::make_unique<GuardedWindow>(true, log, "front"));
  backend->pushKey(kbAltX);
  // run() is called directly because its result matters. It also returns when the queued input is
  // used up, so only the value cmQuitNumber says that the program really ended.
  Command ended = app->run();
  EXPECT_NE(ended, cmQuitNumber) << "the program goes on";
  // The front window goes (it is deleted once the event is done); the back one is
  // never asked.
  EXPECT_THAT(log, ElementsAre("desktop saved", "calendars", "asked front", "asked middle", "closed front"));
  // The window that agreed is gone although quitting was stopped; the one that refused and the one
  // behind it remain.
  EXPECT_EQ(app->desktop()->windows().size(), 2u);
  app.reset();  // the windows write to the log while they go
}

TEST_F(ApplicationTest, QuitClosesEveryWindowAndEnds) {
  std::vector<std::string> log;
  app->hooks.saveDesktop = [&] { log.push_back("desktop saved"); };  // not configured: not called
  app->openWindow(std::make_unique<GuardedWindow>(true, log, "a"));
  app->openWindow(std::make_unique<GuardedWindow>(true, log, "b"));
  backend->pushKey(kbAltX);
  EXPECT_EQ(app->run(), cmQuitNumber);
  EXPECT_THAT(log, ElementsAre("asked b", "asked a"));
  EXPECT_TRUE(app->desktop()->windows().empty());
  // The desktop is empty already, yet both windows still exist, since the log has no "closed" line
  // so far. They are deleted only together with the application, in the order in which they were
  // asked.
  app.reset();
  EXPECT_THAT(log, ElementsAre("asked b", "asked a", "closed b", "closed a"));
}

TEST_F(ApplicationTest, WaitNoticeCoversTheStatusLine) {
  play();
  // Drawn at once, without an event loop, because the program is busy while such a notice stands.
  // The hint covers the keys too: 32 columns of text and 48 blanks.
  app->showWaitNotice(hcWaitSaveDesktop);
  EXPECT_EQ(statusRow(), " Oberfläche wird gespeichert ..." + std::string(48, ' '));
  app->hideWaitNotice();
  EXPECT_EQ(statusRow().substr(0, 11), " Alt-X Exit");
}

TEST_F(ApplicationTest, InfoLineOffGivesTheLineToTheDesktop) {
  play();
  EXPECT_NE(backend->line(23).find("Bytes frei"), std::string::npos);
  // The lower edge is exclusive: the desktop has rows 1 to 22, the menu bar row 0, the info line
  // row 23 and the status line row 24. Without the info line the desktop gains row 23.
  EXPECT_EQ(app->desktop()->getBounds(), Rect(0, 1, 80, 23));
  app->setInfoLine(false);
  play();
  EXPECT_EQ(app->desktop()->getBounds(), Rect(0, 1, 80, 24));
  // The pattern character is three bytes long in UTF-8, so the std::string constructor that
  // repeats a single char cannot build this row.
  EXPECT_EQ(backend->line(23), std::string() + [] {
    std::string s;
    for (int i = 0; i < 80; ++i) s += "░";
    return s;
  }());
  app->setInfoLine(true);
  play();
  EXPECT_NE(backend->line(23).find("Bytes frei"), std::string::npos);
}

TEST_F(ApplicationTest, RightButtonGivesTheConfiguredCommand) {
  std::vector<std::string> log;
  // Own handlers take the place of the real commands, so the test sees which command the button
  // gave without opening anything.
  app->commandHandlers[cmLoadToday] = [&] { log.push_back("today"); };
  app->commandHandlers[cmShowCalendar] = [&] { log.push_back("calendar"); };
  backend->pushClick(Point{40, 10}, mbRightButton);
  play();
  EXPECT_THAT(log, ElementsAre("calendar")) << "the built-in setting";
  log.clear();
  app->rightButtonCommand = 0;
  // Keeps this click apart from the one before. As a double click it would give nothing in any
  // case, and the check for "no command" would prove nothing.
  backend->pushPause(1000);
  backend->pushClick(Point{40, 10}, mbRightButton);
  play();
  EXPECT_TRUE(log.empty()) << "no command configured";
  app->rightButtonCommand = cmLoadToday;
  backend->pushPause(1000);  // not a double click with the first one
  backend->pushClick(Point{40, 10}, mbRightButton);
  backend->pushClick(Point{40, 10}, mbRightButton);  // the double click gives nothing
  play();
  EXPECT_THAT(log, ElementsAre("today"));
}

// Over an appointment list the right button gives its command as anywhere else: the
// list does not take the press as a click on a line.
TEST_F(ApplicationTest, RightButtonOverAListWindowGivesItsCommand) {
  wireWithCalendarAndList();
  ASSERT_EQ(app->desktop()->windows().size(), 1u);
  ASSERT_TRUE(appointments::isListWindow(app->desktop()->windows()[0]));
  // One idle cycle switches the calendar command on before the click asks for it.
  play();
  backend->pushClick(Point{40, 12}, mbRightButton);  // on the list
  play();
  // Fetched anew, because the click has added a window. The front window comes first in this list,
  // so windows[0] is the new calendar window.
  auto windows = app->desktop()->windows();
  ASSERT_EQ(windows.size(), 2u) << "the calendar window opened";
  EXPECT_EQ(static_cast<Window*>(windows[0])->title, work.dos("DEUTSCH.CX3") + " (K)");
}

// A help window that answers the question for the open help window.
class HelpWindowStub : public ContextWindow {
 public:
  HelpWindowStub() : ContextWindow(hcHelpWindow, "Hilfe") {}
  // Clearing the broadcast is the answer: the sender sees from the cleared event that a help
  // window is already open. Everything else goes on to the base class.
  void handleEvent(Event& event) override {
    if (event.what == evBroadcast && event.message.command == cmFindHelpWindow) {
      clearEvent(event);
      return;
    }
    ContextWindow::handleEvent(event);
  }
};

TEST_F(ApplicationTest, HelpKeyOpensOneHelpWindowOrTheModalDialog) {
  std::vector<std::string> log;
  // The hooks write down which way the request took: a new window, a new topic in an open one, or
  // the modal dialog used while a menu is active.
  app->hooks.helpAvailable = [] { return true; };
  app->hooks.makeHelpWindow = [&](HelpContext c) {
    log.push_back("new window " + std::to_string(c));
    return std::make_unique<HelpWindowStub>();
  };
  app->hooks.showHelpTopic = [&](View*, HelpContext c) { log.push_back("topic " + std::to_string(c)); };
  app->hooks.runHelpDialog = [&](HelpContext c) {
    log.push_back("dialog " + std::to_string(c));
    // F1 inside the running dialog asks for the help on help.
    View stub(Rect(0, 0, 1, 1));
    // Makes the program believe that a help dialog is running. The view lives on the stack, so the
    // pointer has to be reset before the hook returns.
    app->helpDialog = &stub;
    Event help;
    help.what = evCommand;
    help.message.command = cmHelpNumber;
    app->putEvent(help);
    Event e;
    // Fetching the event is what carries the help command out: this hook does nothing with the
    // event it gets back, and yet "topic 1298" reaches the log.
    app->getEvent(e);
    app->helpDialog = nullptr;
  };
  backend->pushKey(kbF1);  // on the desktop
  backend->pushKey(kbF1);  // in the help window: the same window
  backend->pushKey(kbAltD);
  backend->pushKey(kbF1);  // in a menu: the modal dialog for the entry
  backend->pushKey(kbEsc);
  backend->pushKey(kbEsc);
  play();
  // In order: F1 on the desktop with context 1001, F1 inside the help window with its context
  // 1298, F1 on the entry 1020 in the menu, and the request from within the dialog, which again
  // asks for 1298.
  EXPECT_THAT(log, ElementsAre("new window 1001", "topic 1298", "dialog 1020", "topic 1298"));
  EXPECT_EQ(app->desktop()->windows().size(), 1u);
}

// A tool window that answers the question for its kind.
class ToolStub : public Window {
 public:
  // The question is the broadcast by which the program looks for an open window of this kind, so
  // one class can pass for the calculator or the character table.
  explicit ToolStub(Command question) : Window(Rect(5, 5, 30, 12), "Werkzeug"), question_(question) {}
  void handleEvent(Event& event) override {
    if (event.what == evBroadcast && event.message.command == question_) {
      clearEvent(event);
      return;
    }
    Window::handleEvent(event);
  }

 private:
  Command question_;
};

TEST_F(ApplicationTest, CalculatorAndAsciiTableOpenOnceEach) {
  int made = 0;
  app->hooks.makeCalculator = [&] {
    ++made;
    return std::make_unique<ToolStub>(cmFindCalculator);
  };
  app->hooks.makeAsciiTable = [&] {
    ++made;
    return std::make_unique<ToolStub>(cmFindAsciiTable);
  };
  // The events are queued and carried out in this order. The third finds the calculator open, so
  // it brings that window forward and the count of windows made stays at two.
  for (Command c : {cmCalculator, cmAsciiTable, cmCalculator}) {
    Event e;
    e.what = evCommand;
    e.message.command = c;
    app->putEvent(e);
  }
  play();
  auto windows = app->desktop()->windows();
  ASSERT_EQ(windows.size(), 2u);
  EXPECT_EQ(made, 2);
  // The stubs do not set a help context, so the value found here was given to the window by the
  // program.
  EXPECT_EQ(windows.front()->helpCtx, hcCalculator) << "the open calculator came to the front";
  EXPECT_EQ(windows.back()->helpCtx, hcAsciiTable);
}

// A calendar window: answers the question whether it shows its calendar.
class CalendarWindowStub : public Window {
 public:
  // The calendar is not owned and serves as an address to compare with.
  explicit CalendarWindowStub(const calendar::CalendarDefinition* c)
      : Window(Rect(1, 1, 30, 10), "Kalender"), calendar_(c) {}
  void handleEvent(Event& event) override {
    // The broadcast carries the calendar in question, so a window that shows another one does not
    // answer and is left open.
    if (event.what == evBroadcast && event.message.command == cmWhoShowsCalendar &&
        event.message.infoPtr == calendar_) {
      clearEvent(event);
      return;
    }
    Window::handleEvent(event);
  }

 private:
  const calendar::CalendarDefinition* calendar_;
};

TEST_F(ApplicationTest, LoadingACalendarSwitchesItsCommandsOnInTheNextIdleCycle) {
  play();
  EXPECT_FALSE(View::commandEnabled(cmShowCalendar));
  // Added straight to the set, without a command or a hook of the test to announce it; the idle
  // cycle has to notice the change by itself.
  app->calendars.addNewCalendar(0);
  play();
  for (CommandId c : {cmShowCalendar, cmChooseCalendar, cmRemoveCalendar, cmCalendarInfo, cmSaveCalendarAs})
    EXPECT_TRUE(View::commandEnabled(c)) << c;
}

TEST_F(ApplicationTest, RemovingACalendarClosesEveryWindowThatShowsIt) {
  common::ScriptedPrompter script;  // answers the save question with cancel
  common::ScopedPrompter installed(script);
  calendar::CalendarDefinition* first = app->calendars.addNewCalendar(0);
  // Two windows of the calendar with a foreign one between them: the closing has to go on after
  // the first hit and pass over the window that does not answer.
  app->openWindow(std::make_unique<CalendarWindowStub>(first));
  app->openWindow(std::make_unique<ContextWindow>(1180));
  app->openWindow(std::make_unique<CalendarWindowStub>(first));
  ASSERT_EQ(app->calendars.size(), 1u) << "one calendar: chosen without asking";
  Event e;
  e.what = evCommand;
  e.message.command = cmRemoveCalendar;
  app->putEvent(e);
  play();
  EXPECT_TRUE(app->calendars.empty());
  ASSERT_EQ(app->desktop()->windows().size(), 1u);
  EXPECT_EQ(app->desktop()->windows()[0]->helpCtx, 1180);
  EXPECT_FALSE(View::commandEnabled(cmShowCalendar)) << "no calendar left";
}

TEST_F(ApplicationTest, CalendarNamedInConfigurationAndOptionIsLoadedOnce) {
  // The stream is a temporary, so the file is written and closed at the end of this statement,
  // before the start-up reads it.
  std::ofstream(work.host("MV4.CFG")) << "LadeKalender=england\r\n";
  StartupHooks hooks;
  SearchPlaces places = currentSearchPlaces();
  addPlatformHooks(hooks, places);
  wireSubsystems(*app, hooks);
  // Three requests for one file: "england" from the configuration, "/kEngland.cx3" and
  // "/kENGLAND". They differ in case and extension only and must end as one calendar.
  EXPECT_EQ(runStartup(app->config, {"/kEngland.cx3", "/kENGLAND"}, hooks), StartupOutcome::runEventLoop);
  ASSERT_EQ(app->calendars.size(), 1u);
  // "ENGLAND.CX3" has eleven characters, so the end of the path is compared and the directory does
  // not matter.
  EXPECT_EQ(app->calendars.mainCalendar()->fileName().substr(app->calendars.mainCalendar()->fileName().size() - 11),
            "ENGLAND.CX3");
}

TEST_F(ApplicationTest, ShownCalendarOpensItsWindowAtTheTopLeft) {
  StartupHooks hooks;
  SearchPlaces places = currentSearchPlaces();
  addPlatformHooks(hooks, places);
  wireSubsystems(*app, hooks);
  // The first option loads and shows a calendar, while the second names one that does not exist
  // and must leave no window behind.
  runStartup(app->config, {"/sENGLAND", "/sNIRGENDS"}, hooks);
  ASSERT_EQ(app->calendars.size(), 1u) << "a calendar that is nowhere opens no window";
  backend->pushKey(kbF9);  // typed at once, before any idle cycle
  play();
  EXPECT_EQ(app->desktop()->windows().size(), 2u);
  // Removes the front window, the one F9 opened, so that what remains is the window opened by the
  // option.
  app->desktop()->destroy(app->desktop()->windows()[0]);
  auto windows = app->desktop()->windows();
  ASSERT_EQ(windows.size(), 1u);
  EXPECT_EQ(windows[0]->origin(), (Point{1, 1}));
  EXPECT_EQ(static_cast<Window*>(windows[0])->number, 1);
  // The commands depend on the window in front, so they are looked at only after another idle
  // cycle.
  play();
  EXPECT_TRUE(View::commandEnabled(cmCalendarNewDate)) << "a calendar window is in front";
  EXPECT_TRUE(View::commandEnabled(cmShowCalendar));
  backend->pushKey(kbF9);  // the only calendar: no choice, a second window
  play();
  EXPECT_EQ(app->desktop()->windows().size(), 2u);

  // Removing the calendar closes its window.
  Event e;
  e.what = evCommand;
  e.message.command = cmRemoveCalendar;
  app->putEvent(e);
  play();
  EXPECT_TRUE(app->desktop()->windows().empty());
}

TEST_F(ApplicationTest, WiringGivesTheLowerLayersHintsAndCalendarsWhileTheApplicationLives) {
  StartupHooks hooks;
  wireSubsystems(*app, hooks);
  // The hook can be empty, so it is tested before the call in the next line. The hint used there
  // has only ASCII characters and needs no conversion.
  ASSERT_TRUE(storage::storageHooks().hintText);
  EXPECT_EQ(storage::storageHooks().hintText(1703), "Index wird neu aufgebaut ...");
  EXPECT_EQ(appointments::appointmentHooks().calendars, &app->calendars);
  // Both hooks lead into the application object. They have to be emptied when it goes, or the
  // storage and appointment code would reach into a deleted object.
  app.reset();
  EXPECT_FALSE(storage::storageHooks().hintText);
  EXPECT_EQ(appointments::appointmentHooks().calendars, nullptr);
}

TEST_F(ApplicationTest, InfoLineFollowsALargerScreen) {
  // The new size takes effect when play() handles the queued event. With 30 rows the status line
  // moves to row 29 and the info line to row 28, and the desktop keeps rows 1 to 27.
  backend->pushResize(100, 30);
  play();
  EXPECT_EQ(app->desktop()->getBounds(), Rect(0, 1, 100, 28));
  EXPECT_NE(backend->line(28).find("Bytes frei"), std::string::npos) << backend->line(28);
  EXPECT_EQ(backend->line(29).substr(0, 11), " Alt-X Exit");
  EXPECT_EQ(app->infoLine()->size().x, 100);
}

}  // namespace
}  // namespace app::testing
