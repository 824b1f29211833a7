/*
 * Runs another program while registered guards let go of what they hold. The guards sit in one
 * process-wide list. A run calls the before functions, leaves the screen, starts the program,
 * restores the screen, calls the after functions and only then reports a failed start.
 * splitProgramLine stands apart and prepares a command line.
 */
#include "common/external_program.h"

#include <list>
#include <memory>

#include "common/message_box.h"
#include "platform/cp437.h"
#include "platform/process.h"
#include "textui/application.h"

namespace common {
namespace {

struct Guard {
  std::function<void()> before, after;
};

// Created on first use, so a guard can be added even during static initialisation.
std::list<std::shared_ptr<Guard>>& guards() {
  static std::list<std::shared_ptr<Guard>> all;
  return all;
}

}  // namespace

std::function<void()> addExternalProgramGuard(std::function<void()> before, std::function<void()> after) {
  auto guard = std::make_shared<Guard>(Guard{std::move(before), std::move(after)});
  guards().push_back(guard);
  // The entry is found by its shared pointer, so a second call finds nothing and does no harm.
  return [guard] { guards().remove(guard); };
}

ExternalProgramResult runExternalProgram(std::string_view program, const std::vector<std::string>& parameters,
                                         const std::vector<std::string>* environment, bool reportFailure,
                                         const std::function<void()>& whileOutside) {
  ExternalProgramResult result;
  // A copy: a guard may remove itself while it runs.
  const std::list<std::shared_ptr<Guard>> active = guards();
  for (const auto& g : active)
    if (g->before) g->before();
  auto run = [&] {
    if (whileOutside) whileOutside();
    result.error = platform::runProgram(program, parameters, environment, result.exitCode);
  };
  if (textui::Application* app = textui::Application::current())
    app->suspendScreen(run);
  else
    run();
  // In reverse order, like nested scopes: before A, B, then after B, A.
  for (auto g = active.rbegin(); g != active.rend(); ++g)
    if ((*g)->after) (*g)->after();
  // Concerns a failed start alone; a program that ran and returned a non-zero exit code is left to
  // the caller.
  if (!result.started() && reportFailure && textui::Application::current() != nullptr)
    showMessageBox(MessageKind::error, "\x03" "Fehler bei der Programmausführung!"_cp, buttonOK);
  return result;
}

// inWord is kept apart from the word's length so that "" yields an empty argument: vim "a b" ""
// gives three words. An unclosed quote reaches to the end of the line.
std::vector<std::string> splitProgramLine(std::string_view line) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false, quoted = false;
  for (char c : line) {
    if (c == '"') {
      quoted = !quoted;
      inWord = true;
    } else if (!quoted && (c == ' ' || c == '\t')) {
      if (inWord) words.push_back(word);
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (inWord) words.push_back(word);
  return words;
}

}  // namespace common
