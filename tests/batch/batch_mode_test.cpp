// The batch mode on real files in a temporary drive: what each command prints, its
// exit code, and what it does with bad input.
#include "batch/batch_mode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "batch/batch_options.h"
#include "batch/appointment_files.h"
#include "batch/batch_run.h"
#include "appointments/appointment.h"
#include "appointments/appointment_store.h"
#include "platform/clock.h"
#include "platform/cp437.h"
#include "platform/fact_cache.h"
#include "recurrence/recurrence_rule.h"
#include "storage/appointment_file.h"
#include "storage/storage_status.h"
#include "support/host_files.h"
#include "support/scoped_env.h"
#include "support/temp_drive.h"

namespace batch {
namespace {

using testing::day;
using testing::Entry;
using testing::makeAppointmentFile;
using testing::Strings;
using Outcome = testing::BatchRun;

const std::string germanCalendar = "LADEKALENDER=DEUTSCH\r\n";

class BatchModeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    storage::initStorage();
    storage::setCurrentSettings(storage::initialSettings());
    // As installed: the configuration loads the German calendar.
    writeHostFile("MV4.CFG", germanCalendar);
  }
  // Creates the appointment file in the current directory, stored directly.
  void makeFile(const std::string& base, const std::vector<Entry>& entries, const std::string& password = {}) {
    makeAppointmentFile(drive, base, entries, password);
  }

  void writeHostFile(const std::string& base, const std::string& text) {
    support::writeHostFile(drive.host(base), text);
  }

  Outcome run(const Strings& utf8Parameters, bool utf8 = true) {
    Strings parameters;
    for (const auto& p : utf8Parameters) parameters.push_back(platform::utf8ToCp437(p));
    return testing::runBatchInMemory(parameters, utf8, [this](std::string_view label) -> std::optional<std::string> {
      passwordLabels.emplace_back(label);
      if (typedPasswords.empty()) return std::nullopt;
      std::string p = typedPasswords.front();
      typedPasswords.erase(typedPasswords.begin());
      return p;
    });
  }

  support::ScopedEnv programDirectory{"MV4DIR", MOLVENDA_PROGRAM_DIR};  // the shipped calendars
  support::TempDrive drive;
  support::ScopedCurrentDirectory cwd{drive.hostRoot()};
  // The table of appointments announced ahead goes into a directory of its own (the
  // tests compare the drive's), and is stored at once: the lists below come through it
  // as they do once a file has been left alone.
  support::TempDrive cacheHome;
  support::ScopedEnv cache{"XDG_CACHE_HOME", cacheHome.hostRoot()};
  platform::ScopedFactCacheSettleTime settle{std::chrono::nanoseconds(0)};
  Strings typedPasswords;  // what the terminal gives, in order; empty: no terminal
  Strings passwordLabels;
};

// ---- the command line

TEST(BatchOptions, AcceptsEachCommandWithItsOptions) {
  auto ok = [](const Strings& p) {
    BatchParse r = parseBatchOptions(p);
    EXPECT_TRUE(r.options.has_value()) << p[0] << ": " << r.error;
    return r.options.value_or(BatchOptions{});
  };
  BatchOptions t = ok({"--today", "PRIVAT", "--preview", "7", "--past", "--config", "X.CFG"});
  EXPECT_EQ(t.command, BatchCommand::today);
  EXPECT_EQ(t.file, "PRIVAT");
  EXPECT_EQ(t.previewDays, 7);
  EXPECT_TRUE(t.past);
  EXPECT_EQ(t.configFile, "X.CFG");
  BatchOptions l = ok({"--list", "PRIVAT", "--from", "1.1.2025", "--to", "31.1.2025", "--text", "a*", "--case"});
  EXPECT_EQ(l.from, "1.1.2025");
  EXPECT_EQ(l.to, "31.1.2025");
  EXPECT_EQ(l.text, "a*");
  EXPECT_TRUE(l.caseSensitive);
  EXPECT_EQ(ok({"--holidays", "DEUTSCH", "2025"}).yearOrDate, "2025");
  EXPECT_EQ(ok({"--info", "DEUTSCH"}).yearOrDate, "");
  EXPECT_EQ(ok({"--version"}).command, BatchCommand::version);
  EXPECT_EQ(ok({"--help"}).command, BatchCommand::help);
}

