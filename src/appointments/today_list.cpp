#include "appointments/today_list.h"

#include <memory>
#include <new>

#include "appointments/appointment_hooks.h"
#include "appointments/appointment_store.h"
#include "appointments/expand_recurrence.h"
#include "appointments/load_file_dialog.h"
#include "appointments/loaded_files.h"
#include "appointments/open_lists.h"
#include "calendar/calendar_set.h"
#include "calendar/gregorian_calendar.h"
#include "common/out_of_memory.h"
#include "common/prompter.h"
#include "platform/clock.h"
#include "platform/cp437.h"
#include "storage/appointment_support.h"
#include "storage/btree_index.h"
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

void loadPreviewAndPast(AppointmentList& list, int previewDays, bool askForPast, bool addPast) {
  if (list.file == nullptr) return;
  storage::AppointmentFile& file = *list.file;
  if (!storage::ensureFilesOpen(file)) return;
  static const calendar::GregorianCalendar temporary;
  const calendar::CalendarDefinition& cal = previewCalendar(temporary);
  const calendar::DayNumber today = systemToday();

  auto step = [&](auto op) { return storage::retryStorage(file.indexName, op); };
  std::int32_t ref = 0;
  std::string key = storage::AppointmentKey::dayStart(today + 1).indexKey();
  std::int32_t calendarDays = 0, workingDays = 0;
  calendar::DayNumber j = today;
  if (!step([&] { storage::searchKey(file.index, ref, key); })) return;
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
    if (!readStoredAppointment(file, ref, a)) return;
    const storage::AppointmentRecord& r = a.record;
    const bool announced = (r.previewInWorkingDays != 0 && r.previewDays >= workingDays) ||
                           (r.previewInWorkingDays == 0 && r.previewDays >= calendarDays) ||
                           previewDays >= calendarDays;
    if (announced) list.insert(a);
    if (!step([&] { storage::nextKey(file.index, ref, key); })) return;
  }

  key = storage::AppointmentKey::dayStart(today).indexKey();
  if (!step([&] { storage::searchKey(file.index, ref, key); })) return;
  if (!step([&] { storage::previousKey(file.index, ref, key); })) return;
  if (!storage::resultOk) return;
  if (askForPast) {
    if (!setting(todaySettings().askForPastAppointments)) return;
    const int answer = common::prompter().showMessage(common::MessageKind::confirmation,
                                                      "\x03Zurückliegende Termine anzeigen?"_cp,
                                                      common::buttonsYesNoCancel);
    if (answer != common::cmYes) return;
    list.withPast = true;
  } else if (!addPast) {
    return;
  }
  while (storage::resultOk) {
    std::unique_ptr<Appointment> a;
    try {
      a = std::make_unique<Appointment>();
    } catch (const std::bad_alloc&) {
      common::reportOutOfMemory();
      return;
    }
    if (!readStoredAppointment(file, ref, *a)) return;
    list.insert(std::move(a));
    if (!step([&] { storage::previousKey(file.index, ref, key); })) return;
  }
}

void loadTodayList(AppointmentList& list, int previewDays, bool autoTransfer, bool askForPast, bool addPast) {
  if (list.file == nullptr) return;
  const calendar::DayNumber today = systemToday();
  if (autoTransfer) transferPastRecurrences(*list.file, today);
  loadPeriod(list, today, today, list.textPattern, true);
  loadPreviewAndPast(list, previewDays, askForPast, addPast);
  list.withPreview = true;
  list.previewDays = static_cast<std::int16_t>(previewDays);
}

bool openTodayList(std::string_view name, int previewDays) {
  closeAllListFiles();
  std::string fileName(name);
  const bool asked = fileName.empty();
  if (asked) {
    fileName = askLoadFileName(true);
    if (fileName.empty()) return true;
  }
  std::unique_ptr<AppointmentList> list;
  try {
    list = std::make_unique<AppointmentList>();
  } catch (const std::bad_alloc&) {
    common::reportOutOfMemory();
    return false;
  }
  storage::AppointmentFile* file = loadedFiles().findOrOpenFile(fileName);
  if (file == nullptr) return false;
  list->file = file;
  loadTodayList(*list, previewDays, setting(todaySettings().autoTransfer), true, false);
  if (!list->empty()) return openListWindow(std::move(list)) != nullptr;
  if (asked)
    common::prompter().showMessage(common::MessageKind::error, "\x03Keine Termine gefunden!", common::buttonOK);
  list.reset();
  loadedFiles().releaseFile(file);
  return false;
}

}  // namespace appointments
