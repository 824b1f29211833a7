// The settings of one run, filled from MV4.CFG, the command line and a "/c" file,
// and the evaluation of one configuration line.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

// File names given by option or configuration line: insertion order, duplicates kept.
using OptionFileList = std::vector<std::string>;

// Text settings and list entries hold at most this many characters.
inline constexpr std::size_t maxOptionText = 79;

struct AppConfig {
  // Used only while the program starts.
  OptionFileList todayFiles;
  OptionFileList wholeFiles;
  OptionFileList calendarsToLoad;
  OptionFileList calendarsToShow;
  bool quitWhenNothingToday = true;
  bool manyLinesMode = false;
  std::string printerDriverName;
  std::string printerDefinitionName;
  std::string extraConfigFile;
  // Read later by the today displays, the notes and the quit command.
  std::int16_t previewDays = 0;
  bool autoTransfer = false;
  bool desktopAutoStore = false;
  bool askForPastAppointments = false;
  std::string noteEditorPath;

  friend bool operator==(const AppConfig&, const AppConfig&) = default;
};

// Shows an error box (CP437 text; a leading character 3 centres it).
using ShowError = std::function<void(std::string_view text)>;

// Evaluates one line "KEY=value" of a configuration file.
void applyConfigLine(AppConfig& config, std::string_view line, const ShowError& showError);

// Parses a whole decimal number from 0 to 100 (an optional sign, then digits only).
bool parsePreviewDays(std::string_view text, std::int16_t& days);

// Cuts a text to maxOptionText characters.
std::string optionText(std::string_view text);

}  // namespace app
