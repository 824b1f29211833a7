/*
 * Lets the user edit a recurrence rule in one modal dialog per rule family. runRecurrenceDialog
 * builds the dialog through makeDialog, runs it, and changes the caller's rule only on OK or
 * Clear. A common base class holds a working copy of the rule and places the shared controls; on
 * OK its valid asks the derived checkKind for kind and parameters, then adds count, holiday shift
 * and calendar letter. Derived constructors must call commonControls, since valid reads the
 * controls created there. The yearly dialog takes day and month from the main calendar's current
 * date, which its date view moves.
 */
#include "recurrence/recurrence_dialogs.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "common/prompter.h"
#include "platform/cp437.h"
#include "textui/application.h"
#include "textui/button.h"
#include "textui/cluster.h"
#include "textui/dialog.h"
#include "textui/input_line.h"
#include "textui/keys.h"
#include "textui/label.h"
#include "textui/list_viewer.h"
#include "textui/scroll_bar.h"
#include "textui/static_text.h"

namespace recurrence {

using textui::Rect;

// One set of hooks for the whole program, created on first use. YearlyDialog reads it in its
// constructor, so hooks have to be set before that dialog is opened.
RecurrenceDialogHooks& recurrenceDialogHooks() {
  static RecurrenceDialogHooks hooks;
  return hooks;
}

namespace {

void showError(std::string_view text) { common::messageBox(common::MessageKind::error, text, {}, common::buttonOK); }

// A whole decimal number (an optional "-" or "+" and digits, blanks around it ignored).
std::optional<long> wholeNumber(const std::string& text) {
  std::size_t a = text.find_first_not_of(' ');
  if (a == std::string::npos) return std::nullopt;
  std::size_t b = text.find_last_not_of(' ');
  // Only the outer blanks are cut: " -12 " becomes "-12", while "1 2" keeps its blank and fails in
  // the digit loop.
  std::string_view s(text.data() + a, b - a + 1);
  bool negative = s.front() == '-';
  if (negative || s.front() == '+') s.remove_prefix(1);
  // A lone sign leaves nothing and is refused. Nine digits give at most 999999999, which fits a
  // 32-bit long, so the loop below cannot overflow.
  if (s.empty() || s.size() > 9) return std::nullopt;
  long v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
  }
  return negative ? -v : v;
}

// The typed number when it lies in one of the ranges.
std::optional<int> inRanges(const textui::InputLine& line, std::initializer_list<std::pair<int, int>> ranges) {
  // Both ends of a range count as inside: {-36, -1} and {1, 36} take -36 and 36 but refuse 0.
  // Empty text, text that is no number and a number out of range all give nullopt, so callers have
  // one error message for all three.
  std::optional<long> n = wholeNumber(line.text());
  if (!n) return std::nullopt;
  for (auto [lo, hi] : ranges)
    if (*n >= lo && *n <= hi) return static_cast<int>(*n);
  return std::nullopt;
}

// The one-line date field that stands in for the month view: it moves the
// calendar's current date.
class DateField : public textui::View {
 public:
  // The field keeps a reference to the calendar and no date of its own, so the calendar has to
  // outlive it.
  DateField(textui::Point origin, calendar::CalendarDefinition& cal)
      : View(Rect(origin.x, origin.y, origin.x + 13, origin.y + 1)), cal_(cal) {
    options |= textui::ofSelectable;
  }
  void draw() override {
    textui::DrawBuffer b(size_.x);
    const std::uint8_t color = mapColor(getState(textui::sfFocused) ? 2 : 1);
    b.moveChar(0, ' ', color, size_.x);
    int d = 0, m = 0, y = 0;
    cal_.getCurrentDate(d, m, y);
    b.moveStr(1, cal_.dateText(d, m, y), color);
    writeLine(0, 0, size_.x, 1, b);
  }
  // The colours of an input line: passive, active.
  textui::Palette getPalette() const override { return textui::Palette("\x13\x13", 2); }
  // draw picks its colour by focus, so a change of focus needs a repaint at once.
  void setState(std::uint16_t flags, bool enable) override {
    View::setState(flags, enable);
    if ((flags & textui::sfFocused) != 0) drawView();
  }
  void handleEvent(textui::Event& event) override {
    // The base class goes first; an event it has used up is no longer a key press and ends here.
    View::handleEvent(event);
    if (event.what != textui::evKeyDown) return;
    // Counted in days. Month jumps need the calendar's month lengths and are handled in their own
    // case.
    int step = 0;
    switch (event.key.keyCode) {
      case textui::kbLeft: step = -1; break;
      case textui::kbRight: step = 1; break;
      case textui::kbUp: step = -7; break;
      case textui::kbDown: step = 7; break;
      case textui::kbPgUp:
      case textui::kbPgDn: {
        int d = 0, m = 0, y = 0;
        cal_.getCurrentDate(d, m, y);
        bool ok = event.key.keyCode == textui::kbPgUp ? cal_.previousMonth(m, y) : cal_.nextMonth(m, y);
        // The day is cut to the length of the new month: in a Gregorian calendar, Page Down on 31
        // January gives 28 or 29 February. The original day is not remembered, so the next Page
        // Down gives 28 or 29 March. Without a neighbouring month the date stays.
        if (ok) cal_.setCurrentDate(std::min(d, cal_.daysInMonth(m, y)), m, y);
        clearEvent(event);
        drawView();
        return;
      }
      default:
        // Other keys leave the event uncleared, so that the dialog can still act on them.
        return;
    }
    const calendar::DayNumber n = cal_.currentDate() + step;
    // A step beyond the calendar's range leaves the date as it is, but the key still counts as
    // handled.
    if (cal_.isValidDayNumber(n)) cal_.setCurrentDayNumber(n);
    clearEvent(event);
    drawView();
  }