TEST(BatchOptions, RefusesWhatDoesNotBelong) {
  struct Case {
    Strings parameters;
    std::string error;  // UTF-8
  };
  const Case cases[] = {
      {{"--bogus"}, "Ungültiger Parameter! (--bogus)"},
      {{"--today"}, "Ungültiger Parameter! (--today)"},
      {{"--today", "--past"}, "Ungültiger Parameter! (--today)"},
      {{"--today", "P", "--preview"}, "Ungültiger Parameter! (--preview)"},
      {{"--today", "P", "--preview", "101"}, "Ungültiger Parameter! (--preview 101)"},
      {{"--today", "P", "--preview", "7a"}, "Ungültiger Parameter! (--preview 7a)"},
      {{"--today", "P", "--text", "x"}, "Ungültiger Parameter! (--text)"},  // --list only
      {{"--list", "P", "--past"}, "Ungültiger Parameter! (--past)"},        // --today only
      {{"--list", "P", "--from"}, "Ungültiger Parameter! (--from)"},
      {{"--list", "P", "/x5"}, "Ungültiger Parameter! (/x5)"},
      {{"--holidays", "DEUTSCH", "2025", "2026"}, "Ungültiger Parameter! (2026)"},
      {{"--version", "x"}, "Ungültiger Parameter! (x)"},
  };
  for (const Case& c : cases) {
    BatchParse r = parseBatchOptions(c.parameters);
    EXPECT_FALSE(r.options.has_value()) << c.parameters.back();
    EXPECT_EQ(platform::cp437ToUtf8(r.error), c.error);
  }
}

TEST_F(BatchModeTest, UsageErrorsGoToStandardErrorWithExitTwo) {
  Outcome r = run({"--today", "PRIVAT", "--preview", "-3"});
  EXPECT_EQ(r.code, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "Ungültiger Parameter! (--preview -3)\nAufruf: molvenda --help\n");
}

TEST_F(BatchModeTest, VersionAndHelp) {
  Outcome v = run({"--version"});
  EXPECT_EQ(v.code, 0);
  EXPECT_EQ(v.out.rfind("Molvenda V 5.01", 0), 0u) << v.out;
  Outcome h = run({"--help"});
  EXPECT_EQ(h.code, 0);
  EXPECT_NE(h.out.find("molvenda --today <Termindatei>"), std::string::npos);
  EXPECT_NE(h.out.find("Rückgabewert: 0"), std::string::npos);
  EXPECT_NE(h.out.find("F1 im Programm"), std::string::npos) << "it points to the help";
  EXPECT_NE(h.out.find("formhlp"), std::string::npos);
}

// ---- --today

// Thursday 2 October 2025; Friday is the Day of German Unity, then the weekend.
const platform::DateTime thursday{2025, 10, 2, 9, 0, 0, 0};

std::vector<Entry> week() {
  return {
      {day(2, 10, 2025), 14, 30, "Zahnarzt"},
      {day(2, 10, 2025), -1, 0, "Müll rausstellen"},
      {day(1, 10, 2025), 8, 0, "Gestern"},
      {day(3, 10, 2025), 10, 0, "Morgen mit Voranzeige", 1},
      {day(4, 10, 2025), 10, 0, "Samstag ohne Voranzeige"},
      {day(6, 10, 2025), 9, 15, "Montag, ein Werktag voraus", 1, true},
      {day(7, 10, 2025), 9, 15, "Dienstag, zwei Werktage voraus", 1, true},
  };
}

