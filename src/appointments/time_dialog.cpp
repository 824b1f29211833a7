/*
 * Asks for a time of day in a small modal dialog and maps its three ways out to a time value. The
 * text is parsed while OK is being validated, and the result is kept in the dialog, so askTime
 * reads it from there and not from the data record.
 */
#include "appointments/time_dialog.h"

#include "appointments/number_input_line.h"
#include "appointments/time_text.h"
#include "platform/cp437.h"
#include "textui/application.h"
#include "textui/button.h"
#include "textui/dialog_data.h"
#include "textui/label.h"
#include "textui/static_text.h"

namespace appointments {

using textui::Rect;

namespace {

class TimeDialog : public textui::Dialog {
 public:
  TimeDialog() : Dialog(Rect(0, 0, 43, 7), "Zeit eingeben:") {
    options |= textui::ofCentered;
    time_ = insert(std::make_unique<NumberInputLine>(Rect(22, 2, 29, 3), 5));
    time_->helpCtx = hcTimeInput;
    insert(std::make_unique<textui::Label>(Rect(12, 2, 21, 3), "~U~hrzeit:", time_));
    insert(std::make_unique<textui::StaticText>(Rect(30, 2, 31, 3), "h"));
    insert(textui::okButton(Rect(4, 4, 14, 6)));
    insert(textui::backButton(Rect(16, 4, 26, 6)));
    auto* clear = insert(std::make_unique<textui::Button>(Rect(28, 4, 38, 6), std::string("~L~öschen"_cp),
                                                          textui::cmNo, textui::bfNormal));
    clear->helpCtx = hcTimeClear;
    time_->select();
  }

  bool valid(textui::Command command) override {
    // Only OK parses the text, so an unreadable entry does not stop the user from clearing the
    // time or going back.
    if (command != textui::cmOK) return Dialog::valid(command);
    typed_ = parseTimeText(time_->text());
    // parseTimeText has already shown the error when there is no value, and the base class is then
    // not asked. An empty field does yield a value, noTimeValue, and passes.
    return typed_.has_value() && Dialog::valid(command);
  }

  std::uint16_t typed() const { return typed_.value_or(noTimeValue); }

 private:
  NumberInputLine* time_;
  std::optional<std::uint16_t> typed_;
};

}  // namespace

std::uint16_t askTime(std::uint16_t time) {
  textui::Application* app = textui::Application::current();
  if (app == nullptr) return time;
  TimeDialog dialog;
  textui::DataRecord rec;
  // 65280 is 255 * 256, the first value whose hour byte is 255, meaning no time. Below it the
  // field is filled in: 2309 is 9 * 256 + 5 and shows as "09:05".
  rec.putString(time >= 65280 ? std::string() : timeValueText(time), 5);
  switch (app->executeDialog(dialog, rec.data())) {
    case textui::cmOK:
      return dialog.typed();
    case textui::cmNo:
      return noTimeValue;
    default:
      return time;
  }
}

}  // namespace appointments
