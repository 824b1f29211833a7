/*
 * Asks whether a failed file operation should be repeated, and ties the framework's error hooks to
 * the program's own reports.
 */
#include "common/file_error_dialog.h"

#include "common/file_error.h"
#include "common/message_box.h"
#include "common/out_of_memory.h"
#include "common/prompter.h"
#include "textui/collection.h"
#include "textui/editor.h"
#include "textui/stream.h"

namespace common {

int showFileErrorDialog(std::string_view fileName, platform::DosError code) {
  int answer = showMessageBox(MessageKind::error, fileErrorMessage(fileName, code), buttonsYesNoCancel);
  return answer == cmYes ? retryAnswer : giveUpAnswer;
}

// The stream and list hooks look up prompter() when an error occurs, so a Prompter installed later
// is used too.
void routeFrameworkErrorsToPrompter() {
  textui::setStreamErrorHook([](std::string_view name, platform::DosError code) {
    return prompter().reportFileError(name, code) == retryAnswer;
  });
  textui::setListErrorHook([](textui::ListError) {
    prompter().showMessage(MessageKind::error, "Listenfehler!", buttonOK);
  });
  // Replaces the editor's hook for all its dialogs, so every kind but outOfMemory must be passed
  // on to the default.
  textui::Editor::setDialogHook([](textui::EditorDialog dialog, void* info) -> textui::Command {
    if (dialog == textui::EditorDialog::outOfMemory) {
      reportOutOfMemory();
      return textui::cmOK;
    }
    return textui::defaultEditorDialog(dialog, info);
  });
}

}  // namespace common
