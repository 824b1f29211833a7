// How logic asks the user.
//
// Logic below the windows never opens a dialog itself: it asks the current Prompter.
// The application installs one backed by message boxes and input boxes; tests install
// a ScriptedPrompter (scripted_prompter.h). Until one is installed, the default
// answers every question with "give up" / cancel, so batch code never waits.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/message_format.h"
#include "platform/dos_file.h"

namespace common {

// Answers of message boxes: the framework's command numbers.
inline constexpr int cmOK = 10;
inline constexpr int cmCancel = 11;  // also Esc
inline constexpr int cmYes = 12;
inline constexpr int cmNo = 13;

// Answers of the file-error dialog.
inline constexpr int retryAnswer = 10000;
inline constexpr int giveUpAnswer = 10001;

// choose() returns this when the question was cancelled.
inline constexpr int choiceCancelled = -1;

// Message kinds; their window titles are "Warnung", "Achtung", "Information", "Bestätigen".
enum class MessageKind { warning, error, information, confirmation };
std::string_view messageTitle(MessageKind kind);

// Buttons of a message, shown left to right in this order: "~J~a", "~N~ein", "O~K~", "Zurück".
inline constexpr unsigned buttonYes = 0x1;
inline constexpr unsigned buttonNo = 0x2;
inline constexpr unsigned buttonOK = 0x4;
inline constexpr unsigned buttonCancel = 0x8;
inline constexpr unsigned buttonsYesNoCancel = buttonYes | buttonNo | buttonCancel;

// The dialog of a choice that has a fixed look: its size (0: as its contents need)
// and its help context (0: none). With `asButtons` the entries are a row of buttons
// 14 columns wide at the bottom (the first one the default), starting at column
// `buttonsLeft` (0: centred), and the text starts on the dialog's third line.
struct ChoiceLayout {
  int width = 0;
  int height = 0;
  std::uint16_t helpContext = 0;
  bool asButtons = false;
  int buttonsLeft = 0;
};

// A text question with all its settings; askText() is its short form.
struct TextQuestion {
  std::string_view title;
  std::string_view label;
  std::string_view initial;
  std::size_t maxLength = 79;
  bool secret = false;            // hides what is typed (passwords)
  std::uint16_t helpContext = 0;  // 0: the input box's own
  // The initial text is what the user began to type elsewhere (a digit typed in a
  // calendar window): typing goes on after it instead of replacing it.
  bool typedAhead = false;
};

class Prompter {
 public:
  virtual ~Prompter() = default;

  // Shows a message (CP437; 13 breaks a line, 3 at a line start centres it) and returns
  // the answer of the pressed button (cmYes, cmNo, cmOK, cmCancel).
  virtual int showMessage(MessageKind kind, std::string_view text, unsigned buttons) = 0;

  // Offers one of several answers; returns the index of the chosen entry or choiceCancelled.
  virtual int choose(std::string_view title, std::string_view text, const std::vector<std::string>& entries) = 0;
  // The same choice in a dialog of the given layout: the entries as radio buttons (the
  // first one marked) below the text and an "O~k~" button, or as buttons of their
  // own; Esc cancels. A prompter without such a dialog asks it as choose() does.
  virtual int chooseWithLayout(std::string_view title, std::string_view text, const std::vector<std::string>& entries,
                               const ChoiceLayout& /*layout*/) {
    return choose(title, text, entries);
  }

  // Asks for a line of text of at most maxLength characters, starting with `initial`;
  // secret hides what is typed (passwords). Nothing when cancelled.
  virtual std::optional<std::string> askText(std::string_view title, std::string_view label,
                                             std::string_view initial, std::size_t maxLength,
                                             bool secret = false) = 0;
  // The same with the question's help context and how it starts; a prompter without
  // an input box of its own asks it as askText() does.
  virtual std::optional<std::string> ask(const TextQuestion& q) {
    return askText(q.title, q.label, q.initial, q.maxLength, q.secret);
  }

  // The file-error dialog: "Datei <name>: <error text>! - / Wiederholen?" with
  // "~J~a", "~N~ein", "Zurück". Returns retryAnswer for "~J~a", giveUpAnswer otherwise.
  virtual int reportFileError(std::string_view fileName, platform::DosError code);

  // A one-line notice while a long operation runs; empty by default.
  virtual void showWaitNotice(std::string_view text);
  virtual void hideWaitNotice();

  // A yes/no question titled "Bestätigen"; true only for "~J~a".
  bool confirm(std::string_view text, unsigned buttons = buttonYes | buttonNo);
};

// A prompter that passes every question on to another one; a wrapper that answers
// some questions itself derives from it and overrides only those.
class ForwardingPrompter : public Prompter {
 public:
  explicit ForwardingPrompter(Prompter& next) : next_(&next) {}
  int showMessage(MessageKind kind, std::string_view text, unsigned buttons) override {
    return next_->showMessage(kind, text, buttons);
  }
  int choose(std::string_view title, std::string_view text, const std::vector<std::string>& entries) override {
    return next_->choose(title, text, entries);
  }
  int chooseWithLayout(std::string_view title, std::string_view text, const std::vector<std::string>& entries,
                       const ChoiceLayout& layout) override {
    return next_->chooseWithLayout(title, text, entries, layout);
  }
  std::optional<std::string> askText(std::string_view title, std::string_view label, std::string_view initial,
                                     std::size_t maxLength, bool secret = false) override {
    return next_->askText(title, label, initial, maxLength, secret);
  }
  std::optional<std::string> ask(const TextQuestion& q) override { return next_->ask(q); }
  int reportFileError(std::string_view fileName, platform::DosError code) override {
    return next_->reportFileError(fileName, code);
  }
  void showWaitNotice(std::string_view text) override { next_->showWaitNotice(text); }
  void hideWaitNotice() override { next_->hideWaitNotice(); }

 protected:
  Prompter& next() const { return *next_; }

 private:
  Prompter* next_;
};

// The process-wide prompter. setPrompter(nullptr) brings back the default one;
// it returns the one that was current before.
Prompter& prompter();
Prompter* setPrompter(Prompter* prompter);

// A message on the current prompter with its placeholders filled (message_format.h):
//     messageBox(MessageKind::error, "Datei %s ungültig!"_cp, {name}, buttonOK);
int messageBox(MessageKind kind, std::string_view format, std::initializer_list<MessageArg> args, unsigned buttons);

// Installs a prompter for the lifetime of the object.
class ScopedPrompter {
 public:
  explicit ScopedPrompter(Prompter& p) : previous_(setPrompter(&p)) {}
  ScopedPrompter(const ScopedPrompter&) = delete;
  ScopedPrompter& operator=(const ScopedPrompter&) = delete;
  ~ScopedPrompter() { setPrompter(previous_); }

 private:
  Prompter* previous_;
};

// The retry loop of every file operation: runs op (returning a DosError) until it
// succeeds or the user gives up after the file-error dialog. Returns the last code.
template <class Op>
platform::DosError withRetry(std::string_view fileName, Op op) {
  for (;;) {
    platform::DosError e = op();
    if (e == platform::dosOk) return e;
    if (prompter().reportFileError(fileName, e) != retryAnswer) return e;
  }
}

}  // namespace common
