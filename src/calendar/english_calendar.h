// The English calendar (type letter 'E'): Gregorian arithmetic, and a working day
// that follows a weekend holiday becomes a free substitute day.
#pragma once

#include "calendar/gregorian_calendar.h"

namespace calendar {

class EnglishCalendar : public GregorianCalendar {
 public:
  EnglishCalendar();
  bool isFreeDay(int dayOfYear, int day, int month, int year) const override;
  char calendarType() const override { return 'E'; }
};

}  // namespace calendar
