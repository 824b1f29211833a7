/*
 * Runs the program's startup sequence for a shell command, with errors sent to the command's
 * output and, unless skipped, named calendars loaded into its context.
 */
#include "batch/batch_configuration.h"

#include <string>
#include <vector>

#include "app/platform_hooks.h"
#include "app/startup.h"

namespace batch {

app::AppConfig readConfiguration(BatchContext& context, const BatchOptions& options, WithCalendars calendars) {
  app::StartupHooks hooks;
  hooks.showError = [&context](std::string_view text) { context.output.message(text); };
  addPlatformHooks(hooks, context.places);
  if (calendars == WithCalendars::load) {
    hooks.loadCalendar = [&context](std::string_view name) { context.calendars.loadCalendarFile(name); };
    // There is no screen here, so showing a calendar amounts to loading it.
    hooks.showCalendar = hooks.loadCalendar;
  }
  std::vector<std::string> parameters;
  // Options are rebuilt as startup parameters: a preview of 5 becomes "/x5".
  if (options.previewDays) parameters.push_back("/x" + std::to_string(*options.previewDays));
  if (!options.configFile.empty()) parameters.push_back("/c" + options.configFile);
  app::AppConfig config;
  app::runStartup(config, parameters, hooks);
  return config;
}

}  // namespace batch
