/*
 * Puts an appointment at a wanted time and settles conflicts with those already there. With a
 * grid, a taken time starts a search in which an appointment may push out a weaker one, which then
 * looks for a place itself. These moves are only collected at first and are written together once
 * the last one has found its place, so cancelling on the way stores none of them. Without a grid,
 * the neighbours on the same day are checked for overlapping durations instead. The grid check
 * walks a whole file and sends off-grid appointments through the same insertion.
 */
#include "appointments/insert_appointment.h"

#include <cstdlib>
#include <new>
#include <set>
#include <string>
#include <vector>

#include "appointments/appointment_hooks.h"
#include "appointments/appointment_store.h"
#include "appointments/grid_dialogs.h"
#include "appointments/grid_time.h"
#include "common/out_of_memory.h"
#include "common/prompter.h"
#include "platform/cp437.h"
#include "storage/appointment_support.h"
#include "storage/btree_index.h"
#include "storage/storage_status.h"

namespace appointments {

using storage::AppointmentFile;
using storage::AppointmentKey;

namespace {

// The range of day numbers the program handles (1 January 1582 ... 31 December 2399).
constexpr calendar::DayNumber firstValidDay = 2298874;
constexpr calendar::DayNumber lastValidDay = 2597641;

GridTime timeOf(const AppointmentKey& k) { return {k.hour, k.minute}; }
void setTime(AppointmentKey& k, GridTime t) {
  k.hour = t.hour;
  k.minute = t.minute;
}

// Any answer other than skip ends up as cancelled, so callers use this for their default branch.
int cancelOrSkip(GridAnswer answer) { return answer == GridAnswer::skip ? insertSkipped : insertCancelled; }

// Serves one insertion only: the collected moves, the caller's record number and a day change once
// allowed are not reset between runs.
class Insertion {
 public:
  // The settings are copied, so a day change allowed by the user does not alter those of the file.
  Insertion(AppointmentFile& file, bool single) : file_(file), s_(file.settings), single_(single) {}

  int run(Appointment& a, AppointmentKey k);

 private:
  // Holds the appointment by value with its target, while its own key still names the place it
  // came from.
  struct Move {
    Appointment appointment;
    AppointmentKey to;
    bool isCaller = false;
  };

  // Another appointment than the one with `self` (0: none) at k: its record number
  // in `other` (0 = the time is free). False on a file error given up.
  bool otherAt(const AppointmentKey& k, std::int32_t self, std::int32_t& other);
  bool dayHasFreeTime(calendar::DayNumber day, bool& free);
  int storeAt(Appointment& a, const AppointmentKey& k);
  int withoutGrid(Appointment& a, AppointmentKey k);
  int place(Appointment& caller, Appointment p, bool pIsCaller, AppointmentKey k);
  int carryOut(Appointment& caller);
  bool nextDay(calendar::DayNumber& day, int direction) const;

