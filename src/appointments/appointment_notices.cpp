/*
 * Passes notices from the appointment logic to the one installed receiver. FrameworkNotices turns
 * each call into a broadcast that is finished when the call returns, and reads a question's answer
 * from whether a view came back. Payloads are passed by address and belong to the caller or its
 * stack, so a handler must copy what it wants to keep.
 */
#include "appointments/appointment_notices.h"

#include "textui/application.h"
#include "textui/event.h"
#include "textui/view.h"

namespace appointments {

namespace {

class SilentNotices : public AppointmentNotices {
 public:
  void appointmentChanged(storage::AppointmentFile&, const Appointment&) override {}
  void appointmentStored(storage::AppointmentFile&, const Appointment&) override {}
  bool otherWindowShowsFile(const AppointmentList&) override { return false; }
  void fileRenamed(const FileRenamedNotice&) override {}
  void timeGridChanged(storage::AppointmentFile&) override {}
  void fileDisposed(const std::string&) override {}
  bool fileStillShown(storage::AppointmentFile&) override { return false; }
};

SilentNotices silent;
// Never null, since setNotices puts the silent receiver in place of nullptr; notices() relies on
// this when it dereferences without a test.
AppointmentNotices* installed = &silent;

// The window that answered, or nullptr; nothing without an application.
textui::View* broadcast(unsigned short command, const void* payload) {
  textui::Application* app = textui::Application::current();
  if (app == nullptr) return nullptr;
  return textui::message(app, textui::evBroadcast, command, const_cast<void*>(payload));
}

}  // namespace

void FrameworkNotices::appointmentChanged(storage::AppointmentFile& file, const Appointment& a) {
  AppointmentNotice n{&file, &a};
  broadcast(cmAppointmentChanged, &n);
}

void FrameworkNotices::appointmentStored(storage::AppointmentFile& file, const Appointment& a) {
  AppointmentNotice n{&file, &a};
  broadcast(cmAppointmentStored, &n);
}

bool FrameworkNotices::otherWindowShowsFile(const AppointmentList& list) {
  // The answering view itself does not matter; without an application the result is nullptr and so
  // also means no.
  return broadcast(cmListClosing, &list) != nullptr;
}

void FrameworkNotices::fileRenamed(const FileRenamedNotice& names) { broadcast(cmFileRenamed, &names); }

void FrameworkNotices::timeGridChanged(storage::AppointmentFile& file) { broadcast(cmTimeGridChanged, &file); }

void FrameworkNotices::fileDisposed(const std::string& dataName) { broadcast(cmFileDisposed, &dataName); }

bool FrameworkNotices::fileStillShown(storage::AppointmentFile& file) {
  return broadcast(cmIsFileShown, &file) != nullptr;
}

AppointmentNotices& notices() { return *installed; }

// Ownership stays with the caller: a receiver must live until another one is installed. Passing
// the returned pointer back restores the earlier state.
AppointmentNotices* setNotices(AppointmentNotices* n) {
  AppointmentNotices* previous = installed;
  installed = n != nullptr ? n : &silent;
  return previous;
}

}  // namespace appointments
