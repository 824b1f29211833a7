// The password window of an appointment file: 40 x 8, centred, without a close box,
// with the centred line "Passwort eingeben:". Keystrokes are taken one by one and not
// shown, up to 20 characters, until Enter; Esc leaves the window.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "textui/dialog.h"

namespace storage {

class PasswordWindow : public textui::Dialog {
 public:
  PasswordWindow();
  void handleEvent(textui::Event& event) override;
  const std::string& typed() const { return typed_; }

 private:
  std::string typed_;
};

// Runs the window on the current application; nothing when it was left with Esc (or
// when no application runs).
std::optional<std::string> runPasswordWindow();

// Makes the password prompt of the appointment files use this window.
void installPasswordWindow();

}  // namespace storage
