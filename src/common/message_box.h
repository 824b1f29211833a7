// The program's message box and input box on the screen: 40 x 9 centred on the
// desktop with the title of the message kind ("Warnung", "Achtung", "Information",
// "Bestätigen") and the buttons asked for; the input box 60 x 8. They run without
// going through the current Prompter; logic calls prompter() instead.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "common/message_format.h"
#include "common/prompter.h"

namespace common {

// The answer: cmYes, cmNo, cmOK or cmCancel (also Esc).
int showMessageBox(MessageKind kind, std::string_view text, unsigned buttons);
// With "%s" / "%d" placeholders filled from args.
int showMessageBox(MessageKind kind, std::string_view format, std::initializer_list<MessageArg> args,
                   unsigned buttons);

// The edited text, or nothing when cancelled.
std::optional<std::string> showInputBox(std::string_view title, std::string_view label, std::string_view initial,
                                        std::size_t maxLength, bool secret = false);
std::optional<std::string> showInputBox(const TextQuestion& question);

}  // namespace common