TEST_F(BatchModeTest, TodayListsTodayAndWhatAsksToBeAnnounced) {
  platform::ScopedClock clock(thursday);
  makeFile("PRIVAT", week());
  // The working days count in DEUTSCH only when the configuration loads it.
  struct Case {
    std::string config;
    Strings parameters;
    Strings lines;
  };
  const Strings due = {" 2.10. 2025, 14:30 Zahnarzt", " 2.10. 2025,       Müll rausstellen",
                       " 3.10. 2025, 10:00 Morgen mit Voranzeige"};
  auto plus = [&due](Strings before, Strings after) {
    before.insert(before.end(), due.begin(), due.end());
    before.insert(before.end(), after.begin(), after.end());
    return before;
  };
  const Case cases[] = {
      // Friday is a free day in DEUTSCH: Monday is one working day ahead.
      {germanCalendar, {}, plus({}, {" 6.10. 2025, 09:15 Montag, ein Werktag voraus"})},
      // Not in ENGLAND: two working days.
      {"LADEKALENDER=ENGLAND\r\n", {}, due},
      // The calendars shown at start-up are loaded too; the last one is the main one.
      {"LADEKALENDER=DEUTSCH\r\nZEIGEKALENDER=ENGLAND\r\n", {}, due},
      {germanCalendar, {"--preview", "2"},
       plus({}, {" 4.10. 2025, 10:00 Samstag ohne Voranzeige", " 6.10. 2025, 09:15 Montag, ein Werktag voraus"})},
      {germanCalendar + "VORANZEIGE=2\r\n", {},
       plus({}, {" 4.10. 2025, 10:00 Samstag ohne Voranzeige", " 6.10. 2025, 09:15 Montag, ein Werktag voraus"})},
      {germanCalendar, {"--past"}, plus({" 1.10. 2025, 08:00 Gestern"}, {" 6.10. 2025, 09:15 Montag, ein Werktag voraus"})},
      // Asked for in the configuration, the question is answered "no".
      {germanCalendar + "FRAGEZURUECKLIEGENDE=1\r\n", {}, plus({}, {" 6.10. 2025, 09:15 Montag, ein Werktag voraus"})},
      // Without a calendar no day is free, and the lines still show dates (the list
      // window shows day numbers then).
      {"", {}, due},
  };
  for (const Case& c : cases) {
    writeHostFile("MV4.CFG", c.config);
    Strings p = {"--today", "PRIVAT"};
    p.insert(p.end(), c.parameters.begin(), c.parameters.end());
    Outcome r = run(p);
    EXPECT_EQ(r.code, 0) << c.config;
    EXPECT_EQ(r.lines(), c.lines) << c.config << (c.parameters.empty() ? "" : c.parameters[0]);
    EXPECT_EQ(r.err, "") << c.config;
  }
}

TEST_F(BatchModeTest, ConfigFileOverridesPreviewLikeSlashC) {
  platform::ScopedClock clock(thursday);
  makeFile("PRIVAT", week());
  writeHostFile("EXTRA.CFG", "VORANZEIGE=0\r\n");
  Outcome r = run({"--today", "PRIVAT", "--preview", "2", "--config", "EXTRA"});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.lines(), (Strings{" 2.10. 2025, 14:30 Zahnarzt", " 2.10. 2025,       Müll rausstellen",
                                " 3.10. 2025, 10:00 Morgen mit Voranzeige",
                                " 6.10. 2025, 09:15 Montag, ein Werktag voraus"}));
  Outcome missing = run({"--today", "PRIVAT", "--config", "NIRGENDS"});
  EXPECT_EQ(missing.err, "Konfigurationsdatei NIRGENDS.CFG nicht gefunden!\n");
}

TEST_F(BatchModeTest, TodayWithNothingDueEndsWithOne) {
  platform::ScopedClock clock(thursday);
  makeFile("LEER", {{day(1, 10, 2025), 8, 0, "Gestern"}, {day(20, 10, 2025), 8, 0, "Weit weg"}});
  Outcome r = run({"--today", "LEER"});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "");
}

TEST_F(BatchModeTest, TodayExpandsPlaceholdersAndTransfersWhenConfigured) {
  platform::ScopedClock clock(thursday);
  const recurrence::RecurrenceRule weekly = testing::weeklyRule(day(11, 9, 2025), 3);  // Thursdays
  makeFile("SERIE", {{day(11, 9, 2025), 18, 0, "Chor 100%%", 0, false, weekly}});
  Outcome without = run({"--today", "SERIE"});
  EXPECT_EQ(without.code, 1);
  writeHostFile("MV4.CFG", germanCalendar + "AUTOMATISCHUEBERTRAGEN=1\r\n");
  Outcome with = run({"--today", "SERIE"});
  EXPECT_EQ(with.code, 0) << with.err;
  EXPECT_EQ(with.lines(), Strings{" 2.10. 2025, 18:00 Chor 100%"});
  // The transfer stays in the file.
  writeHostFile("MV4.CFG", germanCalendar);
  EXPECT_EQ(run({"--today", "SERIE"}).lines(), Strings{" 2.10. 2025, 18:00 Chor 100%"});
}

