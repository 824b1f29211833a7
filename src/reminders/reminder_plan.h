// What is due when: every reminder of the watched appointments, in the order of the
// moments they are due, and the reminders due at a moment, given once each.
//
// A timed appointment is reminded at each lead before its time (lead 0: at the
// time); an untimed one once on its day, from the day's start (the watcher's first
// run of that day). An appointment with preview days of its own (counted in calendar
// or working days, as the today list counts them) is also announced from the start
// of the first day on which the today list would show it in its preview. One with
// neither time nor text (Ins stores it so before the entry dialog fills it in) has
// no reminder.
//
// A reminder is given once: its key (which file, date, time and text, and which of
// its reminders) goes into the state; an appointment moved or changed in its text
// has other keys and is reminded anew. One given after its moment is late: more than
// a minute late for a timed one, on a later day for one of a day's start. One whose
// moment passed more than a day ago (a day's start: before yesterday) is not given
// but counted as skipped.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "calendar/day_number.h"
#include "reminders/reminder_clock.h"
#include "reminders/reminder_state.h"
#include "storage/appointment_record.h"

namespace reminders {

// An appointment as read from a watched file.
struct WatchedAppointment {
  std::string file;  // the file it was read from (its host path)
  storage::AppointmentRecord record;
};

enum class ReminderKind : std::uint8_t {
  lead,     // `lead` minutes before the appointment's time
  onDay,    // an untimed appointment on its day
  preview,  // from the first day of its own preview
};

struct Reminder {
  std::uint32_t appointment = 0;  // index into the plan's appointments
  ReminderKind kind = ReminderKind::lead;
  int lead = 0;      // minutes; lead reminders only
  Instant due = 0;   // when it is due
  Instant starts = 0;  // the appointment's time, or its day's start when untimed
  ReminderKey key = 0;
};

struct PlanSettings {
  std::vector<int> leads{10};  // minutes before, each a reminder
  // Whether a day is free for preview days counted in working days; none: no day is.
  std::function<bool(calendar::DayNumber)> isFreeDay;
};

// A reminder handed out: late when given after its moment as described above.
struct GivenReminder {
  Reminder reminder;
  bool late = false;
};

struct DueNow {
  std::vector<GivenReminder> given;
  int skipped = 0;  // too old to be given
};

class ReminderPlan {
 public:
  // The plan of the appointments (replacing the one before).
  void set(std::vector<WatchedAppointment> appointments, const PlanSettings& settings);

  // The reminders due at `now` not yet in the state, entered into it (given or
  // skipped), in the order they were due.
  DueNow takeDue(Instant now, ReminderState& state) const;
  // The first moment after `now` at which a reminder not in the state falls due.
  std::optional<Instant> nextDue(Instant now, const ReminderState& state) const;

  const WatchedAppointment& appointment(const Reminder& r) const { return appointments_[r.appointment]; }
  const std::vector<Reminder>& reminders() const { return reminders_; }

 private:
  std::vector<WatchedAppointment> appointments_;
  std::vector<Reminder> reminders_;  // by due
};

// The first day on which the today list shows an appointment on `day` by its own
// preview of `previewDays` (in working days when `inWorkingDays`); `day` itself when
// it has none.
calendar::DayNumber firstPreviewDay(calendar::DayNumber day, int previewDays, bool inWorkingDays,
                                    const std::function<bool(calendar::DayNumber)>& isFreeDay);

// The key of one reminder of an appointment.
ReminderKey reminderKey(const WatchedAppointment& a, ReminderKind kind, int lead);

}  // namespace reminders
