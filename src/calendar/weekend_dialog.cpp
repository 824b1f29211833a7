/*
 * Builds a dialog of two rows, each a weekday list with a check box, and writes the choice back to
 * the calendar. The constructor only reads the calendar. editWeekend runs the dialog and, on cmOK
 * alone, copies both rows through setWeekend before announcing the change, so listeners see the
 * two slots updated together. Ending the dialog in another way leaves the weekend slots as they
 * were.
 */
#include "calendar/weekend_dialog.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "calendar/calendar_broadcasts.h"
#include "common/out_of_memory.h"
#include "platform/cp437.h"
#include "textui/application.h"
#include "textui/button.h"
#include "textui/label.h"

namespace calendar {

namespace {
using textui::Rect;
constexpr textui::HelpContext hcDay[2] = {1440, 1442}, hcActive[2] = {1441, 1443};
}  // namespace

WeekendDialog::WeekendDialog(const CalendarDefinition& cal)
    : Dialog(Rect(0, 0, kWidth, kHeight), std::string("Wochenende festlegen")) {
  options |= textui::ofCentered;
  const char* labels[2] = {"S~a~mstag", "S~o~nntag"};
  for (int slot = 0; slot < 2; ++slot) {
    const int y = 2 + 2 * slot;
    // The list is one row high and has no scroll bar; its focused item is itself the choice that
    // weekday() returns.
    days_[slot] = insert(std::make_unique<textui::ListBox>(Rect(14, y, 30, y + 1), 1, nullptr));
    days_[slot]->helpCtx = hcDay[slot];
    days_[slot]->newList(cal.weekdayNames());
    insert(std::make_unique<textui::Label>(Rect(2, y, 14, y + 1), labels[slot], days_[slot]));
    active_[slot] = insert(std::make_unique<textui::CheckBoxes>(Rect(32, y, 43, y + 1),
                                                                std::vector<std::string>{"Aktiv"}));
    active_[slot]->helpCtx = hcActive[slot];
    const WeekendSlot& w = cal.header().weekend[static_cast<std::size_t>(slot)];
    // The stored weekday is an index into the names, so the list is filled before the focus is
    // set.
    days_[slot]->focusItemNum(w.weekday);
    active_[slot]->value = w.enabled != 0 ? 1 : 0;
  }
  auto ok = std::make_unique<textui::Button>(Rect(9, 7, 19, 9), "O~K~", textui::cmOK, textui::bfDefault);
  ok->helpCtx = 1300;
  insert(std::move(ok));
  insert(textui::backButton(Rect(25, 7, 35, 9)));
  days_[0]->select();
}

// A slot other than 0 reads the second row, which keeps the index inside the two-element arrays.
int WeekendDialog::weekday(int slot) const { return days_[slot == 0 ? 0 : 1]->focused(); }
bool WeekendDialog::enabled(int slot) const { return (active_[slot == 0 ? 0 : 1]->value & 1) != 0; }

bool editWeekend(CalendarDefinition& cal) {
  textui::Application* app = textui::Application::current();
  if (app == nullptr) return false;
  auto dialog = common::makeOrReport<WeekendDialog>(cal);
  if (!dialog || app->executeDialog(*dialog) != textui::cmOK) return false;
  for (int slot = 0; slot < 2; ++slot) cal.setWeekend(slot, dialog->weekday(slot), dialog->enabled(slot));
  announceCalendar(cmCalendarChanged, &cal);
  return true;
}

}  // namespace calendar
