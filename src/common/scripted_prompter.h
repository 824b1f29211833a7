// A Prompter for tests: gives queued answers and records every question.
//
//     common::ScriptedPrompter script;
//     common::ScopedPrompter installed(script);
//     script.answer(common::retryAnswer).answer(common::giveUpAnswer);
//     ... run the code ...
//     EXPECT_EQ(script.questions()[0].text, ...);
//
// When the queue is empty a question is answered with give up / cancel (and recorded).
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "common/prompter.h"

namespace common {

struct Question {
  enum class Type { message, choice, text, fileError };
  Type type = Type::message;
  MessageKind kind = MessageKind::information;
  std::string title;  // the window title (messages: the title of the kind)
  std::string text;   // the whole message text as shown (file errors: the formatted message)
  unsigned buttons = 0;
  std::vector<std::string> entries;  // choices
  std::string label, initial;        // text questions
  std::size_t maxLength = 0;
  bool secret = false;
  std::uint16_t helpContext = 0;     // text questions asked with ask()
  bool typedAhead = false;
  std::string fileName;              // file errors
  platform::DosError code = 0;
  int answer = 0;                    // what was answered (text questions: cmOK or cmCancel)
  ChoiceLayout layout;               // choices asked with chooseWithLayout
};

class ScriptedPrompter : public Prompter {
 public:
  // Queues an answer code: cmYes/cmNo/cmOK/cmCancel for messages, an index for
  // choices, retryAnswer/giveUpAnswer for file errors, cmOK/cmCancel for text questions.
  ScriptedPrompter& answer(int code);
  // Queues the text a text question gets (with cmOK).
  ScriptedPrompter& answerText(std::string text);

  int showMessage(MessageKind kind, std::string_view text, unsigned buttons) override;
  int choose(std::string_view title, std::string_view text, const std::vector<std::string>& entries) override;
  // Answered as choose(); the question records the layout.
  int chooseWithLayout(std::string_view title, std::string_view text, const std::vector<std::string>& entries,
                       const ChoiceLayout& layout) override;
  std::optional<std::string> askText(std::string_view title, std::string_view label, std::string_view initial,
                                     std::size_t maxLength, bool secret = false) override;
  // Answered as askText(); the question records the help context and typedAhead.
  std::optional<std::string> ask(const TextQuestion& q) override;
  int reportFileError(std::string_view fileName, platform::DosError code) override;
  void showWaitNotice(std::string_view text) override;
  void hideWaitNotice() override;

  const std::vector<Question>& questions() const { return questions_; }
  std::size_t pendingAnswers() const { return answers_.size(); }
  // Notices shown so far; a hidden notice is recorded as an empty string.
  const std::vector<std::string>& waitNotices() const { return notices_; }
  void clear();

 private:
  struct Answer {
    int code = 0;
    std::optional<std::string> text;
  };
  std::optional<Answer> next();

  std::deque<Answer> answers_;
  std::vector<Question> questions_;
  std::vector<std::string> notices_;
};

}  // namespace common
