// Message and input dialogs, run modally in the application's desktop.
//
// A message dialog shows a text (13 breaks a line, 3 at a line start centres it)
// above a row of buttons, in this order from left to right: "~J~a" (cmYes), "~N~ein"
// (cmNo), "O~K~" (cmOK), "Zurück" (cmCancel); each 10 columns wide, 2 apart, the row
// centred on the bottom line; the first one is the default. Esc answers cmCancel.
// The input dialog is 60 x 8 with a label, an input line and "O~K~" / "Zurück".
// Both carry a help context of the dialog range (message box 1302, input box 1303
// unless the caller gives its own), so the status line shows the dialog keys.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "textui/dialog.h"

namespace textui {

inline constexpr unsigned mbYes = 0x1, mbNo = 0x2, mbOK = 0x4, mbCancel = 0x8;
inline constexpr int kMessageWidth = 40, kMessageHeight = 9;

// The dialog itself, centred unless bounds says where; for callers that place it.
std::unique_ptr<Dialog> makeMessageDialog(const Rect& bounds, std::string title, std::string_view text,
                                          unsigned buttons, bool centred);
// Runs it; cmCancel when there is no application to run it in.
Command messageDialog(std::string title, std::string_view text, unsigned buttons);
Command messageDialogAt(const Rect& bounds, std::string title, std::string_view text, unsigned buttons);

struct InputOptions {
  bool secret = false;              // every character shows as "*"
  HelpContext helpContext = 0;      // 0: the input box's own (hcInputBox)
  // The initial text is what the user began to type elsewhere: the cursor stands
  // after it and typing goes on, instead of the whole text being selected.
  bool typedAhead = false;
};

std::unique_ptr<Dialog> makeInputDialog(std::string title, std::string_view label, std::string_view initial,
                                        std::size_t maxLength, const InputOptions& options);
std::unique_ptr<Dialog> makeInputDialog(std::string title, std::string_view label, std::string_view initial,
                                        std::size_t maxLength, bool secret);
// The edited text, or nothing when cancelled.
std::optional<std::string> inputDialog(std::string title, std::string_view label, std::string_view initial,
                                       std::size_t maxLength, const InputOptions& options);
std::optional<std::string> inputDialog(std::string title, std::string_view label, std::string_view initial,
                                       std::size_t maxLength, bool secret = false);

// Runs a dialog in the application's desktop (cmCancel without an application).
Command runDialog(Dialog& dialog, void* data = nullptr);

}  // namespace textui
