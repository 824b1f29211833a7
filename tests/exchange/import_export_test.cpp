// Import and export between real files on a temporary drive, through the time-grid
// insertion, with notes, passwords, the older format, and the questions of the
// list window's commands.
#include <gtest/gtest.h>
#include <time.h>

#include <cstring>
#include <fstream>

#include "appointments/appointments_fixture.h"
#include "appointments/load_file_dialog.h"
#include "common/file_services.h"
#include "exchange/export_appointments.h"
#include "exchange/import_appointments.h"
#include "notes/note_file.h"
#include "platform/cp437.h"
#include "recurrence/recurrence_rule.h"
#include "storage/record_cipher.h"
#include "support/scoped_env.h"

namespace exchange {
namespace {

using appointments::testing_support::AppointmentsTest;
using appointments::testing_support::day;
using K = recurrence::RecurrenceKind;

// The inherited put() and contents() work on `file`, which is open when a test begins; a test that
// needs them for a second file swaps that one in for a while.
class ImportExportTest : public AppointmentsTest {
 protected:
  void SetUp() override {
    AppointmentsTest::SetUp();
    // zone_ set TZ while the fixture was built; the C library picks it up here, before a test
    // converts a time.
    tzset();
    openFile();
  }
  void TearDown() override {
    // The dialog hook captures a test's local `names` by reference and would outlive it, so it
    // goes before another test can call it.
    appointments::loadFileDialogHooks() = {};
    AppointmentsTest::TearDown();
    tzset();
  }

  // A second appointment file on the drive, opened like the first.
  std::unique_ptr<storage::AppointmentFile> other(const std::string& base) {
    auto f = std::make_unique<storage::AppointmentFile>();
    // Queued before the open, so that a question asked while the file is opened finds its answer.
    script.answer(common::cmYes);
    EXPECT_TRUE(storage::openAppointmentFile(*f, drive.dos(base), true, false));
    return f;
  }

  // Every appointment of a file as "key text".
  std::vector<std::string> contentsOf(storage::AppointmentFile& f) {
    // contents() reads through `file`, so f is lent to that pointer while the fixture's own file
    // waits in holder_. holder_ must be null on entry, or reset() would delete what it held.
    // release() gives f up undeleted, as the caller still owns it, and the second swap leaves
    // holder_ null again.
    std::swap(file, holder_);
    file.reset(&f);
    std::vector<std::string> out = contents();
    (void)file.release();
    std::swap(file, holder_);
    return out;
  }

  // A few hundred appointments: umlauts, no times, long texts, every recurrence kind, notes.
  void fillSource() {
    // Three appointments a day for 100 days: i = 0, 1 and 2 give 08:00, 09:07 and no time on 1
    // January. The hours differ within a day, so no two share day and time and none collide on
    // import.
    for (int i = 0; i < 300; ++i) {
      appointments::Appointment a = make(day(1, 1, 2024) + i / 3, i % 3 == 2 ? -1 : 8 + i % 3, (i * 7) % 60,
                                         "Termin " + std::to_string(i) + std::string(" Grüße an Jürgen"_cp));
      a.record.duration = 1;
      // One character more than the dBase field holds. The quoted texts of the next line fall on
      // other values of i (3, 43, ...), so they replace none of these.
      if (i % 50 == 7) a.record.text = std::string(255, static_cast<char>('a' + i % 26));
      // Quotes and a comma inside the text try the quoting of the comma-separated format.
      if (i % 40 == 3) a.record.text = "Er sagte \"ja\", dann \"nein\"";
      if (i % 30 == 1) {
        recurrence::RecurrenceRule r;
        r.calendarLetter = 'G';
        r.count = -1;
        // i / 30 runs from 0 to 9 here, so kinds 1 to 9 all occur, and i = 271 gives kind 1 again.
        r.kind = static_cast<std::uint8_t>(1 + (i / 30) % 9);
        r.p1 = r.kind == 7 ? 1 : 2;
        r.p2 = r.kind == 7 ? 3 : 1;
        r.p3 = r.kind == 7 ? 1 : 0;
        r.startDay = a.record.key.day;
        // Comes last, because the record takes the rule as it stands at this point.
        r.encode(a.record.recurrence);
      }
      // The note numbers are 4, 29, ... 279, clear of 0, which means no note. None of these
      // appointments also has a recurrence: i % 5 is 4 here and 1 there.
      if (i % 25 == 4) {
        a.record.noteNumber = i;
        ASSERT_TRUE(notes::writeNoteFile(notes::noteFileName(i, *notes::notesDirectory(name)), "Notiz " + std::to_string(i)));
      }
      a.record.priority = static_cast<std::uint16_t>(i % 4);
      a.editState = appointments::esKeyChanged;
      ASSERT_TRUE(appointments::storeAppointment(a, *file));
    }
  }

