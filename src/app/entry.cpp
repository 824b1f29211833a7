#include "app/entry.h"

#include <optional>
#include <string>
#include <vector>

#include "batch/batch_mode.h"
#include "app/command_line.h"
#include "app/first_start.h"
#include "app/main_application.h"
#include "app/platform_hooks.h"
#include "app/program_directory_message.h"
#include "app/startup.h"
#include "calendar/calendar_dialogs.h"
#include "app/subsystem_wiring.h"
#include "common/dialog_prompter.h"
#include "common/prompter.h"
#include "platform/cp437.h"
#include "platform/system_info.h"
#include "textui/backend/terminal_backend.h"

namespace app {

namespace {

// Parameters arrive as host text; the program works in CP437.
std::vector<std::string> cp437Parameters(int argc, char** argv) {
  std::vector<std::string> out;
  for (int i = 1; i < argc; ++i) {
    std::string_view p(argv[i]);
    out.push_back(platform::looksLikeUtf8(p) ? platform::utf8ToCp437(p) : std::string(p));
  }
  return out;
}

// "molvenda --today ..." and the other long options belong to the batch mode, which
// has its own entry; they are never read as DOS options.
bool isBatchCall(const std::vector<std::string>& parameters) {
  return !parameters.empty() && parameters.front().starts_with("--");
}

bool asksForUsage(const std::vector<std::string>& parameters) {
  AppConfig scratch;
  for (const auto& p : parameters)
    if (parseParameter(scratch, p, {}) == ParameterResult::showUsage) return true;
  return false;
}

}  // namespace

std::unique_ptr<textui::Backend> openTerminal(std::string& error) {
  return textui::TerminalBackend::open(textui::TerminalOptions{}, &error);
}

int runMolvenda(int argc, char** argv, const ScreenFactory& openScreen, bool installDialogs) {
  std::vector<std::string> parameters = cp437Parameters(argc, argv);
  if (isBatchCall(parameters)) return batch::runBatchMode(parameters);

  writeConsole(std::string(bannerLine()) + "\r\n");
  if (platform::dosVersion().major < 3) {
    writeConsole("\r\nDieses Programm läuft leider erst ab DOS-Version 3.0!\r\n"_cp);
    return 255;
  }

  std::string screenError;
  std::unique_ptr<textui::Backend> screen = openScreen ? openScreen(screenError) : nullptr;
  if (!screen) {
    // Without a screen the usage text can still be given.
    if (asksForUsage(parameters))
      writeConsole(usageText());
    else
      writeConsole("Kein Terminal: " + platform::utf8ToCp437(screenError) + "\r\n");
    return 1;
  }
  auto application = std::make_unique<MainApplication>(std::move(screen));
  // From here on every question is a dialog on the screen; the wait notice covers
  // the status line.
  common::DialogPrompter dialogs;
  dialogs.onWaitNotice = [&application](std::string_view text) {
    if (!application) return;
    if (text.empty())
      application->hideWaitNotice();
    else
      application->showWaitNoticeText(text);
  };
  // "Kalender wählen:" gets its own list dialog; every other question goes on to
  // the message boxes.
  calendar::CalendarChoicePrompter calendarChoices(dialogs);
  std::optional<common::ScopedPrompter> installed;
  if (installDialogs) installed.emplace(calendarChoices);

  StartupHooks hooks;
  hooks.showError = [](std::string_view text) {
    common::prompter().showMessage(common::MessageKind::error, text, common::buttonOK);
  };
  SearchPlaces places = currentSearchPlaces();
  addPlatformHooks(hooks, places);
  wireSubsystems(*application, hooks);
  hooks.offerFirstStart = [] { return offerFirstStart(); };
  if (const std::string missing = missingProgramDirectoryMessage(); !missing.empty()) hooks.showError(missing);

  switch (runStartup(application->config, parameters, hooks)) {
    case StartupOutcome::showUsage:
      installed.reset();
      application.reset();  // gives the screen back first
      writeConsole(usageText());
      return 1;
    case StartupOutcome::nothingDueToday:
      application->quitHandling();
      installed.reset();
      application.reset();
      return 1;
    case StartupOutcome::runEventLoop:
      break;
  }
  application->run();
  installed.reset();
  application.reset();
  return 0;
}

}  // namespace app
