#include "calendar/calendar_io.h"

#include <algorithm>
#include <new>

#include "calendar/calendar_file.h"
#include "calendar/english_calendar.h"
#include "common/file_services.h"
#include "common/out_of_memory.h"
#include "common/prompter.h"
#include "platform/cp437.h"
#include "platform/dos_file.h"
#include "platform/program_files.h"

namespace calendar {

namespace {

void showCentredError(std::string text) {
  common::prompter().showMessage(common::MessageKind::error, "\x03" + text, common::buttonOK);
}

std::string replaceName(std::string_view pattern, std::string_view name) {
  std::string s(pattern);
  auto at = s.find("%s");
  if (at != std::string::npos) s.replace(at, 2, name);
  return s;
}

// The file as bytes, in the retry loop; a missing file is reported with code 2.
bool readCalendarFile(std::string_view name, std::string_view shownName, std::vector<std::uint8_t>& bytes) {
  for (;;) {
    platform::DosError e = platform::readWholeFile(name, bytes);
    if (e == platform::dosOk) return true;
    if (!platform::isExistingFile(name)) e = platform::dosFileNotFound;  // a directory of that name, too
    if (common::prompter().reportFileError(shownName, e) != common::retryAnswer) return false;
  }
}

}  // namespace

std::string absoluteCalendarName(std::string_view name) { return common::absolutePath(name); }

std::unique_ptr<CalendarDefinition> makeCalendarOfType(char typeLetter) {
  if (typeLetter == 'G') return std::make_unique<GregorianCalendar>();
  if (typeLetter == 'E') return std::make_unique<EnglishCalendar>();
  return nullptr;
}

namespace {

// The contents of the file into the calendar; `read` holds the file's bytes when they
// were read a moment ago (read again when a retry is asked for).
bool loadContents(CalendarDefinition& cal, std::string_view name, std::vector<std::uint8_t>* read) {
  cal.initDefaults();
  cal.setLoaded(false);
  std::string absolute = absoluteCalendarName(name);
  cal.setFileName(absolute);
  for (;;) {
    std::vector<std::uint8_t> bytes;
    if (read != nullptr) {
      bytes = std::move(*read);
      read = nullptr;
    } else if (!readCalendarFile(absolute, name, bytes)) {
      return false;
    }
    CalendarContents contents;
    DecodeStatus status;
    try {
      status = decodeCalendar(bytes, contents);
    } catch (const std::bad_alloc&) {
      common::reportOutOfMemory();
      return false;
    }
    switch (status) {
      case DecodeStatus::ok:
        cal.assignDefinition(contents.header, std::move(contents.weekdayNames),
                             std::move(contents.monthNames), std::move(contents.rules));
        cal.setModified(false);
        cal.setLoaded(cal.hasHolidayTable());
        return cal.isLoaded();
      case DecodeStatus::truncated:  // the file ends early: a read fault, as DOS reports it
        if (common::prompter().reportFileError(name, platform::dosReadFault) == common::retryAnswer) continue;
        return false;
      case DecodeStatus::badIdentification:
      case DecodeStatus::badCounts:
        showCentredError(replaceName("Datei %s ungültig!"_cp, name));
        return false;
    }
  }
}

// The type letter of the calendar file ('G' or 'E'), 0 when it cannot be had (the
// reason shown); `bytes` receives the file.
char readCalendarType(std::string_view name, std::vector<std::uint8_t>& bytes) {
  std::string absolute = absoluteCalendarName(name);
  if (name.empty()) return 0;
  for (;;) {
    bytes.clear();
    if (!readCalendarFile(absolute, name, bytes)) return 0;
    bool identified = bytes.size() >= identificationSize &&
                      std::equal(bytes.begin(), bytes.begin() + identificationSize,
                                 calendarIdentification().begin());
    if (identified && bytes.size() < CalendarHeader::size) {
      if (common::prompter().reportFileError(name, platform::dosReadFault) == common::retryAnswer) continue;
      return 0;
    }
    char type = identified ? static_cast<char>(bytes[66]) : 0;
    if (type != 'G' && type != 'E') {
      showCentredError(std::string("Ungültige Kalenderdefinition ("_cp) + absolute + ")!");
      return 0;
    }
    return type;
  }
}

}  // namespace

bool loadCalendarContents(CalendarDefinition& cal, std::string_view name) { return loadContents(cal, name, nullptr); }

bool saveCalendar(CalendarDefinition& cal, bool ask) {
  // A shipped calendar of an installed program is saved as the user's own copy,
  // which is found before the shipped one from then on; the question names it.
  std::string name = platform::writableLocation(cal.fileName());
  if (ask) {
    int answer = common::prompter().showMessage(
        common::MessageKind::confirmation,
        replaceName("Änderungen in Kalendarium %s speichern?"_cp, name.empty() ? cal.fileName() : name),
        common::buttonsYesNoCancel);
    if (answer != common::cmYes) return false;
  }
  if (common::withRetry(cal.fileName(), [&] {
        if (name.empty()) name = platform::writableLocation(cal.fileName());
        return name.empty() ? platform::dosAccessDenied : platform::dosOk;
      }) != platform::dosOk)
    return false;
  std::vector<std::uint8_t> bytes;
  try {
    bytes = encodeCalendar(cal);
  } catch (const std::bad_alloc&) {
    return false;
  }
  // The previous version is copied to <name>.BAK (nothing is written when that fails);
  // the new contents then replace the file in one step, so that the name never lacks
  // a whole calendar, not even when the program is killed in between.
  // A copy made for a save that is given up goes again when there was none before.
  const std::string backup = common::withExtension(name, ".BAK");
  const bool hadBackup = common::fileExists(backup);
  if (common::fileExists(name) && !common::makeBackupCopy(name)) return false;
  if (common::withRetry(name, [&] { return platform::writeWholeFile(name, bytes); }) != platform::dosOk) {
    if (!hadBackup) common::deleteQuietly(backup);
    return false;
  }
  cal.setFileName(name);
  cal.setModified(false);
  return true;
}

std::unique_ptr<CalendarDefinition> createNewCalendar(char typeLetter, std::string_view name) {
  auto cal = makeCalendarOfType(typeLetter);
  if (!cal) return nullptr;
  cal->setFileName(std::string(name));
  cal->makeEmptyDefinition();
  cal->setModified(true);
  cal->setToday();
  return cal;
}

char peekCalendarType(std::string_view name) {
  std::vector<std::uint8_t> bytes;
  return readCalendarType(name, bytes);
}

std::unique_ptr<CalendarDefinition> openCalendarFile(std::string_view name) {
  std::vector<std::uint8_t> bytes;  // read once for the type and the contents
  char type = readCalendarType(name, bytes);
  if (type == 0) return nullptr;
  auto cal = makeCalendarOfType(type);
  if (!cal || !loadContents(*cal, name, &bytes)) return nullptr;
  return cal;
}

}  // namespace calendar
