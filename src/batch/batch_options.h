// The command line of the batch mode: "--today FILE [--preview N] [--past]
// [--config FILE]", "--list FILE [--from DATE] [--to DATE] [--text PATTERN] [--case]
// [--notes] [--config FILE]", "--holidays CALENDAR [YEAR]", "--info CALENDAR [DATE]",
// "--import FILE SOURCE [--from DATE] [--to DATE] [--config FILE]", "--export FILE
// TARGET [--from DATE] [--to DATE] [--format tq7|txt|dbf|ics] [--config FILE]",
// "--render STREAM [--driver FILE] --out FILE.pdf", "--print-year CALENDAR YEAR",
// "--print-days FILE [--from DATE] [--to DATE]", "--print-list FILE [--from DATE]
// [--to DATE] [--text PATTERN] [--case]" (each print command also with
// [--definition FILE] [--driver FILE] [--out FILE|-] [--config FILE]),
// "--remind FILE... [--lead M[,M...]] [--once] [--config FILE] [--command PROGRAM
// [ARG...]]" (the arguments run up to the next of these options),
// "--version", "--help".
// Parameters are CP437.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace batch {

enum class BatchCommand {
  today, list, holidays, info, importFile, exportFile, render, printYear, printDays, printList, remind, version,
  help
};

struct BatchOptions {
  BatchCommand command = BatchCommand::help;
  std::string file;        // appointment file or calendar
  std::string configFile;  // --config, read like "/c"
  std::optional<std::int16_t> previewDays;
  bool past = false;
  std::string from, to;    // dates as typed
  std::optional<std::string> text;
  bool caseSensitive = false;
  bool notes = false;      // --list --notes: each appointment's note below it
  std::string yearOrDate;  // --holidays YEAR, --info DATE (empty: today's), --print-year YEAR
  std::string otherFile;   // --import SOURCE, --export TARGET
  std::string format;      // --export --format
  std::string driverFile;  // --driver: a printer driver file (.Q7P)
  std::string definitionFile;  // --definition: a printer definition file (.PDF)
  std::string outFile;     // --out; "-" standard output
  std::vector<std::string> moreFiles;  // --remind: the files after the first
  std::vector<int> leads;              // --remind --lead: minutes, each a reminder
  std::vector<std::string> remindCommand;  // --remind --command: the program and its arguments
  bool once = false;                   // --remind --once
};

struct BatchParse {
  std::optional<BatchOptions> options;
  std::string error;  // CP437 message when options is empty
};

BatchParse parseBatchOptions(const std::vector<std::string>& parameters);

// The help text of the batch mode (CP437, "\n" line ends).
std::string batchHelpText();

}  // namespace batch