// --today without the transfer and --list only read: both files keep their bytes and
// time stamps, no copy is left, and the lines are those of the writing path.
TEST_F(BatchModeTest, ReadingCommandsLeaveTheFileAsItWasAndListTheSame) {
  platform::ScopedClock clock(thursday);
  makeFile("PRIVAT", week());
  struct Stamp {
    std::string bytes;
    std::filesystem::file_time_type time;
    bool operator==(const Stamp&) const = default;
  };
  auto stamp = [this](const char* base) {
    return Stamp{support::readHostFile(drive.host(base)), std::filesystem::last_write_time(drive.host(base))};
  };
  auto directory = [this] {
    Strings names;
    for (const auto& e : std::filesystem::directory_iterator(drive.hostRoot())) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  };
  const Stamp data = stamp("PRIVAT.TQ7"), index = stamp("PRIVAT.TDX");
  const Strings files = directory();

  const Outcome today = run({"--today", "PRIVAT"});
  ASSERT_EQ(today.code, 0) << today.err;
  const Outcome listed = run({"--list", "PRIVAT"});
  ASSERT_EQ(listed.code, 0) << listed.err;
  EXPECT_TRUE(stamp("PRIVAT.TQ7") == data);
  EXPECT_TRUE(stamp("PRIVAT.TDX") == index);
  EXPECT_EQ(directory(), files) << "no copies or backups";

  // The transfer configured (nothing to transfer here): the file is loaded for writing.
  writeHostFile("MV4.CFG", germanCalendar + "AUTOMATISCHUEBERTRAGEN=1\r\n");
  const Outcome writing = run({"--today", "PRIVAT"});
  EXPECT_EQ(writing.code, 0) << writing.err;
  EXPECT_EQ(writing.out, today.out);
  writeHostFile("MV4.CFG", germanCalendar);

  // A missing index is rebuilt on the way, with the same lines; the data file is
  // left as it was.
  const Stamp written = stamp("PRIVAT.TQ7");
  std::filesystem::remove(drive.host("PRIVAT.TDX"));
  const Outcome rebuilt = run({"--today", "PRIVAT"});
  EXPECT_EQ(rebuilt.code, 0) << rebuilt.err;
  EXPECT_EQ(rebuilt.out, today.out);
  EXPECT_TRUE(support::hostFileExists(drive.host("PRIVAT.TDX")));
  EXPECT_EQ(run({"--list", "PRIVAT"}).out, listed.out);
  EXPECT_TRUE(stamp("PRIVAT.TQ7") == written);
  EXPECT_EQ(directory(), files);

  // While a writer holds the file (the full-screen program), the reading commands
  // answer from the records as they stand, the one stored a moment ago among them.
  storage::AppointmentFile writer;
  ASSERT_TRUE(storage::openAppointmentFile(writer, drive.dos("PRIVAT.TQ7"), false, false));
  appointments::Appointment added = appointments::newAppointment(&writer);
  added.record.key = {6, day(2, 10, 2025), 8, 0};
  added.record.text = "Eben eingetragen";
  added.editState = appointments::esKeyChanged;
  ASSERT_TRUE(appointments::storeAppointment(added, writer));
  const Outcome whileWritten = run({"--today", "PRIVAT"});
  EXPECT_EQ(whileWritten.code, 0) << whileWritten.err;
  EXPECT_EQ(whileWritten.err, "");
  EXPECT_EQ(whileWritten.out, " 2.10. 2025, 08:00 Eben eingetragen\n" + today.out);
  const Outcome listedWhileWritten = run({"--list", "PRIVAT", "--text", "eben"});
  EXPECT_EQ(listedWhileWritten.code, 0) << listedWhileWritten.err;
  EXPECT_EQ(listedWhileWritten.out, " 2.10. 2025, 08:00 Eben eingetragen\n");
  storage::commitWithoutQuestion(writer);
}

