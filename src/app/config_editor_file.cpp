// The layout the configuration editor writes, one item per line (CP437, or UTF-8
// when the file read was UTF-8; CR LF line ends unless the file read had LF only):
//
//   Line  Text
//   1-3   [Termine für heute anzeigen]
//         [+ Zeichen am Ende des Dateinamens bewirkt, daß das Programm auch dann]
//         [gestartet wird, wenn keine Termine vorliegen]
//   4     TermineHeute=<name>, one line per today file, or one empty "TermineHeute="
//   5     (empty line)
//   6-7   [Voranzeige für alle Termine xxx Tage] / Voranzeige=<days>
//   8     (empty line)
//   9-11  [Termindatei bei Suche nach Terminen für heute automatisch aktualisieren]
//         [ 1 = ja, 0 = nein] / AutomatischUebertragen=<1|0>
//   12    (empty line)
//   13-14 [Termindatei laden und gesamten Inhalt anzeigen] / TermineGlobal= lines
//   15    (empty line)
//   16-17 [Kalenderdefinition laden, aber nicht anzeigen] / LadeKalender= lines
//   18    (empty line)
//   19-20 [Kalenderdefinition laden und Kalender anzeigen] / ZeigeKalender= lines
//   21    (empty line)
//   22-23 [Bei EGA/VGA-Karten 43/50-Zeilen-Modus benutzen] / VGA=<1|0>
//   24    (empty line)
//   25-27 [Druckertreiber laden] / [Standardeinstellung ist EPSON-Emulation]
//         Druckertreiber=<name or nothing>
//   28    (empty line)
//   29-30 [Druckerdefinitionsdatei laden] / Druckerdefinition=<name or nothing>
//   31    (empty line)
//   32-34 [Oberfläche automatisch laden und wiederherstellen] / [1 = ja, 0 = nein]
//         DeskTopAutoStore=<1|0>
//   35    (empty line)
//   36-39 [Beim Laden von Terminen für HEUTE abfragen, ob zurückliegende Termine]
//         [angezeigt werden sollen] / [1 = ja, 0 = nein] / FrageZurueckliegende=<1|0>
//   40    (empty line)
//   41-42 [Externer Editor für Notizen (z. B. C:\DOS\EDIT.COM)] / Editor=<as read>
//
// The line numbers count with one line per list; a list of n names gives n lines.
#include "app/config_editor_file.h"

#include <cstdint>

#include "app/config_file.h"
#include "common/file_services.h"
#include "common/german_upper_case.h"
#include "common/prompter.h"
#include "platform/cp437.h"
#include "platform/dos_file.h"

