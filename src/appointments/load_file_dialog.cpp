/*
 * Asks for the name of an appointment file and turns what was typed into an absolute name with an
 * extension. Cancelling and a blank name both reach the caller of askLoadFileName() as an empty
 * string.
 */
#include "appointments/load_file_dialog.h"

#include "common/file_services.h"
#include "common/prompter.h"
#include "platform/cp437.h"
#include "textui/application.h"
#include "textui/file_dialog.h"

namespace appointments {

LoadFileDialogHooks& loadFileDialogHooks() {
  static LoadFileDialogHooks hooks;
  return hooks;
}

std::string completeAppointmentFileName(std::string_view typed) {
  std::string name(typed);
  while (!name.empty() && name.back() == ' ') name.pop_back();
  while (!name.empty() && name.front() == ' ') name.erase(0, 1);
  // Blanks alone stay empty instead of being made into a path. " termine " becomes "termine.TQ7"
  // and then absolute, while "alt.dat" keeps its extension.
  if (name.empty()) return name;
  if (!common::hasExtension(name)) name += ".TQ7";
  return common::absolutePath(name);
}

std::optional<std::string> askAppointmentFileName(std::string_view title, std::string_view label) {
  constexpr std::string_view mask = "*.TQ7";
  // The hook wins even while an application runs.
  if (loadFileDialogHooks().fileDialog) return loadFileDialogHooks().fileDialog(mask, title, label);
  if (textui::Application::current() != nullptr)
    return textui::fileDialog(std::string(mask), std::string(title), std::string(label), appointmentFileHistory);
  return common::prompter().askText(title, label, "", 79);
}

std::string askLoadFileName(bool mustExist) {
  std::optional<std::string> typed = askAppointmentFileName("Termine laden", "~D~ateiname");
  if (!typed) return {};
  std::string name = completeAppointmentFileName(*typed);
  if (name.empty()) return {};
  // Without mustExist a name that has no file yet is passed on without a message.
  if (mustExist && !common::fileExists(name)) {
    common::messageBox(common::MessageKind::error, "\x03" "Datei nicht gefunden!"_cp, {}, common::buttonOK);
    return {};
  }
  return name;
}

}  // namespace appointments