 private:
  calendar::CalendarDefinition& cal_;
};

// What every recurrence dialog has: the holiday shift, the count with "~U~nbegrenzt",
// and the buttons. The kind-specific part checks its fields and writes its bytes.
class RecurrenceDialog : public textui::Dialog {
 public:
  // The rule is copied, so nothing typed reaches the caller's rule before runRecurrenceDialog
  // reads rule() back.
  RecurrenceDialog(const Rect& bounds, std::string caption, const RecurrenceRule& rule, calendar::CalendarSet& cals)
      : Dialog(bounds, std::move(caption)), rule_(rule), cals_(cals) {
    options |= textui::ofCentered;
  }

  const RecurrenceRule& rule() const { return rule_; }

  // Clear ends the modal run with its own command. The fields are not checked for it, because
  // valid tests them only for cmOK, so Clear works with half-filled fields too.
  void handleEvent(textui::Event& event) override {
    Dialog::handleEvent(event);
    if (event.what == textui::evCommand && event.message.command == cmRecurrenceClear) {
      clearEvent(event);
      endModal(cmRecurrenceClear);
    }
  }

  bool valid(textui::Command command) override {
    if (command != textui::cmOK) return Dialog::valid(command);
    // All changes go to this copy. rule_ is assigned only after every check has passed, so a
    // refused OK leaves it as it was.
    RecurrenceRule r = rule_;
    // checkKind shows its own message where it has one; returning false here refuses the OK.
    if (!checkKind(r)) return false;
    // Bit 0 is the only box. When it is ticked, the count is stored as -1 and the number field is
    // not looked at, whatever it holds.
    if ((unlimited_->value & 1) != 0) {
      r.count = -1;
    } else if (std::optional<int> n = inRanges(*count_, {{0, 999}})) {
      r.count = static_cast<std::int16_t>(*n);
    } else {
      showError("Anzahl Wiedervorlagen: ungültige Eingabe (0 - 999)"_cp);
      return false;
    }
    // In the order of the radio buttons: shown as is, working day before, working day after.
    // commonControls maps the values back the same way, so both places and the button texts have
    // to change together.
    static constexpr std::int16_t shifts[] = {0, -1, 1};
    r.holidayShift = shifts[shift_->value < 3 ? shift_->value : 0];
    const calendar::CalendarDefinition* main = cals_.mainCalendar();
    // The rule always takes the main calendar's letter, even if it was made in another calendar,
    // because the fields were filled in with that calendar's names and dates. Without a main
    // calendar, which only the daily and monthly date dialogs allow, it is 'G'.
    r.calendarLetter = main != nullptr ? main->calendarType() : 'G';
    if (!Dialog::valid(command)) return false;
    rule_ = r;
    return true;
  }

 protected:
  // Checks the kind-specific fields and writes the kind and its parameters.
  virtual bool checkKind(RecurrenceRule& r) = 0;

  calendar::CalendarDefinition* mainCalendar() const { return cals_.mainCalendar(); }

