/*
 * Asks for a month and year in a modal dialog and hands back only a pair the calendar accepts. The
 * constructor presets the fields, valid checks them and stores the result on OK, and
 * askOverviewMonth reads that result after the dialog has ended with cmOK.
 */
#include "calendar_views/overview_month_dialog.h"

#include <charconv>
#include <memory>
#include <string>
#include <string_view>

#include "common/out_of_memory.h"
#include "common/prompter.h"
#include "platform/cp437.h"
#include "textui/application.h"
#include "textui/button.h"
#include "textui/label.h"

namespace calendar_views {

namespace {

using textui::Rect;
constexpr textui::HelpContext hcMonth = 1647, hcYear = 1648;

// Blanks around the number are ignored, but the rest must be a number to its end: " 12 " gives 12,
// while "1a" and an empty field fail. After a failure value may already have changed, as "1a"
// leaves 1 in it, so callers must look at the result first.
bool readNumber(std::string_view text, int& value) {
  std::size_t from = text.find_first_not_of(' ');
  if (from == std::string_view::npos) return false;
  std::string_view s = text.substr(from, text.find_last_not_of(' ') - from + 1);
  auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
  return error == std::errc() && end == s.data() + s.size();
}

}  // namespace

OverviewMonthDialog::OverviewMonthDialog(const calendar::CalendarDefinition& cal)
    : Dialog(Rect(0, 0, kWidth, kHeight), std::string("Übersicht für:"_cp)), calendar_(&cal) {
  options |= textui::ofCentered;
  // The dialog owns the inserted fields; month_ and year_ only point to them.
  month_ = insert(std::make_unique<textui::InputLine>(Rect(10, 2, 16, 3), 2));
  month_->helpCtx = hcMonth;
  insert(std::make_unique<textui::Label>(Rect(2, 2, 10, 3), "~M~onat:", month_));
  year_ = insert(std::make_unique<textui::InputLine>(Rect(10, 4, 16, 5), 5));
  year_->helpCtx = hcYear;
  insert(std::make_unique<textui::Label>(Rect(2, 4, 10, 5), "~J~ahr:", year_));
  insert(textui::okButton(Rect(18, 2, 28, 4)));
  insert(textui::backButton(Rect(18, 4, 28, 6)));
  // Month 1 of the first year is the preset when the calendar has no valid current date.
  int day = 1, month = 1, year = cal.firstYear();
  if (cal.isValidDayNumber(cal.currentDate())) cal.getCurrentDate(day, month, year);
  month_->setText(std::to_string(month));
  year_->setText(std::to_string(year));
  month_->select();
}

bool OverviewMonthDialog::valid(textui::Command command) {
  if (!Dialog::valid(command)) return false;
  // Only OK is checked, so the dialog can be left with other commands whatever the fields hold.
  if (command != textui::cmOK) return true;
  OverviewMonth m;
  // The month is tested only in a year already found valid. The numbers go into a local first, so
  // chosen_ keeps its old value when a test fails.
  if (readNumber(month_->text(), m.month) && readNumber(year_->text(), m.year) && calendar_->isValidYear(m.year) &&
      calendar_->isValidMonth(m.month, m.year)) {
    chosen_ = m;
    return true;
  }
  common::prompter().showMessage(common::MessageKind::error, "\x03Ungültige Eingabe!"_cp, common::buttonOK);
  return false;
}

std::optional<OverviewMonth> askOverviewMonth(const calendar::CalendarDefinition& mainCalendar) {
  textui::Application* app = textui::Application::current();
  if (app == nullptr) return std::nullopt;
  auto dialog = common::makeOrReport<OverviewMonthDialog>(mainCalendar);
  // A dialog that could not be created counts as one that was left without a choice.
  if (!dialog || app->executeDialog(*dialog) != textui::cmOK) return std::nullopt;
  return dialog->chosen();
}

}  // namespace calendar_views
