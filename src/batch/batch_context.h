// What the batch commands share while one runs: the output, the prompter, the
// loaded calendars and the places files are looked for.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/app_config.h"
#include "batch/batch_options.h"
#include "batch/batch_output.h"
#include "batch/batch_prompter.h"
#include "app/option_file_search.h"
#include "calendar/calendar_set.h"

namespace batch {

struct BatchContext {
  BatchOutput& output;
  BatchPrompter& prompter;
  calendar::CalendarSet calendars;
  app::SearchPlaces places;
};

// "Datei <name>: Datei nicht gefunden!" on standard error, the name with the
// default extension when it has none.
void reportMissingFile(BatchContext& context, std::string_view name, std::string_view defaultExtension);

// The calendar file named in options.file, looked for like one named with "/s",
// loaded into the context with today as its current date; null after the message.
calendar::CalendarDefinition* loadCalendar(BatchContext& context, const BatchOptions& options);

// A year of the calendar typed as a parameter; nothing after "Ungültiger Parameter!
// (<text>)" for anything else, a year the calendar does not cover too.
std::optional<int> yearParameter(BatchContext& context, const calendar::CalendarDefinition& calendar,
                                 const std::string& text);

int runTodayCommand(BatchContext& context, const BatchOptions& options);
int runListCommand(BatchContext& context, const BatchOptions& options);
int runHolidaysCommand(BatchContext& context, const BatchOptions& options);
int runInfoCommand(BatchContext& context, const BatchOptions& options);
int runImportCommand(BatchContext& context, const BatchOptions& options);
int runExportCommand(BatchContext& context, const BatchOptions& options);
int runRenderCommand(BatchContext& context, const BatchOptions& options);
int runPrintYearCommand(BatchContext& context, const BatchOptions& options);
int runPrintDaysCommand(BatchContext& context, const BatchOptions& options);
int runPrintListCommand(BatchContext& context, const BatchOptions& options);
int runRemindCommand(BatchContext& context, const BatchOptions& options);

}  // namespace batch
