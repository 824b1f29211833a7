// How the appointment logic tells the windows what happened, and asks them what they
// show. The application installs FrameworkNotices, which turns every notice into the
// framework's broadcast to the application (and so to every window); logic tests
// install a recorder of their own. Until one is installed, nothing is told and
// every question is answered "no window".
#pragma once

#include <string>
#include <string_view>

#include "appointments/appointment.h"

namespace appointments {

class AppointmentList;

// Broadcast numbers; each carries a pointer to the payload named beside it.
inline constexpr unsigned short cmListClosing = 1043;        // question; AppointmentList
inline constexpr unsigned short cmAppointmentChanged = 1045; // AppointmentNotice: drop the copy
inline constexpr unsigned short cmAppointmentStored = 1046;  // AppointmentNotice: insert a copy
inline constexpr unsigned short cmFileRenamed = 1048;        // FileRenamedNotice
inline constexpr unsigned short cmTimeGridChanged = 1050;    // storage::AppointmentFile
inline constexpr unsigned short cmFileDisposed = 1052;       // std::string, the data file name
inline constexpr unsigned short cmIsFileShown = 1080;        // question; storage::AppointmentFile

struct AppointmentNotice {
  storage::AppointmentFile* file = nullptr;
  const Appointment* appointment = nullptr;
};

struct FileRenamedNotice {
  std::string oldName;
  std::string newName;
};

class AppointmentNotices {
 public:
  virtual ~AppointmentNotices() = default;
  // An appointment that had a record number was changed or deleted (1045).
  virtual void appointmentChanged(storage::AppointmentFile& file, const Appointment& a) = 0;
  // An appointment was stored, not deleted (1046).
  virtual void appointmentStored(storage::AppointmentFile& file, const Appointment& a) = 0;
  // Is the file of this closing list shown by another window (1043)?
  virtual bool otherWindowShowsFile(const AppointmentList& list) = 0;
  virtual void fileRenamed(const FileRenamedNotice& names) = 0;  // 1048
  virtual void timeGridChanged(storage::AppointmentFile& file) = 0;  // 1050
  virtual void fileDisposed(const std::string& dataName) = 0;  // 1052
  // Is the file still shown by any window (1080)?
  virtual bool fileStillShown(storage::AppointmentFile& file) = 0;
};

// Broadcasts through the framework's current application; without one, nothing.
class FrameworkNotices : public AppointmentNotices {
 public:
  void appointmentChanged(storage::AppointmentFile& file, const Appointment& a) override;
  void appointmentStored(storage::AppointmentFile& file, const Appointment& a) override;
  bool otherWindowShowsFile(const AppointmentList& list) override;
  void fileRenamed(const FileRenamedNotice& names) override;
  void timeGridChanged(storage::AppointmentFile& file) override;
  void fileDisposed(const std::string& dataName) override;
  bool fileStillShown(storage::AppointmentFile& file) override;
};

// The installed receiver of the notices. setNotices(nullptr) brings back the silent
// default; it returns the previous one.
AppointmentNotices& notices();
AppointmentNotices* setNotices(AppointmentNotices* n);

}  // namespace appointments
