/*
 * Wraps a command's run: the constructor reads the configuration, saves the global appointment
 * hooks and points them into the context, and the destructor puts them back. The hooks keep
 * references to the context, so it must outlive the session. Typed dates are parsed by a fresh
 * Gregorian calendar, whatever calendars are loaded.
 */
#include "batch/exchange_session.h"

#include "batch/batch_configuration.h"
#include "appointments/loaded_files.h"
#include "appointments/today_list.h"
#include "calendar/gregorian_calendar.h"
#include "calendar_views/placeholders.h"

namespace batch {

ExchangeSession::ExchangeSession(BatchContext& context, const BatchOptions& options) : context_(context) {
  readConfiguration(context, options);  // MV4.CFG and the --config file with their calendars
  saved_ = appointments::appointmentHooks();
  appointments::appointmentHooks().calendars = &context.calendars;
  appointments::appointmentHooks().displayText = [&context](const appointments::Appointment& a) {
    return calendar_views::expandPlaceholders(a.record.text, a.record, context.calendars, appointments::systemToday(),
                                              calendar_views::TextOrigin::ownText);
  };
}

ExchangeSession::~ExchangeSession() {
  // The loaded files go first, while the hooks still point at this command's calendars.
  appointments::loadedFiles().disposeAll();
  appointments::appointmentHooks() = saved_;
}

std::optional<calendar::DayNumber> ExchangeSession::date(const std::string& typed, calendar::DayNumber otherwise) const {
  if (typed.empty()) return otherwise;
  calendar::GregorianCalendar g;
  g.setCurrentDayNumber(appointments::systemToday());
  if (!g.parseDate(typed)) return std::nullopt;
  return g.currentDate();
}

void printInformation(BatchContext& context, std::string_view message) {
  const std::string text = plainMessageText(message);
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    // Empty pieces are dropped: "a\n\nb" prints "a", skips the piece from 2 to 2, then prints "b".
    if (end > start) context.output.line(std::string_view(text).substr(start, end - start));
    start = end + 1;
  }
}

}  // namespace batch
