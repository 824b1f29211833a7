// A temporary drive as the current directory with one appointment file on it, a
// scripted prompter, a recorder of the windows' notices and helpers to fill the file
// and read back what it holds.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "appointments/appointment.h"
#include "appointments/appointment_hooks.h"
#include "appointments/appointment_notices.h"
#include "appointments/appointment_store.h"
#include "appointments/grid_time.h"
#include "appointments/loaded_files.h"
#include "calendar/calendar_set.h"
#include "calendar/gregorian_calendar.h"
#include "common/prompter.h"
#include "common/scripted_prompter.h"
#include "recurrence/german_calendar.h"
#include "storage/appointment_file.h"
#include "storage/btree_index.h"
#include "storage/file_settings.h"
#include "storage/storage_status.h"
#include "support/temp_drive.h"

namespace appointments::testing_support {

// Takes day, month and year in that order. The calendar is created on the first call and shared by
// the later ones.
inline calendar::DayNumber day(int d, int m, int y) {
  static const calendar::GregorianCalendar g;
  return g.dateToDayNumber(d, m, y);
}

// Packs a time with the hour in the high byte, as the grid settings hold it: 9:30 becomes 9 * 256
// + 30 = 2334. Packed times therefore compare in the order of the clock.
inline std::uint16_t hm(int h, int m) { return static_cast<std::uint16_t>(h * 256 + m); }

// "dd.mm.yyyy hh:mm" (or "--:--" without time) of a key, for readable comparisons.
inline std::string keyText(const storage::AppointmentKey& k) {
  static const calendar::GregorianCalendar g;
  int d = 0, m = 0, y = 0;
  g.dayNumberToDate(k.day, d, m, y);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d.%02d.%04d ", d, m, y);
  return std::string(buf) + (k.hasTime() ? timeText({k.hour, k.minute}) : std::string("--:--"));
}

// One recorded call in a form that compares as a whole. Fields that a call has no value for stay
// at 0 or empty, so expected values must leave them so too.
struct Notice {
  int event = 0;
  std::string fileName;
  std::int32_t recordNumber = 0;
  std::string text;
  friend bool operator==(const Notice&, const Notice&) = default;
};

// Stands in for the windows and logs each call under its event number, in the order of arrival.
// The two questions are logged as well and answered from otherWindow and stillShown, which a test
// sets beforehand; both say no by default.
class RecordingNotices : public AppointmentNotices {
 public:
  void appointmentChanged(storage::AppointmentFile& f, const Appointment& a) override {
    log.push_back({1045, f.dataName, a.recordNumber, a.record.text});
  }
  void appointmentStored(storage::AppointmentFile& f, const Appointment& a) override {
    log.push_back({1046, f.dataName, a.recordNumber, a.record.text});
  }
  bool otherWindowShowsFile(const AppointmentList&) override {
    log.push_back({1043, {}, 0, {}});
    return otherWindow;
  }
  // A rename has two names to keep: the old one goes into fileName and the new one into text.
  void fileRenamed(const FileRenamedNotice& n) override { log.push_back({1048, n.oldName, 0, n.newName}); }
  void timeGridChanged(storage::AppointmentFile& f) override { log.push_back({1050, f.dataName, 0, {}}); }
  void fileDisposed(const std::string& name) override { log.push_back({1052, name, 0, {}}); }
  bool fileStillShown(storage::AppointmentFile&) override {
    log.push_back({1080, {}, 0, {}});
    return stillShown;
  }
  std::vector<int> events() const {
    std::vector<int> e;
    for (const Notice& n : log) e.push_back(n.event);
    return e;
  }