namespace app {

namespace {

std::string_view trimBlanks(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// A value cut to the length of a setting, without the blanks the cut may leave at
// its end (the file is read with them trimmed, so it must be written without).
std::string settingText(std::string_view value) { return std::string(trimBlanks(optionText(value))); }

// Inserts a name before the placeholder at the end of a list.
void append(OptionFileList& list, std::string_view name) { list.insert(list.end() - 1, settingText(name)); }

bool parseFlag(std::string_view value, bool& flag) {
  if (value != "1" && value != "0") return false;
  flag = value == "1";
  return true;
}

// A whole number from 0 to 999 (digits only).
bool parseDays(std::string_view text, int& days) {
  if (text.empty()) return false;
  long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
    if (value > 999) return false;
  }
  days = static_cast<int>(value);
  return true;
}

void addList(std::vector<std::string>& out, std::string_view key, const OptionFileList& list) {
  bool any = false;
  for (const std::string& name : list)
    if (!name.empty()) {  // the placeholder
      out.push_back(std::string(key) + name);
      any = true;
    }
  if (!any) out.emplace_back(key);
}

}  // namespace

bool parseConfigEditorLines(const std::vector<std::string>& lines, ConfigEditorState& state) {
  for (const std::string& raw : lines) {
    for (char c : raw)
      if (static_cast<unsigned char>(c) < ' ' && c != '\t') return false;  // not a text file
    std::string_view line = trimBlanks(raw);
    if (line.empty() || line.front() == '[') continue;
    std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    std::string key = common::germanUpperCase(trimBlanks(line.substr(0, eq)));
    std::string_view rawValue = trimBlanks(line.substr(eq + 1));
    if (rawValue.empty()) continue;
    std::string value = common::germanUpperCase(rawValue);

    using L = ConfigEditorList;
    if (key == "TERMINEHEUTE") append(state.list(L::todayFiles), value);
    else if (key == "TERMINEGLOBAL") append(state.list(L::wholeFiles), value);
    else if (key == "LADEKALENDER") append(state.list(L::calendarsToLoad), value);
    else if (key == "ZEIGEKALENDER") append(state.list(L::calendarsToShow), value);
    else if (key == "VORANZEIGE") {
      if (!parseDays(value, state.previewDays)) return false;
    } else if (key == "VGA") {
      if (!parseFlag(value, state.manyLinesMode)) return false;
    } else if (key == "AUTOMATISCHUEBERTRAGEN") {
      if (!parseFlag(value, state.autoTransfer)) return false;
    } else if (key == "DESKTOPAUTOSTORE") {
      if (!parseFlag(value, state.desktopAutoStore)) return false;
    } else if (key == "FRAGEZURUECKLIEGENDE") {
      if (!parseFlag(value, state.askForPastAppointments)) return false;
    } else if (key == "DRUCKERTREIBER") state.printerDriverName = settingText(value);
    else if (key == "DRUCKERDEFINITION") state.printerDefinitionName = settingText(value);
    else if (key == "EDITOR") state.editorValue = std::string(rawValue);
    else return false;
  }
  return true;
}

std::vector<std::string> configEditorLayout(const ConfigEditorState& s) {
  using L = ConfigEditorList;
  auto flag = [](bool on) { return on ? "1" : "0"; };
  std::vector<std::string> out;
  out.emplace_back("[Termine für heute anzeigen]"_cp);
  out.emplace_back("[+ Zeichen am Ende des Dateinamens bewirkt, daß das Programm auch dann]"_cp);
  out.emplace_back("[gestartet wird, wenn keine Termine vorliegen]");
  addList(out, "TermineHeute=", s.list(L::todayFiles));
  out.emplace_back();
  out.emplace_back("[Voranzeige für alle Termine xxx Tage]"_cp);
  out.push_back("Voranzeige=" + std::to_string(s.previewDays));
  out.emplace_back();
  out.emplace_back("[Termindatei bei Suche nach Terminen für heute automatisch aktualisieren]"_cp);
  out.emplace_back("[ 1 = ja, 0 = nein]");
  out.push_back(std::string("AutomatischUebertragen=") + flag(s.autoTransfer));
  out.emplace_back();
  out.emplace_back("[Termindatei laden und gesamten Inhalt anzeigen]");
  addList(out, "TermineGlobal=", s.list(L::wholeFiles));
  out.emplace_back();
  out.emplace_back("[Kalenderdefinition laden, aber nicht anzeigen]");
  addList(out, "LadeKalender=", s.list(L::calendarsToLoad));
  out.emplace_back();
  out.emplace_back("[Kalenderdefinition laden und Kalender anzeigen]");
  addList(out, "ZeigeKalender=", s.list(L::calendarsToShow));
  out.emplace_back();
  out.emplace_back("[Bei EGA/VGA-Karten 43/50-Zeilen-Modus benutzen]");
  out.push_back(std::string("VGA=") + flag(s.manyLinesMode));
  out.emplace_back();
  out.emplace_back("[Druckertreiber laden]");
  out.emplace_back("[Standardeinstellung ist EPSON-Emulation]");
  out.push_back("Druckertreiber=" + s.printerDriverName);
  out.emplace_back();
  out.emplace_back("[Druckerdefinitionsdatei laden]");
  out.push_back("Druckerdefinition=" + s.printerDefinitionName);
  out.emplace_back();
  out.emplace_back("[Oberfläche automatisch laden und wiederherstellen]"_cp);
  out.emplace_back("[1 = ja, 0 = nein]");
  out.push_back(std::string("DeskTopAutoStore=") + flag(s.desktopAutoStore));
  out.emplace_back();
  out.emplace_back("[Beim Laden von Terminen für HEUTE abfragen, ob zurückliegende Termine]"_cp);
  out.emplace_back("[angezeigt werden sollen]");
  out.emplace_back("[1 = ja, 0 = nein]");
  out.push_back(std::string("FrageZurueckliegende=") + flag(s.askForPastAppointments));
  out.emplace_back();
  out.emplace_back("[Externer Editor für Notizen (z. B. C:\\DOS\\EDIT.COM)]"_cp);
  out.push_back("Editor=" + s.editorValue);
  return out;
}

ConfigEditorRead readConfigEditorFile(std::string_view fullName, ConfigEditorState& state) {
  ConfigFileText text = readConfigFileText(fullName);
  if (!text.opened || !text.complete) return ConfigEditorRead::failed;
  ConfigEditorState read;
  read.utf8 = text.utf8;
  read.crlf = text.crlf;
  if (!parseConfigEditorLines(text.lines, read)) return ConfigEditorRead::invalid;
  state = std::move(read);
  return ConfigEditorRead::read;
}

bool writeConfigEditorFile(std::string_view fullName, const ConfigEditorState& state) {
  if (common::fileExists(fullName) && !common::makeBackupCopy(fullName)) return false;
  std::string text;
  for (const std::string& line : configEditorLayout(state)) text += line + (state.crlf ? "\r\n" : "\n");
  if (state.utf8) text = platform::cp437ToUtf8(text);
  std::vector<std::uint8_t> bytes(text.begin(), text.end());
  return common::withRetry(fullName, [&] { return platform::writeWholeFile(fullName, bytes); }) == platform::dosOk;
}

bool parseFormPreviewDays(std::string_view text, int& days) {
  std::string compact;
  for (char c : text)
    if (c != ' ') compact += c;
  return parseDays(compact, days);
}

}  // namespace app
