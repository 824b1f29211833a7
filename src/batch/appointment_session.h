// What the shell commands on an appointment file share: the appointment logic's hooks
// pointing into the command while it runs, the file looked for like one named with
// "/h" and opened, and the dates of --from and --to read as the date dialogs read
// them, in the main calendar.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/app_config.h"
#include "appointments/appointment_hooks.h"
#include "appointments/appointment_list.h"
#include "appointments/today_list.h"
#include "batch/batch_context.h"
#include "calendar/calendar_set.h"
#include "calendar/day_number.h"
#include "storage/appointment_file.h"

namespace batch {

// The hooks of the appointment logic point into the context while a command runs;
// the files it loaded are let go at its end.
class AppointmentSession {
 public:
  AppointmentSession(BatchContext& context, const app::AppConfig& config, calendar::DayNumber today);
  AppointmentSession(const AppointmentSession&) = delete;
  AppointmentSession& operator=(const AppointmentSession&) = delete;
  ~AppointmentSession();

  // Before the lines are written: without a loaded calendar they show Gregorian
  // dates and the German names in their placeholders. What is due or found was
  // decided before, without it (no day is free then).
  void showDatesEvenWithoutCalendar();

 private:
  appointments::AppointmentHooks saved_;
  appointments::TodaySettings savedToday_;
  calendar::CalendarSet* shown_;
  calendar::CalendarSet plain_;
};

// The appointment file of options.file. A command that will not write opens it for
// reading (no copies, nothing written, a shared lock; `reader` holds it); one that
// writes (reader null) loads it as the windows do. Null after the message.
storage::AppointmentFile* openAppointmentFile(BatchContext& context, const BatchOptions& options,
                                              std::unique_ptr<storage::AppointmentFile>* reader);

struct Period {
  calendar::DayNumber from = 0, to = 0;
};
// --from and --to in the main calendar (without one, the Gregorian calendar), each
// `otherwise` when not given; nothing after "Ungültiges Datum!".
std::optional<Period> periodOfOptions(BatchContext& context, const BatchOptions& options, calendar::DayNumber today,
                                      const Period& otherwise);

// The appointment file of options.file opened for reading and the period of --from
// and --to (each `otherwise` when not given); `file` is null after the message.
struct PeriodReading {
  Period period;
  std::unique_ptr<storage::AppointmentFile> file;
};
PeriodReading openForPeriod(BatchContext& context, const BatchOptions& options, calendar::DayNumber today,
                            const Period& otherwise);

// The appointments of the period in `file` and, with --text, only those whose text
// matches (--case: in the case typed), as the list window's search loads them. False
// when the file could not be read whole (it was reported).
bool loadSearchList(appointments::AppointmentList& list, storage::AppointmentFile& file, const BatchOptions& options,
                    const Period& period);

}  // namespace batch
