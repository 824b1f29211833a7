// What the appointment-file fuzz targets share: the input made an appointment file in
// the workspace, and the surroundings a run of the program gives its appointment
// logic (a German calendar with its holidays as the main calendar, a fixed today,
// the fact cache inside the workspace, Esc pressed after a number of copies).
//
// The input: byte 0 holds flags for the target, bytes 1 and 2 the data file's length
// in units of 4 bytes; F.TQ7 takes that much of the rest and F.TDX what is left, and
// both get the same time (so that the index is not dismissed on its time alone).
#pragma once

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "appointments/appointment.h"
#include "appointments/appointment_hooks.h"
#include "appointments/appointment_list.h"
#include "appointments/appointment_list_view.h"
#include "calendar/calendar_set.h"
#include "calendar_views/placeholders.h"
#include "fuzz_workspace.h"
#include "platform/clock.h"
#include "platform/dos_file.h"
#include "platform/fact_cache.h"
#include "recurrence/german_calendar.h"
#include "recurrence/next_occurrence.h"
#include "recurrence/preview_lines.h"
#include "recurrence/recurrence_description.h"
#include "recurrence/recurrence_rule.h"
#include "recurrence/rule_calendar.h"
#include "storage/appointment_file.h"
#include "storage/storage_status.h"

struct AppointmentInput {
  std::uint8_t flags = 0;
  std::string dataName;  // "D:\F.TQ7"; empty for an input too short
  std::vector<std::uint8_t> data, index;
};

// Today in every run: Friday, 15 March 2024 (day 2460385), 10:00.
inline constexpr calendar::DayNumber fuzzToday = 2460385;

class AppointmentFuzzSession {
 public:
  AppointmentFuzzSession() : clock_(platform::DateTime{2024, 3, 15, 10, 0, 0, 0}) {
    const FuzzWorkspace& w = FuzzWorkspace::get();
    // The per-user cache lies beside the drive (so that the tables stored for one
    // input meet the files of the next ones).
    ::setenv("XDG_CACHE_HOME", w.beside("cache").c_str(), 1);
    platform::setFactCacheSettleTime(std::chrono::nanoseconds(0));
    storage::initStorage();
    calendars_.addCalendar(testing_calendars::makeGermanCalendar());
    appointments::AppointmentHooks& hooks = appointments::appointmentHooks();
    hooks.calendars = &calendars_;
    hooks.escapePressed = [this] { return ++polls_ > escapeAfter; };
    hooks.displayText = [this](const appointments::Appointment& a) {
      return calendar_views::expandPlaceholders(a.record.text, a.record, calendars_, fuzzToday,
                                                calendar_views::TextOrigin::ownText);
    };
  }

  // Esc comes after this many copies in one input (a daily series from the 16th
  // century would otherwise make a copy for every day since then).
  static constexpr int escapeAfter = 60;

  AppointmentInput write(const std::uint8_t* data, std::size_t size) {
    AppointmentInput in;
    if (size < 3) return in;
    const FuzzWorkspace& w = FuzzWorkspace::get();
    in.flags = data[0];
    const std::size_t dataLength = std::min<std::size_t>(size - 3, (data[1] | data[2] << 8) * 4u);
    in.data.assign(data + 3, data + 3 + dataLength);
    in.index.assign(data + 3 + dataLength, data + size);
    w.write("F.TQ7", in.data.data(), in.data.size());
    w.write("F.TDX", in.index.data(), in.index.size());
    in.dataName = w.dos("F.TQ7");
    platform::FileTime t;
    platform::getFileTime(in.dataName, t);
    platform::setFileTime(w.dos("F.TDX"), t);
    storage::setCurrentSettings(storage::initialSettings());
    polls_ = 0;
    return in;
  }

  // After an input: the drive emptied, and the cache too (every input's files are new
  // ones, each with entries of its own that would pile up and slow every store).
  void clear() const {
    const FuzzWorkspace& w = FuzzWorkspace::get();
    w.clear();
    w.clearBeside("cache");
  }

  calendar::CalendarSet& calendars() { return calendars_; }

  // What the windows and the shell show of an appointment, and of its recurrence: the
  // list line with its placeholders filled, the rule's description and its next dates.
  void show(const appointments::Appointment& a) {
    (void)appointments::appointmentLine(a, 0, 1024);
    const recurrence::RecurrenceRule rule = recurrence::RecurrenceRule::decode(a.record.recurrence);
    if (!rule.hasRecurrence()) return;
    (void)recurrence::describeRecurrence(rule, calendars_);
    const recurrence::RuleCalendar cal = recurrence::calendarForRule(rule, calendars_);
    if (!cal) return;
    const std::vector<std::string> lines =
        recurrence::previewLines(a.record.key.day, rule, *cal, calendars_.mainCalendar());
    if (lines.size() != recurrence::previewLineCount) std::abort();
    calendar::DayNumber d = a.record.key.day;
    for (int i = 0; i < 3 && d != 0; ++i) {
      const calendar::DayNumber next = recurrence::nextOccurrenceIn(d, rule, calendars_);
      if (next != 0 && next <= d) std::abort();  // a next date is later
      d = next;
    }
  }

 private:
  platform::ScopedClock clock_;
  calendar::CalendarSet calendars_;
  int polls_ = 0;
};