// A list that could not be read whole (here: the data file cut short behind the
// reader's back, after the password was typed) is no answer, for --today as for --list.
TEST_F(BatchModeTest, ListThatCouldNotBeReadWholeEndsWithTwo) {
  platform::ScopedClock clock(thursday);
  std::vector<Entry> entries = week();
  for (int i = 0; i < 30; ++i) entries.push_back({day(2, 10, 2025), 12, i, "Mittag " + std::to_string(i)});
  makeFile("GEHEIM", entries, "sesam");
  const std::string original = support::readHostFile(drive.host("GEHEIM.TQ7"));
  for (const char* command : {"--today", "--list"}) {
    SCOPED_TRACE(command);
    support::writeHostFile(drive.host("GEHEIM.TQ7"), original);
    Outcome r = testing::runBatchInMemory({command, "GEHEIM"}, true, [this](std::string_view) {
      std::filesystem::resize_file(drive.host("GEHEIM.TQ7"), 312 * 20);
      return std::optional<std::string>("sesam");
    });
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("GEHEIM.TQ7: Fehler beim Lesen!"), std::string::npos) << r.err;
  }
}

TEST_F(BatchModeTest, FilesThatCannotBeOpenedEndWithTwo) {
  platform::ScopedClock clock(thursday);
  const std::string garbage(1000, 'x');
  writeHostFile("KAPUTT.TQ7", garbage);
  Outcome damaged = run({"--today", "KAPUTT"});
  EXPECT_EQ(damaged.code, 2);
  EXPECT_NE(damaged.err.find("KAPUTT.TQ7: keine MV4-Termindatei!"), std::string::npos) << damaged.err;
  EXPECT_EQ(support::readHostFile(drive.host("KAPUTT.TQ7")), garbage);

  Outcome missing = run({"--today", "NIRGENDS"});
  EXPECT_EQ(missing.code, 2);
  EXPECT_EQ(missing.err, "Datei NIRGENDS.TQ7: Datei nicht gefunden!\n");
  EXPECT_FALSE(support::hostFileExists(drive.host("NIRGENDS.TQ7"))) << "a missing file was created";
  EXPECT_EQ(run({"--list", "NIRGENDS"}).code, 2);
  // Named with its directory, a missing file is not offered for creation either.
  Outcome withDirectory = run({"--list", drive.dos("NIRGENDS")});
  EXPECT_EQ(withDirectory.code, 2);
  EXPECT_EQ(withDirectory.err, "Datei " + drive.dos("NIRGENDS") + ".TQ7: Datei nicht gefunden!\n");
  EXPECT_FALSE(support::hostFileExists(drive.host("NIRGENDS.TQ7")));
}

TEST_F(BatchModeTest, PasswordComesFromTheTerminalOnly) {
  platform::ScopedClock clock(thursday);
  makeFile("GEHEIM", {{day(2, 10, 2025), 12, 0, "Geheimes Treffen"}}, "sesam");
  // No terminal.
  Outcome none = run({"--today", "GEHEIM"});
  EXPECT_EQ(none.code, 2);
  EXPECT_EQ(none.out, "");
  EXPECT_NE(none.err.find("Passwort eingeben: kein Terminal!"), std::string::npos) << none.err;

  typedPasswords = {"sesam"};
  Outcome right = run({"--today", "GEHEIM"});
  EXPECT_EQ(right.code, 0) << right.err;
  EXPECT_EQ(right.lines(), Strings{" 2.10. 2025, 12:00 Geheimes Treffen"});
  EXPECT_EQ(passwordLabels.back(), "Passwort eingeben:"_cp);

  typedPasswords = {"a", "b", "c"};
  Outcome wrong = run({"--list", "GEHEIM"});
  EXPECT_EQ(wrong.code, 2);
  EXPECT_EQ(wrong.out, "");
  EXPECT_NE(wrong.err.find("Pech gehabt!"), std::string::npos) << wrong.err;
}

// ---- where the configuration and the files are found

