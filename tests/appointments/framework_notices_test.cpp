/*
 * Stores appointments and asks questions through FrameworkNotices while a headless application
 * holds a window, then checks what the window saw and how its list changed. The fixture starts the
 * application before it installs the notices object, so notices from storeAppointment arrive in
 * ListWindow::handleEvent as broadcasts. That handler either brings the window's AppointmentList
 * up to date or clears the event, which is how a window says yes to a question. The last test uses
 * FrameworkNotices with no application.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "appointments/appointment_notices.h"
#include "appointments_fixture.h"
#include "textui/application.h"
#include "textui/backend/headless_backend.h"
#include "textui/window.h"

namespace appointments {
namespace {

using testing_support::day;

// A window of a list: records the notices it gets and answers the questions about
// its file.
class ListWindow : public textui::Window {
 public:
  ListWindow(AppointmentList& list) : Window(textui::Rect(0, 0, 30, 8), "Liste"), list_(list) {}

  void handleEvent(textui::Event& event) override {
    if (event.what == textui::evBroadcast) {
      const unsigned short c = event.message.command;
      if (c == cmAppointmentChanged || c == cmAppointmentStored) {
        auto* n = static_cast<AppointmentNotice*>(event.message.infoPtr);
        seen.push_back(std::to_string(c) + " " + n->appointment->record.text);
        // Dropped by record number, because the notice of a change already carries the new text:
        // the test below sees "1045 Zahnarzt", not "1045 Arzt". The stored notice that follows
        // puts the appointment back in.
        if (c == cmAppointmentChanged) list_.dropChanged(*n->file, n->appointment->recordNumber);
        if (c == cmAppointmentStored) list_.takeStored(*n->file, *n->appointment);
      } else if (c == cmListClosing) {
        // Silent for its own list, so that a closing window does not count itself as another one.
        if (static_cast<AppointmentList*>(event.message.infoPtr) != &list_) event.clear(this);
      } else if (c == cmIsFileShown) {
        if (static_cast<storage::AppointmentFile*>(event.message.infoPtr) == list_.file) event.clear(this);
      } else if (c == cmFileDisposed) {
        seen.push_back("1052 " + *static_cast<std::string*>(event.message.infoPtr));
      }
    }
    Window::handleEvent(event);
  }

  std::vector<std::string> seen;

 private:
  // A reference, so that cmListClosing can tell lists apart by address.
  AppointmentList& list_;
};

class FrameworkNoticesTest : public testing_support::AppointmentsTest {
 protected:
  void SetUp() override {
    AppointmentsTest::SetUp();
    app = std::make_unique<textui::Application>(std::make_unique<textui::HeadlessBackend>(80, 25));
    app->initialize();
    setNotices(&framework);
  }
  // Puts `notices` back before the application goes, so that `framework`, which dies with this
  // fixture, is not left installed.
  void TearDown() override {
    setNotices(&notices);
    app.reset();
    AppointmentsTest::TearDown();
  }
  FrameworkNotices framework;
  std::unique_ptr<textui::Application> app;
};

TEST_F(FrameworkNoticesTest, WindowsOfTheFileFollowEveryStore) {
  openFile();
  AppointmentList shown;
  shown.file = file.get();
  shown.fromDay = day(1, 3, 1993);
  shown.toDay = day(31, 3, 1993);
  auto* window = static_cast<ListWindow*>(app->insertWindow(std::make_unique<ListWindow>(shown)));
  ASSERT_NE(window, nullptr);

  Appointment a = make(day(5, 3, 1993), 9, 0, "Arzt");
  a.editState = esKeyChanged;
  ASSERT_TRUE(storeAppointment(a, *file));
  a.record.text = "Zahnarzt";
  a.editState = esOtherChanged;
  ASSERT_TRUE(storeAppointment(a, *file));
  // The first store gives only the stored notice; the edit gives a change and then a store.
  EXPECT_EQ(window->seen, (std::vector<std::string>{"1046 Arzt", "1045 Zahnarzt", "1046 Zahnarzt"}));
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown.at(0).record.text, "Zahnarzt");
  a.editState = esDelete;
  ASSERT_TRUE(storeAppointment(a, *file));
  EXPECT_TRUE(shown.empty());
}

TEST_F(FrameworkNoticesTest, QuestionsAreAnsweredByTheWindows) {
  openFile();
  AppointmentList shown, closing;
  shown.file = closing.file = file.get();
  app->insertWindow(std::make_unique<ListWindow>(shown));
  EXPECT_TRUE(framework.otherWindowShowsFile(closing));
  EXPECT_TRUE(framework.fileStillShown(*file));
  // Never opened and in no window's list, so nobody clears the event and the answer stays no.
  storage::AppointmentFile unshown;
  EXPECT_FALSE(framework.fileStillShown(unshown));
}

TEST(FrameworkNoticesWithoutApplication, TellNothingAndAnswerNo) {
  FrameworkNotices n;
  storage::AppointmentFile f;
  AppointmentList list;
  EXPECT_FALSE(n.otherWindowShowsFile(list));
  EXPECT_FALSE(n.fileStillShown(f));
  n.fileDisposed("X");  // no crash without an application
}

}  // namespace
}  // namespace appointments
