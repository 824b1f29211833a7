/*
 * Converts grid settings to editable text and back, with the checks in between. timeGridFormOf
 * fills the form, validateTimeGridForm turns it into a complete settings value or reports the
 * first problem, and applyTimeGrid puts that value into the file. Validation changes nothing but
 * the form, where it may swap the two times, so a refused form leaves the file alone.
 */
#include "appointments/time_grid_form.h"

#include <cctype>

#include "appointments/appointment_notices.h"
#include "appointments/grid_time.h"
#include "common/prompter.h"
#include "platform/cp437.h"

namespace appointments {

namespace {

std::string trimmed(const std::string& s) {
  std::size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return {};
  std::size_t b = s.find_last_not_of(' ');
  return s.substr(a, b - a + 1);
}

// Spaces around the number are dropped, but a sign is refused, so callers need to check only the
// upper bound. Nine digits at most keep the value within a 32-bit long.
std::optional<long> parseNumber(const std::string& text) {
  std::string t = trimmed(text);
  if (t.empty() || t.size() > 9) return std::nullopt;
  long v = 0;
  for (char c : t) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
  }
  return v;
}

void error(std::string_view text) {
  common::prompter().showMessage(common::MessageKind::error, text, common::buttonOK);
}

std::string rangeError(std::string_view field, std::string_view range) {
  return "\x03" + std::string(field) + std::string(": ungültige Angabe\r\x03Gültiger Bereich: "_cp) +
         std::string(range);
}

}  // namespace

TimeGridForm timeGridFormOf(const storage::FileSettings& s) {
  TimeGridForm f;
  f.shiftLater = s.shiftLater != 0;
  f.changeDayFirst = s.changeDayFirst != 0;
  f.skipHolidays = s.skipHolidays != 0;
  f.confirmMode = s.confirmMode;
  f.step = std::to_string(s.gridStep);
  // A step of 0 means no grid; the stored start and end are then left out of the form.
  if (s.gridStep != 0) {
    f.start = timeText(GridTime::fromValue(s.gridStart));
    f.end = timeText(GridTime::fromValue(s.gridEnd));
  }
  f.priority = std::to_string(s.defaultPriority);
  f.defaultMayMove = s.defaultMayMove != 0;
  return f;
}

std::optional<std::uint16_t> parseGridTime(const std::string& text) {
  std::string t = trimmed(text);
  std::size_t sep = t.find_first_of(":-");
  // One or two digits are required on each side of the separator. "8:30" has sep = 1 and two
  // characters after it, giving 8 * 256 + 30 = 2078; "8:" and ":30" are refused.
  if (sep == std::string::npos || sep == 0 || sep > 2 || sep + 1 >= t.size() || t.size() - sep - 1 > 2)
    return std::nullopt;
  int hour = 0, minute = 0;
  for (std::size_t i = 0; i < t.size(); ++i) {
    if (i == sep) continue;
    if (t[i] < '0' || t[i] > '9') return std::nullopt;
    (i < sep ? hour : minute) = (i < sep ? hour : minute) * 10 + (t[i] - '0');
  }
  if (hour > 23 || minute > 59) return std::nullopt;
  return static_cast<std::uint16_t>(hour * 256 + minute);
}

std::optional<storage::FileSettings> validateTimeGridForm(TimeGridForm& form, const storage::FileSettings& base) {
  std::optional<long> priority = parseNumber(form.priority);
  if (!priority || *priority > 65535) {
    error(rangeError("Priorität"_cp, "0 - 65535"));
    return std::nullopt;
  }
  std::optional<long> step = parseNumber(form.step);
  if (!step || *step > 180) {
    error(rangeError("Abstand", "0 - 180"));
    return std::nullopt;
  }
  std::uint16_t start = 0, end = 0;
  // Without a grid the time fields are not even parsed and both times are stored as 0. The test
  // also keeps the remainder below from dividing by zero.
  if (*step != 0) {
    std::optional<std::uint16_t> s = parseGridTime(form.start);
    if (!s) {
      error("\x03Startzeit: ungültige Angabe"_cp);
      return std::nullopt;
    }
    std::optional<std::uint16_t> e = parseGridTime(form.end);
    if (!e) {
      // The literal is split because E is a hexadecimal digit and would otherwise be read as part
      // of the \x03 escape.
      error("\x03" "Endzeit: ungültige Angabe"_cp);
      return std::nullopt;
    }
    if (*s == *e) {
      error("\x03Start- und Endzeit dürfen nicht gleich sein!"_cp);
      return std::nullopt;
    }
    // Packed values compare in time order, since the hour is the high byte: 18:00 is 4608 and 8:00
    // is 2048.
    if (*s > *e) {
      // The question's text is the program's own, spelling included.
      if (common::prompter().showMessage(common::MessageKind::confirmation,
                                         "\x03Starzeit später als Endzeit!\r\x03Zeiten tauschen?"_cp,
                                         common::buttonYes | common::buttonNo) != common::cmYes)
        return std::nullopt;
      // The texts are swapped along with the values so that the dialog can show the new order.
      // They stay swapped even if the grid check below then fails.
      std::swap(form.start, form.end);
      std::swap(s, e);
    }
    int span = minutesBetween(GridTime::fromValue(*s), GridTime::fromValue(*e));
    // The end must fall on a grid step counted from the start. A span of 600 minutes fits a step
    // of 30, but with 45 it leaves 15 over and is refused.
    if (span % *step != 0) {
      error("\x03Start bzw. Endzeit außerhalb des Zeitrasters!"_cp);
      return std::nullopt;
    }
    start = *s;
    end = *e;
  }
  // Starting from base carries over each setting the form does not cover.
  storage::FileSettings out = base;
  out.shiftLater = form.shiftLater ? 1 : 0;
  out.changeDayFirst = form.changeDayFirst ? 1 : 0;
  out.skipHolidays = form.skipHolidays ? 1 : 0;
  out.confirmMode = form.confirmMode <= 2 ? form.confirmMode : 0;
  // The limit of 180 checked above makes the step fit into one byte.
  out.gridStep = static_cast<std::uint8_t>(*step);
  out.gridStart = start;
  out.gridEnd = end;
  out.defaultPriority = static_cast<std::uint16_t>(*priority);
  out.defaultMayMove = form.defaultMayMove ? 1 : 0;
  return out;
}

void applyTimeGrid(storage::AppointmentFile& file, const storage::FileSettings& settings) {
  storage::applyFileSettings(file, settings);
  file.changed = true;
  // The notice comes last, so that whoever reacts to it finds the new settings and the changed
  // mark already in place.
  notices().timeGridChanged(file);
}

}  // namespace appointments