  // The dialog owns the inserted field; the pointer returned is only for reading and selecting it
  // later.
  textui::InputLine* numberField(const Rect& r, std::size_t maxLen, const std::string& preset) {
    auto* line = insert(std::make_unique<textui::InputLine>(r, maxLen));
    line->setText(preset);
    return line;
  }
  void label(const Rect& r, std::string text, textui::View* link) {
    insert(std::make_unique<textui::Label>(r, std::move(text), link));
  }
  void text(const Rect& r, std::string s) { insert(std::make_unique<textui::StaticText>(r, std::move(s))); }
  // The list box works with the scroll bar, so the bar is made first. It stands in the column just
  // right of the list: for columns 41 to 54 that is column 55.
  textui::ListBox* weekdayList(const Rect& r, int preset) {
    auto* bar = insert(std::make_unique<textui::ScrollBar>(Rect(r.b.x, r.a.y, r.b.x + 1, r.b.y)));
    auto* list = insert(std::make_unique<textui::ListBox>(r, 1, bar));
    const calendar::CalendarDefinition* main = mainCalendar();
    list->newList(main != nullptr ? main->weekdayNames() : std::vector<std::string>{});
    // A preset outside the names of this calendar, for example from a rule made in another one,
    // falls back to the first entry.
    list->focusItem(preset >= 0 && preset < list->range() ? preset : 0);
    return list;
  }
  // p1 to p3 mean different things for each kind, so the value of a rule of another kind is left
  // out and the field starts empty.
  static std::string presetNumber(bool ofFamily, int value) { return ofFamily ? std::to_string(value) : std::string(); }

  // The common controls at column x from line top; stacked puts the count under the
  // holiday shift instead of beside it. The buttons on line buttonsRow from column
  // buttonsX (centred when negative).
  void commonControls(int x, int top, int buttonsX, int buttonsRow, bool stacked = false) {
    shift_ = insert(std::make_unique<textui::RadioButtons>(
        Rect(x, top + 1, x + 20, top + 4), std::vector<std::string>{"Anzeigen", "Werktag davor", "Werktag danach"}));
    shift_->value = rule_.holidayShift == -1 ? 1 : rule_.holidayShift == 1 ? 2 : 0;
    label(Rect(x, top, x + 17, top + 1), "Wenn ~F~eiertag:", shift_);
    // With x = 2 and top = 5 the count label stands at column 24, row 5, its field on row 6 and
    // the box on row 7. Stacked, the label moves to column 2, row 10, and field and box share row
    // 11.
    const int cx = stacked ? x : x + 22;
    const int cy = stacked ? top + 5 : top;
    // An unlimited rule shows an empty number field and a ticked box.
    const bool unlimited = rule_.count <= 0;
    count_ = numberField(Rect(cx, cy + 1, cx + 5, cy + 2), 3, unlimited ? std::string() : std::to_string(rule_.count));
    label(Rect(cx, cy, cx + 10, cy + 1), "An~z~ahl:", count_);
    const int ux = stacked ? cx + 6 : cx;
    const int uy = stacked ? cy + 1 : cy + 2;
    unlimited_ = insert(std::make_unique<textui::CheckBoxes>(Rect(ux, uy, ux + 15, uy + 1),
                                                             std::vector<std::string>{"~U~nbegrenzt"}));
    unlimited_->value = unlimited ? 1 : 0;
    // Three buttons of ten columns with two gaps of two make 34, so a dialog 40 wide starts them
    // at column 3.
    const int bx = buttonsX >= 0 ? buttonsX : (size().x - 34) / 2;
    insert(textui::okButton(Rect(bx, buttonsRow, bx + 10, buttonsRow + 2)));
    insert(std::make_unique<textui::Button>(Rect(bx + 12, buttonsRow, bx + 22, buttonsRow + 2), "~C~lear",
                                            cmRecurrenceClear, textui::bfNormal));
    insert(std::make_unique<textui::Button>(Rect(bx + 24, buttonsRow, bx + 34, buttonsRow + 2),
                                            std::string("Zurück"_cp), textui::cmCancel, textui::bfNormal));
  }
  // Buttons of the wide dialogs stand at the right edge.
  int rightButtons() const { return size().x - 36; }

  RecurrenceRule rule_;
  calendar::CalendarSet& cals_;

 private:
  // These three point to controls the dialog owns. They are null until commonControls has run.
  textui::RadioButtons* shift_ = nullptr;
  textui::InputLine* count_ = nullptr;
  textui::CheckBoxes* unlimited_ = nullptr;
};

constexpr std::uint8_t kindOf(RecurrenceKind k) { return static_cast<std::uint8_t>(k); }

// "Täglich": every n days or working days.
class DailyDialog : public RecurrenceDialog {
 public:
  DailyDialog(const RecurrenceRule& rule, calendar::CalendarSet& cals)
      : RecurrenceDialog(Rect(0, 0, 40, 13), std::string("Täglich"_cp), rule, cals) {
    // Both kinds keep the interval in p1, so either one fills the field; the radio buttons then
    // tell them apart.
    const bool family = rule.isKind(RecurrenceKind::everyNDays) || rule.isKind(RecurrenceKind::everyNWorkingDays);
    interval_ = numberField(Rect(8, 2, 13, 3), 3, presetNumber(family, rule.p1));
    label(Rect(2, 2, 8, 3), "~A~lle", interval_);
    unit_ = insert(std::make_unique<textui::RadioButtons>(Rect(16, 2, 31, 4),
                                                          std::vector<std::string>{"~T~age", "~W~erktage"}));
    unit_->value = rule.isKind(RecurrenceKind::everyNWorkingDays) ? 1 : 0;
    commonControls(2, 5, -1, 10);
    // Done after all controls are in place, so that typing starts in the interval field.
    interval_->select();
  }