  // A member, so that TZ is set before SetUp() runs. The 09:00 of a TZID=Europe/Berlin event stays
  // 09:00 only if local time is Berlin's too.
  support::ScopedEnv zone_{"TZ", "Europe/Berlin"};
  // Parks `file` during contentsOf() and is null otherwise.
  std::unique_ptr<storage::AppointmentFile> holder_;
};

TEST_F(ImportExportTest, RoundTripsThroughEveryFormatKeepDatesTimesAndTexts) {
  fillSource();
  const std::vector<std::string> original = contents();
  // A failed ASSERT in fillSource() leaves only that helper, so the count is checked before the
  // test goes on.
  ASSERT_EQ(original.size(), 300u);
  struct Case {
    const char* target;
    ExportKind kind;
  };
  for (Case c : {Case{"R.TXT", ExportKind::commaSeparated}, Case{"R.DBF", ExportKind::dbase},
                 Case{"R.ICS", ExportKind::icalendar}, Case{"R.TQ7", ExportKind::appointmentFile}}) {
    SCOPED_TRACE(c.target);
    ExportResult exported = exportFile(*file, drive.dos(c.target), c.kind);
    ASSERT_FALSE(exported.failed);
    EXPECT_EQ(exported.written, 300);
    // The kind's number gives each format a target of its own; in a shared one the second import
    // would collide with the appointments of the first.
    auto back = other(std::string("BACK") + std::to_string(static_cast<int>(c.kind)) + ".TQ7");
    ImportResult imported = importFile(*back, drive.dos(c.target), {});
    EXPECT_FALSE(imported.read.failed()) << (imported.read.faults.empty() ? "" : imported.read.faults[0]);
    EXPECT_EQ(imported.taken, 300);
    std::vector<std::string> got = contentsOf(*back);
    std::vector<std::string> expected = original;
    // 17 characters stand before the text ("01.01.2024 08:00 "), so a line with 255 characters of
    // text has 272 and is cut to 271.
    if (c.kind == ExportKind::dbase)  // the dBase field holds 254 characters
      for (std::string& line : expected)
        if (line.size() > 17 + 254) line.resize(17 + 254);
    EXPECT_EQ(got, expected);

    // Recurrences and notes come back where the format carries them.
    if (c.kind == ExportKind::icalendar || c.kind == ExportKind::appointmentFile) {
      appointments::AppointmentList src, dst;
      src.file = file.get();
      dst.file = back.get();
      ASSERT_TRUE(appointments::loadPeriod(src, 1, appointments::openEndDay - 1, src.textPattern, true));
      ASSERT_TRUE(appointments::loadPeriod(dst, 1, appointments::openEndDay - 1, dst.textPattern, true));
      // Index i names the same appointment on both sides only if both lists are equally long.
      ASSERT_EQ(src.size(), dst.size());
      for (std::size_t i = 0; i < src.size(); ++i) {
        EXPECT_EQ(dst.at(i).record.recurrence, src.at(i).record.recurrence) << i;
        EXPECT_EQ(dst.at(i).record.priority, src.at(i).record.priority) << i;
        // Compared by text and not by number, because an import may renumber the notes.
        EXPECT_EQ(notes::noteTextOf(back->dataName, dst.at(i).record.noteNumber),
                  notes::noteTextOf(file->dataName, src.at(i).record.noteNumber)) << i;
      }
    }
  }
}

TEST_F(ImportExportTest, CollisionsAnsweredUebergehenAreSkippedAndCounted) {
  put(day(5, 3, 2024), 9, 0, "schon da");
  // Both 09:00 lines meet the appointment stored above and ask; 10:00 is free. The unnamed stream
  // closes at the end of the statement, so the file is complete when importFile() reads it.
  std::ofstream(drive.host("IN.TXT"), std::ios::binary)
      << "20240305,\"09:00\",\"neu um neun\"\r\n20240305,\"10:00\",\"neu um zehn\"\r\n20240305,\"09:00\",\"noch einmal\"\r\n";
  script.answer(common::cmYes).answer(common::cmYes);  // "Übergehen?" twice: "~J~a"
  ImportResult r = importFile(*file, drive.dos("IN.TXT"), {});
  EXPECT_EQ(r.taken, 1);
  EXPECT_EQ(r.skipped, 2);
  EXPECT_EQ(contents(), (std::vector<std::string>{"05.03.2024 09:00 schon da", "05.03.2024 10:00 neu um zehn"}));
  EXPECT_EQ(importCountMessage(r), std::string("1 Termine eingelesen!\r2 Termine übergangen"_cp));
  // "Zurück" cancels the import; what was taken stays.
  script.clear();
  script.answer(common::cmCancel);
  // The first line collides at once, so the cancel comes before anything is taken in this run.
  ImportResult again = importFile(*file, drive.dos("IN.TXT"), {});
  EXPECT_TRUE(again.cancelled);
  EXPECT_EQ(again.taken, 0);
  EXPECT_EQ(contents().size(), 2u);
}

TEST_F(ImportExportTest, ImportedNotesGetNewNumbersInTheTargetsDirectory) {
  // The target has notes 1 and 2 of its own.
  const std::string targetNotes = *notes::notesDirectory(name);
  ASSERT_TRUE(notes::writeNoteFile(notes::noteFileName(1, targetNotes), "eigene eins"));
  ASSERT_TRUE(notes::writeNoteFile(notes::noteFileName(2, targetNotes), "eigene zwei"));
  auto source = other("QUELLE.TQ7");
  const std::string sourceNotes = *notes::notesDirectory(source->dataName);
  ASSERT_TRUE(notes::writeNoteFile(notes::noteFileName(1, sourceNotes), "fremde eins"));
  ASSERT_TRUE(notes::writeNoteFile(notes::noteFileName(7, sourceNotes), "fremde sieben"));
  // put() writes to `file`, so the source takes its place until the swap back.
  std::swap(file, source);
  put(day(1, 2, 2024), 8, 0, "mit Notiz 1");
  put(day(2, 2, 2024), 8, 0, "mit Notiz 7");
  put(day(3, 2, 2024), 8, 0, "Notiz fehlt");
  int n = 0;
  // Loading a single day puts its one appointment at index 0. Number 9 has no note file in the
  // source, unlike 1 and 7.
  for (std::int32_t number : {1, 7, 9}) {
    appointments::AppointmentList l;
    l.file = file.get();
    appointments::loadPeriod(l, day(1, 2, 2024) + n, day(1, 2, 2024) + n, l.textPattern, true);
    l.at(0).record.noteNumber = number;
    // Day and time stay as they were, so this is not esKeyChanged as in fillSource().
    l.at(0).editState = appointments::esOtherChanged;
    ASSERT_TRUE(appointments::storeAppointment(l.at(0), *file));
    ++n;
  }
  // Closed before the import opens it by name; the object lives on, so source->dataName can still
  // be read.
  storage::closeFiles(*file);
  std::swap(file, source);

  ImportResult r = importFile(*file, source->dataName, {});
  ASSERT_EQ(r.taken, 3);
  appointments::AppointmentList l;
  l.file = file.get();
  appointments::loadPeriod(l, 1, appointments::openEndDay - 1, l.textPattern, true);
  ASSERT_EQ(l.size(), 3u);
  // Notes 1 and 2 exist in the target, so the source's 1 and 7 become 3 and 4.
  EXPECT_EQ(l.at(0).record.noteNumber, 3);
  EXPECT_EQ(l.at(1).record.noteNumber, 4);
  EXPECT_EQ(l.at(2).record.noteNumber, 0);  // a missing note names no other note
  EXPECT_EQ(notes::noteTextOf(name, 3), "fremde eins");
  EXPECT_EQ(notes::noteTextOf(name, 4), "fremde sieben");
  EXPECT_EQ(notes::noteTextOf(name, 1), "eigene eins");
}

TEST_F(ImportExportTest, AnOlderFormatSourceIsReadAndItsDatesHaveNoTime) {
  // The header fills a block as long as a record, 296 bytes, with the signature at offset 19.
  std::string b(296, '\0');
  std::memcpy(b.data() + 19, storage::olderFormatSignature().data(), storage::signatureSize);
  // The text starts at byte 41, which leaves room for 255 characters; a longer one would be copied
  // past the end of the string.
  auto record = [](calendar::DayNumber d, int keyLength, int hour, std::string_view text, bool deleted) {
    std::string r(296, '\0');
    if (deleted) r[0] = 1;
    r[4] = static_cast<char>(keyLength);
    // High byte first: 1 March 1993, day 2449048, becomes 00 25 5E 98.
    for (int i = 0; i < 4; ++i) r[5 + i] = static_cast<char>(d >> (24 - 8 * i));
    r[9] = static_cast<char>(hour);
    r[10] = static_cast<char>(hour == 255 ? 255 : 15);
    r[36] = 30;
    r[40] = static_cast<char>(text.size());
    std::memcpy(r.data() + 41, text.data(), text.size());
    return r;
  };
  // Two ways to have no time: key length 4 ends after the day, so the 0 and 15 behind it do not
  // count, and length 6 with 255 for hour and minute. The deleted record is passed over, which
  // leaves three.
  b += record(day(1, 3, 1993), 4, 0, "nur ein Datum", false);
  b += record(day(2, 3, 1993), 6, 9, "mit Zeit", false);
  b += record(day(3, 3, 1993), 6, 9, "gelöscht", true);
  b += record(day(4, 3, 1993), 6, 255, "ohne Zeit", false);
  std::ofstream(drive.host("ALT.TQ7"), std::ios::binary) << b;
  ImportResult r = importFile(*file, drive.dos("ALT.TQ7"), {});
  EXPECT_EQ(r.kind, ImportKind::olderAppointmentFile);
  EXPECT_EQ(r.taken, 3);
  EXPECT_EQ(contents(), (std::vector<std::string>{"01.03.1993 --:-- nur ein Datum", "02.03.1993 09:15 mit Zeit",
                                                  "04.03.1993 --:-- ohne Zeit"}));
  // A record cut off by the end of the file is named.
  std::ofstream(drive.host("ALT2.TQ7"), std::ios::binary) << b.substr(0, b.size() - 100);
  script.answer(common::cmYes).answer(common::cmYes);  // the two taken before collide: skipped
  ImportResult cut = importFile(*file, drive.dos("ALT2.TQ7"), {});
  ASSERT_EQ(cut.read.faults.size(), 1u);
  // The literal is split after \x03 because F is a hex digit and would be read as part of the
  // escape.
  EXPECT_EQ(cut.read.faults[0], "\x03" "Fehler in Termindatei, Satz 4!");
}

TEST_F(ImportExportTest, AProtectedSourceAsksItsPassword) {
  auto source = other("GEHEIM.TQ7");
  std::swap(file, source);
  put(day(1, 2, 2024), 8, 0, "geheimer Termin");
  ASSERT_TRUE(storage::changePassword(*file, "Sesam"));
  // Closed, so that the import has to open the file itself and ask for the password.
  storage::closeFiles(*file);
  std::swap(file, source);
  // Three wrong answers: nothing is taken over.
  script.answerText("a").answerText("b").answerText("c");
  ImportResult refused = importFile(*file, source->dataName, {});
  EXPECT_TRUE(refused.passwordRefused);
  EXPECT_TRUE(contents().empty());
  script.clear();
  script.answerText("Sesam");
  ImportResult r = importFile(*file, source->dataName, {});
  EXPECT_EQ(r.taken, 1);
  EXPECT_EQ(contents(), (std::vector<std::string>{"01.02.2024 08:00 geheimer Termin"}));
}

TEST_F(ImportExportTest, TheListWindowsCommandsAskAndReport) {
  std::vector<std::string> names;
  // Stands in for the file dialog: a call hands out the first name and removes it, so `names` must
  // be filled before each command.
  appointments::loadFileDialogHooks().fileDialog = [&names](std::string_view, std::string_view title, std::string_view) {
    std::string n = names.front();
    names.erase(names.begin());
    EXPECT_TRUE(title == "Termine laden" || title == "Datei exportieren") << title;
    return std::optional<std::string>(n);
  };
  appointments::AppointmentList list;
  list.file = file.get();
  // Messages are recorded among the questions, so the last entry is what the command reported.
  auto lastText = [this] { return script.questions().back().text; };

  names = {name};
  importAppointments(list);
  EXPECT_EQ(lastText(), "\x03" "Aktuelle Datei kann nicht importiert werden!");
  names = {drive.dos("FEHLT.TXT")};
  importAppointments(list);
  EXPECT_EQ(lastText(), "\x03" "Datei " + drive.dos("FEHLT.TXT") + " nicht gefunden!");
  // The extension is a known one, but the contents decide, and they match no format.
  std::ofstream(drive.host("WAS.TXT")) << "irgendwas";
  names = {drive.dos("WAS.TXT")};
  importAppointments(list);
  EXPECT_EQ(lastText(), "\x03" "Unbekanntes Dateiformat!");

  // A file without appointments: no comma-separated text, but a dBase file.
  names = {drive.dos("LEER.TXT")};
  exportAppointments(list);
  EXPECT_EQ(lastText(), "\x03" "Datei ist leer!");
  names = {drive.dos("LEER.DBF")};
  exportAppointments(list);
  EXPECT_EQ(lastText(), "0 Termine exportiert!");
  std::ifstream dbf(drive.host("LEER.DBF"), std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(dbf), {}).size(), 129u);

