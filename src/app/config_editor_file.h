// A configuration file as the configuration editor sees it: read strictly (every
// key must be known and every value well-formed) into the form's settings, and
// written anew in the commented layout, the old file kept as its .BAK copy. The
// layout is documented in config_editor_file.cpp.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "app/app_config.h"

namespace app {

// The four lists in the order of the form's radio buttons.
enum class ConfigEditorList { todayFiles = 0, wholeFiles = 1, calendarsToShow = 2, calendarsToLoad = 3 };
inline constexpr int configEditorListCount = 4;

struct ConfigEditorState {
  // Each list ends with one empty placeholder entry, before which new names go.
  std::array<OptionFileList, configEditorListCount> lists{OptionFileList{""}, OptionFileList{""},
                                                         OptionFileList{""}, OptionFileList{""}};
  std::string printerDriverName;
  std::string printerDefinitionName;
  bool autoTransfer = false;
  bool askForPastAppointments = false;
  bool desktopAutoStore = false;
  bool manyLinesMode = false;
  int previewDays = 0;  // 0 to 999
  // The EDITOR value as it was read, written back unchanged (not upper-cased: a
  // program name on this system is case-sensitive).
  std::string editorValue;
  // The file is written as it was read: UTF-8 or CP437, CR LF or LF line ends.
  bool utf8 = false;
  bool crlf = true;

  OptionFileList& list(ConfigEditorList which) { return lists[static_cast<std::size_t>(which)]; }
  const OptionFileList& list(ConfigEditorList which) const { return lists[static_cast<std::size_t>(which)]; }
};

// Evaluates the lines of a file. False for a file the editor does not accept: an
// unknown key, a preview that is no number from 0 to 999, a switch other than "1"
// or "0", or a line with control characters (a file that is not text).
bool parseConfigEditorLines(const std::vector<std::string>& lines, ConfigEditorState& state);

// The file's lines in the written layout (CP437, without line ends).
std::vector<std::string> configEditorLayout(const ConfigEditorState& state);

enum class ConfigEditorRead { read, invalid, failed };
// Reads an existing file through the file-error dialog; failed when the user gave
// up on opening or reading it (a file read in part is not edited).
ConfigEditorRead readConfigEditorFile(std::string_view fullName, ConfigEditorState& state);

// Writes the file: an existing one is first copied to its .BAK name (nothing is
// written when that fails), then the new contents replace it in one step. False
// when the file was not written.
bool writeConfigEditorFile(std::string_view fullName, const ConfigEditorState& state);

// The preview days typed into the form: blanks removed, a number from 0 to 999.
bool parseFormPreviewDays(std::string_view text, int& days);

}  // namespace app
