// "Sonstige Einstellungen": priority, preview, move permission and the start date of
// a recurrence, with the range checks that keep the dialog open.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "appointments/settings_dialog.h"
#include "entry_dialogs_fixture.h"
#include "platform/cp437.h"
#include "recurrence/recurrence_rule.h"

namespace appointments {
namespace {

using ::testing::ElementsAre;
using testing_support::day;
using namespace textui;

// The dialog runs inside editOtherSettings, so all input has to be queued before that call. The
// call returns true when the dialog was confirmed and the values were stored.
class SettingsDialogTest : public testing_support::EntryDialogsTest {
 protected:
  void SetUp() override {
    EntryDialogsTest::SetUp();
    openFile();
  }
  // Puts the appointment into the file first, so that it has a record number and reread can show
  // what the dialog really wrote.
  Appointment stored(int priority, int preview, bool workingDays, bool mayMove) {
    Appointment a = make(day(5, 3, 1993), 9, 30, "Termin", priority, mayMove);
    a.record.previewDays = static_cast<std::int16_t>(preview);
    a.record.previewInWorkingDays = workingDays ? 1 : 0;
    a.editState = esKeyChanged;
    EXPECT_TRUE(storeAppointment(a, *file));
    return a;
  }
  // Fetches a new copy from the file, since the appointment in memory may differ from what was
  // stored.
  Appointment reread(const Appointment& a) {
    Appointment back;
    EXPECT_TRUE(readStoredAppointment(*file, a.recordNumber, back));
    return back;
  }
};

TEST_F(SettingsDialogTest, LayoutWithThePresetValues) {
  Appointment a = stored(7, 3, true, false);
  std::vector<std::string> screen;
  // The snapshot is queued before Esc, so it shows the dialog while it is still open. It covers
  // rows 7 to 16; the end row is not included.
  snapshot(screen, 7, 17);  // 10 lines, centred
  keys({kbEsc});
  EXPECT_FALSE(editOtherSettings(a));
  EXPECT_THAT(screen, ElementsAre("░░░░░░░░░░░░░░░░╔═[■]═══════ Sonstige Einstellungen ═══════════╗░░░░░░░░░░░░░░░░",
                                  "░░░░░░░░░░░░░░░░║                                              ║░░░░░░░░░░░░░░░░",
                                  "░░░░░░░░░░░░░░░░║  Priorität:   7            Startdatum      ▄ ║░░░░░░░░░░░░░░░░",
                                  "░░░░░░░░░░░░░░░░║                        ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀ ║░░░░░░░░░░░░░░░░",
                                  "░░░░░░░░░░░░░░░░║  Voranzeige:  3    ( ) Tage          Ok    ▄ ║░░░░░░░░░░░░░░░░",
                                  "░░░░░░░░░░░░░░░░║                    (•) Werktage    ▀▀▀▀▀▀▀▀▀ ║░░░░░░░░░░░░░░░░",
                                  "░░░░░░░░░░░░░░░░║                                    Zurück  ▄ ║░░░░░░░░░░░░░░░░",
                                  "░░░░░░░░░░░░░░░░║  [ ] Verschieben erlaubt           ▀▀▀▀▀▀▀▀▀ ║░░░░░░░░░░░░░░░░",
                                  "░░░░░░░░░░░░░░░░║                                              ║░░░░░░░░░░░░░░░░",
                                  "░░░░░░░░░░░░░░░░╚══════════════════════════════════════════════╝░░░░░░░░░░░░░░░░"));
}

TEST_F(SettingsDialogTest, RangesOfPriorityAndPreview) {
  const std::string priorityError("\x03Priorität: ungültige Angabe!\r\x03Gültiger Bereich: 0 - 65535"_cp);
  const std::string previewError("\x03Voranzeige: ungültige Angabe\r\x03Gultiger Bereich: 0 - 99"_cp);
  // The texts are what the user types, and an empty one means that the field is cleared.
  // storedPreview counts only if storedPriority is not negative.
  struct Case {
    const char* priority;
    const char* preview;
    std::vector<std::string> messages;
    int storedPriority, storedPreview;  // -1: nothing stored
  };
  const Case cases[] = {
      {"0", "0", {}, 0, 0},
      {"65535", "99", {}, 65535, 99},
      {"65536", "5", {priorityError}, -1, 0},
      {"-1", "5", {priorityError}, -1, 0},
      {"", "5", {priorityError}, -1, 0},
      {"5", "-1", {previewError}, -1, 0},
      {"5", "", {previewError}, -1, 0},
      {"99999", "-", {priorityError}, -1, 0},  // the first failing field is reported
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.priority) + " / " + c.preview);
    Appointment a = stored(7, 3, false, true);
    // Reaching a field by its hot letter selects the old content. Typing therefore replaces it,
    // and Del alone empties it: "0" gives 0 and not 07.
    for (auto [key, value] : {std::pair{kbAltP, c.priority}, std::pair{kbAltV, c.preview}}) {
      backend->pushKey(key);
      if (*value == '\0') {
        backend->pushKey(kbDel);
      } else {
        type(value);
      }
    }
    keys({kbEnter});
    // A refused value leaves the dialog open, so it takes a further Esc to end it. A valid one
    // closes it with Enter, and an Esc queued then would be left for the next run.
    if (c.storedPriority < 0) keys({kbEsc});
    EXPECT_EQ(editOtherSettings(a), c.storedPriority >= 0);
    EXPECT_EQ(messages(), c.messages);
    Appointment back = reread(a);
    // After a refusal the file must still hold the 7 and the 3 it was set up with, even where only
    // one field was wrong.
    EXPECT_EQ(back.record.priority, c.storedPriority >= 0 ? c.storedPriority : 7);
    EXPECT_EQ(back.record.previewDays, c.storedPriority >= 0 ? c.storedPreview : 3);
    // Removes the appointment again and drops the messages, so each case starts with an empty file
    // and an empty script.
    a.editState = esDelete;
    ASSERT_TRUE(storeAppointment(a, *file));
    script.clear();
  }
}

