#include "appointments/appointment_store.h"

#include <memory>
#include <new>
#include <string>

#include "appointments/appointment_hooks.h"
#include "appointments/appointment_notices.h"
#include "common/out_of_memory.h"
#include "common/search_pattern.h"
#include "storage/appointment_support.h"
#include "storage/btree_index.h"
#include "storage/storage_status.h"

namespace appointments {

using storage::AppointmentFile;
using storage::AppointmentKey;

namespace {

// Hides the wait notice however the loop ends.
struct WaitHint {
  explicit WaitHint(int context) { showWaitHint(context); }
  ~WaitHint() { hideWaitHint(); }
  WaitHint(const WaitHint&) = delete;
  WaitHint& operator=(const WaitHint&) = delete;
};

// A new record and its key; a key that cannot be added takes the record back.
bool addNewRecord(Appointment& a, AppointmentFile& file) {
  if (!storage::addAppointmentRecord(file, a.recordNumber, a.record)) {
    a.recordNumber = 0;
    return false;
  }
  if (!storage::addAppointmentKey(file, a.recordNumber, a.record.key)) {
    storage::deleteAppointmentRecord(file, a.recordNumber);
    a.recordNumber = 0;
    return false;
  }
  return true;
}

}  // namespace

bool readStoredAppointment(AppointmentFile& file, std::int32_t recordNumber, Appointment& out) {
  out = Appointment{};
  if (!storage::readAppointment(file, recordNumber, out.record)) return false;
  out.recordNumber = recordNumber;
  out.file = &file;
  return true;
}

bool loadPeriod(AppointmentList& list, calendar::DayNumber from, calendar::DayNumber to,
                std::string_view compiledPattern, bool ignoreCase) {
  if (to < from) std::swap(from, to);
  list.fromDay = from;
  list.toDay = to;
  list.textPattern = std::string(compiledPattern);
  list.ignoreCase = ignoreCase;
  if (list.file == nullptr) return false;
  AppointmentFile& file = *list.file;
  if (!storage::ensureFilesOpen(file)) return false;

  const std::string upper = AppointmentKey{6, to, storage::noTime, storage::noTime}.indexKey();
  std::string key = AppointmentKey::dayStart(from).indexKey();
  std::int32_t ref = 0;
  if (!storage::retryStorage(file.indexName, [&] { storage::searchKey(file.index, ref, key); })) return false;
  if (!storage::resultOk) return true;

  WaitHint wait(hcWaitLoadAppointments);
  while (key <= upper) {
    std::unique_ptr<Appointment> a;
    try {
      a = std::make_unique<Appointment>();
    } catch (const std::bad_alloc&) {
      common::reportOutOfMemory();
      return false;
    }
    if (!storage::readAppointment(file, ref, a->record)) return false;
    a->recordNumber = ref;
    a->file = &file;
    if (common::matchPattern(a->record.text, list.textPattern, ignoreCase)) list.insert(std::move(a));
    if (!storage::retryStorage(file.indexName, [&] { storage::nextKey(file.index, ref, key); })) return false;
    if (!storage::resultOk) break;
  }
  return true;
}

bool storeAppointment(Appointment& a, AppointmentFile& file) {
  a.file = &file;
  if (!storage::ensureFilesOpen(file)) return false;
  const bool hadRecord = a.recordNumber != 0;
  AppointmentKey oldKey = a.record.key;
  if (hadRecord) {
    storage::AppointmentRecord stored;
    if (!storage::readAppointment(file, a.recordNumber, stored)) return false;
    oldKey = stored.key;
  }
  // The step that may need room on the disk (a new key, a new record) comes first,
  // and what a failed step would leave half done is taken back, so that the file and
  // its index always agree: an appointment is stored whole or not at all.
  const std::uint8_t state = a.editState;
  switch (state) {
    case esDelete:
      if (hadRecord) {
        // The key the index holds, even when the copy in memory was moved meanwhile.
        if (!storage::deleteAppointmentKey(file, a.recordNumber, oldKey)) return false;
        if (!storage::deleteAppointmentRecord(file, a.recordNumber)) {
          storage::addAppointmentKey(file, a.recordNumber, oldKey);
          return false;
        }
      }
      break;
    case esKeyChanged:
      if (hadRecord && a.record.key.indexKey() == oldKey.indexKey()) {
        if (!storage::writeAppointment(file, a.recordNumber, a.record)) return false;
      } else if (hadRecord) {
        if (!storage::addAppointmentKey(file, a.recordNumber, a.record.key)) return false;
        if (!storage::writeAppointment(file, a.recordNumber, a.record)) {
          storage::deleteAppointmentKey(file, a.recordNumber, a.record.key);
          return false;
        }
        if (!storage::deleteAppointmentKey(file, a.recordNumber, oldKey)) return false;
      } else if (!addNewRecord(a, file)) {
        return false;
      }
      break;
    default:
      if (!hadRecord) {
        if (!addNewRecord(a, file)) return false;
      } else {
        // The index keeps the stored key; a key changed without esKeyChanged stays out.
        a.record.key = oldKey;
        if (!storage::writeAppointment(file, a.recordNumber, a.record)) return false;
      }
      break;
  }
  if (hadRecord) {
    // The notice of the change carries the key the index held until now, so that a
    // window counting by dates takes the appointment off the day it left.
    Appointment before = a;
    before.record.key = oldKey;
    notices().appointmentChanged(file, before);
  }
  if (state != esDelete) notices().appointmentStored(file, a);
  a.editState = esUnchanged;
  file.changed = true;
  return true;
}

}  // namespace appointments
