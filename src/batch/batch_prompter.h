// The prompter of the batch mode: nothing waits for an answer. Questions are
// answered "no", choices and text questions are cancelled, file errors are given up
// and reported on standard error, messages go to standard error. Only a password is
// asked for, on the controlling terminal without echo; without a terminal it is
// cancelled.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "batch/batch_output.h"
#include "common/prompter.h"

namespace batch {

// Reads a secret line after showing the label (CP437); nothing when it cannot.
using SecretReader = std::function<std::optional<std::string>(std::string_view label)>;

// The controlling terminal (/dev/tty), echo off; nothing without a terminal or at
// end of input. The typed text comes back in CP437.
std::optional<std::string> readSecretFromTerminal(std::string_view label);

class BatchPrompter final : public common::Prompter {
 public:
  explicit BatchPrompter(BatchOutput& output, SecretReader readSecret = readSecretFromTerminal)
      : output_(output), readSecret_(std::move(readSecret)) {}

  int showMessage(common::MessageKind kind, std::string_view text, unsigned buttons) override;
  int choose(std::string_view title, std::string_view text, const std::vector<std::string>& entries) override;
  std::optional<std::string> askText(std::string_view title, std::string_view label, std::string_view initial,
                                     std::size_t maxLength, bool secret) override;
  int reportFileError(std::string_view fileName, platform::DosError code) override;

  // True once a password was wanted but no terminal could give it.
  bool passwordUnavailable() const { return passwordUnavailable_; }
  // Number of messages and file errors written so far.
  int reported() const { return reported_; }

 private:
  BatchOutput& output_;
  SecretReader readSecret_;
  bool passwordUnavailable_ = false;
  int reported_ = 0;
};

}  // namespace batch
