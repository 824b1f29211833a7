#include "app/first_start.h"

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>

#include "common/file_error.h"
#include "common/prompter.h"
#include "platform/cp437.h"
#include "platform/dos_file.h"
#include "platform/dos_names.h"
#include "platform/user_directories.h"
#include "storage/appointment_file.h"

namespace app {

namespace {

constexpr std::string_view appointmentFileName = "PRIVAT.TQ7";

// The DOS name of an existing host directory, ending in "\".
std::string dosDirectory(const std::string& host) {
  std::string dos;
  if (platform::dosNameOfHostPath(host, dos, true) != platform::dosOk) return {};
  if (dos.back() != '\\') dos += '\\';
  return dos;
}

// The per-user directory, made; on failure the program's message names it and why.
std::string madeDirectory(platform::UserDirectory which) {
  int error = 0;
  const std::string host = platform::ensureUserDirectory(which, &error);
  std::string dos = host.empty() ? std::string() : dosDirectory(host);
  if (!dos.empty()) return dos;
  // Within the box's four lines: the home directory as "~".
  std::string shown = platform::userDirectory(which);
  if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/' &&
                                               shown.starts_with(std::string(home) + "/"))
    shown = "~" + shown.substr(std::strlen(home));
  shown = platform::hostNameToCp437(shown);
  if (shown.empty())  // neither the variable nor HOME names a place
    shown = which == platform::UserDirectory::config ? "$XDG_CONFIG_HOME/molvenda" : "$XDG_DATA_HOME/molvenda";
  common::prompter().showMessage(common::MessageKind::error,
                                 "\x03Verzeichnis " + shown + "\r\x03kann nicht angelegt werden:\r\x03" +
                                     common::fileErrorText(platform::dosErrorOf(error)) + "!",
                                 common::buttonOK);
  return {};
}

// An empty appointment file with its index; one of that name is kept as it is.
bool madeAppointmentFile(const std::string& name) {
  if (platform::isExistingFile(name)) return true;
  storage::AppointmentFile file;
  if (!storage::openAppointmentFile(file, name, false, false)) return false;
  file.changed = true;  // a new file that is left unchanged is deleted again
  storage::commitWithoutQuestion(file);
  return platform::isExistingFile(name);
}

}  // namespace

ConfigEditorState firstStartConfiguration() {
  ConfigEditorState state;
  state.list(ConfigEditorList::todayFiles) = {"PRIVAT+", ""};
  state.list(ConfigEditorList::calendarsToLoad) = {"DEUTSCH", ""};
  // A file for this system's editors: UTF-8 with LF line ends.
  state.utf8 = true;
  state.crlf = false;
  return state;
}

std::string offerFirstStart() {
  // Only the very first start asks: afterwards the configuration directory is there.
  const std::string configHost = platform::userDirectory(platform::UserDirectory::config);
  struct stat st {};
  if (configHost.empty() || ::lstat(configHost.c_str(), &st) == 0) return {};

  const int answer = common::prompter().showMessage(
      common::MessageKind::confirmation,
      "\x03Willkommen bei Molvenda!\r\x03Konfiguration mit Kalender DEUTSCH\r\x03und leere Termindatei PRIVAT\r"
      "\x03jetzt anlegen?",
      common::buttonYes | common::buttonNo);
  if (answer != common::cmYes) {
    platform::ensureUserDirectory(platform::UserDirectory::config);  // the answer is kept
    return {};
  }
  // The configuration directory comes last: it is the sign that the first start is
  // over, so a failure before it leaves the question for the next start.
  const std::string data = madeDirectory(platform::UserDirectory::data);
  if (data.empty()) return {};
  const std::string appointments = data + std::string(appointmentFileName);
  if (!madeAppointmentFile(appointments)) return {};
  const std::string config = madeDirectory(platform::UserDirectory::config);
  if (config.empty()) return {};
  if (!writeConfigEditorFile(config + "MV4.CFG", firstStartConfiguration())) return {};
  return appointments;
}

}  // namespace app
