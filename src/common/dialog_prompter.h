// The Prompter of the running program: every question becomes a dialog on the
// screen (message box, choice list, input box, file-error dialog). The wait notice
// is handed to a hook, since the status line that shows it is the application's.
//
//     common::DialogPrompter dialogs;
//     common::ScopedPrompter installed(dialogs);
#pragma once

#include <functional>
#include <string>

#include "common/prompter.h"

namespace common {

class DialogPrompter : public Prompter {
 public:
  int showMessage(MessageKind kind, std::string_view text, unsigned buttons) override;
  // A list of the entries below the text, with "O~K~" and "Zurück".
  int choose(std::string_view title, std::string_view text, const std::vector<std::string>& entries) override;
  // A centred dialog of the layout's size: the text from its second line, the radio
  // buttons below it, "O~k~" (default) at the bottom; or the text from its third line
  // and a row of buttons, one per entry. Esc gives choiceCancelled.
  int chooseWithLayout(std::string_view title, std::string_view text, const std::vector<std::string>& entries,
                       const ChoiceLayout& layout) override;
  std::optional<std::string> askText(std::string_view title, std::string_view label, std::string_view initial,
                                     std::size_t maxLength, bool secret = false) override;
  // The 60 x 8 input box with the question's help context (1303 when it has none).
  std::optional<std::string> ask(const TextQuestion& q) override;
  int reportFileError(std::string_view fileName, platform::DosError code) override;
  void showWaitNotice(std::string_view text) override;
  void hideWaitNotice() override;

  std::function<void(std::string_view)> onWaitNotice;  // empty text: remove it
};

}  // namespace common
