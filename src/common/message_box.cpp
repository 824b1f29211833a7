/*
 * Turns the common message and input calls into textui dialogs. The message overload with
 * placeholders fills them first and then goes through the plain one, so both share one path to the
 * dialog, while the two input boxes each call textui themselves.
 */
#include "common/message_box.h"

#include "textui/message_dialog.h"

namespace common {

int showMessageBox(MessageKind kind, std::string_view text, unsigned buttons) {
  // The button bits are the framework's.
  static_assert(buttonYes == textui::mbYes && buttonNo == textui::mbNo && buttonOK == textui::mbOK &&
                buttonCancel == textui::mbCancel);
  // The button bits go through unconverted, which is right only as long as the assertion above
  // holds.
  return textui::messageDialog(std::string(messageTitle(kind)), text, buttons);
}

int showMessageBox(MessageKind kind, std::string_view format, std::initializer_list<MessageArg> args,
                   unsigned buttons) {
  return showMessageBox(kind, formatMessage(format, args), buttons);
}

std::optional<std::string> showInputBox(std::string_view title, std::string_view label, std::string_view initial,
                                        std::size_t maxLength, bool secret) {
  return textui::inputDialog(std::string(title), label, initial, maxLength, secret);
}

std::optional<std::string> showInputBox(const TextQuestion& q) {
  textui::InputOptions options;
  options.secret = q.secret;
  options.helpContext = q.helpContext;
  options.typedAhead = q.typedAhead;
  return textui::inputDialog(std::string(q.title), q.label, q.initial, q.maxLength, options);
}

}  // namespace common
