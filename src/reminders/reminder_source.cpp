/*
 * Turns one appointment file into the flat list of appointments that the reminder plan is built
 * from. readWatchedFile checks that the file is there, opens it for reading, loads the period from
 * a few days back with an open end, and has readRecurringBefore scan the index for older series
 * that still go on. Both readings fill local lists; only when both went through are the records
 * and their projected dates appended to the caller's vector, so a failed reading adds nothing to
 * it.
 */
#include "reminders/reminder_source.h"

#include <memory>

#include "appointments/appointment_list.h"
#include "appointments/appointment_store.h"
#include "common/file_error.h"
#include "common/prompter.h"
#include "platform/cp437.h"
#include "platform/dos_file.h"
#include "reminders/recurrence_projection.h"
#include "storage/appointment_file.h"
#include "storage/appointment_support.h"
#include "storage/btree_index.h"
#include "storage/storage_status.h"

namespace reminders {

namespace {

// The records before `before` whose series goes on: the program carries them on to
// their next dates only when it runs, so they may lie far back.
bool readRecurringBefore(storage::AppointmentFile& file, calendar::DayNumber before,
                         std::vector<storage::AppointmentRecord>& into) {
  // The bounds are index keys compared as strings, the upper one inclusive: with `before` 997 the
  // scan covers days 0 to 996 and ends where the loaded period begins.
  const std::string upper = storage::AppointmentKey::dayEnd(before - 1).indexKey();
  std::string key = storage::AppointmentKey::dayStart(0).indexKey();
  std::int32_t ref = 0;
  if (!storage::retryStorage(file.indexName, [&] { storage::searchKey(file.index, ref, key); })) return false;
  // The call went through but found no key: there are no older records, which is success and not a
  // failed reading. The same test after nextKey ends the loop.
  if (!storage::resultOk) return true;
  while (key <= upper) {
    storage::AppointmentRecord r;
    if (!storage::readAppointment(file, ref, r)) return false;
    if (recursFurther(r)) into.push_back(r);
    if (!storage::retryStorage(file.indexName, [&] { storage::nextKey(file.index, ref, key); })) return false;
    if (!storage::resultOk) break;
  }
  return true;
}

}  // namespace

bool readWatchedFile(const WatchedFile& file, calendar::DayNumber today, const calendar::CalendarSet& calendars,
                     std::vector<WatchedAppointment>& into) {
  if (!platform::isExistingFile(file.dosName)) {
    common::prompter().showMessage(common::MessageKind::error,
                                   std::string("Datei ") + file.dosName + ": " +
                                       common::fileErrorText(platform::dosFileNotFound) + "!",
                                   common::buttonOK);
    return false;
  }
  const calendar::DayNumber from = today - daysReadBack;
  auto reader = std::make_unique<storage::AppointmentFile>();
  if (!storage::openAppointmentFileForReading(*reader, file.dosName, true)) return false;
  appointments::AppointmentList list;
  list.file = reader.get();
  std::vector<storage::AppointmentRecord> recurringBefore;
  // The reading may run again once the index is built anew. Both lists are emptied first, or the
  // records of a broken-off run would be in them twice.
  const bool whole = storage::readThroughSoundIndex(*reader, [&] {
    list.clear();
    recurringBefore.clear();
    return appointments::loadPeriod(list, from, appointments::openEndDay, {}, true) &&
           readRecurringBefore(*reader, from, recurringBefore);
  });
  if (!whole) return false;
  into.reserve(into.size() + list.size());
  const auto addComing = [&](const storage::AppointmentRecord& r) {
    for (storage::AppointmentRecord& copy : projectedOccurrences(r, today, calendars))
      into.push_back({file.hostPath, std::move(copy)});
  };
  // These records lie before the period, so only their coming dates are added; a record within the
  // period is added itself as well.
  for (const storage::AppointmentRecord& r : recurringBefore) addComing(r);
  for (std::size_t i = 0; i < list.size(); ++i) {
    into.push_back({file.hostPath, list.at(i).record});
    if (recursFurther(list.at(i).record)) addComing(list.at(i).record);
  }
  return true;
}

}  // namespace reminders