 protected:
  bool checkKind(RecurrenceRule& r) override {
    std::optional<int> n = inRanges(*interval_, {{1, 999}});
    if (!n) {
      showError("Abstand: ungültige Eingabe (1 - 999)"_cp);
      return false;
    }
    // The two units differ only in the kind stored; button 1 means working days, as in the preset
    // above.
    r.kind = kindOf(unit_->value == 1 ? RecurrenceKind::everyNWorkingDays : RecurrenceKind::everyNDays);
    r.p1 = static_cast<std::int16_t>(*n);
    return true;
  }

 private:
  textui::InputLine* interval_;
  textui::RadioButtons* unit_;
};

// Shared by both monthly dialogs. p1 is written only for an accepted number, and r is the working
// copy from valid.
bool checkMonths(const textui::InputLine& line, RecurrenceRule& r) {
  std::optional<int> n = inRanges(line, {{1, 999}});
  if (!n) {
    showError("Monate: Ungültige Eingabe (1 - 999)"_cp);
    return false;
  }
  r.p1 = static_cast<std::int16_t>(*n);
  return true;
}

// "Monatlich - Datum": every n months on a day or working day of the month.
class MonthlyDateDialog : public RecurrenceDialog {
 public:
  MonthlyDateDialog(const RecurrenceRule& rule, calendar::CalendarSet& cals)
      : RecurrenceDialog(Rect(0, 0, 48, 12), "Monatlich - Datum", rule, cals) {
    // Days and working days of the month both use p1 for the months and p2 for the day, so either
    // kind can preset the fields.
    const bool family = rule.isKind(RecurrenceKind::monthlyOnDay) || rule.isKind(RecurrenceKind::monthlyOnWorkingDay);
    months_ = numberField(Rect(8, 2, 13, 3), 3, presetNumber(family, rule.p1));
    label(Rect(2, 2, 8, 3), "~A~lle", months_);
    text(Rect(14, 2, 21, 3), "Monate");
    day_ = numberField(Rect(8, 3, 13, 4), 3, presetNumber(family, rule.p2));
    label(Rect(2, 3, 8, 4), "a~m~", day_);
    text(Rect(13, 3, 14, 4), ".");
    unit_ = insert(std::make_unique<textui::RadioButtons>(Rect(28, 2, 44, 4),
                                                          std::vector<std::string>{"~Tag~", "~W~erktag"}));
    unit_->value = rule.isKind(RecurrenceKind::monthlyOnWorkingDay) ? 1 : 0;
    commonControls(2, 5, -1, 9);
    months_->select();
  }

 protected:
  bool checkKind(RecurrenceRule& r) override {
    if (!checkMonths(*months_, r)) return false;
    // Negative days are the ones describeRecurrence words as "letzten"; 0 names no day and is left
    // out of both ranges.
    std::optional<int> d = inRanges(*day_, {{-36, -1}, {1, 36}});
    if (!d) {
      showError("Tag: ungültige Eingabe\r(-36 - -1, 1 - 36)"_cp);
      return false;
    }
    r.kind = kindOf(unit_->value == 1 ? RecurrenceKind::monthlyOnWorkingDay : RecurrenceKind::monthlyOnDay);
    r.p2 = static_cast<std::int16_t>(*d);
    return true;
  }

