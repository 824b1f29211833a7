// What a month overview of an appointment file shows, without a screen: the days
// of one month with their labels, and per day either the number of appointments
// (count overview) or the number at each point of the file's time grid (time
// overview). Filled from the file's index keys, then kept current one appointment
// at a time.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "calendar/calendar_definition.h"
#include "storage/appointment_file.h"
#include "storage/appointment_record.h"
#include "storage/file_settings.h"

namespace calendar_views {

enum class OverviewKind { counts, times };

// The points of the time grid from its start in steps of its step up to the first
// point not before its end, both ends included (8:00 to 18:00 in steps of 60: 11);
// 0 without a grid.
int gridPointCount(const storage::FileSettings& settings);
// The grid point (1 ... count) a time counts at: the nearer of the two points around
// it (half way: the later one), the first point for a time before the grid, the last
// one for a time after it. 0 without a grid.
int gridPointOf(int hour, int minute, const storage::FileSettings& settings);
// The time of a grid point (1 ... count) as hour and minute.
void gridPointTime(int point, const storage::FileSettings& settings, int& hour, int& minute);

class MonthOverviewData {
 public:
  explicit MonthOverviewData(OverviewKind kind) : kind_(kind) {}

  OverviewKind kind() const { return kind_; }

  // The month, its days and their labels from the main calendar; every counter 0.
  // False when the memory for the counters ran out (reported; the month stays empty).
  bool setMonth(const calendar::CalendarDefinition& mainCalendar, int month, int year);
  // The time grid the time overview counts on (a copy of the file's settings);
  // the counters start again at 0.
  void setSettings(const storage::FileSettings& settings);

  // What the desktop file keeps of the month: its numbers, its first and last day,
  // the weekday of the first and what the day labels are made of.
  struct StoredMonth {
    int month = 0, year = 0;
    calendar::DayNumber first = calendar::noDate, last = calendar::noDate;
    int firstWeekday = 0;
    std::vector<std::string> abbreviations;  // "Mo." ...
    std::string monthText;                   // " 3"
  };
  StoredMonth storedMonth() const;
  // The stored month with every counter 0, so that no calendar is needed for it.
  // False, and nothing changed, when the numbers make no month (more than 31 days,
  // no abbreviations, the first weekday outside them).
  bool restoreMonth(const StoredMonth& stored);

  // Counts every key of the month in the file's index. Read errors go through the
  // file-error dialog; a read given up ends the filling with false, the keys read so
  // far counted.
  bool fill(storage::AppointmentFile& file);
  // One appointment with this key came (+1) or went (-1). False when the key does
  // not concern the overview (another month; an untimed one in the time overview).
  bool count(const storage::AppointmentKey& key, int delta);

  int month() const { return month_; }
  int year() const { return year_; }
  calendar::DayNumber firstDay() const { return first_; }
  calendar::DayNumber lastDay() const { return first_ + days_ - 1; }
  int days() const { return days_; }
  const storage::FileSettings& settings() const { return settings_; }
  int points() const { return points_; }

  // Day 1 ... days: appointments of the day; at a grid point (time overview).
  int dayCount(int day) const;
  int pointCount(int day, int point) const;
  // The most appointments on one day since the month was filled; it does not go
  // down when appointments go.
  int largest() const { return largest_; }
  // The columns the day lines need: largest + 11 (counts), points + 10 (times).
  int horizontalRange() const;

  // "Mo., 1. 3.": the weekday's abbreviation, the day and the month.
  std::string dayLabel(int day) const;

 private:
  void clearCounters();
  // Takes the month `make` gives, every counter 0; out of memory: reported, no month.
  bool takeMonth(const std::function<StoredMonth()>& make);

  OverviewKind kind_;
  int month_ = 0, year_ = 0, days_ = 0;
  calendar::DayNumber first_ = calendar::noDate;
  int firstWeekday_ = 0;
  int weekdayCount_ = 7;
  std::vector<std::string> abbreviations_;  // "Mo." ...
  std::string monthText_;                   // " 3"
  storage::FileSettings settings_;
  int points_ = 0;
  std::vector<std::int16_t> counters_;  // per day (counts) or per day and point (times)
  int largest_ = 0;
};

}  // namespace calendar_views
