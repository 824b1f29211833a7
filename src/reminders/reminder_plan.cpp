#include "reminders/reminder_plan.h"

#include <algorithm>

#include "appointments/today_list.h"

namespace reminders {

namespace {

// FNV-1a over the bytes that make a reminder what it is.
struct KeyHash {
  std::uint64_t value = 0xcbf29ce484222325ULL;
  void add(const void* bytes, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) {
      value ^= static_cast<const unsigned char*>(bytes)[i];
      value *= 0x100000001b3ULL;
    }
  }
  void add(const std::string& s) {
    add(s.data(), s.size());
    add("", 1);  // so that ("ab","c") and ("a","bc") differ
  }
  template <typename T>
  void addValue(T v) {
    add(&v, sizeof v);
  }
};

// More than a day late: not given.
bool tooOld(const Reminder& r, Instant now) {
  if (r.kind == ReminderKind::lead) return now - r.due > secondsPerDay;
  return localDay(now) > localDay(r.due) + 1;
}

bool isLate(const Reminder& r, Instant now) {
  if (r.kind == ReminderKind::lead) return now - r.due > 60;
  return localDay(now) > localDay(r.due);
}

// Reminders are looked at back to this far before a moment: older ones are skipped
// and counted once, then forgotten with the state's old entries.
constexpr Instant lookBack = 3 * secondsPerDay;

}  // namespace

ReminderKey reminderKey(const WatchedAppointment& a, ReminderKind kind, int lead) {
  KeyHash h;
  h.add(a.file);
  h.addValue(a.record.key.day);
  h.addValue(a.record.key.hour);
  h.addValue(a.record.key.minute);
  h.add(a.record.text);
  h.addValue(static_cast<std::uint8_t>(kind));
  h.addValue(static_cast<std::int32_t>(kind == ReminderKind::lead ? lead : 0));
  return h.value;
}

calendar::DayNumber firstPreviewDay(calendar::DayNumber day, int previewDays, bool inWorkingDays,
                                    const std::function<bool(calendar::DayNumber)>& isFreeDay) {
  if (previewDays <= 0) return day;
  if (!inWorkingDays) return day - previewDays;
  const int limit = std::min(previewDays, appointments::maxPreviewWorkingDays);
  // Back from the day while the working days in [d, day) stay within the preview;
  // a calendar that frees nearly every day ends the walk after a thousand days.
  calendar::DayNumber first = day;
  int working = 0;
  for (int steps = 0; steps < 1000; ++steps) {
    const bool free = isFreeDay && isFreeDay(first - 1);
    if (!free && working + 1 > limit) break;
    if (!free) ++working;
    --first;
  }
  return first;
}

void ReminderPlan::set(std::vector<WatchedAppointment> appointments, const PlanSettings& settings) {
  appointments_ = std::move(appointments);
  reminders_.clear();
  for (std::uint32_t i = 0; i < appointments_.size(); ++i) {
    const WatchedAppointment& a = appointments_[i];
    const storage::AppointmentKey& key = a.record.key;
    if (key.day <= 0) continue;
    // Ins stores a new appointment before its text and time are asked for: one
    // without either has nothing to tell.
    if (!key.hasTime() && a.record.text.find_first_not_of(' ') == std::string::npos) continue;
    Reminder base;
    base.appointment = i;
    if (key.hasTime()) {
      base.starts = localInstant(key.day, key.hour, key.minute);
      for (int lead : settings.leads) {
        Reminder r = base;
        r.kind = ReminderKind::lead;
        r.lead = lead;
        r.due = base.starts - static_cast<Instant>(lead) * 60;
        r.key = reminderKey(a, r.kind, lead);
        reminders_.push_back(r);
      }
    } else {
      base.starts = dayStart(key.day);
      Reminder r = base;
      r.kind = ReminderKind::onDay;
      r.due = base.starts;
      r.key = reminderKey(a, r.kind, 0);
      reminders_.push_back(r);
    }
    const calendar::DayNumber first = firstPreviewDay(key.day, a.record.previewDays,
                                                      a.record.previewInWorkingDays != 0, settings.isFreeDay);
    if (first < key.day) {
      Reminder r = base;
      r.kind = ReminderKind::preview;
      r.due = dayStart(first);
      r.key = reminderKey(a, r.kind, 0);
      reminders_.push_back(r);
    }
  }
  std::stable_sort(reminders_.begin(), reminders_.end(),
                   [](const Reminder& x, const Reminder& y) { return x.due < y.due; });
  // The same appointment twice in a file (two equal records) has the same keys: the
  // state lets the first of them through only.
}

DueNow ReminderPlan::takeDue(Instant now, ReminderState& state) const {
  DueNow due;
  auto from = std::lower_bound(reminders_.begin(), reminders_.end(), now - lookBack,
                               [](const Reminder& r, Instant t) { return r.due < t; });
  for (auto it = from; it != reminders_.end() && it->due <= now; ++it) {
    if (state.contains(it->key)) continue;
    if (tooOld(*it, now)) {
      state.enter(it->key, it->due, ReminderOutcome::skipped);
      ++due.skipped;
      continue;
    }
    state.enter(it->key, it->due, ReminderOutcome::given);
    due.given.push_back({*it, isLate(*it, now)});
  }
  return due;
}

std::optional<Instant> ReminderPlan::nextDue(Instant now, const ReminderState& state) const {
  auto it = std::upper_bound(reminders_.begin(), reminders_.end(), now,
                             [](Instant t, const Reminder& r) { return t < r.due; });
  for (; it != reminders_.end(); ++it)
    if (!state.contains(it->key)) return it->due;
  return std::nullopt;
}

}  // namespace reminders
