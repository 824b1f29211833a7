/*
 * Turns the program's questions into modal dialogs and hands back the answer as an index, a text
 * or a code. Messages, text input and file errors go straight to shared helper functions; the
 * choice functions build their dialogs here. They wrap the text first, because its line count sets
 * the height of the dialog and the place of what lies below it. chooseWithLayout branches to a row
 * of buttons or to radio buttons, as the layout says. Wait notices open no dialog and go to the
 * hook.
 */
#include "common/dialog_prompter.h"

#include <algorithm>

#include "common/file_error_dialog.h"
#include "common/message_box.h"
#include "platform/cp437.h"
#include "textui/button.h"
#include "textui/cluster.h"
#include "textui/dialog_data.h"
#include "textui/list_viewer.h"
#include "textui/message_dialog.h"
#include "textui/scroll_bar.h"
#include "textui/static_text.h"

namespace common {

int DialogPrompter::showMessage(MessageKind kind, std::string_view text, unsigned buttons) {
  return showMessageBox(kind, text, buttons);
}

int DialogPrompter::choose(std::string_view title, std::string_view text, const std::vector<std::string>& entries) {
  using namespace textui;
  if (entries.empty()) return choiceCancelled;
  // At most ten rows are visible; 25 entries give a list of 10 rows that scrolls.
  int listHeight = std::clamp(static_cast<int>(entries.size()), 1, 10);
  std::size_t widest = 0;
  for (const std::string& e : entries) widest = std::max(widest, e.size());
  // Room for the widest entry plus margins: 50 characters give 58 columns, 20 give 28 and are
  // raised to 40, 90 give 98 and are cut to 76.
  int w = std::clamp(static_cast<int>(widest) + 8, 40, 76);
  // Wrapped at w - 6, the width of the StaticText below, so that the count matches what is drawn.
  // An empty text still takes one row.
  int textLines = std::max(1, static_cast<int>(layoutText(text, w - 6).size()));
  // With 2 text lines and 10 list rows h is 19: text in rows 1-2, list in 4-13, buttons from row
  // 16, frame in row 18.
  int h = textLines + listHeight + 7;
  Dialog d(Rect(0, 0, w, h), std::string(title));
  d.options |= ofCentered;
  d.insert(std::make_unique<StaticText>(Rect(3, 1, w - 3, 1 + textLines), std::string(text)));
  Rect lr(3, 2 + textLines, w - 4, 2 + textLines + listHeight);
  // The bar takes the single column right of the list and must exist before the list, which is
  // given a pointer to it.
  ScrollBar* bar = d.insert(std::make_unique<ScrollBar>(Rect(lr.b.x, lr.a.y, lr.b.x + 1, lr.b.y)));
  ListBox* list = d.insert(std::make_unique<ListBox>(lr, 1, bar));
  list->newList(entries);
  d.insert(std::make_unique<Button>(Rect(w - 26, h - 3, w - 16, h - 1), std::string("O~K~"), cmOK, bfDefault));
  d.insert(std::make_unique<Button>(Rect(w - 14, h - 3, w - 4, h - 1), std::string("Zurück"_cp), cmCancel, bfNormal));
  // Selected after everything is inserted, so that the keyboard starts in the list and not on a
  // button.
  list->select();
  if (runDialog(d) == cmCancel) return choiceCancelled;
  return list->focused();
}

namespace {

// The answer travels as firstAnswer plus the entry's index: the third button sends 0xF002.
constexpr textui::Command firstAnswer = 0xF000;  // above every command of the program
constexpr int answerButtonWidth = 14;

// Ends its modal run with the command of one of its answer buttons.
class AnswerDialog : public textui::Dialog {
 public:
  AnswerDialog(const textui::Rect& bounds, std::string heading, int answers)
      : Dialog(bounds, std::move(heading)), answers_(answers) {}
  void handleEvent(textui::Event& event) override {
    // Just the commands of existing buttons end the run, with three answers 0xF000 to 0xF002.
    // Everything else goes on to Dialog.
    if (event.what == textui::evCommand && event.message.command >= firstAnswer &&
        event.message.command < firstAnswer + answers_ && getState(textui::sfModal)) {
      endModal(event.message.command);
      clearEvent(event);
      return;
    }
    Dialog::handleEvent(event);
  }

