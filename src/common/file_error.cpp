/*
 * Turns error codes into German texts and builds from them the question whether to try again.
 */
#include "common/file_error.h"

#include "platform/cp437.h"

namespace common {

std::string fileErrorText(platform::DosError code) {
  // Several codes share the text for diskette errors. An unlisted code keeps its number visible:
  // 99 gives "99 (Unbekannter Fehler)".
  switch (code) {
    case 2: return std::string("Datei nicht gefunden"_cp);
    case 3: return std::string("Pfad nicht gefunden"_cp);
    case 4: return std::string("Zuviele Dateien geöffnet"_cp);
    case 5: return std::string("Dateizugriff verweigert"_cp);
    case 6: return std::string("Dateihandle zerstört"_cp);
    case 17: return std::string("Kann nur auf dem gleichen Laufwerk umbenennen"_cp);
    case 100: return std::string("Fehler beim Lesen"_cp);
    case 101: return std::string("Fehler beim Schreiben"_cp);
    case 150: return std::string("Diskette ist schreibgeschützt"_cp);
    case 151: return std::string("Ungültige Laufwerksangabe"_cp);
    case 152: return std::string("Laufwerk nicht bereit"_cp);
    case 154: return std::string("Prüfsummenfehler (Datenfehler)"_cp);
    case 155: case 157: case 158: case 161: return std::string("Diskettenfehler"_cp);
    case 156: return std::string("Kopf-Positionierungsfehler"_cp);
    case 160: return std::string("Schreibfehler"_cp);
    case 162: return std::string("Hardwarefehler"_cp);
    default: return std::to_string(code) + " (" + std::string("Unbekannter Fehler"_cp) + ")";
  }
}

std::string fileErrorMessage(std::string_view fileName, platform::DosError code) {
  std::string text = fileErrorText(code);
  // Cut before the message is put together, so that the closing question is never lost. The
  // longest listed text, that of code 17, has 45 characters and passes whole; the file name is not
  // shortened.
  if (text.size() > maxFileErrorTextLength) text.resize(maxFileErrorTextLength);
  std::string message = "Datei ";
  message += fileName;
  message += ": ";
  message += text;
  message += "! - ";
  // The line break must come first, because the centring character applies to the line it begins.
  message += '\r';
  message += '\x03';
  message += "Wiederholen?";
  return message;
}

}  // namespace common
