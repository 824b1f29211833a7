// Screen tests of appointment list windows: the appointment file of the dialog tests
// (a temporary drive, a German main calendar, a headless application of 80 x 25),
// with the notices going out as broadcasts so that every window hears them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "appointments/appointment_list_view.h"
#include "appointments/appointment_list_window.h"
#include "appointments/open_lists.h"
#include "entry_dialogs_fixture.h"
#include "textui/desktop.h"

namespace appointments::testing_support {

class ListWindowTest : public EntryDialogsTest {
 protected:
  void SetUp() override {
    EntryDialogsTest::SetUp();
    listOpenHooks() = ListOpenHooks{};
    previous_ = setNotices(&broadcasts_);
  }
  void TearDown() override {
    app.reset();
    setNotices(previous_);
    listOpenHooks() = ListOpenHooks{};
    EntryDialogsTest::TearDown();
  }

  // A window on the file's appointments from `from` to `to`, in front.
  AppointmentListWindow* open(calendar::DayNumber from = 0, calendar::DayNumber to = openEndDay) {
    auto list = std::make_unique<AppointmentList>();
    list->file = file.get();
    EXPECT_TRUE(loadPeriod(*list, from, to, list->textPattern, true));
    auto* w = dynamic_cast<AppointmentListWindow*>(openListWindow(std::move(list)));
    EXPECT_NE(w, nullptr);
    return w;
  }

  // Plays the scripted keys through the event loop.
  void play() {
    app->run();
    app->redraw();
  }
  // Row y of the screen between the window's frame columns, trailing blanks removed.
  std::string inside(int y) {
    app->redraw();
    std::string row = backend->line(y);
    // The frame characters are three bytes each in UTF-8.
    row = row.substr(3, row.size() - 6);
    while (!row.empty() && row.back() == ' ') row.pop_back();
    return row;
  }
  // The texts of the list lines of a view, without the viewer's leading blank.
  static std::vector<std::string> texts(const AppointmentListView& v) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < v.list()->size(); ++i) out.push_back(v.list()->at(i).record.text);
    return out;
  }
  static void command(AppointmentListWindow* w, textui::Command c) {
    textui::Event e;
    e.what = textui::evCommand;
    e.message.command = c;
    w->listView()->handleEvent(e);
  }

 private:
  FrameworkNotices broadcasts_;
  AppointmentNotices* previous_ = nullptr;
};

}  // namespace appointments::testing_support
