/*
 * Checks how calendars are loaded from and saved to CX3 files, down to the single byte. The tests
 * build a file image in memory, put it on a temporary drive through host paths, and let the
 * calendar code open it through DOS paths. What the code reports or asks lands in a scripted
 * prompter, so a test can compare the questions and supply the answers. Damaged images are made by
 * changing single bytes of a good one, so their indices depend on the layout that handMadeFile
 * produces.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "calendar/calendar_file.h"
#include "calendar/calendar_io.h"
#include "calendar/calendar_set.h"
#include "calendar/english_calendar.h"
#include "common/scripted_prompter.h"
#include "platform/cp437.h"
#include "support/temp_drive.h"

namespace calendar {
namespace {

using common::Question;

// Reads through stream buffer iterators, which do not skip whitespace bytes as formatted input
// would. A file that cannot be opened gives an empty vector, so comparing it with expected bytes
// fails.
std::vector<std::uint8_t> hostBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces whatever the file held before. The stream is closed on return, so the bytes are on the
// host before the calendar code opens the file.
void writeHost(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Names are stored as a length byte followed by the characters, without a terminator: "Mo" becomes
// 2, 'M', 'o', and "" becomes a single 0. One length byte limits a name to 255 characters.
std::vector<std::uint8_t> nameBytes(std::initializer_list<const char*> names) {
  std::vector<std::uint8_t> out;
  for (const char* n : names) {
    std::string s(n);
    out.push_back(static_cast<std::uint8_t>(s.size()));
    out.insert(out.end(), s.begin(), s.end());
  }
  return out;
}

// A small calendar file built by hand, byte by byte as the format table says.
std::vector<std::uint8_t> handMadeFile(char type, std::int16_t holidays) {
  // Layout: 66 identification bytes, the type at index 66, the weekday and month counts at 67 and
  // 68, the rule count at 69 and 70, four more bytes, then from index 75 the names and after them
  // the rule records. Data exists for at most two rules; a higher count would promise more than
  // follows.
  std::vector<std::uint8_t> f;
  auto id = calendarIdentification();
  f.insert(f.end(), id.begin(), id.end());
  f.push_back(static_cast<std::uint8_t>(type));
  f.push_back(7);
  f.push_back(12);
  // The count is a signed 16-bit number with the low byte first, so 2 is stored as 02 00.
  f.push_back(static_cast<std::uint8_t>(holidays & 0xFF));
  f.push_back(static_cast<std::uint8_t>(holidays >> 8));
  f.insert(f.end(), {5, 1, 6, 1});
  auto w = nameBytes({"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"});
  f.insert(f.end(), w.begin(), w.end());
  auto m = nameBytes({"Jan", "Feb", "Mrz", "Apr", "Mai", "Jun", "Jul", "Aug", "Sep", "Okt", "Nov", ""});
  f.insert(f.end(), m.begin(), m.end());
  if (holidays >= 1) {
    auto h = nameBytes({"Neujahr"});
    f.insert(f.end(), h.begin(), h.end());
  }
  if (holidays >= 2) {
    auto h = nameBytes({"Karfreitag"});
    f.insert(f.end(), h.begin(), h.end());
  }
  // A rule record takes 11 bytes, and the records follow after the names of both rules, not each
  // behind its own name. The bytes 34 12 are the reserved word 0x1234; being nonzero, they show up
  // a writer that would clear the field.
  if (holidays >= 1) f.insert(f.end(), {1, 0, 0, 0, 0, 'D', 1, 0, 0x34, 0x12, 0});
  // C6 07 is 0x07C6, the first year 1990, and FE FF is the signed value -2; Good Friday lies two
  // days before Easter Sunday.
  if (holidays >= 2) f.insert(f.end(), {1, 0xC6, 0x07, 0, 0, 'O', 0xFE, 0xFF, 0, 0, 0});
  return f;
}

// The prompter is installed by reference, so script has to be declared before installed and
// thereby outlives it.
class CalendarFile : public ::testing::Test {
 protected:
  support::TempDrive drive;
  common::ScriptedPrompter script;
  common::ScopedPrompter installed{script};
};

TEST_F(CalendarFile, IdentificationIsSixtySixBytes) {
  auto id = calendarIdentification();
  // The first byte is the length of the text behind it: 65 bytes follow, so index 65 is the last
  // one. It holds 0x1A, the DOS end-of-file character.
  EXPECT_EQ(id[0], 65);
  EXPECT_EQ(id[65], 0x1A);
}

TEST_F(CalendarFile, ReadsAHandMadeFileAndWritesItBackByteForByte) {
  auto original = handMadeFile('G', 2);
  writeHost(drive.host("KAL.CX3"), original);
  GregorianCalendar cal;
  ASSERT_TRUE(loadCalendarContents(cal, drive.dos("kal.cx3")));
  EXPECT_TRUE(script.questions().empty());
  EXPECT_EQ(cal.fileName(), drive.dos("KAL.CX3"));
  EXPECT_EQ(cal.weekdayName(6), "So");
  EXPECT_EQ(cal.monthName(12), "");
  ASSERT_EQ(cal.holidayRules().size(), 2u);
  EXPECT_EQ(cal.holidayRules()[1].name, "Karfreitag");
  EXPECT_EQ(cal.holidayRules()[1].rule.value, -2);
  EXPECT_EQ(cal.holidayRules()[1].rule.firstYear, 1990);
  EXPECT_EQ(cal.holidayRules()[0].rule.reserved, 0x1234);  // kept as read
  EXPECT_FALSE(cal.isModified());
  EXPECT_EQ(encodeCalendar(cal), original);

  // The calendar is unmodified here, yet the save still writes: the backup exists afterwards and
  // no question was asked.
  ASSERT_TRUE(saveCalendar(cal, false));
  EXPECT_EQ(hostBytes(drive.host("KAL.CX3")), original);
  EXPECT_EQ(hostBytes(drive.host("KAL.BAK")), original);  // the previous version
  EXPECT_TRUE(script.questions().empty());
}

TEST_F(CalendarFile, RoundTripOfAnEditedCalendar) {
  auto cal = createNewCalendar('E', drive.dos("OHNENAME.CX3"));
  ASSERT_TRUE(cal);
  EXPECT_EQ(cal->calendarType(), 'E');
  EXPECT_TRUE(cal->isModified());
  cal->setMonthName(3, platform::utf8ToCp437("März"));
  HolidayRule r;
  // The values sit at the edges of the format: 255 is the longest name a length byte can state,
  // 320 does not fit into one byte, and the negative first year needs its sign kept.
  r.name = std::string(255, 'x');
  r.rule.kind = 'W';
  r.rule.value = 320;
  r.rule.weekday = 2;
  r.rule.active = 1;
  r.rule.firstYear = -5;
  cal->appendRule(r);
  ASSERT_TRUE(saveCalendar(*cal, false));
  EXPECT_FALSE(cal->isModified());
  auto written = hostBytes(drive.host("OHNENAME.CX3"));
  EXPECT_EQ(written, encodeCalendar(*cal));
  EXPECT_EQ(written[66], 'E');
  EXPECT_FALSE(std::filesystem::exists(drive.host("OHNENAME.BAK")));  // nothing to keep

  auto again = openCalendarFile(drive.dos("OHNENAME.CX3"));
  ASSERT_TRUE(again);
  EXPECT_EQ(again->calendarType(), 'E');
  EXPECT_NE(dynamic_cast<EnglishCalendar*>(again.get()), nullptr);
  EXPECT_EQ(again->monthName(3), platform::utf8ToCp437("März"));
  // One rule was appended but two come back, as a new English calendar already brings one of its
  // own.
  ASSERT_EQ(again->holidayRules().size(), 2u);
  EXPECT_EQ(again->holidayRules()[1].name.size(), 255u);
  EXPECT_EQ(again->holidayRules()[1].rule, r.rule);
  EXPECT_EQ(encodeCalendar(*again), written);
}

TEST_F(CalendarFile, NoHolidayRules) {
  auto original = handMadeFile('G', 0);
  writeHost(drive.host("LEER.CX3"), original);
  auto cal = openCalendarFile(drive.dos("LEER.CX3"));
  ASSERT_TRUE(cal);
  EXPECT_TRUE(cal->holidayRules().empty());
  EXPECT_FALSE(cal->isFreeDay(1, 1, 1, 2024));  // a Monday
  cal->setModified(true);
  ASSERT_TRUE(saveCalendar(*cal, false));
  auto written = hostBytes(drive.host("LEER.CX3"));
  EXPECT_EQ(written, original);
  std::size_t names = 0;
  for (const char* n : {"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So", "Jan", "Feb", "Mrz", "Apr", "Mai", "Jun", "Jul",
                        "Aug", "Sep", "Okt", "Nov", ""})
    names += 1 + std::string(n).size();
  // The fixed part is 66 + 1 + 1 + 1 + 2 + 4 = 75 bytes. The names add 7 * 3 for the weekdays, 11
  // * 4 for the months and 1 for the empty December, so the file has 75 + 66 = 141 bytes.
  EXPECT_EQ(written.size(), 75 + names);
}

// Two kinds of refusal are told apart: content that is wrong gives the message that the file is
// invalid, while data that ends too early gives the file-error dialog with a read fault. The empty
// file counts as the first kind. Whichever it is, there is one report and the calendar stays
// unloaded.
TEST_F(CalendarFile, DamagedFilesAreRefusedAndNothingIsLoaded) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    Question::Type report;
    std::string text;  // the message, or empty for the file-error dialog
    platform::DosError code;
  };
  auto wrongLength = handMadeFile('G', 2);
  wrongLength[0] = 64;
  auto wrongLine = handMadeFile('G', 2);
  wrongLine[10] ^= 0x20;
  auto truncated = handMadeFile('G', 2);
  truncated.resize(truncated.size() - 1);
  auto truncatedHeader = handMadeFile('G', 2);
  // 70 bytes end between the two bytes of the rule count.
  truncatedHeader.resize(70);
  auto moreRulesThanData = handMadeFile('G', 2);
  // A third name would be taken from the first record, as length 1 and one character. That leaves
  // 20 of the 22 record bytes where three records need 33, so reading runs out of data.
  moreRulesThanData[69] = 3;
  auto negativeCount = handMadeFile('G', 2);
  // Setting the high byte to 0x80 turns the count 2 into 0x8002, which is -32766 as a signed
  // number.
  negativeCount[70] = 0x80;
  auto twentyMonths = handMadeFile('G', 2);
  twentyMonths[68] = 20;
  // The control byte stands in a literal of its own because "D" and "a" are hexadecimal digits and
  // would be drawn into the \x escape.
  std::string bad = "\x03" + std::string("Datei ") + "D:\\BAD.CX3" + platform::utf8ToCp437(" ungültig!");
  const Case cases[] = {
      {"identification length", wrongLength, Question::Type::message, bad, 0},
      {"identification text", wrongLine, Question::Type::message, bad, 0},
      {"empty file", {}, Question::Type::message, bad, 0},
      {"truncated rule record", truncated, Question::Type::fileError, "", platform::dosReadFault},
      {"truncated header", truncatedHeader, Question::Type::fileError, "", platform::dosReadFault},
      {"rule count beyond the data", moreRulesThanData, Question::Type::fileError, "", platform::dosReadFault},
      {"negative rule count", negativeCount, Question::Type::message, bad, 0},
      {"twenty month names", twentyMonths, Question::Type::message, bad, 0},
  };
  for (const auto& c : cases) {
    writeHost(drive.host("BAD.CX3"), c.bytes);
    script.clear();
    GregorianCalendar cal;
    EXPECT_FALSE(loadCalendarContents(cal, "D:\\BAD.CX3")) << c.what;
    EXPECT_FALSE(cal.isLoaded()) << c.what;
    ASSERT_EQ(script.questions().size(), 1u) << c.what;
    const Question& q = script.questions()[0];
    EXPECT_EQ(q.type, c.report) << c.what;
    if (c.report == Question::Type::message) {
      EXPECT_EQ(q.text, c.text) << c.what;
    } else {
      EXPECT_EQ(q.code, c.code) << c.what;
      EXPECT_EQ(q.fileName, "D:\\BAD.CX3");
    }
  }
}

TEST_F(CalendarFile, OpeningByTypeRefusesWrongIdentificationsAndTypes) {
  auto wrongFirstByte = handMadeFile('G', 1);
  wrongFirstByte[0] = 66;
  auto wrongType = handMadeFile('J', 1);
  // Opening through the set has to read the type before it can create a calendar, and it words its
  // refusal differently from loadCalendarContents. Even the three-byte file gets this message and
  // not the read-fault dialog.
  for (const auto& bytes : {wrongFirstByte, wrongType, std::vector<std::uint8_t>{1, 2, 3}}) {
    writeHost(drive.host("X.CX3"), bytes);
    script.clear();
    CalendarSet set;
    EXPECT_EQ(set.loadCalendarFile(drive.dos("x.cx3")), nullptr);
    EXPECT_TRUE(set.empty());
    ASSERT_EQ(script.questions().size(), 1u);
    EXPECT_EQ(script.questions()[0].text,
              "\x03" + platform::utf8ToCp437("Ungültige Kalenderdefinition (") + drive.dos("X.CX3") + ")!");
  }
}

TEST_F(CalendarFile, MissingFileShowsTheFileErrorOnceAndRetriesOnYes) {
  CalendarSet set;
  EXPECT_EQ(set.loadCalendarFile(drive.dos("FEHLT.CX3")), nullptr);
  ASSERT_EQ(script.questions().size(), 1u);
  EXPECT_EQ(script.questions()[0].type, Question::Type::fileError);
  EXPECT_EQ(script.questions()[0].code, platform::dosFileNotFound);
  EXPECT_EQ(script.questions()[0].fileName, drive.dos("FEHLT.CX3"));

  // "Ja" after the file has appeared loads it.
  script.clear();
  // Stands in for a user who supplies the file while the error dialog is open: it writes the file
  // first, then records the question and answers with retry. The single recorded question shows
  // that the second attempt succeeded.
  struct Writer : common::ScriptedPrompter {
    std::string path;
    std::vector<std::uint8_t> bytes;
    int reportFileError(std::string_view name, platform::DosError code) override {
      writeHost(path, bytes);
      ScriptedPrompter::reportFileError(name, code);
      return common::retryAnswer;
    }
  } writer;
  writer.path = drive.host("SPAET.CX3");
  writer.bytes = handMadeFile('G', 1);
  common::ScopedPrompter useWriter(writer);
  GregorianCalendar cal;
  EXPECT_TRUE(loadCalendarContents(cal, drive.dos("SPAET.CX3")));
  EXPECT_EQ(writer.questions().size(), 1u);
}

TEST_F(CalendarFile, SavingAsksAndKeepsTheModifiedFlagWhenDeclined) {
  auto cal = createNewCalendar('G', drive.dos("NEU.CX3"));
  // The answers are used up in this order, one for each save. No and Cancel look alike to the
  // caller: both return false, write nothing and leave the calendar modified.
  script.answer(common::cmNo).answer(common::cmCancel).answer(common::cmYes);
  EXPECT_FALSE(saveCalendar(*cal, true));
  EXPECT_FALSE(saveCalendar(*cal, true));
  EXPECT_TRUE(cal->isModified());
  EXPECT_FALSE(std::filesystem::exists(drive.host("NEU.CX3")));
  EXPECT_TRUE(saveCalendar(*cal, true));
  EXPECT_FALSE(cal->isModified());
  ASSERT_EQ(script.questions().size(), 3u);
  EXPECT_EQ(script.questions()[0].text, platform::utf8ToCp437("Änderungen in Kalendarium ") + drive.dos("NEU.CX3") +
                                            " speichern?");
  EXPECT_EQ(script.questions()[0].buttons, common::buttonsYesNoCancel);
  EXPECT_TRUE(std::filesystem::exists(drive.host("NEU.CX3")));
}

TEST_F(CalendarFile, SavingOverAnExistingFileKeepsTheOldOneAsBak) {
  writeHost(drive.host("ALT.CX3"), {1, 2, 3});
  // An older backup is already there, so the save has to replace it: ALT.BAK goes from {9} to the
  // {1, 2, 3} that ALT.CX3 held.
  writeHost(drive.host("ALT.BAK"), {9});
  auto cal = createNewCalendar('G', drive.dos("ALT.CX3"));
  ASSERT_TRUE(saveCalendar(*cal, false));
  EXPECT_EQ(hostBytes(drive.host("ALT.BAK")), (std::vector<std::uint8_t>{1, 2, 3}));
  EXPECT_EQ(hostBytes(drive.host("ALT.CX3")), encodeCalendar(*cal));
}

TEST_F(CalendarFile, AFailedWriteLeavesTheCalendarModified) {
  auto cal = createNewCalendar('G', drive.dos("FEHLT\\NEU.CX3"));  // no such directory
  EXPECT_FALSE(saveCalendar(*cal, false));
  // The flag may be cleared after a successful write only, otherwise the unsaved changes would
  // pass for saved.
  EXPECT_TRUE(cal->isModified());
  ASSERT_EQ(script.questions().size(), 1u);
  EXPECT_EQ(script.questions()[0].type, Question::Type::fileError);
  EXPECT_EQ(script.questions()[0].code, platform::dosPathNotFound);
}

}  // namespace
}  // namespace calendar