 private:
  int answers_;
};

int chooseByButtons(std::string_view title, std::string_view text, const std::vector<std::string>& entries,
                    const ChoiceLayout& layout) {
  using namespace textui;
  // Five buttons take 70 columns and fit the 80 of the widest dialog; a sixth would need 84.
  const int count = std::min(static_cast<int>(entries.size()), 5);
  const int row = count * answerButtonWidth;
  // The lower bound keeps the button row inside the frame. Three buttons make a row of 42: the
  // default width is 48, and a layout width of 30 is raised to 46.
  const int w = std::clamp(layout.width > 0 ? layout.width : row + 6, std::max(20, row + 4), 80);
  const int textLines = std::max(1, static_cast<int>(layoutText(text, w - 4).size()));
  // One text line gives 7 rows: text in row 2, a blank row, buttons from row 4, frame in row 6.
  const int h = std::clamp(std::max(layout.height, textLines + 6), 6, 50);
  AnswerDialog d(Rect(0, 0, w, h), std::string(title), count);
  d.options |= ofCentered;
  d.helpCtx = layout.helpContext;
  d.insert(std::make_unique<StaticText>(Rect(2, 2, w - 2, 2 + textLines), std::string(text)));
  // A given left edge is pulled back until the row ends two columns before the right edge;
  // otherwise the row is centred, for w 48 and row 42 at column 3.
  int left = layout.buttonsLeft > 0 ? std::min(layout.buttonsLeft, w - 2 - row) : (w - row) / 2;
  Button* first = nullptr;
  for (int i = 0; i < count; ++i, left += answerButtonWidth) {
    auto* b = d.insert(std::make_unique<Button>(Rect(left, h - 3, left + answerButtonWidth, h - 1),
                                                entries[static_cast<std::size_t>(i)],
                                                static_cast<Command>(firstAnswer + i), i == 0 ? bfDefault : bfNormal));
    if (first == nullptr) first = b;
  }
  // Never null here: the caller turns away an empty entry list, so the loop ran at least once.
  first->select();
  const Command answer = runDialog(d);
  // A run ended by some other command, such as cmCancel, carries no index.
  if (answer < firstAnswer || answer >= firstAnswer + count) return choiceCancelled;
  return answer - firstAnswer;
}

}  // namespace

int DialogPrompter::chooseWithLayout(std::string_view title, std::string_view text,
                                     const std::vector<std::string>& entries, const ChoiceLayout& layout) {
  using namespace textui;
  // Must stay before the branch, since chooseByButtons relies on at least one entry.
  if (entries.empty()) return choiceCancelled;
  if (layout.asButtons) return chooseByButtons(title, text, entries, layout);
  const int count = std::min(static_cast<int>(entries.size()), 16);  // a cluster holds 16 items
  std::size_t widest = 0;
  for (int i = 0; i < count; ++i) widest = std::max(widest, entries[static_cast<std::size_t>(i)].size());
  // A width from the layout replaces the measured one; the next line holds both within 20 to 80
  // columns.
  int w = layout.width > 0 ? layout.width : std::clamp(static_cast<int>(widest) + 12, 30, 76);
  w = std::clamp(w, 20, 80);
  const int textLines = std::max(1, static_cast<int>(layoutText(text, w - 4).size()));
  // The frame, the text, the radio buttons right below it, the button with its shadow;
  // a larger layout height leaves room above the button.
  const int needed = textLines + count + 4;
  // Two text lines and five entries need 11 rows: text in 1-2, radio buttons in 3-7, button from
  // row 8. A layout height of 15 moves the button to row 12.
  const int h = std::clamp(std::max(layout.height, needed), 6, 50);
  Dialog d(Rect(0, 0, w, h), std::string(title));
  d.options |= ofCentered;
  d.helpCtx = layout.helpContext;
  d.insert(std::make_unique<StaticText>(Rect(2, 1, w - 2, 1 + textLines), std::string(text)));
  std::vector<std::string> items(entries.begin(), entries.begin() + count);
  auto* radio = d.insert(
      std::make_unique<RadioButtons>(Rect(3, 1 + textLines, w - 3, 1 + textLines + count), std::move(items)));
  radio->helpCtx = layout.helpContext;
  const int bw = 10;
  d.insert(std::make_unique<Button>(Rect((w - bw) / 2, h - 3, (w - bw) / 2 + bw, h - 1), std::string("O~k~"), cmOK,
                                    bfDefault));
  radio->select();
  if (runDialog(d) != cmOK) return choiceCancelled;
  // The index of the marked radio button, which equals the index in entries because the items were
  // copied from the front.
  return radio->value;
}

std::optional<std::string> DialogPrompter::askText(std::string_view title, std::string_view label,
                                                   std::string_view initial, std::size_t maxLength, bool secret) {
  return ask(TextQuestion{title, label, initial, maxLength, secret});
}

std::optional<std::string> DialogPrompter::ask(const TextQuestion& q) { return showInputBox(q); }

int DialogPrompter::reportFileError(std::string_view fileName, platform::DosError code) {
  return showFileErrorDialog(fileName, code);
}

// Without a hook the notice is dropped.
void DialogPrompter::showWaitNotice(std::string_view text) {
  if (onWaitNotice) onWaitNotice(text);
}

void DialogPrompter::hideWaitNotice() {
  if (onWaitNotice) onWaitNotice({});
}

}  // namespace common
