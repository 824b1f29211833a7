// Writes an appointment file through the program's own storage code, with dates
// counted from today, so that shipped demo data and test files are always current.
//
//   make_appointments FILE.TQ7 ENTRY...
//   ENTRY: DAYS|TIME|TEXT[|PREVIEWDAYS[|W]]
//     DAYS         days from today (negative: in the past)
//     TIME         HH:MM, or "-" for an appointment without a time
//     TEXT         the text (UTF-8; stored in code page 437)
//     PREVIEWDAYS  days announced in advance (0 ... 99); a trailing "w" counts working days
//     W            repeats weekly on that weekday, without end
// An existing file of that name is replaced.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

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

std::vector<std::string> split(const std::string& s, char sep) {
  std::vector<std::string> parts;
  std::size_t from = 0;
  for (;;) {
    std::size_t at = s.find(sep, from);
    parts.push_back(s.substr(from, at == std::string::npos ? std::string::npos : at - from));
    if (at == std::string::npos) return parts;
    from = at + 1;
  }
}

bool parseEntry(const std::string& entry, calendar::DayNumber today, storage::AppointmentFile& file,
                appointments::Appointment& a) {
  std::vector<std::string> f = split(entry, '|');
  if (f.size() < 3) return false;
  a = appointments::newAppointment(&file);
  a.record.key.day = today + std::atoi(f[0].c_str());
  if (f[1] != "-") {
    int h = 0, m = 0;
    if (std::sscanf(f[1].c_str(), "%d:%d", &h, &m) != 2 || h < 0 || h > 23 || m < 0 || m > 59) return false;
    a.record.key.hour = static_cast<std::uint8_t>(h);
    a.record.key.minute = static_cast<std::uint8_t>(m);
    a.record.duration = 60;
  }
  a.record.text = platform::utf8ToCp437(f[2]);
  if (f.size() > 3 && !f[3].empty()) {
    a.record.previewDays = static_cast<std::int16_t>(std::atoi(f[3].c_str()));
    a.record.previewInWorkingDays = f[3].back() == 'w' ? 1 : 0;
  }
  if (f.size() > 4 && f[4] == "W") {
    static const calendar::GregorianCalendar g;
    int d = 0, mo = 0, y = 0;
    g.dayNumberToDate(a.record.key.day, d, mo, y);
    recurrence::RecurrenceRule rule;
    rule.calendarLetter = 'G';
    rule.count = -1;
    rule.kind = static_cast<std::uint8_t>(recurrence::RecurrenceKind::weekly);
    rule.p1 = 1;
    rule.p2 = static_cast<std::int16_t>(g.weekday(d, mo, y));
    rule.startDay = a.record.key.day;
    a.record.recurrence = rule.bytes();
  }
  a.editState = appointments::esKeyChanged;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: make_appointments FILE.TQ7 'DAYS|HH:MM|TEXT[|PREVIEW[|W]]'...\n");
    return 2;
  }
  storage::initStorage();
  storage::setCurrentSettings(storage::initialSettings());
  const std::string name = common::absolutePath(argv[1]);
  const std::string base = name.substr(0, name.find_last_of('.'));
  for (const std::string& old : {name, base + ".TDX"})
    if (platform::isExistingFile(old)) platform::deleteFile(old);
  storage::AppointmentFile file;
  if (!storage::openAppointmentFile(file, name, false, false)) {
    std::fprintf(stderr, "make_appointments: cannot create %s\n", argv[1]);
    return 1;
  }
  const calendar::DayNumber today = appointments::systemToday();
  for (int i = 2; i < argc; ++i) {
    appointments::Appointment a;
    if (!parseEntry(argv[i], today, file, a)) {
      std::fprintf(stderr, "make_appointments: bad entry '%s'\n", argv[i]);
      return 2;
    }
    if (!appointments::storeAppointment(a, file)) {
      std::fprintf(stderr, "make_appointments: cannot store '%s'\n", argv[i]);
      return 1;
    }
  }
  file.changed = true;
  storage::commitWithoutQuestion(file);
  return 0;
}
