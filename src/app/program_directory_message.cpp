#include "app/program_directory_message.h"

#include "platform/cp437.h"
#include "platform/dos_names.h"
#include "platform/system_info.h"

namespace app {

std::string missingProgramDirectoryMessage() {
  if (!platform::programDirectoryIsMissing()) return {};
  // The host path: it is what the installation (or MV4DIR) names.
  return "\x03Programmverzeichnis fehlt:\r\x03" + platform::hostNameToCp437(platform::programHostDirectory()) +
         "\r\x03" "Bitte Molvenda neu installieren!";
}

}  // namespace app
