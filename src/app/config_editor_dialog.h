// "~K~onfigurationsdatei": a configuration file chosen in a file dialog, edited in
// a 68 x 19 form and written back in the commented layout (config_editor_file.h).
#pragma once

namespace app {

class MainApplication;

// The menu command: file dialog, reading (or the question whether to make a new
// file), the form until it is left with valid values or cancelled, writing with the
// .BAK copy, and the closing information about "/c".
void editConfigFile(MainApplication& application);

}  // namespace app
