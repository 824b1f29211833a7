// The print jobs in the wired program: "~D~rucken" of the year calendar with its year
// box, the list window's "~M~arkierte" and "~A~lle" (Ctrl+P), and the wait notices
// while a job runs.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/app_fixture.h"
#include "app/subsystem_wiring.h"
#include "appointments/appointment_list_view.h"
#include "appointments/appointment_list_window.h"
#include "appointments/appointment_store.h"
#include "appointments/loaded_files.h"
#include "appointments/open_lists.h"
#include "calendar/calendar_io.h"
#include "common/scripted_prompter.h"
#include "platform/cp437.h"
#include "print_files.h"
#include "printing/printer.h"
#include "printing/year_calendar_dialog.h"

namespace app::testing {
namespace {

using namespace textui;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using printing::testing_support::readFile;

// Sends print commands through the application's own event handling and checks what arrives in
// three places: the print file, the questions put to the scripted prompter and its wait notices. A
// command runs to its end inside handleEvent, dialogs included, so the keys a dialog will read are
// queued on the backend before command() is called. Screen rows are compared as UTF-8, print
// output and messages as CP437.
class PrintJobsWiring : public AppFixture {
 protected:
  PrintJobsWiring() {
    wireSubsystems(*app, hooks);
    app->printer->channel.openPrinterChannel(work.dos("AUS.PRN"));
  }
  // A test calls this at most once: copy_file throws when the target is already there.
  void loadCalendar() {
    std::filesystem::copy_file(std::string(MOLVENDA_PROGRAM_DIR) + "/DEUTSCH.CX3", work.host("DEUTSCH.CX3"));
    app->calendars.addCalendar(calendar::openCalendarFile(work.dos("DEUTSCH.CX3")));
  }
  void command(CommandId c) {
    Event e;
    e.what = evCommand;
    e.message.command = c;
    app->handleEvent(e);
  }
  std::vector<std::string> messages() const {
    std::vector<std::string> out;
    for (const common::Question& q : script.questions()) out.push_back(q.text);
    return out;
  }
  std::string printed() const { return readFile(work.host("AUS.PRN")); }