  std::vector<Notice> log;
  bool otherWindow = false;
  bool stillShown = false;
};

// Reads in binary mode so that no line ends are converted. A file that cannot be opened gives an
// empty vector, the same as an empty file.
inline std::vector<std::uint8_t> hostBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The order of the members matters. The drive must exist before cwd and name are built from it,
// and the prompter before it is installed. Destruction runs the other way, so the old current
// directory is back before the drive goes.
class AppointmentsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    storage::initStorage();
    storage::setCurrentSettings(storage::initialSettings());
    // The former receiver is kept and put back in TearDown, because the recorder dies with the
    // test.
    previousNotices_ = setNotices(&notices);
    // The hooks are shared by the whole process, so they are emptied before the test's own
    // calendars are entered.
    appointmentHooks() = AppointmentHooks{};
    appointmentHooks().calendars = &calendars;
  }
  void TearDown() override {
    // The files are closed while the recorder is still installed, so a notice sent during closing
    // reaches an object that still exists.
    loadedFiles().disposeAll();
    file.reset();
    setNotices(previousNotices_);
    appointmentHooks() = AppointmentHooks{};
  }

  // Opens (creating) PRIVAT.TQ7 with the given settings.
  void openFile(const storage::FileSettings& settings = storage::initialSettings()) {
    // The yes is queued before opening, for the question whether to create the file. The script is
    // cleared at the end so that a test sees only the questions it caused itself. A failed ASSERT
    // leaves only this helper, and the test goes on.
    file = std::make_unique<storage::AppointmentFile>();
    script.answer(common::cmYes);
    ASSERT_TRUE(storage::openAppointmentFile(*file, name, true, false));
    ASSERT_TRUE(storage::ensureFilesOpen(*file));
    storage::applyFileSettings(*file, settings);
    script.clear();
  }

  // Settings for a grid between two times of day: grid(9, 0, 17, 0, 30) gives a start of 2304, an
  // end of 4352 and a step of 30. The step is held in one byte, so it must not exceed 255.
  static storage::FileSettings grid(int startH, int startM, int endH, int endM, int step) {
    storage::FileSettings s = storage::initialSettings();
    s.gridStart = hm(startH, startM);
    s.gridEnd = hm(endH, endM);
    s.gridStep = static_cast<std::uint8_t>(step);
    s.skipHolidays = 0;
    s.confirmMode = 2;
    return s;
  }

  // Makes an appointment in memory only, so openFile must have run for its defaults. A negative
  // hour leaves it without a time. The caller sets editState before storing it.
  Appointment make(calendar::DayNumber d, int h, int m, std::string text, int priority = 0, bool mayMove = true) {
    Appointment a = newAppointment(file.get());
    a.record.key = {6, d, static_cast<std::uint8_t>(h), static_cast<std::uint8_t>(m)};
    if (h < 0) a.record.key.hour = a.record.key.minute = storage::noTime;
    a.record.text = std::move(text);
    a.record.priority = static_cast<std::uint16_t>(priority);
    a.record.mayMove = mayMove ? 1 : 0;
    a.record.duration = 30;
    return a;
  }

  // Stores directly, without the time grid.
  std::int32_t put(calendar::DayNumber d, int h, int m, std::string text, int priority = 0, bool mayMove = true) {
    Appointment a = make(d, h, m, std::move(text), priority, mayMove);
    // The state that makes the store write an index entry along with the record. The record number
    // returned below is assigned by that store.
    a.editState = esKeyChanged;
    EXPECT_TRUE(storeAppointment(a, *file));
    return a.recordNumber;
  }

  // Every appointment in index order as "key text", read through the index.
  std::vector<std::string> contents() {
    std::vector<std::string> out;
    if (!storage::ensureFilesOpen(*file)) return out;
    // The search starts at a key for day 0, so that the walk begins ahead of the stored days. The
    // loop runs on storage::resultOk, a shared status that each search or step sets anew.
    std::string key = storage::AppointmentKey::dayStart(0).indexKey();
    std::int32_t ref = 0;
    for (storage::searchKey(file->index, ref, key); storage::resultOk; storage::nextKey(file->index, ref, key)) {
      storage::AppointmentRecord r;
      if (!storage::readAppointment(*file, ref, r)) break;
      EXPECT_EQ(r.key.indexKey(), key) << "record and index disagree for " << r.text;
      out.push_back(keyText(storage::AppointmentKey::fromIndexKey(key)) + " " + r.text);
    }
    return out;
  }

  // The same through a fresh load of the whole file into a list.
  std::vector<std::string> loaded() {
    AppointmentList list;
    list.file = file.get();
    // Takes in all days below the open end. At equal times the list sorts by priority and text, so
    // the order can differ from that of contents().
    EXPECT_TRUE(loadPeriod(list, 1, openEndDay - 1, list.textPattern, true));
    std::vector<std::string> out;
    for (std::size_t i = 0; i < list.size(); ++i)
      out.push_back(keyText(list.at(i).record.key) + " " + list.at(i).record.text);
    return out;
  }

  // The entries offered by the choice questions asked so far.
  std::vector<std::vector<std::string>> choicesAsked() const {
    // Looks at the questions since the script was last cleared and skips those that are not
    // choices.
    std::vector<std::vector<std::string>> out;
    for (const common::Question& q : script.questions())
      if (q.type == common::Question::Type::choice) out.push_back(q.entries);
    return out;
  }

  support::TempDrive drive;
  support::ScopedCurrentDirectory cwd{drive.hostRoot()};
  common::ScriptedPrompter script;
  common::ScopedPrompter installed{script};
  RecordingNotices notices;
  calendar::CalendarSet calendars;
  std::string name = drive.dos("PRIVAT.TQ7");
  std::unique_ptr<storage::AppointmentFile> file;

 private:
  AppointmentNotices* previousNotices_ = nullptr;
};

}  // namespace appointments::testing_support
