/*
 * Checks that a file's format is told from its leading bytes alone, with no file or name involved.
 * A table pairs byte strings with the expected kind, and one loop runs them all through
 * detectImportKind(), naming the failing case.
 */
#include "exchange/import_kind.h"

#include <gtest/gtest.h>

#include <cstring>

#include "storage/file_settings.h"

namespace exchange {
namespace {

// Zeros except for the signature at offset 19, so nothing else can decide the kind.
std::string withSignature(const storage::Signature& s) {
  std::string b(312, '\0');
  std::memcpy(b.data() + 19, s.data(), s.size());
  return b;
}

TEST(ImportKind, FromTheFirstBytes) {
  struct Case {
    const char* what;
    std::string bytes;
    ImportKind kind;
  };
  // Near misses stand beside the matches: 3.39 is unknown where 3.41 is an earlier version, seven
  // digits are no date, and month 2 with day 30 (02 1E) rules out dBase. Four bytes are enough for
  // dBase.
  const std::vector<Case> cases{
      {"current", withSignature(storage::currentFormatSignature()), ImportKind::appointmentFile},
      {"older", withSignature(storage::olderFormatSignature()), ImportKind::olderAppointmentFile},
      {"earlier 3.4", std::string("\x0FMOLVENDA V 3.41"), ImportKind::earlierVersion},
      {"earlier 4.0", std::string("\x0FMOLVENDA V 4.00"), ImportKind::earlierVersion},
      {"earlier 3.3", std::string("\x0FMOLVENDA V 3.39"), ImportKind::unknown},
      {"dBase", std::string("\x03\x5F\x03\x05", 4) + std::string(28, '\0'), ImportKind::dbase},
      {"dBase 131", std::string("\x83\x5F\x0C\x1F", 4), ImportKind::dbase},
      {"dBase bad date", std::string("\x03\x5F\x02\x1E", 4), ImportKind::unknown},
      {"dBase other version", std::string("\x30\x5F\x03\x05", 4), ImportKind::unknown},
      {"csv", "19950305,\"09:00\",\"x\"\r\n", ImportKind::commaSeparated},
      {"csv after a byte-order mark", "\xEF\xBB\xBF" "19950305,\"09:00\",\"x\"\r\n", ImportKind::commaSeparated},
      {"csv seven digits", "1995035,\"\",\"x\"\r\n", ImportKind::unknown},
      {"ics", "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n", ImportKind::icalendar},
      {"ics lower case after a mark", "\xEF\xBB\xBF\r\nbegin:vcalendar\r\n", ImportKind::icalendar},
      {"other text", "Hallo", ImportKind::unknown},
      {"empty", "", ImportKind::unknown},
  };
  for (const Case& c : cases) EXPECT_EQ(detectImportKind(c.bytes), c.kind) << c.what;
}

}  // namespace
}  // namespace exchange