 private:
  textui::InputLine* months_;
  textui::InputLine* day_;
  textui::RadioButtons* unit_;
};

// "Monatlich - Wochentag" (the n-th weekday of the month) and "Monatlich - Woche"
// (a weekday in the n-th week of the month).
class MonthlyWeekdayDialog : public RecurrenceDialog {
 public:
  MonthlyWeekdayDialog(const RecurrenceRule& rule, calendar::CalendarSet& cals, bool byWeek)
      : RecurrenceDialog(Rect(0, 0, 60, 10), byWeek ? "Monatlich - Woche" : "Monatlich - Wochentag", rule, cals),
        byWeek_(byWeek) {
    // Only the kind that matches this variant presets the fields. Opening the week dialog on an
    // n-th weekday rule therefore starts with empty numbers.
    const bool family = rule.isKind(byWeek ? RecurrenceKind::monthlyWeekOfMonth : RecurrenceKind::monthlyNthWeekday);
    months_ = numberField(Rect(8, 2, 13, 3), 3, presetNumber(family, rule.p1));
    label(Rect(2, 2, 8, 3), "~A~lle", months_);
    text(Rect(14, 2, 22, 3), byWeek ? "Monate," : "Monate");
    // Both branches have to set number_ and weekday_, as checkKind uses them without knowing the
    // layout.
    if (byWeek) {
      number_ = numberField(Rect(30, 2, 34, 3), 2, presetNumber(family, rule.p2));
      label(Rect(23, 2, 30, 3), "~W~oche", number_);
      weekday_ = weekdayList(Rect(41, 2, 55, 3), family ? rule.p3 : 0);
      label(Rect(36, 2, 41, 3), "a~m~", weekday_);
    } else {
      number_ = numberField(Rect(28, 2, 32, 3), 2, presetNumber(family, rule.p2));
      label(Rect(23, 2, 28, 3), "a~m~", number_);
      text(Rect(32, 2, 33, 3), ".");
      weekday_ = weekdayList(Rect(46, 2, 57, 3), family ? rule.p3 : 0);
      label(Rect(34, 2, 46, 3), "~W~ochentag:", weekday_);
    }
    // The radio buttons take rows 5 to 7 up to column 21, so the buttons on row 7 fit beside them
    // from column 24.
    commonControls(2, 4, rightButtons(), 7);
    months_->select();
  }

 protected:
  bool checkKind(RecurrenceRule& r) override {
    if (!checkMonths(*months_, r)) return false;
    // In a calendar with seven-day weeks a weekday can occur five times in one month, hence the
    // wider limit there. The limits are repeated in the messages below and must match them.
    const int limit = byWeek_ ? 4 : 5;
    std::optional<int> n = inRanges(*number_, {{-limit, -1}, {1, limit}});
    if (!n) {
      showError(byWeek_ ? "Woche: Ungültige Eingabe\r(-4 - -1, 1 - 4)"_cp : "Woche: Ungültige Eingabe\r(-5 - -1, 1 - 5)"_cp);
      return false;
    }
    r.kind = kindOf(byWeek_ ? RecurrenceKind::monthlyWeekOfMonth : RecurrenceKind::monthlyNthWeekday);
    r.p2 = static_cast<std::int16_t>(*n);
    // Stored as the index in the calendar's weekday names, counted from 0; the description uses p3
    // as the same index.
    r.p3 = static_cast<std::int16_t>(weekday_->focused());
    return true;
  }

 private:
  bool byWeek_;
  textui::InputLine* months_;
  textui::InputLine* number_;
  textui::ListBox* weekday_;
};

// "Wöchentlich": every n weeks on a weekday.
class WeeklyDialog : public RecurrenceDialog {
 public:
  WeeklyDialog(const RecurrenceRule& rule, calendar::CalendarSet& cals)
      : RecurrenceDialog(Rect(0, 0, 59, 10), std::string("Wöchentlich"_cp), rule, cals) {
    const bool family = rule.isKind(RecurrenceKind::weekly);
    weeks_ = numberField(Rect(8, 2, 13, 3), 3, presetNumber(family, rule.p1));
    label(Rect(2, 2, 8, 3), "~A~lle", weeks_);
    text(Rect(14, 2, 21, 3), "Wochen");
    // A weekly rule keeps its weekday in p2, not in p3 as the monthly kinds do. The preset here,
    // checkKind and the description all rely on that.
    weekday_ = weekdayList(Rect(28, 2, 42, 3), family ? rule.p2 : 0);
    label(Rect(23, 2, 28, 3), "a~m~", weekday_);
    commonControls(2, 4, rightButtons(), 7);
    weeks_->select();
  }

 protected:
  bool checkKind(RecurrenceRule& r) override {
    std::optional<int> n = inRanges(*weeks_, {{1, 999}});
    if (!n) {
      showError("Abstand: ungültige Eingabe (1 - 999)"_cp);
      return false;
    }
    r.kind = kindOf(RecurrenceKind::weekly);
    r.p1 = static_cast<std::int16_t>(*n);
    // The index in the weekday list, counted from 0, as the preset expects it.
    r.p2 = static_cast<std::int16_t>(weekday_->focused());
    return true;
  }

