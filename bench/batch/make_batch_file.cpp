// Writes a large appointment file through the program's own storage code, for timing
// "molvenda --today", and the same appointments as a neutral table for the peers'
// files (one line each: YYYY-MM-DD, HH:MM or "-", preview days, "W" when they are
// working days or "-", repeat "Y" yearly / "M" monthly / "-", text).
//
//   make_batch_file FILE.TQ7 COUNT YEARS [PASSWORD] > table.tsv
//
// The appointments are spread evenly over YEARS years centred on today (a fixed
// pseudo-random sequence, so runs are comparable); every 50th repeats yearly and
// every 70th monthly, stored at its next date on or after today as the automatic
// transfer leaves it; every 8th is announced 1 to 10 days ahead, every third of those
// in working days; a dozen fall on today.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "appointments/appointment.h"
#include "appointments/appointment_store.h"
#include "appointments/today_list.h"
#include "calendar/gregorian_calendar.h"
#include "common/file_services.h"
#include "platform/cp437.h"
#include "platform/dos_file.h"
#include "recurrence/recurrence_rule.h"
#include "storage/appointment_file.h"
#include "storage/file_settings.h"
#include "storage/storage_status.h"

namespace {

std::uint32_t state = 12345;
std::uint32_t nextRandom() {
  state = state * 1103515245u + 12345u;
  return (state >> 8) & 0xffffff;
}

const char* const words[] = {"Besprechung", "Zahnarzt",   "Geburtstag", "Abgabe",  "Telefonat",
                             "Elternabend", "Wochenmarkt", "Versicherung", "Reise", "Konzert"};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: make_batch_file FILE.TQ7 COUNT YEARS [PASSWORD]\n");
    return 2;
  }
  const long count = std::atol(argv[2]);
  const long years = std::atol(argv[3]);
  storage::initStorage();
  storage::setCurrentSettings(storage::initialSettings());
  const std::string name = common::absolutePath(platform::utf8ToCp437(argv[1]));
  const std::string base = name.substr(0, name.find_last_of('.'));
  for (const std::string& old : {name, base + ".TDX"})
    if (platform::isExistingFile(old)) platform::deleteFile(old);
  storage::AppointmentFile file;
  if (!storage::openAppointmentFile(file, name, false, false) || !storage::ensureFilesOpen(file)) {
    std::fprintf(stderr, "make_batch_file: cannot create %s\n", argv[1]);
    return 1;
  }
  static const calendar::GregorianCalendar g;
  const calendar::DayNumber today = appointments::systemToday();
  const long span = years * 365;
  const calendar::DayNumber first = today - static_cast<calendar::DayNumber>(span / 2);
  for (long i = 0; i < count; ++i) {
    appointments::Appointment a = appointments::newAppointment(&file);
    calendar::DayNumber day = i < 12 ? today : first + static_cast<calendar::DayNumber>(nextRandom() % span);
    const char repeat = i % 50 == 7 ? 'Y' : (i % 70 == 3 ? 'M' : '-');
    int d = 0, m = 0, y = 0;
    if (repeat != '-' && day < today) {
      // Moved on to its next date on or after today.
      g.dayNumberToDate(day, d, m, y);
      int td = 0, tm = 0, ty = 0;
      g.dayNumberToDate(today, td, tm, ty);
      if (d > 28) d = 28;
      if (repeat == 'Y') {
        y = ty;
        if (g.dateToDayNumber(d, m, y) < today) ++y;
      } else {
        y = ty;
        m = tm;
        if (g.dateToDayNumber(d, m, y) < today) {
          if (++m > 12) m = 1, ++y;
        }
      }
      day = g.dateToDayNumber(d, m, y);
    }
    g.dayNumberToDate(day, d, m, y);
    a.record.key.day = day;
    const bool timed = nextRandom() % 4 != 0;
    int hour = 0, minute = 0;
    if (timed) {
      hour = 7 + static_cast<int>(nextRandom() % 12);
      minute = static_cast<int>(nextRandom() % 4) * 15;
      a.record.key.hour = static_cast<std::uint8_t>(hour);
      a.record.key.minute = static_cast<std::uint8_t>(minute);
      a.record.duration = 60;
    }
    int preview = 0;
    bool working = false;
    if (i % 8 == 5) {
      preview = 1 + static_cast<int>(nextRandom() % 10);
      working = i % 3 == 0;
      a.record.previewDays = static_cast<std::int16_t>(preview);
      a.record.previewInWorkingDays = working ? 1 : 0;
    }
    if (repeat != '-') {
      recurrence::RecurrenceRule rule;
      rule.calendarLetter = 'G';
      rule.count = -1;
      if (repeat == 'Y') {
        rule.kind = static_cast<std::uint8_t>(recurrence::RecurrenceKind::yearly);
        rule.p1 = static_cast<std::int16_t>(d);
        rule.p2 = static_cast<std::int16_t>(m);
        rule.p3 = 1;
      } else {
        rule.kind = static_cast<std::uint8_t>(recurrence::RecurrenceKind::monthlyOnDay);
        rule.p1 = 1;
        rule.p2 = static_cast<std::int16_t>(d);
      }
      rule.startDay = day;
      a.record.recurrence = rule.bytes();
    }
    const std::string text = std::string(words[nextRandom() % 10]) + " " + std::to_string(i);
    a.record.text = text;
    a.editState = appointments::esKeyChanged;
    if (!appointments::storeAppointment(a, file)) {
      std::fprintf(stderr, "make_batch_file: cannot store appointment %ld\n", i);
      return 1;
    }
    char time[8] = "-";
    if (timed) std::snprintf(time, sizeof time, "%02d:%02d", hour, minute);
    std::printf("%04d-%02d-%02d\t%s\t%d\t%c\t%c\t%s\n", y, m, d, time, preview, working ? 'W' : '-', repeat,
                text.c_str());
  }
  if (argc > 4 && !storage::changePassword(file, platform::utf8ToCp437(argv[4]))) {
    std::fprintf(stderr, "make_batch_file: cannot set the password\n");
    return 1;
  }
  file.changed = true;
  storage::commitWithoutQuestion(file);
  return 0;
}