// No MV4.CFG anywhere: Gregorian dates, and the placeholders that need a calendar
// get its German names.
TEST_F(BatchModeTest, WithoutAnyCalendarDatesAndNamesAreGregorian) {
  platform::ScopedClock clock(thursday);
  std::filesystem::remove(drive.host("MV4.CFG"));
  makeFile("PRIVAT", {{day(2, 10, 2025), 9, 0, "Teambesprechung (%DWT, %DT. %DMT; heute %AWT:2)"},
                      {day(1, 3, 2026), -1, 0, "%DWT im %DMT, Tag %DTIJ"}});
  const Strings lines = {" 2.10. 2025, 09:00 Teambesprechung (Donnerstag, 2. Oktober; heute Do)",
                         " 1. 3. 2026,       Sonntag im März, Tag 60"};
  Outcome list = run({"--list", "PRIVAT"});
  EXPECT_EQ(list.code, 0) << list.err;
  EXPECT_EQ(list.lines(), lines);
  EXPECT_EQ(list.err, "");
  Outcome today = run({"--today", "PRIVAT"});
  EXPECT_EQ(today.lines(), Strings{lines[0]});
  // Month names can be typed then too.
  EXPECT_EQ(run({"--list", "PRIVAT", "--from", "1. März 2026"}).lines(), Strings{lines[1]});
}

TEST_F(BatchModeTest, ConfigurationFromThePerUserDirectory) {
  platform::ScopedClock clock(thursday);
  makeFile("PRIVAT", week());
  std::filesystem::remove(drive.host("MV4.CFG"));
  support::TempDrive configHome;
  support::ScopedEnv config("XDG_CONFIG_HOME", configHome.hostRoot());
  std::filesystem::create_directory(configHome.host("molvenda"));
  support::writeHostFile(configHome.host("molvenda/MV4.CFG"), germanCalendar);
  const Strings withGerman = {" 2.10. 2025, 14:30 Zahnarzt", " 2.10. 2025,       Müll rausstellen",
                              " 3.10. 2025, 10:00 Morgen mit Voranzeige",
                              " 6.10. 2025, 09:15 Montag, ein Werktag voraus"};
  EXPECT_EQ(run({"--today", "PRIVAT"}).lines(), withGerman) << "DEUTSCH loaded: Friday is free";
  // A directory called MV4.CFG in the current directory is passed over.
  std::filesystem::create_directory(drive.host("MV4.CFG"));
  Outcome passedOver = run({"--today", "PRIVAT"});
  EXPECT_EQ(passedOver.lines(), withGerman);
  EXPECT_EQ(passedOver.err, "");
  std::filesystem::remove(drive.host("MV4.CFG"));
  // The one in the current directory wins.
  writeHostFile("MV4.CFG", "LADEKALENDER=ENGLAND\r\n");
  EXPECT_EQ(run({"--today", "PRIVAT"}).lines().size(), 3u);
}

TEST_F(BatchModeTest, ABrokenConfigurationPlaceLeavesTheDefaults) {
  platform::ScopedClock clock(thursday);
  makeFile("PRIVAT", week());
  std::filesystem::remove(drive.host("MV4.CFG"));
  writeHostFile("plain", "x");
  for (const std::string& variable : {drive.host("plain"), drive.host("nowhere")}) {
    support::ScopedEnv config("XDG_CONFIG_HOME", variable);
    Outcome r = run({"--today", "PRIVAT"});
    EXPECT_EQ(r.code, 0) << variable;
    EXPECT_EQ(r.lines().size(), 3u) << variable;
    EXPECT_EQ(r.err, "") << variable;
  }
}

