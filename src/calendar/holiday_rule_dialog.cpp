/*
 * Edits a single holiday rule in a modal dialog. The constructor fills the controls from the form
 * that formOfRule makes of the rule, and choosing another kind swaps the visible inputs. On OK,
 * valid() passes the fields to acceptRuleForm, which writes the checked result into the dialog's
 * own copy, rule_. The calendar's rule list stays as it is until editHolidayRule sees cmOK, puts
 * that copy into the list and announces the edit, so leaving the dialog any other way changes no
 * rule.
 */
#include "calendar/holiday_rule_dialog.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "calendar/calendar_broadcasts.h"
#include "common/out_of_memory.h"
#include "platform/cp437.h"
#include "textui/application.h"
#include "textui/button.h"
#include "textui/label.h"
#include "textui/scroll_bar.h"
#include "textui/static_text.h"

namespace calendar {

namespace {

using textui::Rect;

constexpr textui::HelpContext hcRuleKind = 1445, hcFirstYear = 1451, hcLastYear = 1452, hcActive = 1453,
                              hcDistance = 1454, hcDate = 1455, hcWeekday = 1456, hcOk = 1300, hcBack = 1301;

// Radio buttons that switch the inputs as soon as another kind is chosen.
class KindButtons : public textui::RadioButtons {
 public:
  // The order of the five captions is the order of RuleKindChoice, because the item number is cast
  // straight to that enum. A new kind has to be added in the same place in both.
  KindButtons(const Rect& bounds, std::function<void(int)> changed)
      : RadioButtons(bounds, {"Ad~v~ent", "~O~stern", "~D~atum", "~W~ochentag", "~S~chaltjahr"}),
        changed_(std::move(changed)) {}
  // The base class takes the item first and the callback follows, so a callback that asks the
  // cluster for its value does not run ahead of it.
  void press(int item) override {
    RadioButtons::press(item);
    changed_(item);
  }
  void movedTo(int item) override {
    RadioButtons::movedTo(item);
    changed_(item);
  }

