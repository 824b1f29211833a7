// Reading a configuration file (MV4.CFG or the one named with "/c").
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/app_config.h"
#include "app/option_file_search.h"

namespace app {

// The lines of a configuration file as the program reads them: LF or CR LF ends a
// line, a Ctrl+Z ends the file, a line is cut to 255 characters (the rest skipped);
// a file that is valid UTF-8 with other than ASCII characters is converted to CP437.
struct ConfigFileText {
  bool opened = false;    // false: the open failed and the user gave up
  bool complete = false;  // false: a read failed and the user gave up (lines so far kept)
  bool utf8 = false;      // the file was UTF-8
  bool crlf = false;      // its first line ends with CR LF, or it has no line end
  std::vector<std::string> lines;
};
// Opens and reads through the file-error dialog of the current prompter.
ConfigFileText readConfigFileText(std::string_view fullName);

// Reads the file and applies each non-empty line. A name without an extension gets
// ".CFG"; a name without a directory part is searched for in the current directory,
// the program directory and along PATH. With report set, a missing
// file is shown as "Konfigurationsdatei <name> nicht gefunden!". Open and read errors
// go through the file-error dialog of the current prompter.
void readConfigFile(AppConfig& config, std::string_view name, bool report,
                    const SearchPlaces& places, const ShowError& showError);

}  // namespace app
