// The sorted list of appointments a list window shows. It owns its appointments.
// Order: key (date, time, untimed after timed), then higher priority, then text;
// an appointment equal to others in all three goes before them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "appointments/appointment.h"
#include "calendar/day_number.h"
#include "storage/appointment_file.h"

namespace appointments {

inline constexpr std::int32_t openEndDay = 2147483647;

class AppointmentList {
 public:
  AppointmentList();
  AppointmentList(const AppointmentList&) = delete;
  AppointmentList& operator=(const AppointmentList&) = delete;

  storage::AppointmentFile* file = nullptr;
  calendar::DayNumber fromDay = 0;
  calendar::DayNumber toDay = openEndDay;
  std::string textPattern;  // compiled (common::compilePattern)
  bool ignoreCase = true;
  bool withPreview = false;
  std::int16_t previewDays = 0;
  bool withPast = false;
  // The collection's sizing, kept for its stored form.
  std::uint16_t capacity = 1000;
  std::uint16_t growth = 20;

  // Inserts at its place in the order; returns the index it got.
  std::size_t insert(std::unique_ptr<Appointment> a);
  std::size_t insert(const Appointment& a) { return insert(std::make_unique<Appointment>(a)); }
  // Removes (and frees) the entry with the record number; false when there is none.
  bool removeRecord(std::int32_t recordNumber);
  void removeAt(std::size_t index);
  void clear() { items_.clear(); }

  std::size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  Appointment& at(std::size_t i) { return *items_.at(i); }
  const Appointment& at(std::size_t i) const { return *items_.at(i); }
  // Index of the entry with the record number, or size() when there is none.
  std::size_t findRecord(std::int32_t recordNumber) const;

  // What a window of the list does with the notices of its file: a changed or
  // deleted appointment's copy is dropped (1045); a stored one is taken in when it
  // belongs to the list's file and period and its text matches the pattern (1046).
  // Both return true when the list changed.
  bool dropChanged(const storage::AppointmentFile& from, std::int32_t recordNumber);
  bool takeStored(const storage::AppointmentFile& from, const Appointment& a);

 private:
  std::vector<std::unique_ptr<Appointment>> items_;
};

}  // namespace appointments
