/*
 * Evaluates the command line one parameter at a time into the configuration, and supplies the
 * banner and usage text with a way to print them. Problems in a parameter are reported through a
 * callback and do not stop the evaluation; only a request for the usage text gives a different
 * result. Texts are kept in CP437 and converted on output when the environment names UTF-8.
 */
#include "app/command_line.h"

#include <cstdio>
#include <cstdlib>

#include "common/german_upper_case.h"
#include "platform/cp437.h"

namespace app {

// A parameter without a usable "/", such as "PRIVAT" or a lone "/", is accepted without effect or
// message.
ParameterResult parseParameter(AppConfig& config, std::string_view parameter,
                               const ShowError& showError) {
  if (!parameter.empty() && parameter.front() == '?') return ParameterResult::showUsage;

  // The first "/" must stand before the last character.
  if (parameter.size() < 2 ||
      parameter.substr(0, parameter.size() - 1).find('/') == std::string_view::npos)
    return ParameterResult::accepted;

  // The letter is taken from the second position, wherever the "/" stood.
  char letter = common::germanUpperCase(parameter.substr(1, 1)).front();
  // At least two characters are certain here, so this cannot go out of range: "/x5" gives "5" and
  // "/a" gives an empty argument.
  std::string_view argument = parameter.substr(2);

  // The callback may be empty; the error then goes unreported.
  auto report = [&](std::string text) {
    if (showError) showError(text);
  };

  switch (letter) {
    case '?': return ParameterResult::showUsage;
    case 'A': config.autoTransfer = true; break;
    // Options with a single value, as here, overwrite an earlier one, so the last wins. Those that
    // append to a list, such as "/g" and "/k", may be repeated.
    case 'C': config.extraConfigFile = optionText(argument); break;
    case 'D': config.printerDefinitionName = optionText(argument); break;
    case 'E': break;  // expanded memory: nothing to do on this platform
    case 'G': config.wholeFiles.push_back(optionText(argument)); break;
    case 'H': {
      std::string_view name = argument;
      // "/hPRIVAT+" adds PRIVAT without the plus sign and clears the quit flag. No other option
      // sets the flag again, so one plus sign counts for all "/h" files.
      if (!name.empty() && name.back() == '+') {
        config.quitWhenNothingToday = false;
        name.remove_suffix(1);
      }
      config.todayFiles.push_back(optionText(name));
      break;
    }
    case 'K': config.calendarsToLoad.push_back(optionText(argument)); break;
    case 'S': config.calendarsToShow.push_back(optionText(argument)); break;
    case 'T': config.printerDriverName = optionText(argument); break;
    case 'V': config.manyLinesMode = true; break;
    case 'X':
      if (!parsePreviewDays(argument, config.previewDays))
        report(std::string("\x03" "Fehler in Konfigurationsdatei! ("_cp) + std::string(argument) + ")");
      break;
    default:
      // The first two characters and the argument together give the parameter as it was typed.
      report(std::string("\x03" "Ungültiger Parameter! ("_cp) + std::string(parameter.substr(0, 2)) +
             std::string(argument) + ")");
      break;
  }
  return ParameterResult::accepted;
}

bool isNoExpandedMemoryParameter(std::string_view parameter) {
  // Compares the whole parameter, so "/E1" does not match, although parseParameter accepts it as
  // the same letter.
  return parameter == "/E" || parameter == "/e";
}

std::string_view bannerLine() { return "Molvenda V 5.01 - Persönliche Terminverwaltung"_cp; }

std::string usageText() {
  std::string text = "\r\n";
  text += bannerLine();
  // Adjacent literals are joined before the suffix applies, so the single _cp at the end covers
  // the umlauts in all of these lines.
  text +=
      "\r\n\r\nKommandozeilenparameter:\r\n"
      "/h<Termindateiname>     Termine für heute anzeigen (mit Voranzeige)\r\n"
      "                        und bei Nichtvorliegen von Terminen Programm beenden\r\n"
      "/h<Termindateiname>+    Termine für heute anzeigen (mit Voranzeige)\r\n"
      "                        und Programm in jedem Fall starten\r\n"
      "/x<Zahl>                Voranzeige aller Termine <Zahl> Tage\r\n"
      "/a                      Termindatei bei Suche nach Terminen für heute\r\n"
      "                        automatisch aktualisieren\r\n"
      "/g<Termindateiname>     gesamte Termindatei anzeigen\r\n"
      "/k<Kalenderdateiname>   Kalenderdefinition laden\r\n"
      "/s<Kalenderdateiname>   Kalender anzeigen\r\n"
      "/v                      EGA/VGA-Karte im 43/50-Zeilen Modus betreiben\r\n"
      "/t<Druckertreibername>  Druckertreiber laden\r\n"
      "/d<Druckerdefinition>   Druckerdefinitionsdatei laden\r\n"
      "/c<Konfigurationsdatei> Konfigurationsdatei benutzen\r\n"
      "/?                      Diesen Text anzeigen\r\n\r\n"
      "Die Parameter müssen durch Leerzeichen voneinander getrennt sein!\r\n"
      "Zwischen Kommando und Dateiname darf kein Leerzeichen stehen!\r\n"_cp;
  return text;
}

bool consoleIsUtf8() {
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(name);
    // An empty variable counts as not set. The first one with a value decides alone: LC_ALL=C
    // gives false even when LANG names UTF-8.
    if (value == nullptr || *value == '\0') continue;
    std::string v(value);
    // Raises ASCII letters only, independent of the locale, so that "utf8" and "utf-8" are found
    // too.
    for (char& c : v) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    return v.find("UTF-8") != std::string::npos || v.find("UTF8") != std::string::npos;
  }
  return false;
}

void writeConsole(std::string_view cp437) {
  std::string out = consoleIsUtf8() ? platform::cp437ToUtf8(cp437) : std::string(cp437);
  // Written by length and not as a format string, so percent signs and zero bytes pass unchanged.
  std::fwrite(out.data(), 1, out.size(), stdout);
  std::fflush(stdout);
}

}  // namespace app
