// Appointment files of the batch tests, stored directly through the appointment
// store on a temporary drive.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "appointments/appointment.h"
#include "appointments/appointment_store.h"
#include "calendar/day_number.h"
#include "platform/cp437.h"
#include "recurrence/recurrence_rule.h"
#include "storage/appointment_file.h"
#include "storage/storage_status.h"
#include "support/temp_drive.h"

namespace batch::testing {

struct Entry {
  calendar::DayNumber date;
  int hour;  // -1: no time
  int minute;
  std::string text;  // UTF-8
  int previewDays = 0;
  bool inWorkingDays = false;
  std::optional<recurrence::RecurrenceRule> recurrence = std::nullopt;
  std::int32_t noteNumber = 0;
};

// Every week on the weekday (0 Monday ... 6 Sunday) from `start`, without end, in the
// Gregorian calendar.
inline recurrence::RecurrenceRule weeklyRule(calendar::DayNumber start, int weekday) {
  recurrence::RecurrenceRule weekly;
  weekly.calendarLetter = 'G';
  weekly.kind = static_cast<std::uint8_t>(recurrence::RecurrenceKind::weekly);
  weekly.p1 = 1;
  weekly.p2 = static_cast<std::int16_t>(weekday);
  weekly.count = -1;
  weekly.startDay = start;
  return weekly;
}

// BASE.TQ7 on the drive with the entries (and the password, when one is given).
inline void makeAppointmentFile(const support::TempDrive& drive, const std::string& base,
                                const std::vector<Entry>& entries, const std::string& password = {}) {
  storage::initStorage();
  storage::setCurrentSettings(storage::initialSettings());
  storage::AppointmentFile file;
  ASSERT_TRUE(storage::openAppointmentFile(file, drive.dos(base + ".TQ7"), false, false));
  ASSERT_TRUE(storage::ensureFilesOpen(file));
  for (const Entry& e : entries) {
    appointments::Appointment a = appointments::newAppointment(&file);
    a.record.key = {6, e.date, static_cast<std::uint8_t>(e.hour), static_cast<std::uint8_t>(e.minute)};
    if (e.hour < 0) a.record.key.hour = a.record.key.minute = storage::noTime;
    a.record.text = platform::utf8ToCp437(e.text);
    a.record.previewDays = static_cast<std::int16_t>(e.previewDays);
    a.record.previewInWorkingDays = e.inWorkingDays ? 1 : 0;
    if (e.recurrence) a.record.recurrence = e.recurrence->bytes();
    a.record.noteNumber = e.noteNumber;
    a.editState = appointments::esKeyChanged;
    ASSERT_TRUE(appointments::storeAppointment(a, file));
  }
  if (!password.empty()) {
    ASSERT_TRUE(storage::changePassword(file, password));
  }
  file.changed = true;
  storage::commitWithoutQuestion(file);
}

}  // namespace batch::testing