// Appointment files and calendars named without a directory are found among the
// user's data too.
TEST_F(BatchModeTest, FilesAreFoundInThePerUserDataDirectory) {
  platform::ScopedClock clock(thursday);
  support::TempDrive dataHome;
  support::ScopedEnv data("XDG_DATA_HOME", dataHome.hostRoot());
  std::filesystem::create_directory(dataHome.host("molvenda"));
  makeFile("PRIVAT", {{day(2, 10, 2025), 14, 30, "Zahnarzt"}});
  for (const char* name : {"PRIVAT.TQ7", "PRIVAT.TDX"})
    std::filesystem::rename(drive.host(name), dataHome.host(std::string("molvenda/") + name));
  std::filesystem::copy_file(std::string(MOLVENDA_PROGRAM_DIR) + "/DEUTSCH.CX3", dataHome.host("molvenda/MEINS.CX3"));
  Outcome list = run({"--list", "privat"});
  EXPECT_EQ(list.code, 0) << list.err;
  EXPECT_EQ(list.lines(), Strings{" 2.10. 2025, 14:30 Zahnarzt"});
  Outcome holidays = run({"--holidays", "MEINS", "2025"});
  EXPECT_EQ(holidays.code, 0) << holidays.err;
  EXPECT_EQ(holidays.lines().front(), "01.01.2025 * Neujahr");
}

// ---- --list

// A text with control bytes (an imported calendar may carry a terminal command)
// never reaches the terminal as one: in UTF-8 they show as the screen's glyphs.
TEST_F(BatchModeTest, ControlBytesOfATextNeverReachTheOutputAsControls) {
  platform::ScopedClock clock(thursday);
  makeFile("PRIVAT", {{day(2, 10, 2025), 9, 0, "Gefahr \x1b]0;x\x07\x1b[2J Ende"}});
  Outcome r = run({"--list", "PRIVAT"});
  EXPECT_EQ(r.code, 0);
  ASSERT_EQ(r.lines().size(), 1u);
  EXPECT_EQ(r.lines()[0], " 2.10. 2025, 09:00 Gefahr ←]0;x•←[2J Ende");
  EXPECT_EQ(r.out.find('\x1b'), std::string::npos);
  // In code page 437 into a file (not a terminal) the bytes stay as they are.
  Outcome cp437 = run({"--list", "PRIVAT"}, false);
  EXPECT_NE(cp437.out.find("\x1b[2J"), std::string::npos);
}

TEST_F(BatchModeTest, ListSelectsByPeriodAndPattern) {
  platform::ScopedClock clock(thursday);
  makeFile("PRIVAT", week());
  struct Case {
    Strings options;
    int code;
    Strings lines;
  };
  const Case cases[] = {
      {{"--from", "3.10.2025", "--to", "4.10.2025"},
       0,
       {" 3.10. 2025, 10:00 Morgen mit Voranzeige", " 4.10. 2025, 10:00 Samstag ohne Voranzeige"}},
      // Reversed ends are swapped; a date without a year is in the current one.
      {{"--from", "2.10.", "--to", "1.10.2025"},
       0,
       {" 1.10. 2025, 08:00 Gestern", " 2.10. 2025, 14:30 Zahnarzt", " 2.10. 2025,       Müll rausstellen"}},
      {{"--from", "6.10.2025"},
       0,
       {" 6.10. 2025, 09:15 Montag, ein Werktag voraus", " 7.10. 2025, 09:15 Dienstag, zwei Werktage voraus"}},
      {{"--to", "1.10.2025"}, 0, {" 1.10. 2025, 08:00 Gestern"}},
      {{"--text", "werktag"},
       0,
       {" 6.10. 2025, 09:15 Montag, ein Werktag voraus", " 7.10. 2025, 09:15 Dienstag, zwei Werktage voraus"}},
      {{"--text", "werktag", "--case"}, 1, {}},
      {{"--text", "Werktage", "--case"}, 0, {" 7.10. 2025, 09:15 Dienstag, zwei Werktage voraus"}},
      {{"--text", "MÜLL"}, 0, {" 2.10. 2025,       Müll rausstellen"}},
      {{"--text", "Mo#Vor"},
       0,
       {" 3.10. 2025, 10:00 Morgen mit Voranzeige", " 6.10. 2025, 09:15 Montag, ein Werktag voraus"}},
      {{"--text", "zahn", "--from", "3.10.2025"}, 1, {}},
  };
  for (const Case& c : cases) {
    Strings p = {"--list", "PRIVAT"};
    p.insert(p.end(), c.options.begin(), c.options.end());
    Outcome r = run(p);
    EXPECT_EQ(r.code, c.code) << c.options[0] << " " << c.options[1];
    EXPECT_EQ(r.lines(), c.lines) << c.options[0] << " " << c.options[1];
    EXPECT_EQ(r.err, c.code == 1 ? "Keine Termine gefunden!\n" : "");
  }
  EXPECT_EQ(run({"--list", "PRIVAT"}).lines().size(), week().size());
  Outcome bad = run({"--list", "PRIVAT", "--from", "31.2.2025"});
  EXPECT_EQ(bad.code, 2);
  EXPECT_EQ(bad.err, "Ungültiges Datum!\n");
}

