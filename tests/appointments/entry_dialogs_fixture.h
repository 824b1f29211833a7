// Screen tests of the appointment dialogs: an appointment file on a temporary drive
// (appointments_fixture.h), a German main calendar, and an application on the
// headless backend whose script of keys plays while a dialog runs.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "appointments/entry_dialog.h"
#include "appointments/load_file_dialog.h"
#include "appointments_fixture.h"
#include "recurrence/german_calendar.h"
#include "textui/application.h"
#include "textui/backend/headless_backend.h"
#include "textui/keys.h"

namespace appointments::testing_support {

class EntryDialogsTest : public AppointmentsTest {
 protected:
  void SetUp() override {
    AppointmentsTest::SetUp();
    auto b = std::make_unique<textui::HeadlessBackend>(80, 25);
    backend = b.get();
    app = std::make_unique<textui::Application>(std::move(b));
    app->initialize();
    mainCal = calendars.addCalendar(testing_calendars::makeGermanCalendar());
    mainCal->setCurrentDayNumber(day(1, 3, 1993));
    entryDialogHooks() = EntryDialogHooks{};
    loadFileDialogHooks() = LoadFileDialogHooks{};
  }
  void TearDown() override {
    entryDialogHooks() = EntryDialogHooks{};
    loadFileDialogHooks() = LoadFileDialogHooks{};
    app.reset();
    AppointmentsTest::TearDown();
  }

  std::vector<std::string> rows(int top, int bottom) const {
    return backend->lines(textui::Rect(0, top, backend->size().x, bottom));
  }
  // The screen rows while the script reaches this point.
  void snapshot(std::vector<std::string>& out, int top, int bottom) {
    backend->pushAction([this, &out, top, bottom] {
      app->redraw();
      out = rows(top, bottom);
    });
  }
  void keys(std::initializer_list<textui::KeyCode> codes) { backend->pushKeys(codes); }
  void type(std::string_view cp437) { backend->pushText(cp437); }

  // The texts of the messages shown so far.
  std::vector<std::string> messages() const {
    std::vector<std::string> out;
    for (const common::Question& q : script.questions())
      if (q.type == common::Question::Type::message) out.push_back(q.text);
    return out;
  }

  textui::HeadlessBackend* backend = nullptr;
  std::unique_ptr<textui::Application> app;
  calendar::CalendarDefinition* mainCal = nullptr;
};

}  // namespace appointments::testing_support
