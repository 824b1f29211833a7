// Installs the appointment list windows into the program: the notices as broadcasts,
// the hooks of the appointment logic, and the commands that open lists.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "appointments/appointment.h"
#include "calendar/calendar_set.h"
#include "calendar/day_number.h"
#include "textui/window.h"

namespace appointments {

struct ListWiring {
  calendar::CalendarSet* calendars = nullptr;
  std::function<textui::Window*(std::unique_ptr<textui::Window>)> openWindow;
  // The date picker titled `title`: the chosen day, 0 when cancelled.
  std::function<calendar::DayNumber(std::string_view title)> pickDate;
  std::function<bool(calendar::DayNumber& from, calendar::DayNumber& to)> askPeriod;
  // An appointment's text with its placeholders filled.
  std::function<std::string(const Appointment&)> displayText;
  std::function<bool()> autoTransfer;
  std::function<bool()> askForPastAppointments;
};

void installListWindows(const ListWiring& wiring);

// The commands that open lists (1001, 1002, 103, 123 to 127) with what they do.
std::vector<std::pair<textui::Command, std::function<void()>>> listOpeningCommands();

// For the command groups: is the view a list window, and does it show entries?
bool isListWindow(const textui::View* view);
bool listWindowHasEntries(textui::View* view);

}  // namespace appointments