 private:
  textui::InputLine* weeks_;
  textui::ListBox* weekday_;
};

// "Datum + Wochentag": when a day of the month falls on a weekday.
class DateWeekdayDialog : public RecurrenceDialog {
 public:
  DateWeekdayDialog(const RecurrenceRule& rule, calendar::CalendarSet& cals)
      : RecurrenceDialog(Rect(0, 0, 50, 12), "Datum + Wochentag", rule, cals) {
    // Here p1 is the day of the month and p2 the weekday index.
    const bool family = rule.isKind(RecurrenceKind::dateOnWeekday);
    day_ = numberField(Rect(8, 2, 12, 3), 2, presetNumber(family, rule.p1));
    label(Rect(2, 2, 8, 3), "~W~enn", day_);
    text(Rect(12, 2, 13, 3), ".");
    weekday_ = weekdayList(Rect(19, 2, 32, 3), family ? rule.p2 : 0);
    label(Rect(14, 2, 19, 3), "~a~uf", weekday_);
    text(Rect(34, 2, 40, 3), std::string("fällt"_cp));
    commonControls(2, 5, -1, 9);
    day_->select();
  }

 protected:
  bool checkKind(RecurrenceRule& r) override {
    // The rule names no month, so any day up to 31 is accepted; whether a given month has it
    // cannot be decided here.
    std::optional<int> d = inRanges(*day_, {{1, 31}});
    if (!d) {
      showError("Datum: ungültige Eingabe (1 - 31)"_cp);
      return false;
    }
    r.kind = kindOf(RecurrenceKind::dateOnWeekday);
    r.p1 = static_cast<std::int16_t>(*d);
    r.p2 = static_cast<std::int16_t>(weekday_->focused());
    return true;
  }

 private:
  textui::InputLine* day_;
  textui::ListBox* weekday_;
};

// "Feiertag": a distance in days from a holiday of the main calendar.
class HolidayDialog : public RecurrenceDialog {
 public:
  HolidayDialog(const RecurrenceRule& rule, calendar::CalendarSet& cals)
      : RecurrenceDialog(Rect(0, 0, 50, 12), "Feiertag", rule, cals) {
    // makeDialog creates this dialog only with a main calendar that has at least one holiday; the
    // constructor and checkKind depend on it.
    const calendar::CalendarDefinition& main = *mainCalendar();
    std::vector<std::string> names;
    int preset = -1;
    const calendar::HolidayRuleRecord own = rule.holidayRule();
    // The calendar letter has to agree as well, because a holiday value such as a day of the year
    // belongs to one calendar.
    const bool ofFamily = rule.isKind(RecurrenceKind::fromHoliday) && rule.calendarLetter == main.calendarType();
    // Names are added in rule order, and the size before adding is the index of the current
    // holiday: a match on the third rule gives preset 2. The first match wins.
    for (const calendar::HolidayRule& h : main.holidayRules()) {
      // A holiday is recognised by kind, value, reserved word and weekday.
      if (ofFamily && preset < 0 && h.rule.kind == own.kind && h.rule.value == own.value &&
          h.rule.reserved == own.reserved && h.rule.weekday == own.weekday)
        preset = static_cast<int>(names.size());
      names.push_back(h.name);
    }
    // Without a match the distance starts at 0, the holiday itself.
    days_ = numberField(Rect(2, 2, 7, 3), 3, preset >= 0 ? std::to_string(rule.holidayDistance()) : "0");
    label(Rect(7, 2, 19, 3), "~T~age nach", days_);
    auto* bar = insert(std::make_unique<textui::ScrollBar>(Rect(46, 3, 47, 4)));
    holidays_ = insert(std::make_unique<textui::ListBox>(Rect(14, 3, 46, 4), 1, bar));
    holidays_->newList(std::move(names));
    holidays_->focusItem(preset >= 0 ? preset : 0);
    label(Rect(2, 3, 14, 4), "F~e~iertag:", holidays_);
    commonControls(2, 5, -1, 9);
    days_->select();
  }

 protected:
  bool checkKind(RecurrenceRule& r) override {
    std::optional<int> d = inRanges(*days_, {{-99, 99}});
    if (!d) {
      showError("Abstand: ungültige Eingabe (-99 - +99)"_cp);
      return false;
    }
    // The list was filled from these rules in the same order, so the focused index picks the rule
    // directly. The rules therefore must not change while the dialog is open.
    const auto& rules = mainCalendar()->holidayRules();
    const int chosen = holidays_->focused();
    if (chosen < 0 || chosen >= static_cast<int>(rules.size())) return false;
    calendar::HolidayRuleRecord rec = rules[static_cast<std::size_t>(chosen)].rule;
    // The copy keeps the fields that identify the holiday. The active mark and the last year are
    // cleared, and firstYear takes the distance: with 2 typed, the description starts with "2 Tage
    // nach ".
    rec.active = 0;
    rec.lastYear = 0;
    rec.firstYear = static_cast<std::int16_t>(*d);
    r.kind = kindOf(RecurrenceKind::fromHoliday);
    r.setHolidayRule(rec);
    return true;
  }

