/*
 * Collects a password in a modal dialog and hands it back unscrambled. The hook set by
 * installPasswordWindow leads to runPasswordWindow, which runs the dialog on the current
 * application. There handleEvent gathers the keys and ends the modal run, and the closing command
 * decides whether the text is returned or dropped.
 */
#include "storage/password_window.h"

#include "platform/cp437.h"
#include "storage/appointment_file.h"
#include "storage/file_settings.h"
#include "textui/application.h"
#include "textui/keys.h"
#include "textui/static_text.h"

namespace storage {

PasswordWindow::PasswordWindow() : textui::Dialog(textui::Rect(0, 0, 40, 8), std::string()) {
  options |= textui::ofCentered;
  flags = static_cast<std::uint8_t>(flags & ~textui::wfClose);
  insert(std::make_unique<textui::StaticText>(textui::Rect(2, 3, 38, 4),
                                              "\x03" + std::string("Passwort eingeben:"_cp)));
}

void PasswordWindow::handleEvent(textui::Event& event) {
  if (event.what == textui::evKeyDown && getState(textui::sfModal)) {
    const textui::KeyCode code = event.key.keyCode;
    if (code == textui::kbEnter) {
      endModal(textui::cmOK);
    } else if (code == textui::kbEsc) {
      endModal(textui::cmCancel);
    } else if (code == textui::kbBack) {
      // Backspace with nothing typed is ignored, since pop_back on an empty string is undefined.
      if (!typed_.empty()) typed_.pop_back();
    } else if (event.key.charCode >= 32 && typed_.size() < maxPasswordLength) {
      typed_.push_back(static_cast<char>(event.key.charCode));
    }
    clearEvent(event);  // nothing typed reaches the screen
    return;
  }
  textui::Dialog::handleEvent(event);
}

// Enter with nothing typed gives an empty string, which a caller can tell from the nullopt of Esc.
std::optional<std::string> runPasswordWindow() {
  textui::Application* app = textui::Application::current();
  if (app == nullptr) return std::nullopt;
  PasswordWindow window;
  if (app->executeDialog(window) != textui::cmOK) return std::nullopt;
  return window.typed();
}

void installPasswordWindow() { storageHooks().askPasswordText = [] { return runPasswordWindow(); }; }

}  // namespace storage
