/*
 * Builds message and input dialogs and runs them through the current application. The make
 * functions only assemble a centred or placed Dialog, while messageDialog, messageDialogAt and
 * inputDialog also run it and return the answer. All running goes through runDialog, which answers
 * cmCancel when no application exists, so callers see that case as a cancelled dialog. Text for
 * the input dialog travels in a data record whose field size must be the same when it is written
 * and read back.
 */
#include "textui/message_dialog.h"

#include <algorithm>
#include <vector>

#include "platform/cp437.h"
#include "textui/application.h"
#include "textui/button.h"
#include "textui/control_commands.h"
#include "textui/desktop.h"
#include "textui/dialog_data.h"
#include "textui/input_line.h"
#include "textui/label.h"
#include "textui/static_text.h"

namespace textui {

namespace {
struct ButtonSpec {
  unsigned flag;
  std::string_view title;
  Command command;
};
constexpr int kButtonWidth = 10, kButtonGap = 2;
}  // namespace

Command runDialog(Dialog& dialog, void* data) {
  Application* app = Application::current();
  if (app == nullptr) return cmCancel;
  return app->executeDialog(dialog, data);
}

// The caller must supply bounds large enough, as nothing is widened here. The text gets w - 5
// columns and h - 5 rows, figures messageDialog repeats when it chooses the size.
std::unique_ptr<Dialog> makeMessageDialog(const Rect& bounds, std::string title, std::string_view text,
                                          unsigned buttons, bool centred) {
  auto d = std::make_unique<Dialog>(bounds, std::move(title));
  if (centred) d->options |= ofCentered;
  d->helpCtx = hcMessageBox;
  int w = bounds.width(), h = bounds.height();
  d->insert(std::make_unique<StaticText>(Rect(3, 2, w - 2, h - 3), std::string(text)));
  // The order of this table is the order on screen and decides which button becomes the default,
  // whatever the order of the flags in the call.
  const ButtonSpec specs[] = {{mbYes, "~J~a", cmYes},
                              {mbNo, "~N~ein", cmNo},
                              {mbOK, "O~K~", cmOK},
                              {mbCancel, "Zurück"_cp, cmCancel}};
  std::vector<const ButtonSpec*> chosen;
  for (const ButtonSpec& s : specs)
    if ((buttons & s.flag) != 0) chosen.push_back(&s);
  int n = static_cast<int>(chosen.size());
  int total = n * kButtonWidth + (n > 0 ? (n - 1) * kButtonGap : 0);
  // Two buttons take 2 * 10 + 2 = 22 columns; in a box 40 wide they start at 9 and 21, leaving 9
  // columns on either side.
  int x = (w - total) / 2;
  bool first = true;
  for (const ButtonSpec* s : chosen) {
    d->insert(std::make_unique<Button>(Rect(x, h - 3, x + kButtonWidth, h - 1), std::string(s->title), s->command,
                                       first ? bfDefault : bfNormal));
    first = false;
    x += kButtonWidth + kButtonGap;
  }
  return d;
}

Command messageDialog(std::string title, std::string_view text, unsigned buttons) {
  // Four buttons need more than the 40 columns; the box widens instead of cutting them.
  int n = 0;
  // Clears the lowest set bit on each turn and so counts the buttons; the mask drops flags without
  // a button, which would otherwise widen the box for nothing.
  for (unsigned b = buttons & (mbYes | mbNo | mbOK | mbCancel); b != 0; b &= b - 1) ++n;
  // Four buttons need 40 + 6 + 4 = 50 columns, while three need 38 and stay within the usual 40.
  int width = std::max(kMessageWidth, n * kButtonWidth + (n - 1) * kButtonGap + 4);
  // A text longer than the box's four lines (a long path in a file error) makes the box
  // taller, up to the desktop's height, so that the question at its end stays in sight.
  int height = kMessageHeight;
  // Must wrap at the width the StaticText will have, from column 3 to width - 2, or the row count
  // would not match what is shown.
  const int textRows = static_cast<int>(layoutText(text, width - 5).size());
  if (textRows > kMessageHeight - 5) {
    // Seven rows of text give a height of 12. The inner max below keeps a very low desktop from
    // shrinking the box under its normal height.
    height = textRows + 5;
    if (Application* app = Application::current(); app != nullptr && app->desktop() != nullptr)
      height = std::min(height, std::max(kMessageHeight, app->desktop()->size().y));
  }
  auto d = makeMessageDialog(Rect(0, 0, width, height), std::move(title), text, buttons, true);
  return runDialog(*d);
}

Command messageDialogAt(const Rect& bounds, std::string title, std::string_view text, unsigned buttons) {
  auto d = makeMessageDialog(bounds, std::move(title), text, buttons, false);
  return runDialog(*d);
}

std::unique_ptr<Dialog> makeInputDialog(std::string title, std::string_view label, std::string_view initial,
                                        std::size_t maxLength, const InputOptions& options) {
  auto d = std::make_unique<Dialog>(Rect(0, 0, 60, 8), std::move(title));
  d->options |= ofCentered;
  d->helpCtx = options.helpContext != 0 ? options.helpContext : hcInputBox;
  // A label too long for the box is cut, so that the input line keeps 11 columns.
  int labelEnd = std::min(3 + cstrLen(label), 46);
  // A label 5 columns wide ends at 8, so the input runs from 9 to 58. It is inserted before the
  // label because the label needs a pointer to it.
  auto line = std::make_unique<InputLine>(Rect(labelEnd + 1, 2, 58, 3), maxLength);
  line->secret = options.secret;
  line->selectWhenFocused = !options.typedAhead;
  InputLine* input = d->insert(std::move(line));
  d->insert(std::make_unique<Label>(Rect(2, 2, labelEnd, 3), std::string(label), input));
  d->insert(std::make_unique<Button>(Rect(36, 5, 46, 7), std::string("O~K~"), cmOK, bfDefault));
  d->insert(std::make_unique<Button>(Rect(48, 5, 58, 7), std::string("Zurück"_cp), cmCancel, bfNormal));
  input->setText(initial);
  input->select();
  return d;
}

std::unique_ptr<Dialog> makeInputDialog(std::string title, std::string_view label, std::string_view initial,
                                        std::size_t maxLength, bool secret) {
  InputOptions options;
  options.secret = secret;
  return makeInputDialog(std::move(title), label, initial, maxLength, options);
}

std::optional<std::string> inputDialog(std::string title, std::string_view label, std::string_view initial,
                                       std::size_t maxLength, bool secret) {
  InputOptions options;
  options.secret = secret;
  return inputDialog(std::move(title), label, initial, maxLength, options);
}

std::optional<std::string> inputDialog(std::string title, std::string_view label, std::string_view initial,
                                       std::size_t maxLength, const InputOptions& options) {
  auto d = makeInputDialog(std::move(title), label, initial, maxLength, options);
  DataRecord rec;
  // The record carries the initial text into the dialog and the edited text out. Both calls cap
  // the field at 255, so a larger maxLength still yields at most that much.
  rec.putString(initial, std::min<std::size_t>(maxLength, 255));
  // Any answer other than cmCancel counts as accepted; an empty text is then returned as an empty
  // string, distinct from nullopt.
  if (runDialog(*d, rec.data()) == cmCancel) return std::nullopt;
  return DataReader(rec.data()).string(std::min<std::size_t>(maxLength, 255));
}

}  // namespace textui
