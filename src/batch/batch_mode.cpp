/*
 * Parses the long options, answers version and help at once, and sends the other commands to their
 * functions with a shared context. Those two need no prompter, calendars or search places, so they
 * are handled in a first switch before any of these are set up. Once the options are parsed,
 * results leave through finish, which can turn a command's exit code into batchFailed.
 */
#include "batch/batch_mode.h"

#include <cstdio>

#include "batch/batch_context.h"
#include "app/command_line.h"
#include "app/platform_hooks.h"
#include "app/program_directory_message.h"
#include "app/startup.h"
#include "common/file_error.h"
#include "platform/cp437.h"

namespace batch {

void reportMissingFile(BatchContext& context, std::string_view name, std::string_view defaultExtension) {
  std::string shown(name);
  // For example, "termine" with ".TQ7" is reported as "termine.TQ7", while a name with its own
  // extension stays as typed.
  if (!app::hasExtension(shown)) shown += defaultExtension;
  context.output.message(std::string("Datei "_cp) + shown + ": " +
                         common::fileErrorText(platform::dosFileNotFound) + "!");
}

namespace {

// A list that did not reach standard output (a full disk, a closed pipe) is a failure.
int finish(BatchOutput& output, int code) {
  // Output may be buffered until here, so the command's code counts only once the flush succeeds.
  if (output.flush()) return code;
  output.message("Schreibfehler bei der Ausgabe!"_cp);
  return batchFailed;
}

}  // namespace

int runBatchMode(const std::vector<std::string>& parameters, BatchOutput& output,
                 const SecretReader& readSecret) {
  BatchParse parsed = parseBatchOptions(parameters);
  if (!parsed.options) {
    output.message(parsed.error);
    output.message("Aufruf: molvenda --help"_cp);
    return batchFailed;
  }
  const BatchOptions& options = *parsed.options;
  switch (options.command) {
    case BatchCommand::version:
      output.line(app::bannerLine());
      return finish(output, batchListed);
    case BatchCommand::help: {
      const std::string text = batchHelpText();
      // Cuts the text at its line feeds; a final one adds no blank line. For "a\nb\n", start goes
      // 0, 2, 4 and the loop ends at size 4 after two lines.
      for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        output.line(std::string_view(text).substr(start, end - start));
        start = end + 1;
      }
      return finish(output, batchListed);
    }
    default:
      break;
  }

  // Said once, before the messages of what cannot be found for it.
  if (const std::string missing = app::missingProgramDirectoryMessage(); !missing.empty()) output.message(missing);
  // The order of these locals matters: they are destroyed in reverse, so the prompter outlives
  // both the scope that installs it and the context that refers to it.
  BatchPrompter prompter(output, readSecret);
  common::ScopedPrompter installed(prompter);
  BatchContext context{output, prompter, {}, app::currentSearchPlaces()};
  // Stays the result if a command has no case below.
  int code = batchFailed;
  switch (options.command) {
    case BatchCommand::today: code = runTodayCommand(context, options); break;
    case BatchCommand::list: code = runListCommand(context, options); break;
    case BatchCommand::holidays: code = runHolidaysCommand(context, options); break;
    case BatchCommand::info: code = runInfoCommand(context, options); break;
    case BatchCommand::importFile: code = runImportCommand(context, options); break;
    case BatchCommand::exportFile: code = runExportCommand(context, options); break;
    case BatchCommand::render: code = runRenderCommand(context, options); break;
    case BatchCommand::printYear: code = runPrintYearCommand(context, options); break;
    case BatchCommand::printDays: code = runPrintDaysCommand(context, options); break;
    case BatchCommand::printList: code = runPrintListCommand(context, options); break;
    case BatchCommand::remind: code = runRemindCommand(context, options); break;
    default: break;
  }
  return finish(output, code);
}

int runBatchMode(const std::vector<std::string>& parameters) {
  // The output is told whether the console takes UTF-8, since the texts are CP437 inside the
  // program.
  BatchOutput output(stdout, stderr, app::consoleIsUtf8());
  return runBatchMode(parameters, output, readSecretFromTerminal);
}

}  // namespace batch
