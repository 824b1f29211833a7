/*
 * Keeps appointments sorted by placing each new one with a binary search, and finds them by record
 * number with a linear scan. The notice methods first check the file by address, then reuse the
 * same insert and remove steps.
 */
#include "appointments/appointment_list.h"

#include <algorithm>

#include "common/search_pattern.h"

namespace appointments {

AppointmentList::AppointmentList() : textPattern(common::compilePattern("", true)) {}

std::size_t AppointmentList::insert(std::unique_ptr<Appointment> a) {
  // First entry not less than the new one: equal ones stay behind it.
  auto it = std::lower_bound(items_.begin(), items_.end(), a, [](const auto& x, const auto& y) {
    return compareAppointments(*x, *y) < 0;
  });
  auto pos = items_.insert(it, std::move(a));
  return static_cast<std::size_t>(pos - items_.begin());
}

std::size_t AppointmentList::findRecord(std::int32_t recordNumber) const {
  // The order does not follow record numbers, so the scan starts at the front. Unstored
  // appointments share number 0; searching for 0 finds the first of them.
  for (std::size_t i = 0; i < items_.size(); ++i)
    if (items_[i]->recordNumber == recordNumber) return i;
  return items_.size();
}

bool AppointmentList::removeRecord(std::int32_t recordNumber) {
  std::size_t i = findRecord(recordNumber);
  if (i == items_.size()) return false;
  removeAt(i);
  return true;
}

bool AppointmentList::dropChanged(const storage::AppointmentFile& from, std::int32_t recordNumber) {
  return &from == file && removeRecord(recordNumber);
}

bool AppointmentList::takeStored(const storage::AppointmentFile& from, const Appointment& a) {
  // Both ends of the period belong to it: a day equal to fromDay or toDay is accepted.
  if (&from != file || a.record.key.day < fromDay || a.record.key.day > toDay) return false;
  if (!common::matchPattern(a.record.text, textPattern, ignoreCase)) return false;
  // Works on a copy, so the sender's mark and edit state stay as they are.
  Appointment copy = a;
  copy.marked = false;
  copy.editState = esUnchanged;
  insert(copy);
  return true;
}

// Erasing frees the appointment, so pointers and references to it become invalid.
void AppointmentList::removeAt(std::size_t index) {
  if (index < items_.size()) items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
}

}  // namespace appointments
