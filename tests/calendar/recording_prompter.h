// A scripted prompter for calendar tests: records every message and question and
// gives the answers queued by the test.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "calendar/calendar_prompter.h"

namespace calendar::testing {

// Installs itself as the calendar prompter when built and sets the prompter to null when
// destroyed, so an earlier one does not come back and two should not overlap. Calls are recorded
// in the public vectors, and answers leave their queues from the front. With an empty queue a
// retry is refused and a question cancelled, so an unplanned file error cannot loop forever.
class RecordingPrompter : public CalendarPrompter {
 public:
  RecordingPrompter() { setCalendarPrompter(this); }
  ~RecordingPrompter() override { setCalendarPrompter(nullptr); }

  void showError(std::string_view text) override { errors.emplace_back(text); }
  bool retryFileError(int dosError, std::string_view fileName) override {
    fileErrors.push_back({dosError, std::string(fileName)});
    if (retries.empty()) return false;
    bool r = retries.front();
    retries.pop_front();
    return r;
  }
  ConfirmAnswer confirm(std::string_view text) override {
    questions.emplace_back(text);
    if (answers.empty()) return ConfirmAnswer::cancel;
    ConfirmAnswer a = answers.front();
    answers.pop_front();
    return a;
  }

  struct FileError {
    int code;
    std::string name;
  };
  std::vector<std::string> errors;
  std::vector<FileError> fileErrors;
  std::vector<std::string> questions;
  std::deque<bool> retries;
  std::deque<ConfirmAnswer> answers;
};

}  // namespace calendar::testing
