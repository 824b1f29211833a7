// The entry dialog "Termin eingeben": its layout with and without the duration field,
// the data record in and out, the checks that keep it open with the values as
// typed, the date and note buttons, and the placement through the time grid.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "appointments/entry_dialog.h"
#include "appointments/time_text.h"
#include "entry_dialogs_fixture.h"
#include "platform/cp437.h"
#include "textui/control_commands.h"

namespace appointments {
namespace {

using ::testing::ElementsAre;
using testing_support::day;
using namespace textui;

// Before each test the file is opened without settings, so the dialog starts with its duration
// field. Tests that need a time grid apply it to the open file afterwards, and must do so before
// the dialog is constructed.
class EntryDialogTest : public testing_support::EntryDialogsTest {
 protected:
  void SetUp() override {
    EntryDialogsTest::SetUp();
    openFile();
  }
  // A stored appointment read back as the list window holds it.
  Appointment stored(calendar::DayNumber d, int h, int m, std::string text, int duration = 30) {
    // The entry gets its own duration and is then written, so the returned object carries the
    // record number under which tests read it back. EXPECT is used rather than ASSERT because the
    // function returns a value, and a gtest ASSERT may only stand in a void function.
    Appointment a = make(d, h, m, std::move(text));
    a.record.duration = static_cast<std::int16_t>(duration);
    a.editState = esKeyChanged;
    EXPECT_TRUE(storeAppointment(a, *file));
    return a;
  }
};

// Keys that fill the three fields from the text line (a field is selected whole
// when it gets the focus, so typing replaces it and Del empties it).
void enterFields(HeadlessBackend& b, std::string_view text, std::string_view time, std::string_view duration) {
  // The text needs no hot key in front because the text line has the focus when the dialog opens.
  // Nothing happens here yet: the keys are only queued and play once editAppointment runs, so this
  // call has to come before it.
  b.pushText(text);
  for (auto [key, value] : {std::pair{kbAltU, time}, std::pair{kbAltA, duration}}) {
    b.pushKey(key);
    // Pushing an empty text would press no key and leave the old value standing, so an empty value
    // is expressed as Del on the selected field.
    if (value.empty()) {
      b.pushKey(kbDel);
    } else {
      b.pushText(value);
    }
  }
}

TEST_F(EntryDialogTest, LayoutOfATimedEntryWithoutGrid) {
  Appointment a = stored(day(5, 3, 1993), 9, 30, "Zahnarzt Dr. Maier", 45);
  // Set after storing, so only the object in memory has the note number. The expected row shows it
  // padded to eight digits, which proves that the dialog displays the record it is handed.
  a.record.noteNumber = 42;
  std::vector<std::string> screen;
  // The snapshot is queued ahead of Esc, because the screen has to be read while the dialog is
  // still open. The bottom row is exclusive: 3 to 11 gives the eight rows compared below, and the
  // vector stays empty until editAppointment has played the script.
  snapshot(screen, 3, 11);
  keys({kbEsc});
  EXPECT_FALSE(editAppointment(a));
  EXPECT_THAT(screen,
              ElementsAre("░╔═[■]═════════════════════════ Termin eingeben ══════════════════════════════╗░",
                          "░║ Text:                                                                      ║░",
                          "░║ Zahnarzt Dr. Maier                                                         ║░",
                          "░║                                                                            ║░",
                          "░║ Datum  ▄      Uhrzeit:       Dauer:          Notiz  ▄    Ok    ▄  Zurück  ▄║░",
                          "░║ ▀▀▀▀▀▀▀▀                                    ▀▀▀▀▀▀▀▀▀  ▀▀▀▀▀▀▀▀▀  ▀▀▀▀▀▀▀▀▀║░",
                          "░║  5. 3. 1993   09:30          45        min (00000042)                      ║░",
                          "░╚════════════════════════════════════════════════════════════════════════════╝░"));
}

TEST_F(EntryDialogTest, WithATimeGridTheDurationFieldIsLeftOut) {
  // The same file is switched to a grid after opening. The label "Dauer:" and its field then
  // vanish from the row, while the word "min" stays in place.
  storage::applyFileSettings(*file, grid(8, 0, 18, 0, 30));
  // An hour of -1 makes the entry untimed, so the field under "Uhrzeit:" is expected blank rather
  // than 00:00.
  Appointment a = stored(day(5, 3, 1993), -1, 0, "Geburtstag Anna");
  std::vector<std::string> screen;
  snapshot(screen, 7, 10);
  keys({kbEsc});
  EXPECT_FALSE(editAppointment(a));
  EXPECT_THAT(screen,
              ElementsAre("░║ Datum  ▄      Uhrzeit:                       Notiz  ▄    Ok    ▄  Zurück  ▄║░",
                          "░║ ▀▀▀▀▀▀▀▀                                    ▀▀▀▀▀▀▀▀▀  ▀▀▀▀▀▀▀▀▀  ▀▀▀▀▀▀▀▀▀║░",
                          "░║  5. 3. 1993                            min (keine)                         ║░"));
}

TEST_F(EntryDialogTest, TabVisitsTheControlsInTheirOrder) {
  Appointment a = stored(day(5, 3, 1993), 9, 30, "Arzt", 45);
  std::vector<HelpContext> seen;
  // Each round first records the focused control's help context and then presses Tab. Seven
  // controls and eight rounds mean that the eighth reading must be the text line again, which
  // proves the wrap-around.
  for (int i = 0; i < 8; ++i) {
    backend->pushAction([&] { seen.push_back(app->currentHelpCtx()); });
    keys({kbTab});
  }
  keys({kbEsc});
  EXPECT_FALSE(editAppointment(a));
  // Text, date button, time, duration, note button, O~k~, ~Z~urück, and round again.
  EXPECT_THAT(seen, ElementsAre(hcEntryText, hcEntryDate, hcEntryTime, hcEntryDuration, hcEntryNote,
                                hcOkButton, hcBackButton, hcEntryText));
}

TEST_F(EntryDialogTest, DataRecordOfTimedAndUntimedEntries) {
  Appointment timed = stored(day(5, 3, 1993), 9, 5, "Arzt", 45);
  EntryData in = EntryData::of(timed);
  EXPECT_EQ(in.text, "Arzt");
  EXPECT_EQ(in.dateText, " 5. 3. 1993");
  EXPECT_EQ(in.timeText, "09:05");
  EXPECT_EQ(in.durationText, "45");
  textui::DataRecord rec = in.record(true);
  AppointmentEntryDialog dialog(app->desktop()->getExtent(), timed);
  // The size check is an ASSERT because the record and the dialog have to agree on one layout of
  // fields. With a duration that is 256 + 256 + 6 + 5 = 523 bytes for text, date, time and
  // duration, in this order.
  ASSERT_EQ(rec.size(), dialog.dataSize());
  EXPECT_EQ(rec.size(), 256u + 256u + 6u + 5u);

  // Stored with 30 minutes on purpose: without a time the duration text must still come out empty,
  // whatever the record holds.
  Appointment untimed = stored(day(6, 3, 1993), -1, 0, "Urlaub", 30);
  EntryData none = EntryData::of(untimed);
  EXPECT_EQ(none.timeText, "");
  EXPECT_EQ(none.durationText, "");
  // Without a main calendar the date shows as a day number; day 0 as blanks.
  calendars.removeCalendar(mainCal);
  // Without a calendar the raw day number is padded on the left to 11 characters, the width of "
  // 5. 3. 1993". Day 0 gives 11 blanks, so the field's text keeps its width in these cases.
  EXPECT_EQ(EntryData::of(untimed).dateText, "    2449053");
  untimed.record.key.day = 0;
  EXPECT_EQ(EntryData::of(untimed).dateText, "           ");

  // Out: what the fields hold after editing comes back field by field.
  storage::applyFileSettings(*file, grid(8, 0, 18, 0, 30));
  AppointmentEntryDialog noDuration(app->desktop()->getExtent(), untimed);
  EXPECT_FALSE(noDuration.hasDuration());
  // The "99" is given but has no place in a record without duration. It is dropped here, which is
  // why the duration read back at the end is empty.
  textui::DataRecord back = EntryData{"Neu", "1.4.1993", "10:00", "99"}.record(false);
  // setData gets a bare pointer and no length, so equal sizes must be certain before the call. A
  // difference has to stop the test here.
  ASSERT_EQ(back.size(), noDuration.dataSize());
  noDuration.setData(back.data());
  // An empty record of the same form serves as the output buffer: it has the right size, and the
  // values found in it afterwards can only come from the dialog.
  textui::DataRecord out = EntryData{}.record(false);
  noDuration.getData(out.data());
  EntryData read = EntryData::read(out.data(), false);
  EXPECT_EQ(read.text, "Neu");
  EXPECT_EQ(read.dateText, "1.4.1993");
  EXPECT_EQ(read.timeText, "10:00");
  EXPECT_EQ(read.durationText, "");
}

TEST_F(EntryDialogTest, ConfirmedEntryIsStoredWithWhatWasTyped) {
  struct Case {
    const char* what;
    int hour, minute;      // of the stored entry, -1 without time
    const char* time;      // typed; empty clears the field
    const char* duration;  // typed; empty clears the field
    const char* expected;  // the stored key
    int expectedDuration;
  };
  // The end of an entry may touch midnight but not pass it: 23:30 plus 30 minutes is exactly 24:00
  // and is accepted. A cleared duration becomes 1, also when the time is cleared with it.
  const Case cases[] = {
      {"timed entry gets a new time and duration", 9, 30, "14:15", "90", "05.03.1993 14:15", 90},
      {"an empty duration is one minute", 9, 30, "14:15", "", "05.03.1993 14:15", 1},
      {"an untimed entry gets a time", -1, 0, "8:05", "20", "05.03.1993 08:05", 20},
      {"clearing the time makes it untimed", 9, 30, "", "", "05.03.1993 --:--", 1},
      {"23:30 with 30 minutes reaches midnight", 9, 30, "23:30", "30", "05.03.1993 23:30", 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Appointment a = stored(day(5, 3, 1993), c.hour, c.minute, "Alt", 45);
    // Remembered before editing, because a confirmed change has to rewrite the same record even
    // though its key changes. A new number would mean that a second entry had been made.
    const std::int32_t number = a.recordNumber;
    enterFields(*backend, "Neuer Text", c.time, c.duration);
    keys({kbEnter});
    EXPECT_TRUE(editAppointment(a));
    EXPECT_TRUE(messages().empty());
    Appointment back;
    ASSERT_TRUE(readStoredAppointment(*file, number, back));
    EXPECT_EQ(a.recordNumber, number);
    EXPECT_EQ(testing_support::keyText(back.record.key), c.expected);
    EXPECT_EQ(back.record.duration, c.expectedDuration);
    EXPECT_EQ(back.record.text, "Neuer Text");
    // The caller's object and the file must agree after a confirmed dialog, since the list window
    // goes on working with the object.
    EXPECT_EQ(a.record, back.record);
    // The entry is removed again so that the next case starts with an empty file and cannot
    // collide with this one.
    a.editState = esDelete;
    ASSERT_TRUE(storeAppointment(a, *file));
    script.clear();
  }
}

TEST_F(EntryDialogTest, TooLongDurationKeepsTheDialogOpenWithTheTypedValues) {
  Appointment a = stored(day(5, 3, 1993), 9, 30, "Feier", 45);
  const storage::AppointmentRecord before = a.record;
  // 23:30 plus 31 minutes would end at 00:01 of the next day. Only 30 minutes are left until
  // 24:00, and that is the number the message has to name.
  enterFields(*backend, "Silvesterfeier", "23:30", "31");
  keys({kbEnter});
  std::vector<std::string> screen;
  // Queued between the refused Enter and the correction, so it shows the dialog as the message
  // left it: the new text, 23:30 and the refused 31, not the stored values.
  snapshot(screen, 3, 11);
  // Now one minute less is accepted (the field is selected whole when the focus
  // comes back to it).
  keys({kbAltU, kbAltA});
  type("30");
  keys({kbEnter});
  EXPECT_TRUE(editAppointment(a));
  ASSERT_EQ(messages().size(), 1u);
  EXPECT_EQ(messages()[0], std::string("Maximal zulässige Dauer: 30 Minuten!"_cp));
  EXPECT_THAT(screen,
              ElementsAre("░╔═[■]═════════════════════════ Termin eingeben ══════════════════════════════╗░",
                          "░║ Text:                                                                      ║░",
                          "░║ Silvesterfeier                                                             ║░",
                          "░║                                                                            ║░",
                          "░║ Datum  ▄      Uhrzeit:       Dauer:          Notiz  ▄    Ok    ▄  Zurück  ▄║░",
                          "░║ ▀▀▀▀▀▀▀▀                                    ▀▀▀▀▀▀▀▀▀  ▀▀▀▀▀▀▀▀▀  ▀▀▀▀▀▀▀▀▀║░",
                          "░║  5. 3. 1993   23:30          31        min (keine)                         ║░",
                          "░╚════════════════════════════════════════════════════════════════════════════╝░"));
  EXPECT_THAT(contents(), ElementsAre("05.03.1993 23:30 Silvesterfeier"));
  EXPECT_EQ(a.record.duration, 30);
  EXPECT_NE(a.record, before);
}

TEST_F(EntryDialogTest, InvalidEntriesShowTheirMessageAndStoreNothing) {
  struct Case {
    const char* what;
    const char* date;  // typed into nothing: the date comes from the date button
    const char* time;
    const char* duration;
    const char* message;
  };
  // Each case breaks one rule and keeps the other field valid, so exactly one message can be
  // expected. In the last one 23:59 leaves a single minute until midnight, so 2 is refused with a
  // maximum of 1.
  const Case cases[] = {
      {"duration 0", nullptr, "10:00", "0", "Dauer: ungültiger Wert!"},
      {"negative duration", nullptr, "10:00", "-5", "Dauer: ungültiger Wert!"},
      {"a duration of only a sign", nullptr, "10:00", "-", "Dauer: ungültiger Wert!"},
      {"time without separator", nullptr, "930", "10", "\x03Ungültige Zeitangabe!"},
      {"hour 24", nullptr, "24:00", "10", "\x03Ungültige Zeitangabe!"},
      {"minute 60", nullptr, "9:60", "10", "\x03Ungültige Zeitangabe!"},
      {"negative hour", nullptr, "-1:30", "10", "\x03Ungültige Zeitangabe!"},
      {"past midnight", nullptr, "23:59", "2", "Maximal zulässige Dauer: 1 Minuten!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Appointment a = stored(day(5, 3, 1993), 9, 30, "Alt", 45);
    const Appointment before = a;
    enterFields(*backend, "Neu", c.time, c.duration);
    // Enter brings the message, the snapshot looks at the title row, and Esc then leaves. If the
    // dialog had closed on Enter, the title row would be missing from the snapshot.
    keys({kbEnter});
    std::vector<std::string> screen;
    snapshot(screen, 3, 4);
    keys({kbEsc});
    EXPECT_FALSE(editAppointment(a));
    EXPECT_THAT(messages(), ElementsAre(std::string(platform::utf8ToCp437(c.message))));
    // The dialog was still open after the message.
    EXPECT_THAT(screen, ElementsAre("░╔═[■]═════════════════════════ Termin eingeben ══════════════════════════════╗░"));
    // Checked twice, in the caller's object and in the file, because a refused entry must not
    // leave half of the typed values in either of them.
    EXPECT_EQ(a.record, before.record);
    Appointment back;
    ASSERT_TRUE(readStoredAppointment(*file, a.recordNumber, back));
    EXPECT_EQ(back.record, before.record);
    a.editState = esDelete;
    ASSERT_TRUE(storeAppointment(a, *file));
    // Clears the recorded questions. Without it the messages of earlier cases would still be
    // listed and the check for exactly one message would fail from the second case on.
    script.clear();
  }
}

TEST_F(EntryDialogTest, DateAndNoteButtonsChangeTheEntryOnlyWhenItIsPlaced) {
  Appointment a = stored(day(5, 3, 1993), 9, 30, "Arzt", 45);
  std::vector<std::string> titles;
  // Stands in for the date picker and, like it, moves the main calendar as a side effect. The
  // hooks are global state, which the fixture resets before and after each test.
  entryDialogHooks().pickDate = [&](std::string_view title) {
    titles.emplace_back(title);
    mainCal->setCurrentDayNumber(day(24, 12, 1992));  // the picker moves the calendar
    return day(24, 12, 1992);
  };
  std::vector<std::int32_t> notesAsked;
  // The hook gets the note number the entry has now, 0 for none, and its return value is the new
  // one. The dialog shows 42 at once, before anything is confirmed.
  entryDialogHooks().editNote = [&](const Appointment& e, std::string_view dataName) -> std::optional<std::int32_t> {
    notesAsked.push_back(e.record.noteNumber);
    EXPECT_EQ(dataName, name);
    return 42;
  };
  const calendar::DayNumber today = mainCal->currentDate();
  keys({kbAltD, kbAltN});
  std::vector<std::string> screen;
  snapshot(screen, 9, 10);
  keys({kbEsc});
  EXPECT_FALSE(editAppointment(a));
  // These lists are checked before the second run, which calls both hooks again and would add a
  // second element to each.
  EXPECT_THAT(titles, ElementsAre("Neues Datum:"));
  EXPECT_THAT(notesAsked, ElementsAre(0));
  EXPECT_THAT(screen, ElementsAre("░║ 24. 12. 1992  09:30          45        min (00000042)                      ║░"));
  // "~Z~urück": neither the date nor the note number reached the file.
  EXPECT_THAT(contents(), ElementsAre("05.03.1993 09:30 Arzt"));
  Appointment back;
  ASSERT_TRUE(readStoredAppointment(*file, a.recordNumber, back));
  EXPECT_EQ(back.record.noteNumber, 0);

  // Confirmed: the new date with the old time, and the note number.
  keys({kbAltD, kbAltN, kbEnter});
  // The first run left the calendar on 24.12.1992. It is put back before the queued keys play, so
  // the calendar check at the end depends on the second run alone.
  mainCal->setCurrentDayNumber(today);
  EXPECT_TRUE(editAppointment(a));
  EXPECT_THAT(contents(), ElementsAre("24.12.1992 09:30 Arzt"));
  ASSERT_TRUE(readStoredAppointment(*file, a.recordNumber, back));
  EXPECT_EQ(back.record.noteNumber, 42);
  // Reading the date text leaves the calendar on its own current date.
  EXPECT_EQ(mainCal->currentDate(), day(24, 12, 1992));
}

TEST_F(EntryDialogTest, TheNoteEditorGetsTheWholeNameOfALongFile) {
  // A name past 79 characters, cut, would name the notes of another file.
  const std::string deep = "VERZEICHNIS-MIT-EINEM-LANGEN-NAMEN\\NOCH-EIN-LANGER-NAME-FUER-DIE-TERMINE";
  std::filesystem::create_directories(drive.host("VERZEICHNIS-MIT-EINEM-LANGEN-NAMEN/NOCH-EIN-LANGER-NAME-FUER-DIE-TERMINE"));
  storage::AppointmentFile longFile;
  // The answer must be in the script before the file is opened, so that a question asked while
  // opening finds its yes.
  script.answer(common::cmYes);
  ASSERT_TRUE(storage::openAppointmentFile(longFile, drive.dos(deep + "\\PRIVAT.TQ7"), true, false));
  // Guards the premise: with a name of 79 characters or fewer the test would pass without showing
  // that long names stay whole.
  ASSERT_GT(longFile.dataName.size(), 79u);
  Appointment a = make(day(5, 3, 1993), 9, 30, "Arzt");
  // Points the entry at the long-named file instead of the fixture's own, because the name handed
  // to the note editor has to be that of the entry's file.
  a.file = &longFile;
  std::string asked;
  entryDialogHooks().editNote = [&](const Appointment&, std::string_view dataName) -> std::optional<std::int32_t> {
    asked = dataName;
    return std::nullopt;
  };
  keys({kbAltN, kbEsc});
  EXPECT_FALSE(editAppointment(a));
  EXPECT_EQ(asked, longFile.dataName);
}

TEST_F(EntryDialogTest, ADateTheCalendarCannotShowIsKeptWhileUntouched) {
  // Stored first with a normal date and then again with day 1000, so the file and the object agree
  // on the odd day before the dialog opens. Only text, time and duration are typed; the date text
  // stays as shown.
  Appointment a = stored(day(5, 3, 1993), 9, 30, "Alt", 45);
  a.record.key.day = 1000;  // far before the calendar's first day
  a.editState = esKeyChanged;
  ASSERT_TRUE(storeAppointment(a, *file));
  enterFields(*backend, "Neu", "10:00", "10");
  keys({kbEnter});
  EXPECT_TRUE(editAppointment(a));
  EXPECT_TRUE(messages().empty());
  EXPECT_EQ(a.record.key.day, 1000);
  EXPECT_EQ(a.record.key.hour, 10);
}

TEST_F(EntryDialogTest, DeclinedPlacementKeepsTheDialogOpen) {
  // Only its presence in the file matters, so the returned object is not kept. It occupies 10:00,
  // the time the other entry is moved to below.
  stored(day(5, 3, 1993), 10, 0, "Besprechung", 30);
  Appointment a = stored(day(5, 3, 1993), 9, 0, "Arzt", 30);
  const storage::AppointmentRecord before = a.record;
  // Moving onto the other appointment's time: "kollidiert mit", answered "Zurück".
  script.answer(common::cmCancel);
  enterFields(*backend, "Arzt", "10:00", "30");
  keys({kbEnter});
  std::vector<std::string> screen;
  snapshot(screen, 9, 10);
  keys({kbEsc});
  EXPECT_FALSE(editAppointment(a));
  ASSERT_EQ(messages().size(), 1u);
  EXPECT_THAT(messages()[0], ::testing::HasSubstr("kollidiert mit"));
  EXPECT_THAT(screen, ElementsAre("░║  5. 3. 1993   10:00          30        min (keine)                         ║░"));
  // The typed 10:00 lives only in the dialog's fields. After a declined placement the record must
  // still be the one from before, or a later Esc would leave the caller with a time that was never
  // stored.
  EXPECT_EQ(a.record, before);
  EXPECT_THAT(contents(), ElementsAre("05.03.1993 09:00 Arzt", "05.03.1993 10:00 Besprechung"));
}

TEST_F(EntryDialogTest, TimeAndDurationFieldsTakeOnlyDigitsMinusAndColon) {
  Appointment a = stored(day(5, 3, 1993), 9, 30, "Alt", 45);
  // "k" would be the OK button's hot letter: in the time field it does nothing.
  keys({kbAltU});
  // The letters are swallowed one by one and the rest is kept, so "1k4x:3o0" becomes 14:30. If the
  // "k" reached the OK button, the dialog would close in the middle of typing.
  type("1k4x:3o0");
  keys({kbAltA});
  // The filter looks at single characters, not at the number as a whole, so "1-2" can stand in the
  // field. It is replaced by 20 before Enter.
  type("1a-2");
  std::vector<std::string> screen;
  snapshot(screen, 9, 10);
  keys({kbAltU, kbAltA});
  type("20");
  keys({kbEnter});
  EXPECT_TRUE(editAppointment(a));
  EXPECT_TRUE(messages().empty());
  EXPECT_THAT(screen, ElementsAre("░║  5. 3. 1993   14:30          1-2       min (keine)                         ║░"));
  EXPECT_THAT(contents(), ElementsAre("05.03.1993 14:30 Alt"));
  EXPECT_EQ(a.record.duration, 20);
}

TEST_F(EntryDialogTest, WithATimeGridTheDurationIsKeptOrOneMinute) {
  storage::applyFileSettings(*file, grid(8, 0, 18, 0, 30));
  Appointment timed = stored(day(5, 3, 1993), 9, 0, "Mit Zeit", 45);
  // The duration field does not exist here, so only the time is typed. A timed entry keeps the 45
  // minutes it was stored with.
  keys({kbAltU});
  type("10:00");
  keys({kbEnter});
  EXPECT_TRUE(editAppointment(timed));
  EXPECT_EQ(timed.record.duration, 45);

  // On another day, so it cannot meet the first entry. Its record also holds 45 minutes, but an
  // entry that had no time starts with 1 minute when it gets one.
  Appointment untimed = stored(day(6, 3, 1993), -1, 0, "Ohne Zeit", 45);
  keys({kbAltU});
  type("11:00");
  keys({kbEnter});
  EXPECT_TRUE(editAppointment(untimed));
  EXPECT_EQ(untimed.record.duration, 1);
  EXPECT_THAT(contents(), ElementsAre("05.03.1993 10:00 Mit Zeit", "06.03.1993 11:00 Ohne Zeit"));
}

}  // namespace
}  // namespace appointments