TEST_F(BatchModeTest, OutputIsCodePage437OffAUtf8Locale) {
  platform::ScopedClock clock(thursday);
  makeFile("PRIVAT", week());
  Outcome r = run({"--list", "PRIVAT", "--text", "müll"}, false);
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out, " 2.10. 2025,       M\x81ll rausstellen\n");
}

// ---- --holidays and --info

TEST_F(BatchModeTest, HolidaysOfAYearInDateOrder) {
  Outcome r = run({"--holidays", "DEUTSCH", "2025"});
  EXPECT_EQ(r.code, 0) << r.err;
  const Strings lines = r.lines();
  ASSERT_GT(lines.size(), 20u);
  EXPECT_EQ(lines.front(), "01.01.2025 * Neujahr");
  EXPECT_EQ(lines.back(), "31.12.2025 - Silvester");
  auto has = [&](const std::string& l) { return std::find(lines.begin(), lines.end(), l) != lines.end(); };
  EXPECT_TRUE(has("18.04.2025 * Karfreitag"));   // Easter 2025: 20 April
  EXPECT_TRUE(has("21.04.2025 * Ostermontag"));
  EXPECT_TRUE(has("03.10.2025 * Tag der Deutschen Einheit"));
  EXPECT_TRUE(has("24.12.2025 - Heiligabend"));
  for (std::size_t i = 1; i < lines.size(); ++i) {
    auto key = [](const std::string& l) { return l.substr(3, 2) + l.substr(0, 2); };
    EXPECT_LE(key(lines[i - 1]), key(lines[i])) << lines[i];
  }
  // The English calendar has its own Easter and substitute days.
  Outcome e = run({"--holidays", "ENGLAND", "2027"});
  EXPECT_EQ(e.code, 0);
  EXPECT_NE(e.out.find("26.03.2027 * "), std::string::npos) << e.out;  // Good Friday 2027

  struct Bad {
    Strings p;
    std::string err;
  };
  const Bad bad[] = {
      {{"--holidays", "DEUTSCH", "20x5"}, "Ungültiger Parameter! (20x5)\n"},
      {{"--holidays", "DEUTSCH", "1581"}, "Ungültiger Parameter! (1581)\n"},
      {{"--holidays", "DEUTSCH", "2400"}, "Ungültiger Parameter! (2400)\n"},
      {{"--holidays", "NIRGENDS"}, "Datei NIRGENDS.CX3: Datei nicht gefunden!\n"},
  };
  for (const Bad& b : bad) {
    Outcome x = run(b.p);
    EXPECT_EQ(x.code, 2) << b.p.back();
    EXPECT_EQ(x.err, b.err);
  }
}

TEST_F(BatchModeTest, InfoGivesTheSixLinesWithoutMarks) {
  platform::ScopedClock clock(thursday);
  Outcome r = run({"--info", "DEUTSCH", "24.12.2026"});
  EXPECT_EQ(r.code, 0) << r.err;
  const Strings lines = r.lines();
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0], " Donnerstag, 24.12. 2026 (Heiligabend)");
  EXPECT_EQ(lines[5], " Jul. Tag: 2461399   Jul. Jahr: 6739");
  EXPECT_EQ(r.out.find('~'), std::string::npos);
  Outcome today = run({"--info", "DEUTSCH"});
  EXPECT_EQ(today.lines().at(0), " Donnerstag,  2.10. 2025 (kein Feiertag)");
  Outcome bad = run({"--info", "DEUTSCH", "32.1.2025"});
  EXPECT_EQ(bad.code, 2);
  EXPECT_EQ(bad.err, "Ungültiges Datum!\n");
}

}  // namespace
}  // namespace batch
