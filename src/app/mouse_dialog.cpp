/*
 * Runs the mouse settings dialog and applies its result to the application. The delay takes a
 * different path from the other settings: a scroll bar change goes straight through setDelay, so
 * that it can be tried on the test field while the dialog is open, and a result other than cmOK
 * has to put the old value back. The radio buttons and the check box are read only after cmOK, and
 * saving comes last, when all values are in place.
 */
#include "app/mouse_dialog.h"

#include <algorithm>
#include <iterator>
#include <memory>

#include "app/colour_file.h"
#include "app/colour_settings.h"
#include "app/commands.h"
#include "app/main_application.h"
#include "platform/cp437.h"
#include "textui/backend/mouse_clicks.h"
#include "textui/button.h"
#include "textui/cluster.h"
#include "textui/label.h"
#include "textui/scroll_bar.h"

namespace app {

using namespace textui;

namespace {

constexpr HelpContext hcMouseDialog = 1630, hcSwapButtons = 1631, hcRightButton = 1632;
// The label colours of the dialog: normal and highlighted.
constexpr char kTestFieldPalette[] = "\x07\x08";

// Clamps first, so that the stored ticks and the milliseconds given to the application agree.
void setDelay(MainApplication& application, int ticks) {
  application.mouse.doubleClickTicks = std::clamp(ticks, minDoubleClickTicks, maxDoubleClickTicks);
  application.setDoubleClickDelay(MouseClicks::ticksToMs(application.mouse.doubleClickTicks));
}

class MouseDialog : public Dialog {
 public:
  explicit MouseDialog(MainApplication& application)
      : Dialog(Rect(0, 0, 54, 12), "Maus Einstellungen"), application_(application) {
    options |= ofCentered;
    helpCtx = hcMouseDialog;
    // Inserted before its label, which takes the radio_ pointer. The order of the texts must match
    // rightButtonChoices, because the button's position is used as the index into that table.
    radio_ = insert(std::make_unique<RadioButtons>(
        Rect(3, 3, 22, 8), std::vector<std::string>{"Nichts", "Datei-Laden", "Datei-Heute", "Kalender-Laden",
                                                     "Kal.-Anzeigen"}));
    radio_->helpCtx = hcRightButton;
    insert(std::make_unique<Label>(Rect(2, 2, 21, 3), "~R~echter Knopf:", radio_));
    insert(std::make_unique<DoubleClickTestField>(Rect(24, 3, 51, 4)));
    bar_ = insert(std::make_unique<ScrollBar>(Rect(24, 4, 51, 5)));
    bar_->options |= ofSelectable;  // the arrow keys move it too
    bar_->helpCtx = hcMouseDialog;
    bar_->setParams(application.mouse.doubleClickTicks, minDoubleClickTicks, maxDoubleClickTicks, 20, 1);
    insert(std::make_unique<Label>(Rect(23, 2, 42, 3), "~M~aus Doppel-Klick", bar_));
    swap_ = insert(std::make_unique<CheckBoxes>(Rect(24, 6, 51, 7),
                                                std::vector<std::string>{std::string("Knöpfe ~v~ertauschen"_cp)}));
    swap_->helpCtx = hcSwapButtons;
    auto ok = std::make_unique<Button>(Rect(27, 9, 37, 11), "O~K~", cmOK, bfDefault);
    ok->helpCtx = hcOkButton;
    insert(std::move(ok));
    insert(backButton(Rect(39, 9, 49, 11)));

    // A command that is not in the table selects index 0, so leaving with cmOK then replaces it by
    // the first choice.
    const auto* chosen = std::find(std::begin(rightButtonChoices), std::end(rightButtonChoices),
                                   static_cast<int>(application.rightButtonCommand));
    const auto choice = static_cast<std::uint16_t>(
        chosen == std::end(rightButtonChoices) ? 0 : std::distance(std::begin(rightButtonChoices), chosen));
    radio_->setData(&choice);  // the choice and the focus on it
    swap_->value = application.mouse.swapButtons ? 1 : 0;
    radio_->select();
  }

  RadioButtons* radio() const { return radio_; }
  CheckBoxes* swap() const { return swap_; }

  void handleEvent(Event& event) override {
    Dialog::handleEvent(event);
    // The test field tries the new delay at once.
    if (event.what == evBroadcast && event.message.command == cmScrollBarChanged && event.message.infoPtr == bar_)
      setDelay(application_, bar_->value());
  }

 private:
  MainApplication& application_;
  RadioButtons* radio_;
  ScrollBar* bar_;
  CheckBoxes* swap_;
};

}  // namespace

DoubleClickTestField::DoubleClickTestField(const Rect& bounds) : View(bounds) {}

void DoubleClickTestField::draw() {
  std::string text(doubleClickTestText);
  // Pads or cuts the text to the view's width. The dialog's field spans columns 24 to 51, 27
  // cells, which is the length of the test text. The max keeps a negative width from becoming a
  // huge size.
  text.resize(static_cast<std::size_t>(std::max(0, size().x)), ' ');
  writeStr(0, 0, text, mapColor(lit_ ? 2 : 1));
}

void DoubleClickTestField::handleEvent(Event& event) {
  View::handleEvent(event);
  if (event.what == evMouseDown) {
    if (event.mouse.doubleClick) {
      lit_ = !lit_;
      drawView();
    }
    // A single press is consumed too, without changing the colour.
    clearEvent(event);
  }
}

// The explicit length 2 leaves out the string's terminating zero; draw asks for colour 1 or 2.
Palette DoubleClickTestField::getPalette() const { return Palette(kTestFieldPalette, 2); }

void runMouseDialog(MainApplication& application) {
  // Taken before the dialog opens, since the scroll bar overwrites the application's value.
  const int delayBefore = application.mouse.doubleClickTicks;
  MouseDialog dialog(application);
  if (application.executeDialog(dialog) != cmOK) {
    setDelay(application, delayBefore);
    return;
  }
  // The limit keeps the index inside the table.
  const std::size_t choice = std::min<std::size_t>(dialog.radio()->value, std::size(rightButtonChoices) - 1);
  application.rightButtonCommand = rightButtonChoices[choice];
  // Bit 0 belongs to the only check box.
  application.mouse.swapButtons = (dialog.swap()->value & 1) != 0;
  application.backend().setMouseButtonsSwapped(application.mouse.swapButtons);
  saveColourSettings(application);
}

}  // namespace app
