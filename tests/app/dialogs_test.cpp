// The application's own dialogs and boxes on the headless screen: "Statuszeile",
// "Fenster-Liste", "Kalendertyp wählen", the information box and the out-of-memory
// report.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "app/app_fixture.h"
#include "app/main_application.h"
#include "app/subsystem_wiring.h"
#include "calendar/calendar_io.h"
#include "calendar_views/calendar_window.h"
#include "calendar_views/date_calculation_window.h"
#include "common/dialog_prompter.h"
#include "common/scripted_prompter.h"
#include "platform/cp437.h"
#include "platform/dos_names.h"
#include "recurrence/recurrence_dialogs.h"

namespace app::testing {
namespace {

using namespace textui;
using ::testing::ElementsAre;

// A window whose answer to a close request can be fixed in advance, so a test can tell a polite
// close from an outright removal. The desktop takes ownership when it is opened, so tests keep
// only raw pointers to it.
class NamedWindow : public Window {
 public:
  // The bounds are the same for every instance, so these windows cover each other completely;
  // tests tell them apart by title, number or pointer.
  NamedWindow(std::string name, bool agreesToClose = true)
      : Window(Rect(3, 3, 40, 12), std::move(name)), agrees_(agreesToClose) {}
  // Only cmClose is counted and can be refused; any other command gets true. With agreesToClose
  // false, valid(cmClose) therefore returns false each time, and asked still goes up, because
  // counting comes before the answer.
  bool valid(Command command) override {
    if (command == cmClose) ++asked;
    return command != cmClose || agrees_;
  }
  int asked = 0;

