/*
 * Holds the counters of one month in a flat array, one per day or one per day and grid point. A
 * month comes from a calendar or from stored values, both through takeMonth(), and the array is
 * sized from the days and points known at that moment. fill() then walks the file's index keys and
 * passes each to count(), which also takes single later changes. Setting a month or new settings
 * zeroes the counters, so fill() has to follow.
 */
#include "calendar_views/month_overview_data.h"

#include <algorithm>
#include <new>

#include "common/out_of_memory.h"
#include "storage/appointment_support.h"
#include "storage/btree_index.h"

namespace calendar_views {

namespace {

// The high byte is the hour and the low byte the minute: 0x081E gives 8 * 60 + 30 = 510.
int minutesOf(std::uint16_t gridTime) { return (gridTime >> 8) * 60 + (gridTime & 0xFF); }

std::string rightAligned(int value, std::size_t width) {
  std::string s = std::to_string(value);
  if (s.size() < width) s.insert(0, width - s.size(), ' ');
  return s;
}

// The largest value the 16-bit counters can hold.
constexpr int maxCounter = 32767;

}  // namespace

// The last point may lie past the end: 8:00 to 9:10 in steps of 30 gives 8:00, 8:30, 9:00 and
// 9:30, so 4. An end not after the start leaves one point.
int gridPointCount(const storage::FileSettings& s) {
  if (s.gridStep == 0) return 0;
  const int start = minutesOf(s.gridStart), end = minutesOf(s.gridEnd);
  int points = 1;
  for (int t = start; t < end; t += s.gridStep) ++points;
  return points;
}

// With a grid from 8:00 in steps of 30, 8:45 has offset 45: one whole step, remainder 15, and 15 *
// 2 reaches 30, so it rounds up to point 3 (9:00). 8:44 stays at point 2 (8:30).
int gridPointOf(int hour, int minute, const storage::FileSettings& s) {
  const int points = gridPointCount(s);
  if (points == 0) return 0;
  const int offset = hour * 60 + minute - minutesOf(s.gridStart);
  if (offset <= 0) return 1;
  int steps = offset / s.gridStep;
  if ((offset % s.gridStep) * 2 >= s.gridStep) ++steps;  // half way goes to the later point
  return std::min(steps + 1, points);
}

// Points count from 1, so point 3 of a grid from 8:00 in steps of 30 is 480 + 2 * 30 = 540
// minutes, 9:00. The point is not checked against the grid.
void gridPointTime(int point, const storage::FileSettings& s, int& hour, int& minute) {
  const int t = minutesOf(s.gridStart) + (point - 1) * s.gridStep;
  hour = t / 60;
  minute = t % 60;
}

bool MonthOverviewData::setMonth(const calendar::CalendarDefinition& cal, int month, int year) {
  // The month is put together inside the callback so that its string allocations fall under
  // takeMonth()'s bad_alloc handler.
  return takeMonth([&] {
    StoredMonth m;
    m.month = month;
    m.year = year;
    m.first = cal.dateToDayNumber(1, month, year);
    m.last = m.first + cal.daysInMonth(month, year) - 1;
    m.firstWeekday = cal.weekday(1, month, year);
    m.monthText = rightAligned(month, 2);
    const int weekdays = std::max<int>(1, cal.header().weekdayCount);
    for (int w = 0; w < weekdays; ++w) {
      std::string name = cal.weekdayName(w).substr(0, 2);
      name.resize(2, ' ');  // the labels stay in line with names shorter than two
      m.abbreviations.push_back(name + ".");
    }
    return m;
  });
}

MonthOverviewData::StoredMonth MonthOverviewData::storedMonth() const {
  // With no days, lastDay() would be the day before first_, so first_ is stored for both ends.
  return StoredMonth{month_, year_, first_, days_ > 0 ? lastDay() : first_, firstWeekday_, abbreviations_, monthText_};
}

bool MonthOverviewData::restoreMonth(const StoredMonth& m) {
  // Widened before subtracting, since damaged stored numbers may lie too far apart for a narrower
  // type.
  const std::int64_t days = static_cast<std::int64_t>(m.last) - m.first + 1;
  constexpr std::size_t maxWeekdays = 16, maxLabel = 8;
  if (m.first <= 0 || days < 1 || days > 31 || m.abbreviations.empty() || m.abbreviations.size() > maxWeekdays ||
      m.firstWeekday < 0 || m.firstWeekday >= static_cast<int>(m.abbreviations.size()) || m.monthText.size() > maxLabel)
    return false;
  for (const std::string& a : m.abbreviations)
    if (a.size() > maxLabel) return false;
  return takeMonth([&] { return m; });
}

// The days must be set before clearCounters(), which sizes the array from them. When memory runs
// out, days_ becomes 0, which makes the count queries return 0 and count() refuse keys.
bool MonthOverviewData::takeMonth(const std::function<StoredMonth()>& make) {
  try {
    StoredMonth m = make();
    month_ = m.month;
    year_ = m.year;
    first_ = m.first;
    days_ = static_cast<int>(m.last - m.first + 1);
    firstWeekday_ = m.firstWeekday;
    weekdayCount_ = std::max(1, static_cast<int>(m.abbreviations.size()));
    abbreviations_ = std::move(m.abbreviations);
    monthText_ = std::move(m.monthText);
    clearCounters();
  } catch (const std::bad_alloc&) {
    counters_.clear();
    days_ = 0;
    common::reportOutOfMemory();
    return false;
  }
  return true;
}

void MonthOverviewData::setSettings(const storage::FileSettings& settings) {
  settings_ = settings;
  // Comes before clearCounters(), which multiplies the days by it; a count overview keeps 0
  // points.
  points_ = kind_ == OverviewKind::times ? gridPointCount(settings) : 0;
  try {
    clearCounters();
  } catch (const std::bad_alloc&) {
    counters_.clear();
    common::reportOutOfMemory();
  }
}

void MonthOverviewData::clearCounters() {
  largest_ = 0;
  const std::size_t perDay = kind_ == OverviewKind::times ? static_cast<std::size_t>(points_) : 1;
  // A time overview of 31 days and 11 points gets 341 counters, all points of day 1 first, then
  // those of day 2.
  counters_.assign(static_cast<std::size_t>(days_) * perDay, 0);
}

bool MonthOverviewData::count(const storage::AppointmentKey& key, int delta) {
  if (days_ == 0 || key.day < first_ || key.day > lastDay()) return false;
  std::size_t at = static_cast<std::size_t>(key.day - first_);
  if (kind_ == OverviewKind::times) {
    if (!key.hasTime() || points_ == 0) return false;
    // The third day at point 2 of 11 lands at 2 * 11 + 1 = 23.
    at = at * static_cast<std::size_t>(points_) + static_cast<std::size_t>(gridPointOf(key.hour, key.minute, settings_) - 1);
  }
  // The array is empty after a failed allocation in setSettings() although days_ still stands.
  if (at >= counters_.size()) return false;
  // Removing from a zero counter leaves 0, and a full counter stays at its maximum instead of
  // wrapping.
  const int now = std::clamp(counters_[at] + delta, 0, maxCounter);
  counters_[at] = static_cast<std::int16_t>(now);
  if (kind_ == OverviewKind::counts) largest_ = std::max(largest_, now);
  return true;
}

bool MonthOverviewData::fill(storage::AppointmentFile& file) {
  clearCounters();
  if (days_ == 0 || !storage::ensureFilesOpen(file)) return false;
  // The bounds are index keys too, so the walk compares them directly with the keys read, from the
  // start of the first day to the end of the last.
  const std::string upper = storage::AppointmentKey::dayEnd(lastDay()).indexKey();
  std::string key = storage::AppointmentKey::dayStart(first_).indexKey();
  std::int32_t ref = 0;
  if (!storage::retryStorage(file.indexName, [&] { storage::searchKey(file.index, ref, key); })) return false;
  // `ref` and `key` carry the position from one step to the next; the walk ends once a step finds
  // no key or the key passes the upper bound.
  while (storage::resultOk && key <= upper) {
    count(storage::AppointmentKey::fromIndexKey(key), 1);
    if (!storage::retryStorage(file.indexName, [&] { storage::nextKey(file.index, ref, key); })) return false;
  }
  return true;
}

int MonthOverviewData::dayCount(int day) const {
  if (kind_ != OverviewKind::counts || day < 1 || day > days_) return 0;
  return counters_[static_cast<std::size_t>(day - 1)];
}

int MonthOverviewData::pointCount(int day, int point) const {
  if (kind_ != OverviewKind::times || day < 1 || day > days_ || point < 1 || point > points_) return 0;
  return counters_[static_cast<std::size_t>(day - 1) * static_cast<std::size_t>(points_) +
                   static_cast<std::size_t>(point - 1)];
}

int MonthOverviewData::horizontalRange() const {
  return kind_ == OverviewKind::counts ? largest_ + 11 : points_ + 10;
}

std::string MonthOverviewData::dayLabel(int day) const {
  if (abbreviations_.empty()) return {};
  // firstWeekday_ is an index into the abbreviations: with 2 for the first and 7 weekdays, day 6
  // gives (2 + 6 - 1) % 7 = 0, the first abbreviation.
  const auto w = static_cast<std::size_t>((firstWeekday_ + day - 1) % weekdayCount_);
  return abbreviations_[w] + "," + rightAligned(day, 2) + "." + monthText_ + ".";
}

}  // namespace calendar_views
