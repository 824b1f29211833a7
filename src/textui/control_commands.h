// Commands, broadcasts and help contexts of the controls and standard dialogs.
#pragma once

#include "textui/commands.h"

namespace textui {

// Broadcasts among the controls of one dialog.
inline constexpr Command cmRecordHistory = 60,  // input lines store their text in their history
                         cmGrabDefault = 61,    // a focused button takes over Enter
                         cmReleaseDefault = 62; // ... and gives it back

// Editor and its dialogs.
inline constexpr Command cmFind = 82, cmReplace = 83, cmSearchAgain = 84;

// Replies inside the file and change-directory dialogs.
inline constexpr Command cmFileOpen = 1100, cmFileFocused = 1102, cmChangeDir = 1104,
                         cmRevert = 1105, cmDirSelection = 1106;

// The help contexts of the standard "O~k~" and "~Z~urück" buttons.
inline constexpr HelpContext hcOkButton = 1300, hcBackButton = 1301;
// The standard dialogs' own help contexts (the status line shows the dialog keys
// for them): message box, input box, file dialog, change-directory dialog.
inline constexpr HelpContext hcMessageBox = 1302, hcInputBox = 1303, hcFileDialog = 1304,
                             hcChangeDirDialog = 1305;

}  // namespace textui