 private:
  textui::InputLine* days_;
  textui::ListBox* holidays_;
};

// "Jährlich": the day and month picked in a month view, every n years.
class YearlyDialog : public RecurrenceDialog {
 public:
  YearlyDialog(const RecurrenceRule& rule, calendar::CalendarSet& cals, calendar::CalendarDefinition& main)
      : RecurrenceDialog(Rect(0, 0, 50, 19), std::string("Jährlich"_cp), rule, cals), main_(main) {
    const bool family = rule.isKind(RecurrenceKind::yearly);
    // Done before the view is made, so the view starts on the rule's date and not on the
    // calendar's former one.
    if (family) presetDate(rule.p1, rule.p2);
    std::unique_ptr<textui::View> view;
    if (recurrenceDialogHooks().makeMonthView) view = recurrenceDialogHooks().makeMonthView(textui::Point{2, 3}, main);
    // Used when no hook is set and also when the hook returns nothing.
    if (!view) view = std::make_unique<DateField>(textui::Point{2, 3}, main);
    // The view from line 3, its information line right under it (on the bottom
    // frame line when the view reaches down to the line above it).
    const textui::Point vs = view->size();
    // The dialog fits itself to the view: the DateField of 13 by 1 gives 50 by 19, while a view of
    // 30 by 16 would give 67 by 20.
    growTo(vs.x + 37, std::max(19, vs.y + 4));
    // The size had to be read before this move, which leaves `view` empty. `month` stays usable
    // because the dialog now owns the view.
    auto* month = insert(std::move(view));
    label(Rect(2, 2, 10, 3), "~D~atum:", month);
    if (recurrenceDialogHooks().makeMonthInfoLine) {
      // The info line is given the inserted view, so it can only be made now. The hook may return
      // nothing, and then the row stays empty.
      if (auto info = recurrenceDialogHooks().makeMonthInfoLine(Rect(2, 3 + vs.y, 2 + vs.x, 4 + vs.y), main, month))
        insert(std::move(info));
    }
    // From here 33 columns are left, but a count beside the holiday shift would reach 37 columns,
    // so commonControls is called with the stacked layout.
    const int x = vs.x + 4;
    // A new yearly rule starts with every single year instead of an empty field.
    years_ = numberField(Rect(x + 6, 3, x + 10, 4), 2, family ? std::to_string(rule.p3) : "1");
    label(Rect(x, 3, x + 6, 4), "~A~lle", years_);
    text(Rect(x + 10, 3, x + 16, 4), "Jahre");
    // The buttons right of the view, on the last lines inside the frame.
    commonControls(x, 5, vs.x + 2, size().y - 3, true);
    month->select();
  }

 protected:
  bool checkKind(RecurrenceRule& r) override {
    std::optional<int> n = inRanges(*years_, {{1, 99}});
    if (!n) {
      showError("Anzahl Jahre: ungültige Eingabe (1 - 99)!"_cp);
      return false;
    }
    // Day and month have no fields of their own. They are whatever the view has made the
    // calendar's current date, so a view from the hook has to move that date too.
    int d = 0, m = 0, y = 0;
    main_.getCurrentDate(d, m, y);
    r.kind = kindOf(RecurrenceKind::yearly);
    r.p1 = static_cast<std::int16_t>(d);
    r.p2 = static_cast<std::int16_t>(m);
    r.p3 = static_cast<std::int16_t>(*n);
    return true;
  }

 private:
  // The calendar goes to the rule's day and month in the year of its current date,
  // or the following year, or the previous one, where that date exists; 29 February
  // between common years goes on to the next leap year (at most eight years on), so
  // that the date shown, and stored on "O~k~", is the rule's own.
  void presetDate(int day, int month) {
    int d = 0, m = 0, y = 0;
    main_.getCurrentDate(d, m, y);
    // The order decides: for 29 February from 2026 the tries are 2026, 2027, 2025 and 2028, and
    // 2028 is taken. If no year has the date, the calendar stays where it is.
    for (int year : {y, y + 1, y - 1, y + 2, y + 3, y + 4, y + 5, y + 6, y + 7, y + 8}) {
      if (main_.isValidDate(day, month, year)) {
        main_.setCurrentDate(day, month, year);
        return;
      }
    }
  }

