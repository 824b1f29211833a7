// Today's date for the calendars: the host clock in local time, or a date injected
// by a test.
#pragma once

#include <functional>

namespace calendar {

struct CivilDate {
  int day = 0;
  int month = 0;
  int year = 0;
  friend bool operator==(const CivilDate&, const CivilDate&) = default;
};

CivilDate systemDate();
// Replaces the clock; an empty function restores the host clock.
void setSystemDateSource(std::function<CivilDate()> source);

}  // namespace calendar