  StartupHooks hooks;
  common::ScriptedPrompter script;
  common::ScopedPrompter installed{script};
};

// The tests append the host path, which follows the carriage return and so stands on a line of its
// own.
const std::string toldFile = std::string("\x03" "Der Ausdruck steht in der Datei\r\x03"_cp);

TEST_F(PrintJobsWiring, TheYearCalendarIsAskedForAndPrinted) {
  loadCalendar();
  EXPECT_EQ(app->notYetBuilt.count(cmPrintYearCalendar), 0u);
  std::vector<std::string> box;
  textui::HelpContext asked = textui::hcNoContext;
  // Runs when the input box takes its first event, before the digits are typed, so it catches the
  // open box with nothing entered yet.
  backend->pushAction([&] {
    app->redraw();
    // The end values are exclusive: rows 8 to 15, columns 25 to 54.
    box = rows(8, 16, 25, 55);  // 30 x 8 in the middle of the desktop
    asked = app->currentHelpCtx();
  });
  backend->pushText("2026");
  backend->pushKey(kbEnter);
  command(cmPrintYearCalendar);
  // Also stops the test if the queued action never ran; box would then be empty and the indexing
  // below out of range.
  ASSERT_EQ(box.size(), 8u);
  EXPECT_THAT(box[0], ::testing::StartsWith("╔"));
  EXPECT_THAT(box[0], HasSubstr(" Jahr eingeben: "));
  EXPECT_THAT(box[0], ::testing::EndsWith("╗"));
  EXPECT_THAT(box[2], ::testing::StartsWith("║  Jahr "));
  EXPECT_THAT(box[5], HasSubstr("OK"));
  EXPECT_THAT(box[5], HasSubstr("Zurück"));
  EXPECT_THAT(box[7], ::testing::StartsWith("╚"));
  EXPECT_THAT(box[7], ::testing::EndsWith("╝"));
  EXPECT_EQ(asked, printing::hcYearCalendarYear);  // F1 and the hint of the year question, not of any input box

  const std::string out = printed();
  EXPECT_THAT(out, HasSubstr(" 2026"));
  EXPECT_THAT(out, HasSubstr("Neujahr"));
  EXPECT_THAT(messages(), ElementsAre(toldFile + work.host("AUS.PRN")));
  // The empty entry is the notice being taken down after the job.
  EXPECT_THAT(script.waitNotices(), ElementsAre("Jahreskalender wird gedruckt ...", ""));
}

TEST_F(PrintJobsWiring, NothingIsPrintedAfterACancelOrAWrongYear) {
  loadCalendar();
  struct Case {
    const char* typed;  // nullptr: Esc
    const char* message;
  };
  const Case cases[] = {{nullptr, nullptr},
                        {"abc", "\x03Ungültige Eingabe"},
                        {"1500", "\x03Hauptkalender für 1500 ungültig!"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed != nullptr ? c.typed : "Esc");
    // Without this the message of "abc" would still be in the list when "1500" is checked.
    script.clear();
    if (c.typed != nullptr) {
      backend->pushText(c.typed);
      backend->pushKey(kbEnter);
    } else {
      backend->pushKey(kbEsc);
    }
    command(cmPrintYearCalendar);
    if (c.message != nullptr) EXPECT_THAT(messages(), ElementsAre(platform::utf8ToCp437(c.message)));
    else EXPECT_TRUE(messages().empty());
    EXPECT_TRUE(script.waitNotices().empty());
    // Opening the channel in the constructor leaves no file behind, so a file here would mean that
    // a job had sent something.
    EXPECT_FALSE(std::filesystem::exists(work.host("AUS.PRN")));
  }
}

TEST_F(PrintJobsWiring, TheListWindowPrintsItsMarkedOrAllAppointments) {
  loadCalendar();
  // The file does not exist yet, so the answer must be waiting before it is opened.
  script.answer(common::cmYes);  // "Neue Datei anlegen?"
  appointments::openWholeFile(work.dos("PRIVAT.TQ7"));
  ASSERT_EQ(appointments::loadedFiles().size(), 1u);
  storage::AppointmentFile* file = appointments::loadedFiles().files()[0].get();
  const calendar::DayNumber today = app->calendars.mainCalendar()->currentDate();
  // Both get the same day and keep the same time, so the list orders them by text and "Zweiter
  // Termin" lands at index 1, the one marked below.
  for (const char* text : {"Erster Termin", "Zweiter Termin"}) {
    appointments::Appointment a = appointments::newAppointment(file);
    a.record.key.day = today;
    a.record.text = text;
    a.editState = appointments::esKeyChanged;
    ASSERT_TRUE(appointments::storeAppointment(a, *file));
  }
  play();
  // Drops the question about the new file, which would otherwise count among the messages checked
  // after printing.
  script.clear();
  EXPECT_EQ(app->notYetBuilt.count(cmPrintAll), 0u);
  EXPECT_EQ(app->notYetBuilt.count(cmPrintMarked), 0u);

  backend->pushKey(kbCtrlP);  // "~A~lle"
  play();
  EXPECT_THAT(printed(), HasSubstr("Erster Termin"));
  EXPECT_THAT(printed(), HasSubstr("Zweiter Termin"));
  EXPECT_THAT(messages(), ElementsAre(toldFile + work.host("AUS.PRN")));
  EXPECT_THAT(script.waitNotices(), ElementsAre("Termine werden gedruckt ...", ""));

  appointments::AppointmentListView* view = appointments::listViewOf(app->desktop()->current());
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(view->list()->size(), 2u);
  view->list()->at(1).marked = true;
  // A separate file, as the first one already holds both texts.
  ASSERT_TRUE(app->printer->channel.openPrinterChannel(work.dos("MARKIERT.PRN")));
  command(cmPrintMarked);
  const std::string marked = readFile(work.host("MARKIERT.PRN"));
  // Needed beside the next check, which an empty or missing file would pass too.
  EXPECT_THAT(marked, HasSubstr("Zweiter Termin"));
  EXPECT_EQ(marked.find("Erster Termin"), std::string::npos);
}

TEST_F(PrintJobsWiring, WithoutACalendarTheYearCalendarSaysSo) {
  // No input is queued: the command has to stop with its message before it asks for a year.
  command(cmPrintYearCalendar);
  EXPECT_THAT(messages(), ElementsAre("\x03" "Kein Kalender geladen!"));
  EXPECT_FALSE(std::filesystem::exists(work.host("AUS.PRN")));
}

}  // namespace
}  // namespace app::testing
