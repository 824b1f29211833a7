// The appointment in memory: one stored record while it is shown or edited, with its
// record number, its mark in a list window and what was changed since it was read.
#pragma once

#include <cstdint>
#include <string>

#include "storage/appointment_file.h"
#include "storage/appointment_record.h"

namespace appointments {

// What storeAppointment has to do with an appointment.
enum EditState : std::uint8_t {
  esUnchanged = 0,         // stored and unchanged
  esKeyChanged = 1,        // date or time changed: the index key is replaced
  esRecurrenceChanged = 3,
  esDelete = 4,
  esOtherChanged = 5,      // note, priority, preview, flags, duration, text
};

struct Appointment {
  std::int32_t recordNumber = 0;  // 0 = not stored yet
  storage::AppointmentRecord record;
  bool marked = false;
  std::uint8_t editState = esUnchanged;
  storage::AppointmentFile* file = nullptr;

  const storage::AppointmentKey& key() const { return record.key; }
  bool hasTime() const { return record.key.hasTime(); }
};

// A new appointment of the file: no time, the current default priority and move
// permission, duration 1. The caller sets the date.
Appointment newAppointment(storage::AppointmentFile* file);

// Keys as the index orders them (the 7 key bytes as a byte string): <0, 0, >0.
int compareKeys(const storage::AppointmentKey& a, const storage::AppointmentKey& b);
// The order of a list: key, then the higher priority first, then the text by bytes.
int compareAppointments(const Appointment& a, const Appointment& b);

}  // namespace appointments