TEST_F(SettingsDialogTest, PreviewThatIsTooLargeCannotBeTypedAndHundredIsRefused) {
  // The preview field holds two characters, so "100" is typed as "10".
  Appointment a = stored(7, 3, false, true);
  keys({kbAltV});
  type("100");
  keys({kbEnter});
  // The third character is not accepted, so the field holds 10, which is within 0 to 99 and is
  // stored without a message.
  EXPECT_TRUE(editOtherSettings(a));
  EXPECT_EQ(reread(a).record.previewDays, 10);
}

TEST_F(SettingsDialogTest, ConfirmedValuesAreStoredWithTheKeyUnchanged) {
  Appointment a = stored(7, 3, false, true);
  const storage::AppointmentKey key = a.record.key;
  keys({kbAltP});
  type("12");
  keys({kbAltV});
  type("5");
  // Alt+W chooses working days and Alt+E unticks the permission to move, which was set. Both
  // fields must therefore come back as the opposite of what was stored.
  keys({kbAltW, kbAltE, kbEnter});
  // Storing the appointment above has already sent a notice. Without clearing, it would be counted
  // among those of the dialog.
  notices.log.clear();
  EXPECT_TRUE(editOtherSettings(a));
  Appointment back = reread(a);
  EXPECT_EQ(back.record.priority, 12);
  EXPECT_EQ(back.record.previewDays, 5);
  EXPECT_EQ(back.record.previewInWorkingDays, 1);
  EXPECT_EQ(back.record.mayMove, 0);
  EXPECT_EQ(back.record.key, key);
  // The windows first drop the old entry and then take the new one, although only values outside
  // the key changed.
  EXPECT_EQ(notices.events(), (std::vector<int>{1045, 1046}));
  EXPECT_TRUE(messages().empty());

  // "~Z~urück" after changing the fields: nothing is stored.
  keys({kbAltP});
  type("99");
  keys({kbAltZ});
  notices.log.clear();
  EXPECT_FALSE(editOtherSettings(a));
  // The 99 was typed but not confirmed, so the file still holds the 12 from the first run.
  EXPECT_EQ(reread(a).record.priority, 12);
  EXPECT_TRUE(notices.log.empty());
}

