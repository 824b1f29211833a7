#include "app/startup.h"

#include <new>

#include "app/command_line.h"
#include "common/out_of_memory.h"

namespace app {

bool hasDirectoryPart(std::string_view name) {
  return name.find_first_of(":\\/") != std::string_view::npos;
}

bool hasExtension(std::string_view name) {
  auto sep = name.find_last_of(":\\/");
  std::string_view last = sep == std::string_view::npos ? name : name.substr(sep + 1);
  auto dot = last.find_last_of('.');
  return dot != std::string_view::npos && dot != 0;
}

namespace {

std::string withExtension(std::string_view name, std::string_view ext) {
  std::string full(name);
  if (!hasExtension(full)) full += ext;
  return full;
}

// Running out of memory while one window opens is reported, and start-up goes on
// with the next entry.
template <class F>
auto guarded(F&& step) -> decltype(step()) {
  try {
    return step();
  } catch (const std::bad_alloc&) {
    common::reportOutOfMemory();
    return decltype(step())();
  }
}

// A "/c" file or the usage text: the user knows the program, and the first start's
// question is not in order. The parameters are looked at silently here; they are
// evaluated (with their messages) afterwards.
bool namesOwnConfigurationOrUsage(const std::vector<std::string>& parameters) {
  AppConfig scratch;
  for (const auto& parameter : parameters)
    if (parseParameter(scratch, parameter, {}) == ParameterResult::showUsage) return true;
  return !scratch.extraConfigFile.empty();
}

}  // namespace

StartupOutcome runStartup(AppConfig& config, const std::vector<std::string>& parameters,
                          const StartupHooks& hooks, std::string* loadedPrinterDriver) {
  config.todayFiles.clear();
  config.wholeFiles.clear();
  config.calendarsToLoad.clear();
  config.calendarsToShow.clear();
  config.todayFiles.reserve(10);
  config.quitWhenNothingToday = true;

  auto absolute = [&](std::string_view name) {
    return hooks.absoluteInCurrentDirectory ? hooks.absoluteInCurrentDirectory(name)
                                            : std::string(name);
  };
  auto search = [&](std::string_view name, std::string_view ext) {
    return hooks.searchOptionFile ? hooks.searchOptionFile(name, ext) : std::string();
  };

  // The default file, silently, from the first of its places that has one. Where
  // there is none, a new user may have one made first.
  std::string firstStartFile;
  if (hooks.readConfigFile && hooks.startupConfigFile) {
    std::string name = hooks.startupConfigFile();
    if (name.empty() && hooks.offerFirstStart && !namesOwnConfigurationOrUsage(parameters)) {
      firstStartFile = hooks.offerFirstStart();
      if (!firstStartFile.empty()) name = hooks.startupConfigFile();
    }
    if (!name.empty()) hooks.readConfigFile(config, name, false);
  }

  for (const auto& parameter : parameters)
    if (parseParameter(config, parameter, hooks.showError) == ParameterResult::showUsage)
      return StartupOutcome::showUsage;
  // The new appointment file is empty, so its today list opens no window: it is
  // shown whole, ready for the first appointment.
  if (!firstStartFile.empty()) config.wholeFiles.push_back(firstStartFile);

  // The "/c" file comes last, so its single values win over the command line.
  if (!config.extraConfigFile.empty() && hooks.readConfigFile)
    hooks.readConfigFile(config, config.extraConfigFile, true);

  if (config.manyLinesMode && !(hooks.isMonochrome && hooks.isMonochrome()) &&
      hooks.switchToManyLines)
    hooks.switchToManyLines();

  if (!config.printerDriverName.empty() && hooks.loadPrinterDriver &&
      hooks.loadPrinterDriver(config.printerDriverName) && loadedPrinterDriver)
    *loadedPrinterDriver = optionText(config.printerDriverName);

  if (!config.printerDefinitionName.empty() && hooks.loadPrinterDefinition)
    hooks.loadPrinterDefinition(config.printerDefinitionName);

  // A calendar file is looked for the same way for loading and for showing; the
  // name not found is kept (with its extension, made absolute) so that loading
  // reports which file is missing.
  auto calendarName = [&](const std::string& name) {
    std::string found = search(name, ".CX3");
    if (found.empty()) found = withExtension(name, ".CX3");
    if (!hasDirectoryPart(found)) found = absolute(found);
    return found;
  };

  for (const auto& name : config.calendarsToLoad)
    if (!name.empty() && hooks.loadCalendar) guarded([&] { hooks.loadCalendar(calendarName(name)); });

  if (config.desktopAutoStore && hooks.loadDesktop) hooks.loadDesktop();

  for (const auto& name : config.calendarsToShow) {
    if (name.empty()) continue;
    std::string found = calendarName(name);
    if (hooks.showCalendar) guarded([&] { hooks.showCalendar(found); });
  }

  for (const auto& name : config.todayFiles) {
    if (name.empty()) continue;  // counts as a file that is nowhere
    std::string found = search(name, ".TQ7");
    if (found.empty() || !(hooks.fileExists && hooks.fileExists(found))) continue;
    if (hooks.openToday && guarded([&] { return hooks.openToday(found, config.previewDays); }))
      config.quitWhenNothingToday = false;
  }

  if (!config.todayFiles.empty() && config.quitWhenNothingToday) {
    config.todayFiles.clear();
    config.wholeFiles.clear();
    config.calendarsToLoad.clear();
    config.calendarsToShow.clear();
    return StartupOutcome::nothingDueToday;
  }

  for (const auto& name : config.wholeFiles)
    if (hooks.openWholeFile)
      guarded([&] { hooks.openWholeFile(name.empty() ? std::string() : search(name, ".TQ7")); });

  config.todayFiles.clear();
  config.wholeFiles.clear();
  config.calendarsToLoad.clear();
  config.calendarsToShow.clear();
  return StartupOutcome::runEventLoop;
}

}  // namespace app
