/*
 * Shows a file's time grid settings in a modal dialog and applies them when they pass the check.
 * The values go through a TimeGridForm: show() puts one into the controls before the dialog runs,
 * and form() collects one when OK is validated. The checked settings wait in the dialog until
 * editTimeGrid applies them after it has closed, so the file stays unchanged while the user is
 * typing or if the dialog is left another way.
 */
#include "appointments/time_grid_dialog.h"

#include <memory>
#include <optional>
#include <string>

#include "appointments/number_input_line.h"
#include "appointments/time_grid_form.h"
#include "platform/cp437.h"
#include "textui/application.h"
#include "textui/button.h"
#include "textui/cluster.h"
#include "textui/dialog.h"
#include "textui/dialog_data.h"
#include "textui/label.h"
#include "textui/static_text.h"

namespace appointments {

using textui::Rect;

namespace {

constexpr textui::HelpContext hcTimeGridDialog = 1350;

// The caption lists need real std::string elements, and a string_view does not convert to one
// implicitly.
std::string cp(std::string_view s) { return std::string(s); }

class TimeGridDialog : public textui::Dialog {
 public:
  // The controls start without the file's values; show() has to be called before the dialog runs.
  explicit TimeGridDialog(const storage::FileSettings& base) : Dialog(Rect(0, 0, 54, 18), "Zeitraster"), base_(base) {
    options |= textui::ofCentered;
    helpCtx = hcTimeGridDialog;
    shift_ = insert(std::make_unique<textui::RadioButtons>(Rect(2, 3, 17, 5),
                                                           std::vector<std::string>{"~h~inten", "~v~orne"}));
    insert(std::make_unique<textui::Label>(Rect(2, 2, 16, 3), "Verschieben:", shift_));
    firstChange_ = insert(std::make_unique<textui::CheckBoxes>(
        Rect(19, 3, 51, 5), std::vector<std::string>{"~T~ag wechseln", cp("~F~eiertage überspringen"_cp)}));
    insert(std::make_unique<textui::Label>(Rect(19, 2, 32, 3), "Zuerst nach", firstChange_));
    confirm_ = insert(std::make_unique<textui::RadioButtons>(
        Rect(2, 7, 22, 10), std::vector<std::string>{"Jede Verlegung", "Nur Tagwechsel", "nein"}));
    insert(std::make_unique<textui::Label>(Rect(2, 6, 16, 7), cp("~B~estätigen:"_cp), confirm_));
    insert(std::make_unique<textui::StaticText>(Rect(25, 6, 33, 7), "Raster:"));
    step_ = insert(std::make_unique<NumberInputLine>(Rect(38, 7, 43, 8), 3));
    insert(std::make_unique<textui::Label>(Rect(25, 7, 37, 8), "~A~bstand:", step_));
    insert(std::make_unique<textui::StaticText>(Rect(44, 7, 48, 8), "min"));
    start_ = insert(std::make_unique<NumberInputLine>(Rect(38, 8, 45, 9), 5));
    insert(std::make_unique<textui::Label>(Rect(25, 8, 37, 9), "~S~tartzeit:", start_));
    insert(std::make_unique<textui::StaticText>(Rect(46, 8, 49, 9), "hh"));
    end_ = insert(std::make_unique<NumberInputLine>(Rect(38, 9, 45, 10), 5));
    insert(std::make_unique<textui::Label>(Rect(25, 9, 37, 10), "~E~ndzeit:", end_));
    insert(std::make_unique<textui::StaticText>(Rect(46, 9, 49, 10), "hh"));
    insert(std::make_unique<textui::StaticText>(Rect(2, 11, 22, 12), "Voreinstellungen:"));
    priority_ = insert(std::make_unique<NumberInputLine>(Rect(15, 12, 22, 13), 5));
    insert(std::make_unique<textui::Label>(Rect(2, 12, 14, 13), cp("~P~riorität:"_cp), priority_));
    mayMove_ = insert(std::make_unique<textui::CheckBoxes>(Rect(25, 12, 51, 13),
                                                           std::vector<std::string>{"Ve~r~schieben erlaubt"}));
    insert(textui::okButton(Rect(14, 15, 24, 17)));
    insert(textui::backButton(Rect(28, 15, 38, 17)));
    shift_->select();
  }

  bool valid(textui::Command command) override {
    if (command != textui::cmOK) return Dialog::valid(command);
    // Validation works on a fresh copy of the controls and may swap start and end in it. The
    // result is assigned on each attempt, so a refused OK also discards settings accepted earlier.
    TimeGridForm f = form();
    accepted_ = validateTimeGridForm(f, base_);
    // A swap agreed to shows in the dialog.
    start_->setText(f.start);
    end_->setText(f.end);
    return accepted_.has_value() && Dialog::valid(command);
  }

  // The inverse of form(): the radio positions and check box bits used here must be the ones
  // decoded there, and both depend on the order of the captions in the constructor.
  void show(const TimeGridForm& f) {
    shift_->value = f.shiftLater ? 0 : 1;
    // One bit per box, in caption order: bit 0 changes the day first, bit 1 skips holidays. Both
    // ticked gives 1 | 2 = 3.
    firstChange_->value = static_cast<std::uint16_t>((f.changeDayFirst ? 1 : 0) | (f.skipHolidays ? 2 : 0));
    confirm_->value = f.confirmMode;
    step_->setText(f.step);
    start_->setText(f.start);
    end_->setText(f.end);
    priority_->setText(f.priority);
    mayMove_->value = f.defaultMayMove ? 1 : 0;
  }

  // Takes the texts exactly as typed, without judging them; validateTimeGridForm does the parsing
  // and the range checks.
  TimeGridForm form() const {
    TimeGridForm f;
    f.shiftLater = shift_->value == 0;
    f.changeDayFirst = (firstChange_->value & 1) != 0;
    f.skipHolidays = (firstChange_->value & 2) != 0;
    f.confirmMode = static_cast<std::uint8_t>(confirm_->value);
    f.step = step_->text();
    f.start = start_->text();
    f.end = end_->text();
    f.priority = priority_->text();
    f.defaultMayMove = (mayMove_->value & 1) != 0;
    return f;
  }

  // Empty until an OK has passed validateTimeGridForm.
  const std::optional<storage::FileSettings>& accepted() const { return accepted_; }

 private:
  // A copy of the settings at opening time. It supplies the fields that the form does not show, so
  // that they survive the edit.
  storage::FileSettings base_;
  // The control pointers do not own anything: insert() takes the unique_ptr and returns the raw
  // pointer, so they are usable only as long as the dialog holds its controls.
  textui::RadioButtons* shift_;
  textui::CheckBoxes* firstChange_;
  textui::RadioButtons* confirm_;
  NumberInputLine* step_;
  NumberInputLine* start_;
  NumberInputLine* end_;
  NumberInputLine* priority_;
  textui::CheckBoxes* mayMove_;
  std::optional<storage::FileSettings> accepted_;
};

}  // namespace

bool editTimeGrid(storage::AppointmentFile& file) {
  textui::Application* app = textui::Application::current();
  if (app == nullptr) return false;
  TimeGridDialog dialog(file.settings);
  dialog.show(timeGridFormOf(file.settings));
  // No data record is passed, because show() has already filled the controls. The test of
  // accepted() guards the dereference below.
  if (app->executeDialog(dialog) != textui::cmOK || !dialog.accepted()) return false;
  applyTimeGrid(file, *dialog.accepted());
  return true;
}

}  // namespace appointments
