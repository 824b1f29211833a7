// Date texts: the fixed-width display form and the reader of typed dates.
#include <cstdlib>

#include "calendar/calendar_definition.h"
#include "common/prompter.h"
#include "platform/cp437.h"
#include "platform/upper_case.h"

namespace calendar {

namespace {

std::string rightAligned(int value, std::size_t width) {
  std::string s = std::to_string(value);
  // A value wider than the field is kept whole and widens the text.
  if (s.size() < width) s.insert(0, width - s.size(), ' ');
  return s;
}

bool isTokenChar(char c) { return (c >= '0' && c <= '9') || c == '-'; }

// Takes the leading run of digits and "-" from s, then drops one separator.
// False when the run is empty or is not a signed 16-bit number.
bool takeNumber(std::string& s, int& value) {
  std::size_t n = 0;
  while (n < s.size() && isTokenChar(s[n])) ++n;
  std::string token = s.substr(0, n);
  s.erase(0, n);
  if (!s.empty()) s.erase(0, 1);
  if (token.empty()) return false;
  std::size_t i = token[0] == '-' ? 1 : 0;
  // A lone "-" is no number; the loop below also rejects a "-" after the first place.
  if (i == token.size()) return false;
  long v = 0;
  for (; i < token.size(); ++i) {
    if (token[i] == '-') return false;
    v = v * 10 + (token[i] - '0');
    // Checked at each digit so that v cannot overflow. 32768 passes here because it is valid with
    // a minus sign; without one the range check below refuses it.
    if (v > 32768) return false;
  }
  if (token[0] == '-') v = -v;
  if (v < -32768 || v > 32767) return false;
  value = static_cast<int>(v);
  return true;
}

}  // namespace

// 3, 10, 2024 gives " 3.10. 2024", 11 characters.
std::string CalendarDefinition::dateText(int day, int month, int year) const {
  return rightAligned(day, 2) + "." + rightAligned(month, 2) + "." + rightAligned(year, 5);
}

int CalendarDefinition::monthFromName(std::string& text) const {
  std::size_t start = text.find_first_not_of(' ');
  text.erase(0, start == std::string::npos ? text.size() : start);
  std::size_t blank = text.find(' ');
  std::string word = platform::upperCase(text.substr(0, blank));
  text = blank == std::string::npos ? std::string() : text.substr(blank + 1);
  if (word.empty()) return 0;  // an empty word would match every name
  int months = monthsInYear(0);
  // The word may be any part of a name and the first month wins: with English names "ar" gives
  // January, not March.
  for (int m = 1; m <= months; ++m)
    if (platform::upperCase(monthName(m)).find(word) != std::string::npos) return m;
  return 0;
}

bool CalendarDefinition::parseDate(std::string_view text) {
  std::string s(text.substr(0, 40));
  int day, month, year;
  // Supplies the year when none is typed, as in "3.10".
  getCurrentDate(day, month, year);
  // A day alone is not enough: something must remain for the month.
  bool ok = takeNumber(s, day) && !s.empty();
  if (ok) {
    // "3.10.2024" leaves "10.2024" and is read as a number; "3. Okt 2024" leaves " Okt 2024" and
    // goes to the name search, which skips the blank.
    if (isTokenChar(s[0])) {
      ok = takeNumber(s, month);
    } else {
      month = monthFromName(s);
      ok = month != 0;
    }
  }
  if (ok && !s.empty()) {
    ok = takeNumber(s, year) && s.empty();
    // Only a typed year is completed: 24 becomes 2024, 79 becomes 2079 and 80 becomes 1980. 0 and
    // negative years go to the validity check unchanged.
    if (ok && year >= 1 && year <= 79) year += 2000;
    else if (ok && year >= 80 && year <= 99) year += 1900;
  }
  if (ok) ok = isValidDate(day, month, year);
  if (!ok) {
    common::prompter().showMessage(common::MessageKind::error, "\x03Ungültiges Datum!"_cp, common::buttonOK);
    return false;
  }
  // Assigned only after every check, so a rejected text leaves the former date in place.
  currentDate_ = dateToDayNumber(day, month, year);
  return true;
}

}  // namespace calendar
