// Screen tests of the calendar views: an application on the headless backend
// (80 x 25) with German calendars built in memory, keys scripted, the screen read
// as text lines.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "calendar/english_calendar.h"
#include "calendar/gregorian_calendar.h"
#include "common/scripted_prompter.h"
#include "recurrence/german_calendar.h"
#include "textui/application.h"
#include "textui/backend/headless_backend.h"

namespace calendar_views::testing {

class CalendarScreen : public ::testing::Test {
 protected:
  CalendarScreen() : installed(prompts) {
    auto b = std::make_unique<textui::HeadlessBackend>(80, 25);
    backend = b.get();
    app = std::make_unique<textui::Application>(std::move(b));
    app->initialize();
  }

  template <class Calendar = calendar::GregorianCalendar>
  calendar::CalendarDefinition& german(const char* name, int day, int month, int year) {
    calendars.push_back(testing_calendars::makeGermanCalendar<Calendar>(name));
    calendars.back()->setCurrentDate(day, month, year);
    return *calendars.back();
  }

  void play() {
    app->run();
    app->redraw();
  }
  // Screen rows [top, bottom) between columns [left, right).
  std::vector<std::string> region(int left, int top, int right, int bottom) const {
    return backend->lines(textui::Rect(left, top, right, bottom));
  }
  std::string date(const calendar::CalendarDefinition& cal) const {
    int d, m, y;
    cal.getCurrentDate(d, m, y);
    return std::to_string(d) + "." + std::to_string(m) + "." + std::to_string(y);
  }

  common::ScriptedPrompter prompts;
  common::ScopedPrompter installed;
  std::vector<std::unique_ptr<calendar::CalendarDefinition>> calendars;
  textui::HeadlessBackend* backend;
  std::unique_ptr<textui::Application> app;
};

}  // namespace calendar_views::testing