  put(day(5, 3, 2024), 9, 0, "eins");
  // Another extension asks for the format and keeps the name; "~d~Base" is the second.
  script.clear();
  // Answers count the entries from 0.
  script.answer(1);
  names = {drive.dos("LISTE.LST")};
  exportAppointments(list);
  ASSERT_GE(script.questions().size(), 2u);
  EXPECT_EQ(script.questions()[0].title, "Dateiformat:");
  EXPECT_EQ(script.questions()[0].entries.size(), 4u);
  EXPECT_EQ(lastText(), "1 Termine exportiert!");
  EXPECT_TRUE(platform::isExistingFile(drive.dos("LISTE.LST")));
  // An existing file is replaced only after "~J~a"; a loaded appointment file never.
  script.clear();
  script.answer(common::cmNo);
  names = {drive.dos("LISTE.LST")};
  exportAppointments(list);
  // One question in all: the no ends the command before the format is asked.
  EXPECT_EQ(script.questions().size(), 1u);
  EXPECT_EQ(lastText(), "Datei " + drive.dos("LISTE.LST") + std::string(" überschreiben?"_cp));
  script.clear();
  names = {name};
  exportAppointments(list);
  EXPECT_TRUE(script.questions().empty());
  // A copy of the whole file under the source's own base name would put its index on
  // the source's index (and its notes on the source's notes): refused before anything is written.
  const std::string sameBase = common::withExtension(name, ".LST");
  script.clear();
  script.answer(0);  // "~M~olvenda/Q7 (.TQ7)"
  names = {sameBase};
  exportAppointments(list);
  EXPECT_EQ(lastText(), "\x03" "Datei " + sameBase + " ist die Quelle!");
  EXPECT_FALSE(platform::isExistingFile(sameBase));
  EXPECT_EQ(contents(), (std::vector<std::string>{"05.03.2024 09:00 eins"}));
  // The copy of the whole file is centred.
  names = {drive.dos("KOPIE.TQ7")};
  exportAppointments(list);
  EXPECT_EQ(lastText(), "\x03" "1 Termine exportiert!");
  // Importing it back: the appointment collides, "~J~a" skips it.
  script.clear();
  script.answer(common::cmYes);
  names = {drive.dos("KOPIE.TQ7")};
  importAppointments(list);
  // Unlike in importCountMessage(), each line starts with \x03, so both are centred.
  EXPECT_EQ(lastText(), std::string("\x03" "0 Termine eingelesen!\r\x03" "1 Termine übergangen"_cp));
}

TEST_F(ImportExportTest, AnIcalendarDescriptionBecomesANote) {
  // 5 January 2024 is a Friday, so the rule gives 5, 6, 12 and 13 January. The escaped \n of the
  // description becomes \r\n in the note.
  std::ofstream(drive.host("K.ICS"), std::ios::binary)
      << "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:1\r\nDTSTART;VALUE=DATE:20240105\r\n"
         "RRULE:FREQ=WEEKLY;BYDAY=FR,SA;COUNT=4\r\nSUMMARY:Markt\r\nDESCRIPTION:Stand 12\\nBeim Brunnen\r\nEND:VEVENT\r\n"
         "END:VCALENDAR\r\n";
  ImportOptions o;
  // Bounds the days for which the series is written out as single appointments; all four dates lie
  // inside.
  o.expansionPeriod = [] { return std::optional<Period>(Period{day(1, 1, 2024), day(31, 1, 2024)}); };
  ImportResult r = importFile(*file, drive.dos("K.ICS"), o);
  EXPECT_EQ(r.taken, 4);
  appointments::AppointmentList l;
  l.file = file.get();
  appointments::loadPeriod(l, 1, appointments::openEndDay - 1, l.textPattern, true);
  ASSERT_EQ(l.size(), 4u);
  for (std::size_t i = 0; i < l.size(); ++i) EXPECT_EQ(l.at(i).record.noteNumber, 1) << i;  // one note for the series
  EXPECT_EQ(notes::noteTextOf(name, 1), "Stand 12\r\nBeim Brunnen");
}

TEST_F(ImportExportTest, ASkippedFirstCopyLeavesTheSeriesNoteToTheOthers) {
  put(day(5, 1, 2024), 9, 0, "schon da");
  // COUNT=3 gives 5, 6 and 12 January. The 5th at 09:00 is occupied, so two copies are taken.
  std::ofstream(drive.host("K.ICS"), std::ios::binary)
      << "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:1\r\nDTSTART;TZID=Europe/Berlin:20240105T090000\r\n"
         "RRULE:FREQ=WEEKLY;BYDAY=FR,SA;COUNT=3\r\nSUMMARY:Markt\r\nDESCRIPTION:Stand 12\r\nEND:VEVENT\r\n"
         "END:VCALENDAR\r\n";
  script.answer(common::cmYes);  // the first copy collides: "Übergehen?" "~J~a"
  ImportOptions o;
  o.expansionPeriod = [] { return std::optional<Period>(Period{day(1, 1, 2024), day(31, 1, 2024)}); };
  ImportResult r = importFile(*file, drive.dos("K.ICS"), o);
  EXPECT_EQ(r.taken, 2);
  EXPECT_EQ(r.skipped, 1);
  appointments::AppointmentList l;
  l.file = file.get();
  appointments::loadPeriod(l, 1, appointments::openEndDay - 1, l.textPattern, true);
  ASSERT_EQ(l.size(), 3u);
  for (std::size_t i = 0; i < l.size(); ++i) {
    // The appointment stored beforehand is not part of the series.
    if (l.at(i).record.text != "Markt") continue;
    // The note must come with the first copy really stored; tied to the first of the series, it
    // would be lost with the skipped one.
    EXPECT_NE(l.at(i).record.noteNumber, 0) << i;
    EXPECT_EQ(notes::noteTextOf(name, l.at(i).record.noteNumber), "Stand 12") << i;
  }
}

}  // namespace
}  // namespace exchange