 private:
  bool agrees_;
};

using DialogTest = AppFixture;

// The four rounds build on each other: the line starts on, is switched off, stays off through a
// cancel and a plain confirm, and is switched on again. Reordering them changes the expected
// values, with saved going 1, 1, 2 over the first three.
TEST_F(DialogTest, InfoLineDialogSwitchesTheLineAndKeepsTheSetting) {
  int saved = 0;
  // The hook is replaced by a counter, so a save shows up as a number and needs no colour file.
  // The lambda holds saved by reference, so saved must live as long as the hook can be called.
  app->hooks.saveColourFile = [&] { ++saved; };
  command(cmStatusLine);
  // Queued ahead of the keys, so the picture is taken while the dialog is still open and the box
  // still ticked.
  backend->pushAction([&] {
    EXPECT_THAT(rows(8, 15, 20, 60), ElementsAre("╔═[■]════════ Statuszeile ═════════════╗",
                                                  "║                                      ║",
                                                  "║   [X] Datum und Uhrzeit anzeigen     ║",
                                                  "║                                      ║",
                                                  "║           Ok    ▄   Zurück  ▄        ║",
                                                  "║         ▀▀▀▀▀▀▀▀▀   ▀▀▀▀▀▀▀▀▀        ║",
                                                  "╚══════════════════════════════════════╝"));
    EXPECT_EQ(app->currentHelpCtx(), hcInfoLineDialog);
  });
  backend->pushKey(kbSpace);  // clears the box
  backend->pushKey(kbEnter);
  play();
  EXPECT_FALSE(app->infoLineOn());
  EXPECT_EQ(saved, 1);

  command(cmStatusLine);
  backend->pushKey(kbEsc);  // cancelled: nothing changes, nothing is kept
  play();
  EXPECT_FALSE(app->infoLineOn());
  EXPECT_EQ(saved, 1);

  command(cmStatusLine);
  backend->pushKey(kbEnter);  // unchanged but confirmed: kept again
  play();
  EXPECT_FALSE(app->infoLineOn());
  EXPECT_EQ(saved, 2);

  // The box opens unticked here, because the first round left the line off; one space therefore
  // ticks it.
  command(cmStatusLine);
  backend->pushKey(kbSpace);
  backend->pushKey(kbEnter);
  play();
  EXPECT_TRUE(app->infoLineOn());
}

// Two rounds show that choosing a window changes the desktop order but not the order of the list:
// after "Zweites" has come to the front, the list still opens on "Erstes".
TEST_F(DialogTest, WindowListBringsTheChosenWindowToTheFront) {
  // The pointer is kept to check identity at the end; the desktop owns the window.
  Window* first = app->openWindow(std::make_unique<NamedWindow>("Erstes"));
  app->openWindow(std::make_unique<NamedWindow>("Zweites"));
  app->openWindow(std::make_unique<NamedWindow>("Drittes"));
  play();
  backend->pushKey(kbAlt0);
  backend->pushAction([&] {
    // In registry order, the first one focused.
    EXPECT_THAT(rows(7, 17, 9, 70),
                ElementsAre("╔═[■]══════════════════ Fenster-Liste ══════════════════════╗",
                            "║ Erstes                                      ▲             ║",
                            "║ Zweites                                     ■     Ok    ▄ ║",
                            "║ Drittes                                     ▒  ▀▀▀▀▀▀▀▀▀▀ ║",
                            "║                                             ▒  Löschen  ▄ ║",
                            "║                                             ▒  ▀▀▀▀▀▀▀▀▀▀ ║",
                            "║                                             ▒   Zurück  ▄ ║",
                            "║                                             ▒  ▀▀▀▀▀▀▀▀▀▀ ║",
                            "║                                             ▼             ║",
                            "╚═══════════════════════════════════════════════════════════╝"));
  });
  // The list opens on "Erstes", so one step down selects "Zweites".
  backend->pushKey(kbDown);
  backend->pushKey(kbEnter);
  play();
  // Index 0 is the frontmost window. The unchecked cast to reach title is valid because everything
  // this test opens is a Window.
  EXPECT_EQ(static_cast<Window*>(app->desktop()->windows()[0])->title, "Zweites");
  // No step down this time: Enter takes the entry the list opens on, which is the first in
  // registry order and not the window now in front.
  backend->pushKey(kbAlt0);
  backend->pushKey(kbEnter);
  play();
  EXPECT_EQ(app->desktop()->windows().front(), first);
}

// The first window answers false to cmClose and still has to vanish, so removal from the list
// cannot depend on that answer. The key and the button are tried in turn, one window each.
TEST_F(DialogTest, WindowListDeleteDestroysWithoutAsking) {
  auto refusing = std::make_unique<NamedWindow>("Verweigert", false);
  // Taken before the move, since the unique_ptr is null afterwards. The pointer dangles once the
  // list has deleted the window, so nothing may be read through it after that point.
  NamedWindow* r = refusing.get();
  app->openWindow(std::move(refusing));
  Window* other = app->openWindow(std::make_unique<NamedWindow>("Anderes"));
  play();
  // Fixes the number before the deletion, so that the later isTaken(1) asks about this very
  // window.
  EXPECT_EQ(r->number, 1);
  backend->pushKey(kbAlt0);
  backend->pushKey(kbDel);  // the first entry: the refusing window
  play();
  // An assertion and not an expectation, because front() on an empty container is undefined.
  ASSERT_EQ(app->desktop()->windows().size(), 1u);
  EXPECT_EQ(app->desktop()->windows().front(), other);
  EXPECT_FALSE(app->windowRegistry().numbers().isTaken(1)) << "its number is free again";

  command(cmWindowList);
  backend->pushKey(kbAltL);  // the button does the same
  play();
  EXPECT_TRUE(app->desktop()->windows().empty());
}

// The first round confirms the second kind in the list and checks the type letter it yields; the
// second cancels and must leave the count at 1.
TEST_F(DialogTest, NewCalendarOfTheChosenKind) {
  command(cmNewCalendar);
  backend->pushAction([&] { EXPECT_NE(screenText().find("Kalendertyp wählen"), std::string::npos); });
  backend->pushKey(kbDown);  // "~E~nglisch"
  backend->pushKey(kbEnter);
  play();
  ASSERT_EQ(app->calendars.size(), 1u);
  EXPECT_EQ(app->calendars.mainCalendar()->header().typeLetter, 'E');
  EXPECT_EQ(app->calendars.mainCalendar()->fileName(), "OHNENAME.CX3");

  command(cmNewCalendar);
  backend->pushKey(kbEsc);
  play();
  EXPECT_EQ(app->calendars.size(), 1u);
}

TEST_F(DialogTest, AboutBoxAndOutOfMemoryReport) {
  // Declared before the scoped installer, so it is destroyed after it and the installed prompter
  // never outlives its object. The two tests using DialogPrompter rely on the same order.
  common::ScriptedPrompter script;
  common::ScopedPrompter installed(script);
  command(cmAbout);
  play();
  // Called directly, after play() has dealt with the about box, so the information is question 0
  // and the error question 1.
  app->outOfMemory();
  ASSERT_EQ(script.questions().size(), 2u);
  EXPECT_EQ(script.questions()[0].kind, common::MessageKind::information);
  // rfind with position 0 tests for a prefix only. The hex escape ends at "M" because that is no
  // hex digit; a following letter from A to F would be read as part of the escape.
  EXPECT_EQ(script.questions()[0].text.rfind("\x03Molvenda V5.01\r", 0), 0u);
  EXPECT_EQ(script.questions()[1].kind, common::MessageKind::error);
  EXPECT_EQ(script.questions()[1].text,
            "Die Kapazität des Hauptspeichers reicht für diese Operation nicht aus!"_cp);
  EXPECT_EQ(script.questions()[1].buttons, common::buttonOK);
}

// Loads one file twice, then saves the second copy under a new name. Real dialogs are installed
// because the titles and messages are looked up on the screen.
TEST_F(DialogTest, CalendarLoadedTwiceAndSavedUnderANewName) {
  std::filesystem::copy_file(std::string(MOLVENDA_PROGRAM_DIR) + "/ENGLAND.CX3", work.host("ENGLAND.CX3"));
  common::DialogPrompter dialogs;
  common::ScopedPrompter installed(dialogs);
  // play() belongs inside the loop: each load has to finish before the next command is given.
  for (int i = 0; i < 2; ++i) {
    command(cmLoadCalendar);
    backend->pushAction([&] { EXPECT_NE(screenText().find("Kalender laden"), std::string::npos); });
    backend->pushText("england.cx3");
    backend->pushKey(kbEnter);
    play();
  }
  ASSERT_EQ(app->calendars.size(), 2u) << "the same file may be loaded twice";
  calendar::CalendarDefinition* second = app->calendars.mainCalendar();
  // The calendar loaded last has become the main one, so second points at index 1 of the list.
  EXPECT_EQ(second, app->calendars.calendars()[1].get());

  // With two calendars loaded, three boxes follow each other: the choice, the file name, the
  // confirmation. Each action is queued before the key that closes its box; a missing or extra key
  // would shift all later input to the wrong box.
  command(cmSaveCalendarAs);
  backend->pushAction([&] { EXPECT_NE(screenText().find("Kalender w"), std::string::npos) << screenText(); });
  backend->pushKey(kbDown);  // the second one
  backend->pushKey(kbEnter);
  backend->pushAction([&] { EXPECT_NE(screenText().find("Speichern unter..."), std::string::npos) << screenText(); });
  backend->pushText("KOPIE.CX3");
  backend->pushKey(kbEnter);
  backend->pushAction([&] { EXPECT_NE(screenText().find("Kalender " + work.dos("KOPIE.CX3") + " wurde"), std::string::npos) << screenText(); });
  backend->pushKey(kbEnter);
  play();
  EXPECT_TRUE(std::filesystem::exists(work.host("KOPIE.CX3")));
  EXPECT_EQ(second->fileName(), work.dos("KOPIE.CX3"));
  // Compares lengths only, not contents.
  EXPECT_EQ(std::filesystem::file_size(work.host("KOPIE.CX3")), std::filesystem::file_size(work.host("ENGLAND.CX3")));
}

TEST_F(DialogTest, CalendarWindowsTakeTheNameTheCalendarIsSavedUnder) {
  // The collection keeps ownership; made stays usable because the calendar is not removed during
  // the test.
  calendar::CalendarDefinition* made = app->calendars.addNewCalendar(0);  // "OHNENAME.CX3"
  ASSERT_NE(made, nullptr);
  // The views build their windows and hand them to this callback, which puts them on the desktop
  // and returns the raw pointer.
  auto open = [this](std::unique_ptr<Window> w) { return app->openWindow(std::move(w)); };
  Window* calendarWindow = calendar_views::openCalendarWindow(*made, {1, 1}, open);
  Window* infoWindow = calendar_views::openCalendarInfoWindow(*made, open);
  Window* calculation = calendar_views::openDateCalculationWindow(*made, open);
  ASSERT_TRUE(calendarWindow && infoWindow && calculation);
  EXPECT_EQ(calendarWindow->title, "OHNENAME.CX3 (K)");
  common::DialogPrompter dialogs;
  common::ScopedPrompter installed(dialogs);
  command(cmSaveCalendarAs);  // the only calendar: no choice
  backend->pushText("KALENDER.CX3");
  backend->pushKey(kbEnter);
  backend->pushKey(kbEnter);  // "... wurde gespeichert!"
  play();
  // The calendar takes the full DOS path as its name, not just the typed text, so the titles
  // change from "OHNENAME.CX3 (K)" to that path plus the suffix.
  const std::string name = work.dos("KALENDER.CX3");
  EXPECT_EQ(calendarWindow->title, name + " (K)");
  EXPECT_EQ(infoWindow->title, name + " (I)");
  EXPECT_EQ(calculation->title, name + " (B)");
  // A changed title field is not enough; the frame must be redrawn too. The calculation window was
  // opened last, so its title is the one looked for.
  EXPECT_NE(screenText().find(name + " (B)"), std::string::npos) << "the frame shows the new title\n" << screenText();
}

// A save under a name that cannot be written leaves the calendar with the file it
// came from: its windows, a later "Speichern" and the desktop file still mean that one.
TEST_F(DialogTest, CalendarSavedUnderAnUnwritableNameKeepsItsFile) {
  std::filesystem::copy_file(std::string(MOLVENDA_PROGRAM_DIR) + "/ENGLAND.CX3", work.host("ENGLAND.CX3"));
  calendar::CalendarDefinition* cal = app->calendars.addCalendar(calendar::openCalendarFile(work.dos("ENGLAND.CX3")));
  ASSERT_NE(cal, nullptr);
  auto open = [this](std::unique_ptr<Window> w) { return app->openWindow(std::move(w)); };
  Window* calendarWindow = calendar_views::openCalendarWindow(*cal, {1, 1}, open);
  ASSERT_NE(calendarWindow, nullptr);
  // A copy by value, so a rename of the calendar could not change what the checks compare against.
  const std::string original = cal->fileName();
  // Set by hand because nothing is edited here; without it the final isModified() check could not
  // show that a failed save leaves the flag alone.
  cal->setModified(true);
  common::DialogPrompter dialogs;
  common::ScopedPrompter installed(dialogs);
  command(cmSaveCalendarAs);  // the only calendar: no choice
  // The directory FEHLT is never created, so the path itself is invalid, not just the file name.
  backend->pushText(work.dos("FEHLT\\NEU.CX3"));
  backend->pushKey(kbEnter);
  backend->pushAction([&] { EXPECT_NE(screenText().find("Pfad nicht"), std::string::npos) << screenText(); });
  backend->pushKey(kbEsc);  // no retry
  play();
  // The failed save must not create the missing directory either.
  EXPECT_FALSE(std::filesystem::exists(work.host("FEHLT")));
  EXPECT_EQ(cal->fileName(), original);
  EXPECT_TRUE(cal->isModified()) << "the changes are still unsaved";
  EXPECT_EQ(calendarWindow->title, original + " (K)");
}

// "Jährlich" in the program: the month sheet of the main calendar with its navigation
// line on the bottom frame, the dialog 22 + 37 columns wide and 19 lines high.
TEST_F(DialogTest, YearlyRecurrenceShowsTheMonthSheetOfTheMainCalendar) {
  StartupHooks hooks;
  wireSubsystems(*app, hooks);
  std::filesystem::copy_file(std::string(MOLVENDA_PROGRAM_DIR) + "/DEUTSCH.CX3", work.host("DEUTSCH.CX3"));
  calendar::CalendarDefinition* cal = app->calendars.addCalendar(calendar::openCalendarFile(work.dos("DEUTSCH.CX3")));
  ASSERT_NE(cal, nullptr);
  cal->setCurrentDate(5, 3, 1993);
  recurrence::RecurrenceRule rule;
  // Filled by the queued actions while the dialog is open and compared after it has returned, so
  // they must outlive the dialog call.
  std::vector<std::string> before, after;
  std::uint8_t currentDay = 0, otherDay = 0;
  backend->pushAction([&] {
    app->redraw();
    before = rows(2, 21);
    // Row 8 is the first week of the sheet: column 26 holds the digit 5 and column 23 the digit 4.
    // Comparing the two attributes avoids tying the test to a particular colour.
    currentDay = backend->attr(26, 8);
    otherDay = backend->attr(23, 8);
  });
  backend->pushKey(kbCtrlRight);  // the navigation line: a month on
  backend->pushKey(kbRight);      // the sheet: a day on
  backend->pushAction([&] {
    app->redraw();
    // The end row is exclusive, so this is just row 5, the line with month and year.
    after = rows(5, 6);
  });
  backend->pushKey(kbEnter);  // Enter on the sheet confirms
  // Runs the dialog directly instead of through a command, so all input has to be queued before
  // this call.
  EXPECT_TRUE(recurrence::runRecurrenceDialog(recurrence::RecurrenceFamily::yearly, rule, app->calendars));
  EXPECT_EQ(rule.kind, 7);
  // From 5 March, Ctrl+Right leads to 5 April and Right to 6 April: p1 is the day 6, p2 the month
  // 4.
  EXPECT_EQ(rule.p1, 6);
  EXPECT_EQ(rule.p2, 4);
  EXPECT_EQ(rule.p3, 1);
  EXPECT_THAT(before, ElementsAre("░░░░░░░░░░╔═[■]═══════════════════ Jährlich ════════════════════════╗░░░░░░░░░░░",
                                  "░░░░░░░░░░║                                                         ║░░░░░░░░░░░",
                                  "░░░░░░░░░░║  Datum:                                                 ║░░░░░░░░░░░",
                                  "░░░░░░░░░░║       März  1993         Alle  1  Jahre                 ║░░░░░░░░░░░",
                                  "░░░░░░░░░░║ ▌Mo│Di│Mi│Do│Fr│Sa│So▐                                  ║░░░░░░░░░░░",
                                  "░░░░░░░░░░║ ▌──┼──┼──┼──┼──┼──┼──▐   Wenn Feiertag:                 ║░░░░░░░░░░░",
                                  "░░░░░░░░░░║ ▌ 1│ 2│ 3│ 4│ 5│ 6│ 7▐   (•) Anzeigen                   ║░░░░░░░░░░░",
                                  "░░░░░░░░░░║ ▌──┼──┼──┼──┼──┼──┼──▐   ( ) Werktag davor              ║░░░░░░░░░░░",
                                  "░░░░░░░░░░║ ▌ 8│ 9│10│11│12│13│14▐   ( ) Werktag danach             ║░░░░░░░░░░░",
                                  "░░░░░░░░░░║ ▌──┼──┼──┼──┼──┼──┼──▐                                  ║░░░░░░░░░░░",
                                  "░░░░░░░░░░║ ▌15│16│17│18│19│20│21▐   Anzahl:                        ║░░░░░░░░░░░",
                                  "░░░░░░░░░░║ ▌──┼──┼──┼──┼──┼──┼──▐         [X] Unbegrenzt           ║░░░░░░░░░░░",
                                  "░░░░░░░░░░║ ▌22│23│24│25│26│27│28▐                                  ║░░░░░░░░░░░",
                                  "░░░░░░░░░░║ ▌──┼──┼──┼──┼──┼──┼──▐                                  ║░░░░░░░░░░░",
                                  "░░░░░░░░░░║ ▌29│30│31│  │  │  │  ▐                                  ║░░░░░░░░░░░",
                                  "░░░░░░░░░░║ ▌──┼──┼──┼──┼──┼──┼──▐                                  ║░░░░░░░░░░░",
                                  "░░░░░░░░░░║ ▌  │  │  │  │  │  │  ▐   Ok    ▄    Clear  ▄   Zurück  ▄║░░░░░░░░░░░",
                                  "░░░░░░░░░░║ ▀ G ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀ ▀▀▀▀▀▀▀▀▀   ▀▀▀▀▀▀▀▀▀   ▀▀▀▀▀▀▀▀▀║░░░░░░░░░░░",
                                  "░░░░░░░░░░╚═- Jh Jz J MM J Jz Jh +══════════════════════════════════╝░░░░░░░░░░░"));
  EXPECT_NE(currentDay, otherDay) << "the 5th is the current day";
  EXPECT_NE(after[0].find("April  1993"), std::string::npos) << after[0];
}

TEST_F(DialogTest, ChangeDirectoryDialogChangesTheCurrentDirectory) {
  // Must exist before the dialog is confirmed, as the test expects a change into it.
  std::filesystem::create_directory(work.host("TERMINE"));
  command(app::cmChangeDir);
  backend->pushAction([&] { EXPECT_NE(screenText().find("Verzeichnis wechseln"), std::string::npos); });
  backend->pushText("TERMINE");
  backend->pushKey(kbEnter);
  play();
  std::string current;
  // The path arrives through the reference argument and is worth comparing only after dosOk. A
  // relative name was typed, yet the full DOS path is expected.
  ASSERT_EQ(platform::currentDirectory(current), platform::dosOk);
  EXPECT_EQ(current, work.dos("TERMINE"));
}

}  // namespace
}  // namespace app::testing
