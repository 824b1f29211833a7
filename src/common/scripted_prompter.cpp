/*
 * Plays the user from a queue: each question takes one answer off the front, falls back to
 * cancelling when none is left, and is recorded together with the answer it gave. Queued answers
 * are not tied to a kind of question, so they must be queued in the order the tested code asks.
 * The two forms with extra settings call the plain ones first and then complete the record just
 * added.
 */
#include "common/scripted_prompter.h"

#include "common/file_error.h"

namespace common {

ScriptedPrompter& ScriptedPrompter::answer(int code) {
  answers_.push_back({code, std::nullopt});
  return *this;
}

ScriptedPrompter& ScriptedPrompter::answerText(std::string text) {
  // The cmOK matters when a message takes this entry instead: it then reads as OK and the text is
  // lost.
  answers_.push_back({cmOK, std::move(text)});
  return *this;
}

std::optional<ScriptedPrompter::Answer> ScriptedPrompter::next() {
  // Nothing here means the script has run out; each question method then picks its own cancel
  // value.
  if (answers_.empty()) return std::nullopt;
  Answer a = std::move(answers_.front());
  answers_.pop_front();
  return a;
}

int ScriptedPrompter::showMessage(MessageKind kind, std::string_view text, unsigned buttons) {
  Question q;
  q.type = Question::Type::message;
  q.kind = kind;
  q.title = std::string(messageTitle(kind));
  q.text = std::string(text);
  q.buttons = buttons;
  auto a = next();
  // The code is not checked against the buttons, so a script can answer cmYes to a box that offers
  // only OK.
  q.answer = a ? a->code : cmCancel;
  questions_.push_back(std::move(q));
  return questions_.back().answer;
}

int ScriptedPrompter::choose(std::string_view title, std::string_view text, const std::vector<std::string>& entries) {
  Question q;
  q.type = Question::Type::choice;
  q.title = std::string(title);
  q.text = std::string(text);
  q.entries = entries;
  auto a = next();
  q.answer = a ? a->code : choiceCancelled;
  // With three entries, 0 to 2 are accepted; 3, or a queued cmCancel (11), becomes
  // choiceCancelled.
  if (q.answer < 0 || static_cast<std::size_t>(q.answer) >= entries.size()) q.answer = choiceCancelled;
  questions_.push_back(std::move(q));
  return questions_.back().answer;
}

int ScriptedPrompter::chooseWithLayout(std::string_view title, std::string_view text,
                                       const std::vector<std::string>& entries, const ChoiceLayout& layout) {
  int answer = choose(title, text, entries);
  // choose() adds one question even when it is cancelled, so back() is this one.
  questions_.back().layout = layout;
  return answer;
}

std::optional<std::string> ScriptedPrompter::ask(const TextQuestion& question) {
  std::optional<std::string> answer =
      askText(question.title, question.label, question.initial, question.maxLength, question.secret);
  questions_.back().helpContext = question.helpContext;
  questions_.back().typedAhead = question.typedAhead;
  return answer;
}

std::optional<std::string> ScriptedPrompter::askText(std::string_view title, std::string_view label,
                                                     std::string_view initial, std::size_t maxLength, bool secret) {
  Question q;
  q.type = Question::Type::text;
  q.title = std::string(title);
  q.label = std::string(label);
  q.initial = std::string(initial);
  q.maxLength = maxLength;
  q.secret = secret;
  auto a = next();
  std::optional<std::string> result;
  // Every code except cmCancel accepts the input. Without a queued text the initial one comes
  // back, cut to maxLength in the same way.
  if (a && a->code != cmCancel) {
    result = a->text ? *a->text : std::string(initial);
    if (result->size() > maxLength) result->resize(maxLength);  // an input line holds no more
  }
  q.answer = result ? cmOK : cmCancel;
  questions_.push_back(std::move(q));
  return result;
}

int ScriptedPrompter::reportFileError(std::string_view fileName, platform::DosError code) {
  Question q;
  q.type = Question::Type::fileError;
  q.kind = MessageKind::error;
  q.title = std::string(messageTitle(MessageKind::error));
  q.text = fileErrorMessage(fileName, code);
  q.buttons = buttonsYesNoCancel;
  q.fileName = std::string(fileName);
  q.code = code;
  auto a = next();
  // cmYes is taken as well because Yes is the retry button of this dialog. An empty script gives
  // up, which lets a withRetry() loop end.
  q.answer = a && (a->code == retryAnswer || a->code == cmYes) ? retryAnswer : giveUpAnswer;
  questions_.push_back(std::move(q));
  return questions_.back().answer;
}

void ScriptedPrompter::showWaitNotice(std::string_view text) { notices_.emplace_back(text); }
void ScriptedPrompter::hideWaitNotice() { notices_.emplace_back(); }

void ScriptedPrompter::clear() {
  // Unused answers go too, so a leftover cannot answer a question of the next step. The prompter
  // stays installed.
  answers_.clear();
  questions_.clear();
  notices_.clear();
}

}  // namespace common
