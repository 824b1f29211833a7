/*
 * Builds files of the earlier text format in memory and checks what readEarlierText and
 * earlierRecurrence make of them. file() puts a header record in front of the date and appointment
 * records, and all of them get their fixed size from record(). readAll() runs the reader with a
 * collecting sink, so that a test sees both the appointments and the outcome. The parameterized
 * test leaves the file out and passes recurrence codes straight to earlierRecurrence.
 */
#include "exchange/earlier_text_format.h"

#include <gtest/gtest.h>

#include "exchange_support.h"
#include "platform/cp437.h"

namespace exchange {
namespace {

using testing::Collected;
using testing::collect;
using testing::day;
using K = recurrence::RecurrenceKind;

// One record: a length byte and up to 80 characters, padded to 81 bytes.
std::string record(std::string chars) {
  // The length byte stops at 80, the room for characters; the resize below pads a short record and
  // cuts a long one, so records can be joined without separators.
  std::string r(1, static_cast<char>(std::min<std::size_t>(chars.size(), 80)));
  r += chars;
  r.resize(earlierRecordSize, ' ');
  return r;
}
// A zero byte in front of the eight digits tells a date record from an appointment, so the length
// byte here is 9.
std::string dateRecord(std::string_view yyyymmdd) { return record(std::string(1, '\0') + std::string(yyyymmdd)); }
// An appointment record: text (60), preview (61), code (62-68), blank (69), count (70).
std::string appointment(std::string text, char preview = ' ', std::string code = "       ", char count = ' ') {
  // Resizing cuts as well as pads, so a long text cannot push the preview and the code out of
  // their columns: 60 + 1 + 7 + 1 + 1 = 70 characters.
  text.resize(60, ' ');
  code.resize(7, ' ');
  return record(text + preview + code + ' ' + count);
}
std::string file(const std::vector<std::string>& records) {
  std::string b = record("MOLVENDA V 3.41");
  for (const std::string& r : records) b += r;
  return b;
}

Collected readAll(const std::string& bytes) {
  return collect([&](const ImportSink& s) { return readEarlierText(bytes, s); });
}

// A time is taken off the front of the text only as far as its five characters: "14:00
// Besprechung" keeps its blank, hence the two blanks in the expected line.
TEST(EarlierText, DateRecordsDateTheAppointmentsAfterThem) {
  Collected c = readAll(file({dateRecord("19950305"), appointment("09:15Zahnarzt"), appointment("Blumen kaufen"),
                              dateRecord("19950306"), appointment("14:00 Besprechung")}));
  ASSERT_FALSE(c.outcome.failed()) << c.outcome.faults[0];
  EXPECT_EQ(c.lines(), (std::vector<std::string>{"05.03.1995 09:15 Zahnarzt", "05.03.1995 --:-- Blumen kaufen",
                                                 "06.03.1995 14:00  Besprechung"}));
}

// A digit is a preview in days, a letter one in working days counted from A, so C gives 3. Blank
// and byte 255 both mean no preview. For the count, U gives -1 and the byte 5 gives 5.
TEST(EarlierText, PreviewAndCount) {
  Collected c = readAll(file({dateRecord("19950305"), appointment("a", '7'), appointment("b", 'C'), appointment("c", ' '),
                              appointment("d", '\xFF'), appointment("e", ' ', "T1", 'U'), appointment("f", ' ', "T1", '\x05')}));
  ASSERT_EQ(c.appointments.size(), 6u);
  EXPECT_EQ(c.appointments[0].record.previewDays, 7);
  EXPECT_EQ(c.appointments[0].record.previewInWorkingDays, 0);
  EXPECT_EQ(c.appointments[1].record.previewDays, 3);
  EXPECT_EQ(c.appointments[1].record.previewInWorkingDays, 1);
  EXPECT_EQ(c.appointments[2].record.previewDays, 0);
  EXPECT_EQ(c.appointments[3].record.previewDays, 0);
  auto rule = [&](std::size_t i) { return recurrence::RecurrenceRule::decode(c.appointments[i].record.recurrence); };
  EXPECT_EQ(rule(4).count, -1);
  EXPECT_EQ(rule(5).count, 5);
}

struct CodeCase {
  const char* name;
  std::string code;
  K kind;
  int p1, p2, p3, shift;
};

class EarlierCode : public ::testing::TestWithParam<CodeCase> {};

TEST_P(EarlierCode, GivesTheRule) {
  // Wednesday, 15 March 1995.
  const CodeCase& k = GetParam();
  recurrence::RecurrenceRule r = earlierRecurrence(k.code, day(15, 3, 1995), ' ');
  EXPECT_EQ(r.kind, static_cast<int>(k.kind));
  // Without a rule the remaining fields have no expected values.
  if (k.kind == K::none) return;
  EXPECT_EQ(r.calendarLetter, 'G');
  EXPECT_EQ(r.p1, k.p1);
  EXPECT_EQ(r.p2, k.p2);
  EXPECT_EQ(r.p3, k.p3);
  EXPECT_EQ(r.holidayShift, k.shift);
  EXPECT_EQ(r.count, -1);
}

// Weekdays count from Monday as 0, so the Wednesday is 2. Codes that name no day take it from the
// date: M1 gives day 15, J gives 15 March. After L, the even numbers here count days from the end
// of the month and the odd ones working days: L4 is day -2, L7 is working day -3.
INSTANTIATE_TEST_SUITE_P(
    Codes, EarlierCode,
    ::testing::Values(CodeCase{"daily", "T3     ", K::everyNDays, 3, 0, 0, 0},
                      CodeCase{"workingDays", "T2 W   ", K::everyNWorkingDays, 2, 0, 0, 0},
                      CodeCase{"monthlyOnItsDay", "M1     ", K::monthlyOnDay, 1, 15, 0, 0},
                      CodeCase{"monthlyOnItsDay255", "M2 \xFF   ", K::monthlyOnDay, 2, 15, 0, 0},
                      CodeCase{"monthlyWorkingDay", "M1 E4  ", K::monthlyOnWorkingDay, 1, 4, 0, 0},
                      CodeCase{"lastWorkingDay", "M1 L3  ", K::monthlyOnWorkingDay, 1, -1, 0, 0},
                      CodeCase{"lastDay", "M1 L2  ", K::monthlyOnDay, 1, -1, 0, 0},
                      CodeCase{"secondLastDay", "M1 L4  ", K::monthlyOnDay, 1, -2, 0, 0},
                      CodeCase{"thirdLastWorkingDay", "M6 L7  ", K::monthlyOnWorkingDay, 6, -3, 0, 0},
                      CodeCase{"nextWorkingDay", "N 03 10", K::monthlyOnDay, 3, 10, 0, 1},
                      CodeCase{"previousWorkingDay", "V 12 01", K::monthlyOnDay, 12, 1, 0, -1},
                      CodeCase{"keepTheDay", "X 01 31", K::monthlyOnDay, 1, 31, 0, 0},
                      CodeCase{"workingDayNumbers", "A01 20 ", K::monthlyOnWorkingDay, 1, 20, 0, 0},
                      CodeCase{"secondWeekday", "W M1 2 ", K::monthlyNthWeekday, 1, 2, 2, 0},
                      CodeCase{"lastWeekday", "W M3 L ", K::monthlyNthWeekday, 3, -1, 2, 0},
                      CodeCase{"weekly", "W2     ", K::weekly, 2, 2, 0, 0},
                      CodeCase{"yearly", "J      ", K::yearly, 15, 3, 1, 0},
                      CodeCase{"dateOnWeekday", "B      ", K::dateOnWeekday, 15, 2, 0, 0},
                      CodeCase{"none", "       ", K::none, 0, 0, 0, 0},
                      CodeCase{"unknownLetter", "Q1     ", K::none, 0, 0, 0, 0}),
    [](const ::testing::TestParamInfo<CodeCase>& i) { return i.param.name; });

// The appointments themselves are kept; they just lose their recurrence and are counted in
// rulesNotTaken.
TEST(EarlierText, RulesTheDialogsWouldRefuseAreNotTaken) {
  // Every 0 days would never move on.
  Collected c = readAll(file({dateRecord("19950305"), appointment("a", ' ', "T0"), appointment("b", ' ', "N xx 10")}));
  ASSERT_EQ(c.appointments.size(), 2u);
  EXPECT_EQ(c.outcome.rulesNotTaken, 2);
  for (const ImportedAppointment& a : c.appointments)
    EXPECT_FALSE(recurrence::RecurrenceRule::decode(a.record.recurrence).hasRecurrence());
}

// Record numbers start after the header, so the first record handed to file() is number 1. Reading
// ends at the fault: in the second case "b" is not handed on, while "a" before it stays.
TEST(EarlierText, FaultsNameTheirRecord) {
  struct Case {
    std::vector<std::string> records;
    std::string fault;
    std::size_t kept;
  };
  // The \x03 stands in a literal of its own because the F after it would be read as another hex
  // digit.
  const std::vector<Case> cases{
      {{appointment("ohne Datum")}, "\x03" "Fehler in Datei der Vorversion, Satz 1!", 0},
      {{dateRecord("19950305"), appointment("a"), dateRecord("19951305"), appointment("b")},
       "\x03" "Fehler in Datei der Vorversion, Satz 3!", 1},
      {{dateRecord("19950305"), appointment("a"), dateRecord("1995xx05")}, "\x03" "Fehler in Datei der Vorversion, Satz 3!", 1},
  };
  for (const Case& k : cases) {
    Collected c = readAll(file(k.records));
    ASSERT_EQ(c.outcome.faults.size(), 1u);
    EXPECT_EQ(c.outcome.faults[0], k.fault);
    EXPECT_EQ(c.appointments.size(), k.kept);
  }
  // A record cut off by the end of the file is not read.
  std::string cut = file({dateRecord("19950305"), appointment("a"), appointment("b")});
  // Ten bytes less leave the last record with 71 of its 81 bytes.
  EXPECT_EQ(readAll(cut.substr(0, cut.size() - 10)).appointments.size(), 1u);
}

}  // namespace
}  // namespace exchange
