// The start-up sequence after the application object exists: configuration, command
// line, screen mode, printer, calendars, desktop, calendar windows, today displays,
// whole-file displays. Every step that belongs to another subsystem is a hook; an
// unset hook does nothing (or finds nothing).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/app_config.h"

namespace app {

struct StartupHooks {
  ShowError showError;
  // Reads one configuration file into the settings (report: a missing file is shown).
  std::function<void(AppConfig&, std::string_view name, bool report)> readConfigFile;
  // The MV4.CFG read first, or empty when there is none.
  std::function<std::string()> startupConfigFile;
  // Asked when there is no MV4.CFG and the parameters name no "/c" file and no usage
  // text: offers the first start's files; the appointment file made, shown whole at
  // this start, or empty. startupConfigFile is asked again afterwards.
  std::function<std::string()> offerFirstStart;
  // "MV4.CFG" made absolute in the current directory.
  std::function<std::string(std::string_view name)> absoluteInCurrentDirectory;
  // Full name of a file named in an option, or empty when it is nowhere.
  std::function<std::string(std::string_view name, std::string_view defaultExtension)>
      searchOptionFile;
  std::function<bool(std::string_view name)> fileExists;
  std::function<bool()> isMonochrome;
  std::function<void()> switchToManyLines;
  std::function<bool(std::string_view name)> loadPrinterDriver;
  std::function<void(std::string_view name)> loadPrinterDefinition;
  // Loads a calendar without a window unless one of that name is loaded already.
  std::function<void(std::string_view name)> loadCalendar;
  // Command 1079: loads the saved desktop.
  std::function<void()> loadDesktop;
  // Loads or finds the calendar and opens its window at column 1, line 1.
  std::function<void(std::string_view name)> showCalendar;
  // Opens the today display; true when it opened a window.
  std::function<bool(std::string_view name, int previewDays)> openToday;
  std::function<void(std::string_view name)> openWholeFile;
};

enum class StartupOutcome {
  runEventLoop,    // go on into the event loop
  showUsage,       // "?" or "/?": destroy the application, write the usage text, exit 1
  nothingDueToday  // today files asked for, none opened a window: quit handling, exit 1
};

// Runs the sequence on the parameters 1 to N (without the program name). The current
// printer driver name, when a driver loaded, is handed back in loadedPrinterDriver.
StartupOutcome runStartup(AppConfig& config, const std::vector<std::string>& parameters,
                          const StartupHooks& hooks, std::string* loadedPrinterDriver = nullptr);

// True when a DOS name has a directory part (a drive, "\" or "/").
bool hasDirectoryPart(std::string_view name);
// True when the last name component has an extension.
bool hasExtension(std::string_view name);

}  // namespace app
