#include "appointments/today_list.h"

#include <algorithm>
#include <memory>
#include <new>
#include <optional>
#include <vector>

#include "appointments/appointment_hooks.h"
#include "appointments/appointment_store.h"
#include "appointments/expand_recurrence.h"
#include "appointments/open_lists.h"
#include "calendar/calendar_set.h"
#include "calendar/gregorian_calendar.h"
#include "common/out_of_memory.h"
#include "common/prompter.h"
#include "platform/clock.h"
#include "platform/cp437.h"
#include "storage/appointment_support.h"
#include "storage/btree_index.h"
#include "storage/preview_table.h"
#include "storage/storage_status.h"

namespace appointments {

TodaySettings& todaySettings() {
  static TodaySettings settings;
  return settings;
}

namespace {
bool setting(const std::function<bool()>& f) { return f && f(); }
}  // namespace

const calendar::CalendarDefinition& previewCalendar(const calendar::CalendarDefinition& fallback) {
  calendar::CalendarSet& set = calendarSet();
  if (const calendar::CalendarDefinition* main = set.mainCalendar()) return *main;
  if (set.size() > 0) return *set.calendars().back();
  return fallback;
}

calendar::DayNumber systemToday() {
  static const calendar::GregorianCalendar gregorian;
  const platform::DateTime now = platform::now();
  return gregorian.dateToDayNumber(now.day, now.month, now.year);
}

namespace {

// The reach of the preview from today: the working days before each coming day, up to
// the day on which they reach the limit.
struct PreviewReach {
  calendar::DayNumber today = 0;
  // workingDays[d]: the working days in [today, today + d); the last entry holds the limit.
  std::vector<std::int32_t> workingDays;
  calendar::DayNumber lastDay() const { return today + static_cast<std::int32_t>(workingDays.size()) - 1; }
};

// Nothing for a calendar that frees so many days that the limit lies years ahead.
std::optional<PreviewReach> previewReach(const calendar::CalendarDefinition& cal, calendar::DayNumber today) {
  constexpr std::size_t longestReach = 1000;
  PreviewReach reach;
  reach.today = today;
  reach.workingDays.push_back(0);
  for (calendar::DayNumber j = today; reach.workingDays.back() < maxPreviewWorkingDays; ++j) {
    if (reach.workingDays.size() > longestReach) return std::nullopt;
    reach.workingDays.push_back(reach.workingDays.back() + (cal.isFreeDayNumber(j) ? 0 : 1));
  }
  return reach;
}

// Whether an appointment so many calendar and working days ahead is announced, by its
// own preview or by the global one.
bool announced(int ownDays, bool inWorkingDays, int globalDays, std::int32_t calendarDays, std::int32_t workingDays) {
  return (inWorkingDays && ownDays >= workingDays) || (!inWorkingDays && ownDays >= calendarDays) ||
         globalDays >= calendarDays;
}

template <typename Op>
bool indexStep(storage::AppointmentFile& file, Op op) {
  return storage::retryStorage(file.indexName, op);
}

enum class PreviewOutcome { added, failed, tableStale };

// The preview by walking the index over the coming days and reading each appointment
// to learn whether it asks to be announced. False when a read failed and was given up.
bool addPreviewByIndex(AppointmentList& list, storage::AppointmentFile& file, const calendar::CalendarDefinition& cal,
                       calendar::DayNumber today, int previewDays) {
  std::int32_t ref = 0;
  std::string key = storage::AppointmentKey::dayStart(today + 1).indexKey();
  std::int32_t calendarDays = 0, workingDays = 0;
  calendar::DayNumber j = today;
  if (!indexStep(file, [&] { storage::searchKey(file.index, ref, key); })) return false;
  while (storage::resultOk && workingDays < maxPreviewWorkingDays) {
    const calendar::DayNumber k = storage::AppointmentKey::fromIndexKey(key).day;
    while (j < k && workingDays < maxPreviewWorkingDays) {
      ++calendarDays;
      if (!cal.isFreeDayNumber(j)) ++workingDays;
      ++j;
    }
    // The distance ran out before this day was reached: nothing further is announced.
    if (j < k) break;
    Appointment a;
    if (!readStoredAppointment(file, ref, a)) return false;
    if (announced(a.record.previewDays, a.record.previewInWorkingDays != 0, previewDays, calendarDays, workingDays))
      list.insert(a);
    if (!indexStep(file, [&] { storage::nextKey(file.index, ref, key); })) return false;
  }
  return true;
}

// The last day the global preview covers (today when it covers none).
calendar::DayNumber globalPreviewEnd(const PreviewReach& reach, int previewDays) {
  return reach.today + std::clamp(previewDays, 0, static_cast<int>(reach.lastDay() - reach.today));
}

// The same preview with the table of the appointments that announce themselves: the
// index is walked only over the days the global preview covers (all of whose
// appointments are announced), and beyond them only the table's announced entries are
// read; the table holds just those days, up to the reach's last day. Nothing is added
// when the table turns out not to match the file.

PreviewOutcome addPreviewByTable(AppointmentList& list, storage::AppointmentFile& file, const PreviewReach& reach,
                                 int previewDays, storage::PreviewTable& table) {
  const calendar::DayNumber today = reach.today;
  const calendar::DayNumber globalEnd = globalPreviewEnd(reach, previewDays);
  std::vector<Appointment> found;
  auto failed = [&] {  // what was read so far is shown, as by the index walk
    for (const Appointment& a : found) list.insert(a);
    return PreviewOutcome::failed;
  };
  std::int32_t ref = 0;
  std::string key = storage::AppointmentKey::dayStart(today + 1).indexKey();
  if (globalEnd > today) {
    if (!indexStep(file, [&] { storage::searchKey(file.index, ref, key); })) return PreviewOutcome::failed;
    while (storage::resultOk && storage::AppointmentKey::fromIndexKey(key).day <= globalEnd) {
      Appointment a;
      if (!readStoredAppointment(file, ref, a)) return failed();
      found.push_back(std::move(a));
      if (!indexStep(file, [&] { storage::nextKey(file.index, ref, key); })) return failed();
    }
  }
  for (const storage::PreviewEntry& entry : table.entries) {
    const std::int32_t calendarDays = entry.key.day - today;
    const std::int32_t workingDays = reach.workingDays[static_cast<std::size_t>(calendarDays)];
    if (!announced(entry.previewDays, entry.inWorkingDays, 0, calendarDays, workingDays)) continue;
    Appointment a;  // as the table keeps it: no read of the data file
    if (!table.appointment(entry, a.record)) return PreviewOutcome::tableStale;
    a.recordNumber = entry.record;
    a.file = &file;
    if (a.record.status != 0 || !(a.record.key == entry.key)) return PreviewOutcome::tableStale;
    found.push_back(std::move(a));
  }
  for (const Appointment& a : found) list.insert(a);
  return PreviewOutcome::added;
}

}  // namespace

bool loadPreviewAndPast(AppointmentList& list, int previewDays, bool askForPast, bool addPast) {
  if (list.file == nullptr) return false;
  storage::AppointmentFile& file = *list.file;
  if (!storage::ensureFilesOpen(file)) return false;
  static const calendar::GregorianCalendar temporary;
  const calendar::CalendarDefinition& cal = previewCalendar(temporary);
  const calendar::DayNumber today = systemToday();

  PreviewOutcome outcome = PreviewOutcome::tableStale;
  if (auto reach = previewReach(cal, today))
    if (auto table = storage::previewTable(file, globalPreviewEnd(*reach, previewDays) + 1, reach->lastDay()))
      outcome = addPreviewByTable(list, file, *reach, previewDays, *table);
  if (outcome == PreviewOutcome::tableStale)
    outcome = addPreviewByIndex(list, file, cal, today, previewDays) ? PreviewOutcome::added : PreviewOutcome::failed;
  if (outcome == PreviewOutcome::failed) return false;

  auto step = [&](auto op) { return indexStep(file, op); };
  std::int32_t ref = 0;
  std::string key = storage::AppointmentKey::dayStart(today).indexKey();
  if (!step([&] { storage::searchKey(file.index, ref, key); })) return false;
  if (!step([&] { storage::previousKey(file.index, ref, key); })) return false;
  if (!storage::resultOk) return true;
  if (askForPast) {
    if (!setting(todaySettings().askForPastAppointments)) return true;
    const int answer = common::prompter().showMessage(common::MessageKind::confirmation,
                                                      "\x03Zurückliegende Termine anzeigen?"_cp,
                                                      common::buttonsYesNoCancel);
    if (answer != common::cmYes) return true;
    list.withPast = true;
  } else if (!addPast) {
    return true;
  }
  while (storage::resultOk) {
    std::unique_ptr<Appointment> a;
    try {
      a = std::make_unique<Appointment>();
    } catch (const std::bad_alloc&) {
      common::reportOutOfMemory();
      return false;
    }
    if (!readStoredAppointment(file, ref, *a)) return false;
    list.insert(std::move(a));
    if (!step([&] { storage::previousKey(file.index, ref, key); })) return false;
  }
  return true;
}

bool loadTodayList(AppointmentList& list, int previewDays, bool autoTransfer, bool askForPast, bool addPast) {
  if (list.file == nullptr) return false;
  const calendar::DayNumber today = systemToday();
  if (autoTransfer) transferPastRecurrences(*list.file, today);
  const bool todayRead = loadPeriod(list, today, today, list.textPattern, true);
  const bool restRead = loadPreviewAndPast(list, previewDays, askForPast, addPast);
  list.withPreview = true;
  list.previewDays = static_cast<std::int16_t>(previewDays);
  return todayRead && restRead;
}

bool openTodayList(std::string_view name, int previewDays) {
  bool chosen = true;
  std::unique_ptr<AppointmentList> list = listOfFile(name, &chosen);
  if (!list) return !chosen;
  loadTodayList(*list, previewDays, setting(todaySettings().autoTransfer), true, false);
  if (!list->empty()) return openListWindow(std::move(list)) != nullptr;
  if (name.empty()) showNoneFound();
  discardList(std::move(list));
  return false;
}

}  // namespace appointments
