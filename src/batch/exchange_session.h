// What --import and --export share: the configuration and calendars read as the
// program starts, the appointment logic's hooks pointing into the command while it
// runs, and the dates of --from and --to, always Gregorian.
#pragma once

#include <optional>
#include <string>

#include "appointments/appointment_hooks.h"
#include "batch/batch_context.h"
#include "calendar/day_number.h"

namespace batch {

class ExchangeSession {
 public:
  ExchangeSession(BatchContext& context, const BatchOptions& options);
  ExchangeSession(const ExchangeSession&) = delete;
  ExchangeSession& operator=(const ExchangeSession&) = delete;
  ~ExchangeSession();

  // A date of --from or --to (empty: `otherwise`); nothing after "Ungültiges Datum!".
  std::optional<calendar::DayNumber> date(const std::string& typed, calendar::DayNumber otherwise) const;

 private:
  BatchContext& context_;
  appointments::AppointmentHooks saved_;
};

// The counts and messages of a program message box on the output: the information
// to standard output, errors to standard error.
void printInformation(BatchContext& context, std::string_view message);

}  // namespace batch
