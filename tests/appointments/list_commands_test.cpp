// The list commands that move, copy, plan and re-store entries, and copy the list
// into another file; double clicks by column; reloading after packing; renaming.
#include <gtest/gtest.h>

#include "appointments/load_file_dialog.h"
#include "appointments/loaded_files.h"
#include "appointments/today_list.h"
#include "list_fixture.h"
#include "platform/clock.h"
#include "platform/cp437.h"
#include "platform/dos_file.h"
#include "recurrence/recurrence_rule.h"

namespace appointments::testing_support {
namespace {

using textui::kbEnter;
using textui::kbEsc;

class ListCommandsTest : public ListWindowTest {
 protected:
  void SetUp() override {
    ListWindowTest::SetUp();
    entryDialogHooks().pickDate = [this](std::string_view title) {
      picked.emplace_back(title);
      return pickedDay;
    };
    openFile();
  }
  std::vector<std::string> picked;
  calendar::DayNumber pickedDay = calendar::noDate;
};

// Each case starts with one entry on 1 March 1993 at 09:00, sends a command to the window and then
// compares the file, the picker's title and the length of the open list.
TEST_F(ListCommandsTest, DateTimeAndCopyPlaceTheEntry) {
  struct Case {
    const char* what;
    textui::Command command;
    calendar::DayNumber pick;
    // nullptr means that no time dialog is expected and no keys are queued; an empty string means
    // that the time is deleted in the dialog.
    const char* typedTime;  // for the time dialog
    std::vector<std::string> file;
    const char* title;
  };
  const Case cases[] = {
      {"new date keeps the time", 129, day(4, 3, 1993), nullptr, {"04.03.1993 09:00 Termin"}, "Datum eingeben:"},
      {"date picker cancelled", 129, calendar::noDate, nullptr, {"01.03.1993 09:00 Termin"}, "Datum eingeben:"},
      {"new time keeps the date", 130, 0, "11:15", {"01.03.1993 11:15 Termin"}, nullptr},
      {"time removed", 130, 0, "", {"01.03.1993 --:-- Termin"}, nullptr},
      {"copy to a new date", 138, day(8, 3, 1993), nullptr, {"01.03.1993 09:00 Termin", "08.03.1993 09:00 Termin"},
       "Neues Datum:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh file for each case.
    loadedFiles().disposeAll();
    // The file is let go before its data and index are deleted by name. Without the deletion,
    // entries of the previous case would turn up in contents(), which is compared as a whole.
    file.reset();
    platform::deleteFile(name);
    platform::deleteFile(drive.dos("PRIVAT.TDX"));
    openFile();
    put(day(1, 3, 1993), 9, 0, "Termin");
    AppointmentListWindow* w = open();
    picked.clear();
    pickedDay = c.pick;
    // The keys are queued before the command, because the dialog runs inside the command call and
    // takes them from there. For the empty text kbDel first clears the time that the dialog starts
    // with, so Enter confirms an empty field and the entry ends as "--:--".
    if (c.typedTime != nullptr) {
      if (*c.typedTime == '\0') keys({textui::kbDel});
      type(c.typedTime);
      keys({kbEnter});
    }
    command(w, c.command);
    EXPECT_EQ(contents(), c.file);
    if (c.title != nullptr) {
      EXPECT_EQ(picked, std::vector<std::string>{c.title});
    }
    // The window covers all days, so a copy must appear in its list as well: the case "copy to a
    // new date" expects two lines here, the others one.
    EXPECT_EQ(w->listView()->list()->size(), c.file.size());
    // The list holds a bare pointer to the file, so the window has to be gone before the next
    // round resets file.
    app->desktop()->destroy(w);
    textui::Group::collectGarbage();
  }
}

// After each command the record is read back from the file, not from the list, which shows that
// the command itself has written it.
TEST_F(ListCommandsTest, NotesAndRecurrenceAreStoredAtOnce) {
  Appointment a = make(day(1, 3, 1993), 9, 0, "Mit Notiz");
  a.record.noteNumber = 42;
  recurrence::RecurrenceRule rule;
  rule.count = 3;
  rule.kind = static_cast<std::uint8_t>(recurrence::RecurrenceKind::everyNDays);
  rule.p1 = 2;
  a.record.recurrence = rule.bytes();
  // editState tells storeAppointment what to do: esKeyChanged files the new entry under its key,
  // while esDelete in other tests removes one.
  a.editState = esKeyChanged;
  ASSERT_TRUE(storeAppointment(a, *file));
  AppointmentListWindow* w = open();
  // Looks the record up by a.recordNumber, so it may be called only after the entry has been
  // stored. It uses EXPECT_TRUE because the ASSERT macros return without a value and do not
  // compile in a function that returns one.
  auto stored = [&] {
    Appointment s;
    EXPECT_TRUE(readStoredAppointment(*file, a.recordNumber, s));
    return s.record;
  };
  // A new number: refused texts ask again with the text as typed.
  script.answerText("12x").answer(common::cmOK).answerText("7");
  // The command uses up three answers in order: "12x" is refused, cmOK closes the message, and "7"
  // is accepted at the second asking.
  command(w, 172);
  EXPECT_EQ(stored().noteNumber, 7);
  EXPECT_EQ(messages(), std::vector<std::string>{std::string("\x03Ungültige Angabe (0 - 99999999)!"_cp)});
  // Question 0 is the first input, offered with the number stored until then.
  EXPECT_EQ(script.questions()[0].initial, "42");
  EXPECT_EQ(script.questions()[0].title, "Notiz-Nummer");
  EXPECT_EQ(script.questions()[0].helpContext, 1077);
  // Removing the note sets its number to 0, the value that stands for an entry without a note.
  command(w, 170);
  EXPECT_EQ(stored().noteNumber, 0);
  command(w, 157);
  EXPECT_EQ(stored().recurrence, (std::array<std::uint8_t, 17>{}));
  // The open list must follow the file, otherwise a later command would work on the old note
  // number.
  EXPECT_EQ(w->listView()->list()->at(0).record.noteNumber, 0);
}

// Commands 160, 162 and 159 plan from the list, from its marked entries and from the whole file.
// An entry without a recurrence rule counts as nothing to plan and leads to the message.
TEST_F(ListCommandsTest, PlanningCollectsRecurringEntries) {
  put(day(1, 3, 1993), 9, 0, "Einmalig");
  AppointmentListWindow* w = open();
  command(w, 160);
  EXPECT_EQ(messages(), std::vector<std::string>{"\x03Keine Termine gefunden!"});

  Appointment a = make(day(2, 3, 1993), 10, 0, "Alle zwei Tage");
  recurrence::RecurrenceRule rule;
  rule.calendarLetter = 'G';
  // With -1 the run ends at the day that askPlanUntil returns: from 2 March in steps of two days
  // come 4, 6 and 8 March, the last day included.
  rule.count = -1;
  rule.kind = static_cast<std::uint8_t>(recurrence::RecurrenceKind::everyNDays);
  rule.p1 = 2;
  rule.startDay = day(2, 3, 1993);
  a.record.recurrence = rule.bytes();
  a.editState = esKeyChanged;
  // Stored straight into the file while the window is open, not through one of its commands.
  ASSERT_TRUE(storeAppointment(a, *file));
  // Only marked ones: none marked gives the message again.
  script.clear();
  command(w, 162);
  EXPECT_EQ(messages(), std::vector<std::string>{"\x03Keine Termine gefunden!"});
  // Takes the place of the dialog for the last day to plan; an empty optional would be the way to
  // return no day.
  appointmentHooks().askPlanUntil = [] { return std::optional<calendar::DayNumber>(day(8, 3, 1993)); };
  command(w, 160);
  // The original on 2 March stays and is not planned a second time, and "Einmalig" gets no copies.
  EXPECT_EQ(contents(), (std::vector<std::string>{"01.03.1993 09:00 Einmalig", "02.03.1993 10:00 Alle zwei Tage",
                                                  "04.03.1993 10:00 Alle zwei Tage", "06.03.1993 10:00 Alle zwei Tage",
                                                  "08.03.1993 10:00 Alle zwei Tage"}));
  // The whole file, up to a day whose untimed appointments stay out.
  script.clear();
  // 1 March lies before the earliest recurring entry, the one on 2 March, so nothing is left to
  // plan. The message for the whole file differs from the one for the list.
  appointmentHooks().askPlanUntil = [] { return std::optional<calendar::DayNumber>(day(1, 3, 1993)); };
  command(w, 159);
  EXPECT_EQ(messages(), std::vector<std::string>{"\x03Keine wiedervorzulegenden Termine gefunden!"});
}

// Command 148 copies the marked entries and 147 the whole list. The test first copies two of three
// entries into a new file, then names that file again and declines to overwrite it.
TEST_F(ListCommandsTest, CopyingTheListIntoAnotherFile) {
  put(day(1, 3, 1993), 9, 0, "Eins");
  put(day(2, 3, 1993), 9, 0, "Zwei");
  put(day(3, 3, 1993), -1, 0, "Drei");
  AppointmentListWindow* w = open();
  command(w, 148);
  EXPECT_EQ(messages(), std::vector<std::string>{"Kein Termin markiert!"});
  // Marks are set directly in the list, on "Eins" and "Drei"; "Zwei" between them must be missing
  // from the copy.
  w->listView()->list()->at(0).marked = true;
  w->listView()->list()->at(2).marked = true;
  script.clear();
  // One name for each file dialog, the first for 148 and the second for 147. Each call removes the
  // front element, so a further dialog in this test needs a further name here. The hook refers to
  // this local vector and must not be called after the test.
  std::vector<std::string> targets{"KOPIE", "KOPIE"};
  loadFileDialogHooks().fileDialog = [&targets](std::string_view, std::string_view title, std::string_view) {
    EXPECT_EQ(title, "Termine laden");
    std::string t = targets.front();
    targets.erase(targets.begin());
    return std::optional<std::string>(t);
  };
  command(w, 148);
  EXPECT_TRUE(messages().empty()) << ::testing::PrintToString(messages());
  ASSERT_TRUE(platform::isExistingFile(drive.dos("KOPIE.TQ7")));

  // What the copy holds, read through its own index.
  storage::AppointmentFile copy;
  ASSERT_TRUE(storage::openAppointmentFile(copy, drive.dos("KOPIE.TQ7"), false, false));
  AppointmentList l;
  l.file = &copy;
  // Day 0 to openEndDay takes in the whole copy, so an entry copied by mistake would show in the
  // size.
  ASSERT_TRUE(loadPeriod(l, 0, openEndDay, l.textPattern, true));
  ASSERT_EQ(l.size(), 2u);
  EXPECT_EQ(l.at(0).record.text, "Eins");
  EXPECT_EQ(l.at(1).record.text, "Drei");
  // "Drei" was put with hour -1, which means no time; the copy has to keep that and not turn it
  // into a clock time.
  EXPECT_FALSE(l.at(1).hasTime());
  storage::commitWithoutQuestion(copy);

  // An existing file is overwritten only with "~J~a"; the own file never.
  script.clear();
  script.answer(common::cmNo);
  command(w, 147);
  // The literal is split after \x03 because a hex escape takes in all hex digits that follow, and
  // the D and a of "Datei" are such digits.
  EXPECT_EQ(script.questions().back().text, "\x03" "Datei " + drive.dos("KOPIE.TQ7") + " überschreiben?"_cp.data());
  EXPECT_EQ(contents().size(), 3u);
}

// Clicks on different columns of the same line lead to different commands: the date picker, the
// mark or the time dialog.
TEST_F(ListCommandsTest, DoubleClickByColumn) {
  put(day(1, 3, 1993), 9, 0, "Termin");
  AppointmentListWindow* w = open();
  // A cancelled picker leaves the entry on its day, so the following clicks still meet the same
  // line.
  pickedDay = calendar::noDate;
  // The list starts at screen row 6, its first column at screen column 1.
  struct Case {
    int column;  // counted from the view's left edge
    const char* asked;
  };
  for (Case c : {Case{0, "Datum eingeben:"}, Case{12, "Datum eingeben:"}}) {
    picked.clear();
    // The window frame takes screen column 0, hence 1 + column. The last argument makes the press
    // a double click; the release goes without it.
    backend->pushMouse(textui::evMouseDown, {1 + c.column, 6}, textui::mbLeftButton, true);
    backend->pushMouse(textui::evMouseUp, {1 + c.column, 6}, textui::mbLeftButton);
    play();
    EXPECT_EQ(picked, std::vector<std::string>{c.asked}) << c.column;
  }
  // Column 19 toggles the mark, 13 to 18 ask for the time.
  backend->pushMouse(textui::evMouseDown, {20, 6}, textui::mbLeftButton, true);
  backend->pushMouse(textui::evMouseUp, {20, 6}, textui::mbLeftButton);
  play();
  // Screen column 20 is column 19 of the view, the blank between time and text where the mark is
  // shown.
  EXPECT_TRUE(w->listView()->list()->at(0).marked);
  std::vector<std::string> shown;
  backend->pushMouse(textui::evMouseDown, {15, 6}, textui::mbLeftButton, true);
  backend->pushMouse(textui::evMouseUp, {15, 6}, textui::mbLeftButton);
  // The picture is taken between click and Esc, while the time dialog is open; Esc then closes it
  // so that play() can return.
  snapshot(shown, 0, 25);
  keys({kbEsc});
  play();
  bool timeAsked = false;
  // All rows are searched, so the test does not depend on where the dialog stands.
  for (const std::string& row : shown) timeAsked = timeAsked || row.find("Zeit eingeben:") != std::string::npos;
  EXPECT_TRUE(timeAsked);
}

// Builds a list for today, 10 March 1993, that also holds an entry of 1 March, packs the file and
// expects the same two lines again. The deleted record gives the packing something to remove.
TEST_F(ListCommandsTest, PackingReloadsTodayListWithItsPastAppointments) {
  platform::ScopedClock clock(platform::DateTime{1993, 3, 10, 10, 0, 0, 0});
  put(day(1, 3, 1993), 9, 0, "Vorbei");
  // put returns the record number, which is needed below to read the entry back and delete it.
  const std::int32_t gone = put(day(10, 3, 1993), 8, 0, "Geloescht");
  put(day(10, 3, 1993), 9, 0, "Heute");
  Appointment g;
  ASSERT_TRUE(readStoredAppointment(*file, gone, g));
  g.editState = esDelete;
  ASSERT_TRUE(storeAppointment(g, *file));
  auto list = std::make_unique<AppointmentList>();
  list->file = file.get();
  // Loads 10 March alone; "Vorbei" comes in only through loadPreviewAndPast, which gets a yes to
  // the question about past appointments.
  ASSERT_TRUE(loadPeriod(*list, day(10, 3, 1993), day(10, 3, 1993), list->textPattern, true));
  todaySettings().askForPastAppointments = [] { return true; };
  script.answer(common::cmYes);
  loadPreviewAndPast(*list, 0, true, false);
  list->withPreview = true;
  // The settings are reset before the packing, so the reload cannot rely on this hook for its yes
  // and still has to bring back "Vorbei".
  todaySettings() = TodaySettings{};
  auto* w = dynamic_cast<AppointmentListWindow*>(openListWindow(std::move(list)));
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(texts(*w->listView()), (std::vector<std::string>{"Vorbei", "Heute"}));
  // Passes the storage layer's notice on as a broadcast, which is how the window learns that its
  // file was packed and reloads its list.
  storage::storageHooks().filePacked = [](storage::AppointmentFile& f) {
    textui::message(textui::Application::current(), textui::evBroadcast, cmFilePacked, &f);
  };
  script.clear();
  storage::packAppointmentFile(*file);
  // The hook is global, so it is removed here and later tests send no broadcast from it.
  storage::storageHooks().filePacked = nullptr;
  EXPECT_EQ(texts(*w->listView()), (std::vector<std::string>{"Vorbei", "Heute"}));
  // The script was cleared just before packing, so any question asked by the reload would show
  // here.
  EXPECT_TRUE(script.questions().empty());
}

// Only the broadcast is sent and no file on disk is renamed. The window takes the new title, and
// the index name is derived from the data name: NEU.TQ7 gives NEU.TDX.
TEST_F(ListCommandsTest, RenamedFileRenamesItsWindows) {
  AppointmentListWindow* w = open();
  FileRenamedNotice names{name, drive.dos("NEU.TQ7")};
  textui::message(app.get(), textui::evBroadcast, cmFileRenamed, &names);
  EXPECT_EQ(w->title, drive.dos("NEU.TQ7"));
  EXPECT_EQ(file->dataName, drive.dos("NEU.TQ7"));
  EXPECT_EQ(file->indexName, drive.dos("NEU.TDX"));
  // Restore for the tear-down.
  file->dataName = name;
  file->indexName = drive.dos("PRIVAT.TDX");
}

}  // namespace
}  // namespace appointments::testing_support

namespace appointments::testing_support {
namespace {

// Goes through cancelling, setting and removing a password. The password value from before serves
// as the measure: unchanged after cancelling, different after "sesam", and the same again after an
// empty input.
TEST_F(ListCommandsTest, PasswordEnciphersTheFileAndCanBeRemoved) {
  put(day(1, 3, 1993), 9, 0, "Geheimer Termin");
  AppointmentListWindow* w = open();
  const std::string before = file->settings.password;
  // Cleared so that the flag shows what the command did and not what put left behind.
  file->changed = false;
  script.answer(common::cmCancel);  // "~Z~urück"
  command(w, 135);
  // ASSERT, because the lines below index question 0.
  ASSERT_EQ(script.questions().size(), 1u);
  EXPECT_EQ(script.questions()[0].title, std::string("Datei verschlüsseln"_cp));
  EXPECT_EQ(script.questions()[0].maxLength, 20u);
  EXPECT_EQ(script.questions()[0].helpContext, 1331);
  EXPECT_TRUE(script.questions()[0].secret);
  EXPECT_EQ(file->settings.password, before);
  EXPECT_FALSE(file->changed);

  script.answerText("sesam");
  command(w, 135);
  EXPECT_NE(file->settings.password, before);
  EXPECT_TRUE(file->changed);
  // The records stay readable with the password set, and come back plain without.
  EXPECT_EQ(loaded(), (std::vector<std::string>{"01.03.1993 09:00 Geheimer Termin"}));
  // An empty text is an answer and removes the password, unlike cmCancel above, which leaves
  // everything as it was.
  script.answerText("");
  command(w, 135);
  EXPECT_EQ(file->settings.password, before);
  EXPECT_EQ(loaded(), (std::vector<std::string>{"01.03.1993 09:00 Geheimer Termin"}));
}

// Two refusals of command 147, one before a target is chosen and one for a target that is already
// loaded.
TEST_F(ListCommandsTest, CopyingRefusesEmptyListsAndLoadedTargets) {
  AppointmentListWindow* w = open();
  command(w, 147);
  EXPECT_EQ(messages(), std::vector<std::string>{"Liste ist leer!"});
  // The window is already open and has to take up this entry, otherwise the second 147 would again
  // report an empty list.
  put(day(1, 3, 1993), 9, 0, "Eins");
  script.answer(common::cmYes);  // to create it
  // Puts the later target among the loaded files. The test's own file is held by file and not
  // counted there, hence the size of 1.
  loadedFiles().findOrOpenFile(drive.dos("ANDERE.TQ7"));
  ASSERT_EQ(loadedFiles().size(), 1u);
  script.clear();
  // The dialog returns a bare name; the command completes it to the same file as ANDERE.TQ7 above,
  // or it would not be recognised as loaded.
  loadFileDialogHooks().fileDialog = [](std::string_view, std::string_view, std::string_view) {
    return std::optional<std::string>("ANDERE");
  };
  command(w, 147);
  EXPECT_EQ(messages(),
            std::vector<std::string>{std::string("Datei ist bereits geladen und jetzt kann nicht überschrieben werden!"_cp)});
}

}  // namespace
}  // namespace appointments::testing_support
