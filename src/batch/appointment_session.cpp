/*
 * Points the shared appointment hooks and today settings at one command's context and puts them
 * back afterwards, and finds, opens and searches the appointment file for that command. A command
 * constructs the session first, then opens its file and loads its list, and calls
 * showDatesEvenWithoutCalendar last before writing lines. The display hook looks up its calendars
 * through shown_ at each call, so this late switch changes how lines read but not which
 * appointments were loaded.
 */
#include "batch/appointment_session.h"

#include "appointments/appointment_store.h"
#include "app/startup.h"
#include "appointments/loaded_files.h"
#include "batch/plain_calendar.h"
#include "calendar_views/placeholders.h"
#include "common/search_pattern.h"
#include "platform/dos_file.h"

namespace batch {

AppointmentSession::AppointmentSession(BatchContext& context, const app::AppConfig& config,
                                       calendar::DayNumber today)
    : shown_(&context.calendars) {
  appointments::AppointmentHooks& hooks = appointments::appointmentHooks();
  // Both copies must be taken before the assignments below, because the destructor writes them
  // back.
  saved_ = hooks;
  savedToday_ = appointments::todaySettings();
  hooks.calendars = &context.calendars;
  // The lambda keeps the session's address and reads shown_ when called, so it must not be used
  // after the session ends; this is also why copying is deleted.
  hooks.displayText = [this, today](const appointments::Appointment& a) {
    return calendar_views::expandPlaceholders(a.record.text, a.record, *shown_, today,
                                              calendar_views::TextOrigin::ownText);
  };
  appointments::todaySettings().autoTransfer = [v = config.autoTransfer] { return v; };
  appointments::todaySettings().askForPastAppointments = [v = config.askForPastAppointments] { return v; };
}

AppointmentSession::~AppointmentSession() {
  // The loaded files go first, while the hooks still point into the command's context; restoring
  // the hooks comes after.
  appointments::loadedFiles().disposeAll();
  appointments::appointmentHooks() = saved_;
  appointments::todaySettings() = savedToday_;
}

void AppointmentSession::showDatesEvenWithoutCalendar() {
  if (!shown_->empty()) return;
  // plain_ is a member, so the pointers set here stay valid until the destructor has put the old
  // hooks back.
  plain_.addCalendar(plainGermanCalendar());
  shown_ = &plain_;
  appointments::appointmentHooks().calendars = &plain_;
}

storage::AppointmentFile* openAppointmentFile(BatchContext& context, const BatchOptions& options,
                                              std::unique_ptr<storage::AppointmentFile>* reader) {
  std::string found = app::searchOptionFile(options.file, ".TQ7", context.places);
  // A name with a directory part comes back as it is, found or not (any other was
  // found); a missing file is never created here.
  if (found.empty() || (app::hasDirectoryPart(options.file) && !platform::isExistingFile(found))) {
    reportMissingFile(context, options.file, ".TQ7");
    return nullptr;
  }
  if (reader == nullptr) return appointments::loadedFiles().findOrOpenFile(found);
  *reader = std::make_unique<storage::AppointmentFile>();
  // On failure the caller's reader still holds the unopened object, so success must be judged by
  // the returned pointer, as openForPeriod does.
  if (!storage::openAppointmentFileForReading(**reader, found, true)) return nullptr;
  return reader->get();
}

std::optional<Period> periodOfOptions(BatchContext& context, const BatchOptions& options, calendar::DayNumber today,
                                      const Period& otherwise) {
  std::unique_ptr<calendar::CalendarDefinition> scratch = plainGermanCalendar();
  calendar::CalendarDefinition* dates = context.calendars.mainCalendar();
  if (dates == nullptr) dates = scratch.get();
  Period period = otherwise;
  // An empty option leaves its end of the period as it was: with --from alone and otherwise {0,
  // openEndDay}, only period.from changes.
  for (auto [text, day] : {std::pair{&options.from, &period.from}, std::pair{&options.to, &period.to}}) {
    if (text->empty()) continue;
    // Set again for each option, so that --to is read relative to today and not to the day --from
    // has just left in the calendar.
    dates->setCurrentDayNumber(today);
    if (!dates->parseDate(*text)) return std::nullopt;  // "Ungültiges Datum!" was shown
    *day = dates->currentDate();
  }
  return period;
}

PeriodReading openForPeriod(BatchContext& context, const BatchOptions& options, calendar::DayNumber today,
                            const Period& otherwise) {
  PeriodReading reading;
  const std::optional<Period> period = periodOfOptions(context, options, today, otherwise);
  // A bad date returns before the file is looked for, so one message appears and file stays null.
  if (!period) return reading;
  reading.period = *period;
  std::unique_ptr<storage::AppointmentFile> reader;
  if (openAppointmentFile(context, options, &reader) != nullptr) reading.file = std::move(reader);
  return reading;
}

bool loadSearchList(appointments::AppointmentList& list, storage::AppointmentFile& file, const BatchOptions& options,
                    const Period& period) {
  list.file = &file;
  list.fromDay = period.from;
  list.toDay = period.to;
  if (options.text) {
    list.ignoreCase = !options.caseSensitive;
    list.textPattern = common::compilePattern(*options.text, list.ignoreCase);
  }
  // Clearing inside the callback lets the reading be repeated without listing appointments twice.
  return storage::readThroughSoundIndex(file, [&] {
    list.clear();
    return appointments::loadPeriod(list, period.from, period.to, list.textPattern, list.ignoreCase);
  });
}

}  // namespace batch
