#include "reminders/reminder_source.h"

#include <memory>

#include "appointments/appointment_list.h"
#include "appointments/appointment_store.h"
#include "common/file_error.h"
#include "common/prompter.h"
#include "platform/cp437.h"
#include "platform/dos_file.h"
#include "storage/appointment_file.h"

namespace reminders {

bool readWatchedFile(const WatchedFile& file, calendar::DayNumber from, std::vector<WatchedAppointment>& into) {
  if (!platform::isExistingFile(file.dosName)) {
    common::prompter().showMessage(common::MessageKind::error,
                                   std::string("Datei ") + file.dosName + ": " +
                                       common::fileErrorText(platform::dosFileNotFound) + "!",
                                   common::buttonOK);
    return false;
  }
  auto reader = std::make_unique<storage::AppointmentFile>();
  if (!storage::openAppointmentFileForReading(*reader, file.dosName, true)) return false;
  appointments::AppointmentList list;
  list.file = reader.get();
  const bool whole = storage::readThroughSoundIndex(*reader, [&] {
    list.clear();
    return appointments::loadPeriod(list, from, appointments::openEndDay, {}, true);
  });
  if (!whole) return false;
  into.reserve(into.size() + list.size());
  for (std::size_t i = 0; i < list.size(); ++i) into.push_back({file.hostPath, list.at(i).record});
  return true;
}

}  // namespace reminders