 private:
  std::function<void(int)> changed_;
};

void setVisible(textui::View* view, bool visible) {
  if (visible) view->show();
  else view->hide();
}

}  // namespace

// at() throws when the index is past the list, so a caller has to check it first, as
// editHolidayRule does. The calendar is kept by pointer and must outlive the dialog, while the
// rule is copied.
HolidayRuleDialog::HolidayRuleDialog(CalendarDefinition& cal, std::size_t ruleIndex)
    : Dialog(Rect(0, 0, kWidth, kHeight), cal.holidayRules().at(ruleIndex).name), calendar_(&cal),
      rule_(cal.holidayRules().at(ruleIndex).rule) {
  options |= textui::ofCentered;
  const HolidayRuleForm start = formOfRule(cal, rule_);

  // The callback reaches the distance, date and weekday views through this, and those pointers are
  // set further down. Nothing may press or move the buttons before they have been inserted.
  kinds_ = insert(std::make_unique<KindButtons>(Rect(2, 4, 18, 10), [this](int item) {
    showInputsOf(static_cast<RuleKindChoice>(item));
  }));
  kinds_->helpCtx = hcRuleKind;

  firstYear_ = insert(std::make_unique<textui::InputLine>(Rect(30, 3, 36, 4), yearFieldLength));
  firstYear_->helpCtx = hcFirstYear;
  insert(std::make_unique<textui::Label>(Rect(20, 3, 30, 4), "~1~. Jahr:", firstYear_));
  lastYear_ = insert(std::make_unique<textui::InputLine>(Rect(51, 3, 58, 4), yearFieldLength));
  lastYear_->helpCtx = hcLastYear;
  insert(std::make_unique<textui::Label>(Rect(36, 3, 51, 4), "~L~etztes Jahr:", lastYear_));

  active_ = insert(std::make_unique<textui::CheckBoxes>(Rect(20, 5, 30, 6), std::vector<std::string>{"~A~ktiv"}));
  active_->helpCtx = hcActive;

  distance_ = insert(std::make_unique<textui::InputLine>(Rect(30, 7, 36, 8), distanceFieldLength));
  distance_->helpCtx = hcDistance;
  distanceViews_[0] = insert(std::make_unique<textui::Label>(Rect(20, 7, 30, 8), "A~b~stand:", distance_));
  distanceViews_[1] = insert(std::make_unique<textui::StaticText>(Rect(36, 7, 43, 8), "Tag(e)"));

  // The date input starts at the same place as the distance input, column 30 of row 7. The two
  // overlap, so showInputsOf must never show both.
  date_ = insert(std::make_unique<textui::InputLine>(Rect(30, 7, 45, 8), dateFieldLength));
  date_->helpCtx = hcDate;
  dateLabel_ = insert(std::make_unique<textui::Label>(Rect(20, 7, 30, 8), "Da~t~um :", date_));

  // The scroll bar is made before the list because the list box takes its pointer. It is also kept
  // in weekdayViews_, so that it disappears together with the list.
  auto* bar = insert(std::make_unique<textui::ScrollBar>(Rect(45, 9, 46, 13)));
  weekdays_ = insert(std::make_unique<textui::ListBox>(Rect(30, 9, 45, 13), 1, bar));
  weekdays_->helpCtx = hcWeekday;
  weekdays_->newList(cal.weekdayNames());
  weekdayViews_[0] = insert(std::make_unique<textui::Label>(Rect(19, 9, 30, 10), "Wo~c~hentag:", weekdays_));
  weekdayViews_[1] = bar;

  auto ok = std::make_unique<textui::Button>(Rect(47, 7, 57, 9), "O~K~", textui::cmOK, textui::bfDefault);
  ok->helpCtx = hcOk;
  insert(std::move(ok));
  auto back = textui::backButton(Rect(47, 10, 57, 12));
  back->helpCtx = hcBack;
  insert(std::move(back));

  // Both lines are made once, from the stored rule, and do not follow the fields while the user
  // types.
  insert(std::make_unique<textui::StaticText>(Rect(2, 13, 58, 14), oldSettingText(rule_)));
  insert(std::make_unique<textui::StaticText>(Rect(2, 14, 58, 15),
                                              cal.describeRule(static_cast<int>(ruleIndex))));

  firstYear_->setText(start.firstYear);
  lastYear_->setText(start.lastYear);
  active_->value = start.active ? 1 : 0;
  distance_->setText(start.distance);
  date_->setText(start.date);
  // A calendar may have fewer weekday names than the rule's number needs: with five names, weekday
  // 5 or 6 leaves the focus where it is.
  if (start.weekday < weekdays_->range()) weekdays_->focusItem(start.weekday);
  // setData reads the value through a pointer as a 16-bit number, so the enum is first copied into
  // a variable of that width.
  auto kind = static_cast<std::uint16_t>(start.kind);
  kinds_->setData(&kind);
  // Sets the starting visibility. It touches the inputs of all kinds, so it has to come after the
  // last of them is inserted.
  showInputsOf(start.kind);
  kinds_->select();
}

RuleKindChoice HolidayRuleDialog::kind() const { return static_cast<RuleKindChoice>(kinds_->value); }

// Advent and Easter show the distance, a date rule the date, a weekday rule the date and the
// weekday list, and the leap day none of these. Hidden inputs keep their contents, so switching
// kinds back and forth loses nothing typed. The lock holds drawing back until the whole set has
// been switched.
void HolidayRuleDialog::showInputsOf(RuleKindChoice kind) {
  const bool distance = kind == RuleKindChoice::advent || kind == RuleKindChoice::easter;
  const bool date = kind == RuleKindChoice::date || kind == RuleKindChoice::weekday;
  const bool weekday = kind == RuleKindChoice::weekday;
  lock();
  setVisible(distance_, distance);
  for (textui::View* v : distanceViews_) setVisible(v, distance);
  setVisible(date_, date);
  setVisible(dateLabel_, date);
  setVisible(weekdays_, weekday);
  for (textui::View* v : weekdayViews_) setVisible(v, weekday);
  unlock();
}

// Reads hidden inputs too; acceptRuleForm looks only at those that belong to the kind. Bit 0 of
// the check boxes is their single item, the active flag.
HolidayRuleForm HolidayRuleDialog::form() const {
  HolidayRuleForm f;
  f.kind = kind();
  f.firstYear = firstYear_->text();
  f.lastYear = lastYear_->text();
  f.active = (active_->value & 1) != 0;
  f.distance = distance_->text();
  f.date = date_->text();
  f.weekday = weekdays_->focused();
  return f;
}

// The fields are checked for OK alone, so a wrong entry does not stop the user from cancelling. A
// false result keeps the dialog open, and rule_ is then still the earlier one.
bool HolidayRuleDialog::valid(textui::Command command) {
  if (!Dialog::valid(command)) return false;
  return command != textui::cmOK || acceptRuleForm(*calendar_, form(), rule_);
}

bool editHolidayRule(CalendarDefinition& cal, std::size_t ruleIndex) {
  textui::Application* app = textui::Application::current();
  if (app == nullptr || ruleIndex >= cal.holidayRules().size()) return false;
  auto dialog = common::makeOrReport<HolidayRuleDialog>(cal, ruleIndex);
  if (!dialog || app->executeDialog(*dialog) != textui::cmOK) return false;
  // The whole entry is copied and just its rule record exchanged, which keeps the holiday's name.
  // The replacement comes before the announcement, so that a view reacting to it already reads the
  // new rule.
  HolidayRule changed = cal.holidayRules()[ruleIndex];
  changed.rule = dialog->rule();
  cal.replaceRule(ruleIndex, std::move(changed));
  announceCalendarEdit(cal);
  return true;
}

}  // namespace calendar
