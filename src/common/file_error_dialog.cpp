#include "common/file_error_dialog.h"

#include "common/file_error.h"
#include "common/message_box.h"

namespace common {

int showFileErrorDialog(std::string_view fileName, platform::DosError code) {
  int answer = showMessageBox(MessageKind::error, fileErrorMessage(fileName, code), buttonsYesNoCancel);
  return answer == cmYes ? retryAnswer : giveUpAnswer;
}

}  // namespace common