  AppointmentFile& file_;
  storage::FileSettings s_;  // changeDayFirst may be switched on for this insertion
  bool single_;
  std::vector<Move> pending_;
  std::int32_t leaving_ = -1;  // record number of the caller once it waits among the moves
};

// True means that the index could be read, not that something was found; the finding is in
// `other`.
bool Insertion::otherAt(const AppointmentKey& k, std::int32_t self, std::int32_t& other) {
  other = 0;
  // The index calls overwrite `key`, so the wanted one is kept apart for comparison.
  const std::string wanted = k.indexKey();
  std::string key = wanted;
  std::int32_t ref = 0;
  if (!storage::retryStorage(file_.indexName, [&] { storage::findKey(file_.index, ref, key); })) return false;
  if (!storage::resultOk) return true;
  // Entries at k in order of record number; the one placed and the caller's old
  // entry (the caller is stored elsewhere with the pending moves) do not count.
  while (storage::resultOk && key == wanted) {
    if (ref != self && ref != leaving_) {
      other = ref;
      return true;
    }
    if (!storage::retryStorage(file_.indexName, [&] { storage::nextKey(file_.index, ref, key); })) return false;
  }
  return true;
}

// Looks at each grid time of the day and stops at the first without an entry. The grid step must
// not be 0, which the caller has ruled out before.
bool Insertion::dayHasFreeTime(calendar::DayNumber day, bool& free) {
  free = false;
  GridTime t = gridStartOf(s_);
  const GridTime end = gridEndOf(s_);
  while (!(t > end)) {
    AppointmentKey k{6, day, t.hour, t.minute};
    std::string key = k.indexKey();
    std::int32_t ref = 0;
    if (!storage::retryStorage(file_.indexName, [&] { storage::findKey(file_.index, ref, key); })) return false;
    if (!storage::resultOk) {
      free = true;
      return true;
    }
    // A carry means that the time wrapped to the start of the day; without the break the loop
    // could go round for ever on a late grid end.
    if (addMinutes(t, s_.gridStep) != 0) break;
  }
  return true;
}

// Sets the new key and marks it as changed before storing, so callers pass the target and leave
// the old key in place until now.
int Insertion::storeAt(Appointment& a, const AppointmentKey& k) {
  a.record.key = k;
  a.editState = esKeyChanged;
  return storeAppointment(a, file_) ? insertPlaced : insertFailed;
}

// Moves `day` at least once, then on over free days if holidays are to be skipped and a main
// calendar exists. On false `day` is already outside the range, so callers pass a copy.
bool Insertion::nextDay(calendar::DayNumber& day, int direction) const {
  const calendar::CalendarDefinition* cal = s_.skipHolidays ? mainCalendar() : nullptr;
  do {
    day += direction;
    if (day < firstValidDay || day > lastValidDay) return false;
  } while (cal != nullptr && cal->isFreeDayNumber(day));
  return true;
}

// Works from the simple cases to the costly ones: no time, no grid, a time off the grid, a free
// time, and only then the question of who has to give way.
int Insertion::run(Appointment& a, AppointmentKey k) {
  // An appointment without a time takes up no place in the grid, so it is stored without looking
  // for others.
  if (!k.hasTime()) return storeAt(a, k);
  if (s_.gridStep == 0) return withoutGrid(a, k);

  GridPosition pos = gridPosition(timeOf(k), s_);
  if (pos.place != GridPlace::onGrid) {
    switch (GridAnswer answer = askOffGrid(a, pos, single_)) {
      case GridAnswer::storeAsIs:
        return storeAt(a, k);
      case GridAnswer::earlier:
        setTime(k, pos.earlier);
        break;
      case GridAnswer::later:
        setTime(k, pos.later);
        break;
      default:
        return cancelOrSkip(answer);
    }
  }

  std::int32_t other = 0;
  // The appointment's own entry is left out, so storing it again at its present time is no
  // conflict with itself.
  if (!otherAt(k, a.recordNumber, other)) return insertFailed;
  if (other == 0) return storeAt(a, k);
  Appointment b;
  if (!readStoredAppointment(file_, other, b)) return insertFailed;

  // If the day may be changed anyway, a full day is no obstacle and this question is not needed.
  if (!s_.changeDayFirst) {
    bool free = false;
    if (!dayHasFreeTime(k.day, free)) return insertFailed;
    if (!free) {
      switch (GridAnswer answer = askNoTimeFree(a, k, single_)) {
        case GridAnswer::doubleBook:
          return storeAt(a, k);
        case GridAnswer::changeDay:
          // Only the permission is set here; the search below still decides who moves and uses it
          // when it leaves the grid.
          s_.changeDayFirst = 1;
          break;
        default:
          return cancelOrSkip(answer);
      }
    }
  }

  const bool aMay = a.record.mayMove != 0;
  const bool bMay = b.record.mayMove != 0;
  // With both movable the new one must have the higher number to win: 5 against 3 pushes the old
  // one out, while 3 against 3 makes the new one move.
  if (bMay && (!aMay || a.record.priority > b.record.priority)) {
    // A takes K; it is stored with the moves, so that a cancelled move changes nothing.
    pending_.push_back({a, k, true});
    // The caller's old entry stays in the index until the moves are carried out. Noting its number
    // makes that time count as free, so the one pushed out can take it.
    if (a.recordNumber != 0) leaving_ = a.recordNumber;
    return place(a, b, false, k);
  }
  if (bMay) {
    Appointment p = a;
    // The wanted time becomes the starting point: the confirmation shows it as the old time, and
    // double booking stores the appointment there.
    p.record.key = k;
    return place(a, p, true, k);
  }
  switch (GridAnswer answer = askNoneMovable(a, b, k, single_)) {
    case GridAnswer::doubleBook:
      return storeAt(a, k);
    case GridAnswer::moveNew: {
      // The flag goes into the stored record as well, so later insertions may also move this
      // appointment.
      a.record.mayMove = 1;
      Appointment p = a;
      p.record.key = k;
      return place(a, p, true, k);
    }
    case GridAnswer::moveOld:
      pending_.push_back({a, k, true});
      if (a.recordNumber != 0) leaving_ = a.recordNumber;
      return place(a, b, false, k);
    default:
      return cancelOrSkip(answer);
  }
}

// Searches a place for `p`, starting one step away from `k`. Example: with a grid from 08:00 to
// 18:00 in steps of 30, later first, and k at 17:00, it tries 17:30 and 18:00, then turns and
// tries 16:30, 16:00 and so on. If the day may be changed, it goes to the next day instead of
// turning.
int Insertion::place(Appointment& caller, Appointment p, bool pIsCaller, AppointmentKey k) {
  const int forward = s_.shiftLater ? 1 : -1;
  int step = forward * s_.gridStep;
  // Mode 0 asks before each move. Mode 1 asks only for the first move after a change of day, which
  // sets the flag again below; other values do not ask.
  bool confirmEach = s_.confirmMode == 0;
  const AppointmentKey firstKey = k;
  const GridTime start = gridStartOf(s_);
  const GridTime end = gridEndOf(s_);
  int reversals = 0;  // of the present P, within one day

  // The move of P to `to` as asked for; insertPlaced when it may be made.
  auto confirm = [&](const AppointmentKey& to) {
    if (!confirmEach) return insertPlaced;
    GridAnswer answer = askConfirmMove(p, to, single_);
    // Brings the flag back to the mode's normal state, so in mode 1 one question covers one change
    // of day.
    confirmEach = s_.confirmMode == 0;
    return answer == GridAnswer::yes ? insertPlaced : cancelOrSkip(answer);
  };

  for (;;) {
    GridTime t = timeOf(k);
    int carry = addMinutes(t, step);
    setTime(k, t);
    // The carry is tested too, because a time wrapped past the end of the day could fall inside
    // the grid again.
    if (t < start || t > end || carry != 0) {
      if (s_.changeDayFirst) {
        calendar::DayNumber day = k.day;
        if (!nextDay(day, step > 0 ? 1 : -1)) {
          // No day left in this direction: the calendar's range ended.
          GridAnswer answer = askNoTimeFree(p, firstKey, single_, false);
          if (answer != GridAnswer::doubleBook) return cancelOrSkip(answer);
          // The target is the appointment's own key: the wanted time for the caller, the present
          // one for an appointment that was pushed out.
          pending_.push_back({p, p.record.key, pIsCaller});
          break;
        }
        k.day = day;
        // Enters the new day at its near end. This point is itself examined below, and the step is
        // added only in the next round.
        setTime(k, step > 0 ? start : end);
        if (s_.confirmMode == 1) confirmEach = true;
      } else {
        // The first time the grid is left the search turns round at its starting point; the second
        // time both directions are used up.
        if (++reversals > 1) {
          // Both directions searched: the day has no time for P.
          GridAnswer answer = askNoTimeFree(p, firstKey, single_);
          if (answer == GridAnswer::doubleBook) {
            pending_.push_back({p, p.record.key, pIsCaller});
            break;
          }
          if (answer != GridAnswer::changeDay) return cancelOrSkip(answer);
          s_.changeDayFirst = 1;
          // The search starts afresh in the preferred direction, and this time leaving the grid
          // leads to another day.
          step = forward * s_.gridStep;
          k = firstKey;
          continue;
        }
        k = firstKey;
        step = -step;
        continue;
      }
    }
    std::int32_t other = 0;
    if (!otherAt(k, p.recordNumber, other)) return insertFailed;
    if (other == 0) {
      // A refusal returns before anything is written, so the moves collected so far are simply
      // dropped.
      if (int r = confirm(k); r != insertPlaced) return r;
      pending_.push_back({p, k, pIsCaller});
      break;
    }
    Appointment q;
    if (!readStoredAppointment(file_, other, q)) return insertFailed;
    // Only a movable appointment of strictly lower priority gives way. Priorities therefore fall
    // with each one pushed out, and two appointments cannot keep pushing each other; otherwise the
    // search just takes the next step.
    if (q.record.priority < p.record.priority && q.record.mayMove != 0) {
      if (int r = confirm(k); r != insertPlaced) return r;
      pending_.push_back({p, k, pIsCaller});
      // The one pushed out becomes the one to place and goes on from this time, with both
      // directions open to it again.
      p = q;
      pIsCaller = false;
      reversals = 0;
    }
  }
  return carryOut(caller);
}

int Insertion::carryOut(Appointment& caller) {
  for (Move& m : pending_) {
    if (storeAt(m.appointment, m.to) != insertPlaced) return insertFailed;
    // The caller's object gets the stored state back, including its final key, since the search
    // worked on copies.
    if (m.isCaller) caller = m.appointment;
  }
  return insertPlaced;
}

// Checks in order: the same start time, the appointment before, the one after. Only durations are
// adjusted here, not start times.
int Insertion::withoutGrid(Appointment& a, AppointmentKey k) {
  std::int32_t other = 0;
  if (!otherAt(k, a.recordNumber, other)) return insertFailed;
  if (other != 0) {
    Appointment x;
    if (!readStoredAppointment(file_, other, x)) return insertFailed;
    std::string text = "Termin " + shownText(a).substr(0, 30) + " kollidiert mit " + shownText(x).substr(0, 30) +
                       "\r\x03" + std::string("Übergehen?"_cp);
    int answer = common::prompter().showMessage(common::MessageKind::error, text,
                                                common::buttonYes | common::buttonCancel);
    // "Ja" means leaving this appointment out, so it gives skipped and a batch can go on.
    return answer == common::cmYes ? insertSkipped : insertCancelled;
  }
  const int startMinutes = k.hour * 60 + k.minute;
  // Must be set before the overlap questions, which read the start times from the records.
  a.record.key = k;
  const std::string wanted = k.indexKey();

  // The appointment before k on the same day.
  std::string key = wanted;
  std::int32_t ref = 0;
  if (!storage::retryStorage(file_.indexName, [&] { storage::searchKey(file_.index, ref, key); })) return insertFailed;
  // Goes back past the appointment's own old entry, which would otherwise be taken for its
  // neighbour.
  for (;;) {
    if (!storage::retryStorage(file_.indexName, [&] { storage::previousKey(file_.index, ref, key); }))
      return insertFailed;
    if (!storage::resultOk || a.recordNumber == 0 || ref != a.recordNumber) break;
  }
  if (storage::resultOk) {
    AppointmentKey before = AppointmentKey::fromIndexKey(key);
    // The entry found may belong to an earlier day or have no time; neither can overlap here.
    if (before.day == k.day && before.hasTime()) {
      Appointment e;
      if (!readStoredAppointment(file_, ref, e)) return insertFailed;
      // Ending exactly at the start is allowed: 09:00 with 60 minutes does not disturb 10:00, with
      // 61 it does.
      if (before.hour * 60 + before.minute + e.record.duration > startMinutes) {
        if (askOverlap(e, a) != overlapAdjusted) return insertCancelled;
        // Only the duration differs, so the neighbour is stored directly and keeps its key.
        e.editState = esOtherChanged;
        if (!storeAppointment(e, file_)) return insertFailed;
      }
    }
  }

  // The appointment after k on the same day.
  key = wanted;
  // The walk back has changed both the position and the status, so the search is made anew from
  // the wanted key.
  if (!storage::retryStorage(file_.indexName, [&] { storage::searchKey(file_.index, ref, key); })) return insertFailed;
  while (storage::resultOk && (key == wanted || (a.recordNumber != 0 && ref == a.recordNumber))) {
    if (!storage::retryStorage(file_.indexName, [&] { storage::nextKey(file_.index, ref, key); })) return insertFailed;
  }
  if (storage::resultOk) {
    AppointmentKey after = AppointmentKey::fromIndexKey(key);
    if (after.day == k.day && after.hasTime()) {
      Appointment n;
      if (!readStoredAppointment(file_, ref, n)) return insertFailed;
      // Here the appointment being inserted is the one shortened: 10:00 with 60 minutes before one
      // at 10:45 keeps 45. The new duration is stored with it at the end.
      if (startMinutes + a.record.duration > after.hour * 60 + after.minute) {
        if (askOverlap(a, n) != overlapAdjusted) return insertCancelled;
      }
    }
  }
  return storeAt(a, k);
}

}  // namespace

// The files must be open before the index is used. Running out of memory is reported here and
// turned into a failed insertion, so that exception does not reach the callers.
int insertAppointment(Appointment& a, AppointmentKey key, bool single) {
  if (a.file == nullptr) return insertFailed;
  try {
    if (!storage::ensureFilesOpen(*a.file)) return insertFailed;
    Insertion insertion(*a.file, single);
    return insertion.run(a, key);
  } catch (const std::bad_alloc&) {
    common::reportOutOfMemory();
    return insertFailed;
  }
}

void checkTimeGrid(AppointmentFile& file) {
  if (!storage::ensureFilesOpen(file)) return;
  if (file.settings.gridStep == 0) {
    common::prompter().showMessage(common::MessageKind::error, "Kein Zeitraster definiert!", common::buttonOK);
    return;
  }
  // An appointment stored as it is or skipped stays off the grid and would be found again after
  // each new search; without this set the walk would not end.
  std::set<std::int32_t> handled;  // each appointment at most once per walk
  std::string key = AppointmentKey::dayStart(0).indexKey();
  std::int32_t ref = 0;
  if (!storage::retryStorage(file.indexName, [&] { storage::searchKey(file.index, ref, key); })) return;
  while (storage::resultOk) {
    AppointmentKey k = AppointmentKey::fromIndexKey(key);
    // The set is asked last, so it holds only off-grid appointments; one already handled falls
    // through to the next key.
    if (k.hasTime() && gridPosition(timeOf(k), file.settings).place != GridPlace::onGrid &&
        handled.insert(ref).second) {
      Appointment a;
      if (!readStoredAppointment(file, ref, a)) return;
      int r = insertAppointment(a, a.record.key, false);
      // Placed and skipped both let the walk go on; cancelling ends it for the whole file.
      if (r == insertCancelled || r == insertFailed) return;
      // The index has changed: search again from here.
      if (!storage::retryStorage(file.indexName, [&] { storage::searchKey(file.index, ref, key); })) return;
      // No step to the next key here: the entry just found may be one not yet looked at.
      continue;
    }
    if (!storage::retryStorage(file.indexName, [&] { storage::nextKey(file.index, ref, key); })) return;
  }
}

}  // namespace appointments
