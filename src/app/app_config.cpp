/*
 * Turns one "KEY=value" line into a change of the settings in AppConfig. applyConfigLine splits
 * the line, upper-cases the key and looks it up in a table, then stores the value as a list entry,
 * text, switch or number. Nothing is kept between calls, so lines act in the order they are given:
 * file lists grow, while a later line replaces an earlier single setting. Unknown keys and empty
 * values change nothing.
 */
#include "app/app_config.h"

#include "common/german_upper_case.h"
#include "platform/cp437.h"

namespace app {

namespace {

enum class ConfigKey {
  todayFiles = 1,
  wholeFiles,
  loadCalendar,
  showCalendar,
  vga,
  printerDriver,
  printerDefinition,
  previewDays,
  autoTransfer,
  desktopAutoStore,
  askForPast,
  editor,
  unknown
};

struct KeyName {
  std::string_view name;
  ConfigKey key;
};

// Names must be in upper case, because the key is upper-cased before the exact comparison in
// findKey.
constexpr KeyName keyTable[] = {
    {"TERMINEHEUTE", ConfigKey::todayFiles},
    {"TERMINEGLOBAL", ConfigKey::wholeFiles},
    {"LADEKALENDER", ConfigKey::loadCalendar},
    {"ZEIGEKALENDER", ConfigKey::showCalendar},
    {"VGA", ConfigKey::vga},
    {"DRUCKERTREIBER", ConfigKey::printerDriver},
    {"DRUCKERDEFINITION", ConfigKey::printerDefinition},
    {"VORANZEIGE", ConfigKey::previewDays},
    {"AUTOMATISCHUEBERTRAGEN", ConfigKey::autoTransfer},
    {"DESKTOPAUTOSTORE", ConfigKey::desktopAutoStore},
    {"FRAGEZURUECKLIEGENDE", ConfigKey::askForPast},
    {"EDITOR", ConfigKey::editor},
};

ConfigKey findKey(std::string_view upperKey) {
  for (const auto& k : keyTable)
    if (k.name == upperKey) return k.key;
  return ConfigKey::unknown;
}

// Strips blanks only, not tabs. The result points into the argument's text, which must outlive it.
std::string_view trimBlanks(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

}  // namespace

std::string optionText(std::string_view text) {
  return std::string(text.substr(0, maxOptionText));
}

// Writes days only on success, so a rejected text leaves the caller's old value in place.
bool parsePreviewDays(std::string_view text, std::int16_t& days) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  // Rejects an empty text and a sign with no digits.
  if (i == text.size()) return false;
  long value = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    value = value * 10 + (text[i] - '0');
    // Stopping here keeps a long row of digits from overflowing value.
    if (value > 100000) return false;  // far out of range already
  }
  if (negative) value = -value;
  // "-0" passes as 0, "-5" and "101" fail.
  if (value < 0 || value > 100) return false;
  days = static_cast<std::int16_t>(value);
  return true;
}

void applyConfigLine(AppConfig& config, std::string_view line, const ShowError& showError) {
  if (!line.empty() && line.front() == '[') return;  // comment: only the first character counts

  // The first "=" before the last character splits key and value.
  std::string_view key = line;
  std::string_view rawValue;
  if (line.size() >= 2) {
    // Leaving out the last character means "VGA=" has no split: the value stays empty and the line
    // is ignored.
    auto eq = line.substr(0, line.size() - 1).find('=');
    if (eq != std::string_view::npos) {
      key = line.substr(0, eq);
      rawValue = line.substr(eq + 1);
    }
  }
  // value is a view into upperValue, so this string has to live through the switch.
  std::string upperValue = common::germanUpperCase(rawValue);
  std::string_view value = trimBlanks(upperValue);
  if (value.empty()) return;

  switch (findKey(common::germanUpperCase(trimBlanks(key)))) {
    case ConfigKey::todayFiles: {
      std::string_view name = value;
      // "TERMINEHEUTE=A.DAT+" stores "A.DAT" and clears the quit flag, which no other line sets
      // again. The empty check above makes back() valid.
      if (name.back() == '+') {
        config.quitWhenNothingToday = false;
        name.remove_suffix(1);
      }
      config.todayFiles.push_back(optionText(name));
      break;
    }
    case ConfigKey::wholeFiles: config.wholeFiles.push_back(optionText(value)); break;
    case ConfigKey::loadCalendar: config.calendarsToLoad.push_back(optionText(value)); break;
    case ConfigKey::showCalendar: config.calendarsToShow.push_back(optionText(value)); break;
    // Just "1" switches on; other values, even "01", switch off.
    case ConfigKey::vga: config.manyLinesMode = value == "1"; break;
    case ConfigKey::printerDriver: config.printerDriverName = optionText(value); break;
    case ConfigKey::printerDefinition: config.printerDefinitionName = optionText(value); break;
    case ConfigKey::previewDays:
      // A bad number keeps the previous days, silently if showError is empty. The literal is split
      // because "F" would otherwise be read as part of the hex escape.
      if (!parsePreviewDays(value, config.previewDays) && showError)
        showError("\x03" "Fehler in Konfigurationsdatei!"_cp);
      break;
    case ConfigKey::autoTransfer: config.autoTransfer = value == "1"; break;
    case ConfigKey::desktopAutoStore: config.desktopAutoStore = value == "1"; break;
    case ConfigKey::askForPast: config.askForPastAppointments = value == "1"; break;
    case ConfigKey::editor:
      // A program and its options keep their case: on this system "vi" is not "VI".
      config.noteEditorPath = optionText(trimBlanks(rawValue));
      break;
    case ConfigKey::unknown: break;
  }
}

}  // namespace app
