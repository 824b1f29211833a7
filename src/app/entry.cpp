#include "app/entry.h"

#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/platform_hooks.h"
#include "app/startup.h"
#include "common/prompter.h"
#include "platform/cp437.h"
#include "platform/system_info.h"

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

int runBatchMode(const std::vector<std::string>& parameters) {
  writeConsole(std::string("Unbekannte Option "_cp) + parameters.front() + "\r\n");
  return 1;
}

}  // namespace

int runMolvenda(int argc, char** argv) {
  std::vector<std::string> parameters = cp437Parameters(argc, argv);
  if (isBatchCall(parameters)) return runBatchMode(parameters);

  writeConsole(std::string(bannerLine()) + "\r\n");
  if (platform::dosVersion().major < 3) {
    writeConsole("\r\nDieses Programm läuft leider erst ab DOS-Version 3.0!\r\n"_cp);
    return 255;
  }

  StartupHooks hooks;
  hooks.showError = [](std::string_view text) {
    common::prompter().showMessage(common::MessageKind::error, text, common::buttonOK);
  };
  SearchPlaces places = currentSearchPlaces();
  addPlatformHooks(hooks, places);
  // Until the appointment displays are wired in, an existing today file cannot be read:
  // the program then starts normally instead of claiming that nothing is due.
  hooks.openToday = [](std::string_view, int) { return true; };

  AppConfig config;
  switch (runStartup(config, parameters, hooks)) {
    case StartupOutcome::showUsage:
      writeConsole(usageText());
      return 1;
    case StartupOutcome::nothingDueToday:
      return 1;
    case StartupOutcome::runEventLoop:
      break;
  }
  return 0;
}

}  // namespace app