TEST_F(SettingsDialogTest, StartDateOfARecurrence) {
  Appointment a = stored(0, 0, false, true);
  recurrence::RecurrenceRule rule;
  rule.calendarLetter = 'G';
  rule.kind = 1;
  rule.p1 = 7;
  rule.p2 = 33;
  rule.count = -1;
  rule.startDay = day(1, 2, 1993);
  // The rule lives as bytes in the record, so it has to be encoded before the appointment is
  // stored.
  rule.encode(a.record.recurrence);
  a.editState = esRecurrenceChanged;
  ASSERT_TRUE(storeAppointment(a, *file));

  const calendar::DayNumber today = mainCal->currentDate();
  std::vector<calendar::DayNumber> seenAtStart;
  // Replaces the date picker. It notes the calendar's current date on entry, which shows where the
  // picker would open, and then moves it to 15 April as a picker may do.
  entryDialogHooks().pickDate = [&](std::string_view title) {
    EXPECT_EQ(title, "Startdatum");
    seenAtStart.push_back(mainCal->currentDate());
    mainCal->setCurrentDayNumber(day(15, 4, 1993));
    return day(15, 4, 1993);
  };
  keys({kbAltS, kbEnter});
  EXPECT_TRUE(editOtherSettings(a));
  EXPECT_THAT(seenAtStart, ElementsAre(day(1, 2, 1993)));
  // The dialog lends the main calendar to the picker and must put its date back, or the choice
  // made here would move the date of the whole program.
  EXPECT_EQ(mainCal->currentDate(), today);
  recurrence::RecurrenceRule back = recurrence::RecurrenceRule::decode(reread(a).record.recurrence);
  rule.startDay = day(15, 4, 1993);
  EXPECT_EQ(back, rule);  // only the start date changed

  // Without a start date the picker starts on the calendar's current date.
  rule.startDay = 0;
  // Day 0 means that the rule has no start date. With nothing to show, the dialog leaves the
  // calendar where it was.
  rule.encode(a.record.recurrence);
  a.editState = esRecurrenceChanged;
  ASSERT_TRUE(storeAppointment(a, *file));
  seenAtStart.clear();
  // The picker still runs and returns a date, but Esc then discards it together with the dialog.
  keys({kbAltS, kbEsc});
  EXPECT_FALSE(editOtherSettings(a));
  EXPECT_THAT(seenAtStart, ElementsAre(today));
}

// For a rule tied to a holiday the start date button must do nothing. The bytes are copied before
// the dialog runs and compared in full afterwards, while the new priority shows that the dialog
// did store.
TEST_F(SettingsDialogTest, AHolidayRuleKeepsItsDistanceAndHoliday) {
  Appointment a = stored(0, 0, false, true);
  recurrence::RecurrenceRule rule;
  rule.calendarLetter = 'G';
  rule.kind = 10;
  calendar::HolidayRuleRecord easter;
  easter.kind = 'O';
  easter.firstYear = -2;  // two days before
  rule.setHolidayRule(easter);
  rule.encode(a.record.recurrence);
  const auto bytes = a.record.recurrence;
  a.editState = esRecurrenceChanged;
  ASSERT_TRUE(storeAppointment(a, *file));
  bool asked = false;
  entryDialogHooks().pickDate = [&](std::string_view) {
    asked = true;
    return day(1, 1, 1994);
  };
  // Alt+S comes first, so a picker opened by mistake would be noticed before the priority is
  // changed.
  keys({kbAltS, kbAltP});
  type("3");
  keys({kbEnter});
  EXPECT_TRUE(editOtherSettings(a));
  EXPECT_FALSE(asked);  // such a rule has no start date to pick
  EXPECT_EQ(reread(a).record.recurrence, bytes);
  EXPECT_EQ(reread(a).record.priority, 3);
}

}  // namespace
}  // namespace appointments
