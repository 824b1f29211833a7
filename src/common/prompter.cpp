/*
 * Holds the pointer to the current prompter and sends formatted messages through it. The pointer
 * starts at a default that gives up and is never null, so callers need no check. The base class
 * builds its file-error and confirm questions on showMessage(), so a prompter gets both by
 * implementing that one.
 */
#include "common/prompter.h"

#include "common/file_error.h"
#include "platform/cp437.h"

namespace common {
namespace {

// Answers everything with "give up" or cancel.
class GiveUpPrompter final : public Prompter {
 public:
  int showMessage(MessageKind, std::string_view, unsigned) override { return cmCancel; }
  int choose(std::string_view, std::string_view, const std::vector<std::string>&) override { return choiceCancelled; }
  std::optional<std::string> askText(std::string_view, std::string_view, std::string_view, std::size_t,
                                     bool) override {
    return std::nullopt;
  }
  // Gives the same answer as the base version would through cmCancel, without building the error
  // text.
  int reportFileError(std::string_view, platform::DosError) override { return giveUpAnswer; }
};

GiveUpPrompter giveUpPrompter;
// Not owned: an installed prompter must stay alive until another one is set.
Prompter* current = &giveUpPrompter;

}  // namespace

std::string_view messageTitle(MessageKind kind) {
  switch (kind) {
    case MessageKind::warning: return "Warnung"_cp;
    case MessageKind::error: return "Achtung"_cp;
    case MessageKind::information: return "Information"_cp;
    case MessageKind::confirmation: return "Bestätigen"_cp;
  }
  return {};
}

int Prompter::reportFileError(std::string_view fileName, platform::DosError code) {
  int answer = showMessage(MessageKind::error, fileErrorMessage(fileName, code), buttonsYesNoCancel);
  // No, cancel and Esc all count as giving up, so withRetry() repeats only on Yes.
  return answer == cmYes ? retryAnswer : giveUpAnswer;
}

void Prompter::showWaitNotice(std::string_view) {}
void Prompter::hideWaitNotice() {}

bool Prompter::confirm(std::string_view text, unsigned buttons) {
  // Only cmYes counts, so a box offering just buttonOK would give false even when OK is pressed.
  return showMessage(MessageKind::confirmation, text, buttons) == cmYes;
}

Prompter& prompter() { return *current; }

int messageBox(MessageKind kind, std::string_view format, std::initializer_list<MessageArg> args, unsigned buttons) {
  return current->showMessage(kind, formatMessage(format, args), buttons);
}

Prompter* setPrompter(Prompter* p) {
  // This may be the default prompter itself, so handing it back later restores the earlier state
  // exactly. Nested ScopedPrompter objects must therefore end in reverse order.
  Prompter* previous = current;
  current = p != nullptr ? p : &giveUpPrompter;
  return previous;
}

}  // namespace common