  calendar::CalendarDefinition& main_;
  textui::InputLine* years_;
};

std::unique_ptr<RecurrenceDialog> makeDialog(RecurrenceFamily family, const RecurrenceRule& rule,
                                             calendar::CalendarSet& cals) {
  calendar::CalendarDefinition* main = cals.mainCalendar();
  // These two come before the calendar test because they need no names or dates and so also open
  // without a calendar.
  switch (family) {
    case RecurrenceFamily::daily:
      return std::make_unique<DailyDialog>(rule, cals);
    case RecurrenceFamily::monthlyDate:
      return std::make_unique<MonthlyDateDialog>(rule, cals);
    default:
      break;
  }
  // The others show names or dates of the main calendar.
  if (main == nullptr) return nullptr;
  switch (family) {
    case RecurrenceFamily::monthlyWeekday:
      return std::make_unique<MonthlyWeekdayDialog>(rule, cals, false);
    case RecurrenceFamily::monthlyWeek:
      return std::make_unique<MonthlyWeekdayDialog>(rule, cals, true);
    case RecurrenceFamily::yearly:
      return std::make_unique<YearlyDialog>(rule, cals, *main);
    case RecurrenceFamily::weekly:
      return std::make_unique<WeeklyDialog>(rule, cals);
    case RecurrenceFamily::dateWeekday:
      return std::make_unique<DateWeekdayDialog>(rule, cals);
    case RecurrenceFamily::holiday:
      // With no holidays there would be nothing to choose, and checkKind could not accept any
      // entry.
      if (main->holidayRules().empty()) return nullptr;
      return std::make_unique<HolidayDialog>(rule, cals);
    default:
      return nullptr;
  }
}

}  // namespace

textui::HelpContext recurrenceDialogContext(RecurrenceFamily family) {
  switch (family) {
    case RecurrenceFamily::daily: return hcRecurDaily;
    case RecurrenceFamily::monthlyDate: return hcRecurMonthlyDate;
    case RecurrenceFamily::monthlyWeekday: return hcRecurMonthlyWeekday;
    case RecurrenceFamily::monthlyWeek: return hcRecurMonthlyWeek;
    case RecurrenceFamily::yearly: return hcRecurYearly;
    case RecurrenceFamily::weekly: return hcRecurWeekly;
    case RecurrenceFamily::dateWeekday: return hcRecurDateWeekday;
    case RecurrenceFamily::holiday: return hcRecurHoliday;
  }
  // Reached only by a value that is not in the enumeration. Leaving out a default case lets
  // compilers warn when a new family has no help context.
  return hcRecurDaily;
}

// True means the rule was replaced, by OK or by Clear; false means it was left alone, whether by
// cancel, for lack of an application or because no dialog could be made.
bool runRecurrenceDialog(RecurrenceFamily family, RecurrenceRule& rule, calendar::CalendarSet& calendars) {
  textui::Application* app = textui::Application::current();
  if (app == nullptr) return false;
  std::unique_ptr<RecurrenceDialog> dialog = makeDialog(family, rule, calendars);
  if (!dialog) {
    showError("\x03Kein Kalender geladen!");
    return false;
  }
  dialog->helpCtx = recurrenceDialogContext(family);
  switch (app->executeDialog(*dialog)) {
    case textui::cmOK:
      // valid has already accepted the fields by now, so the rule read back is complete.
      rule = dialog->rule();
      return true;
    case cmRecurrenceClear:
      // Clear counts as a change: the caller gets a default rule and true, and has to store it
      // like an edited one.
      rule = RecurrenceRule{};
      return true;
    default:
      return false;
  }
}

// The stored bytes are rewritten only after a change. On cancel they stay exactly as they were
// instead of passing through decode and encode.
bool runRecurrenceDialog(RecurrenceFamily family, std::array<std::uint8_t, RecurrenceRule::size>& ruleBytes,
                         calendar::CalendarSet& calendars) {
  RecurrenceRule rule = RecurrenceRule::decode(ruleBytes);
  if (!runRecurrenceDialog(family, rule, calendars)) return false;
  rule.encode(ruleBytes);
  return true;
}

// The numbers do not follow the order of the families: monthlyWeekday is 158, apart from 149 to
// 155, so the family cannot be computed from the command. Any other command gives nullopt, which
// tells the caller that it opens no recurrence dialog.
std::optional<RecurrenceFamily> recurrenceFamilyOf(textui::Command command) {
  switch (command) {
    case 149: return RecurrenceFamily::daily;
    case 150: return RecurrenceFamily::monthlyDate;
    case 151: return RecurrenceFamily::monthlyWeek;
    case 152: return RecurrenceFamily::yearly;
    case 153: return RecurrenceFamily::weekly;
    case 154: return RecurrenceFamily::dateWeekday;
    case 155: return RecurrenceFamily::holiday;
    case 158: return RecurrenceFamily::monthlyWeekday;
    default: return std::nullopt;
  }
}

}  // namespace recurrence
