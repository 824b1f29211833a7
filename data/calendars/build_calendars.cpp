// Builds the shipped calendar files (.CX3) from their readable sources with the
// program's own calendar code.
//
// Usage: build_calendars <source.txt> <output directory>
// The source syntax is described at the top of germany.txt. Every calendar named in
// a "calendar:" line is written to the output directory; errors name the line.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "calendar/calendar_file.h"
#include "calendar/calendar_io.h"
#include "calendar/gregorian_calendar.h"
#include "platform/cp437.h"

namespace {

using calendar::HolidayRuleRecord;

// Reads one source text into names, a calendar list and rules, then writes one encoded file per
// listed calendar. readSource turns each rule line into a SourceRule with the help of parseRule
// and parseYears; main creates a new calendar per file and addRules decides by its code whether a
// rule goes in, whether it is active and for which years. In a YearRange 0 is an open end, so {0,
// 0} covers every year. fail ends the program at once, so calendars written before an error stay
// on disk.
struct YearRange {
  int first = 0;
  int last = 0;
};

// One rule line, not yet tied to a calendar. For a given code leftOutOf wins over everything else,
// and years in activeIn replace those of the line.
struct SourceRule {
  std::string name;  // CP437
  HolidayRuleRecord record;
  std::vector<YearRange> years;  // empty: every year
  bool activeEverywhere = false;
  std::map<std::string, std::vector<YearRange>> activeIn;  // calendar code -> its years ({} = the line's)
  std::vector<std::string> leftOutOf;
  int line = 0;
};

struct Source {
  char type = 'G';
  std::vector<std::string> weekdays, months;
  std::vector<std::pair<std::string, std::string>> calendars;  // file name, code
  std::vector<SourceRule> rules;
};

[[noreturn]] void fail(int line, const std::string& why) {
  std::fprintf(stderr, "line %d: %s\n", line, why.c_str());
  std::exit(1);
}

std::string trim(const std::string& s) {
  std::size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return {};
  std::size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

// Empty parts in the middle are kept, but a trailing separator adds none: "a|b|" gives two parts.
// A rule line with an empty last column therefore counts as three columns, so a rule active
// nowhere has to say "none".
std::vector<std::string> split(const std::string& s, char sep) {
  std::vector<std::string> out;
  std::stringstream in(s);
  std::string part;
  while (std::getline(in, part, sep)) out.push_back(trim(part));
  return out;
}

// Monday is 0 and Sunday 6; parseYears compares this number directly with the calendar's
// weekday().
int weekdayOf(const std::string& w, int line) {
  static const char* german[] = {"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"};
  for (int i = 0; i < 7; ++i)
    if (w == german[i]) return i;
  fail(line, "unknown weekday " + w);
}

// "6.1." -> day of the year in a common year
int commonDayOfYear(const std::string& date, int line) {
  int d = 0, m = 0;
  if (std::sscanf(date.c_str(), "%d.%d.", &d, &m) != 2) fail(line, "bad date " + date);
  calendar::GregorianCalendar cal;
  // 2001 is not a leap year, so 29.2. is refused here.
  if (!cal.isValidDate(d, m, 2001)) fail(line, "bad date " + date);
  return cal.dayOfYear(d, m, 2001);
}

HolidayRuleRecord parseRule(const std::string& text, int line) {
  std::vector<std::string> w;
  std::stringstream in(text);
  std::string t;
  while (in >> t) w.push_back(t);
  HolidayRuleRecord r;
  if (w.empty()) fail(line, "no rule");
  // A first word of more than one character becomes '?', which matches no branch below and ends as
  // a bad rule.
  r.kind = w[0].size() == 1 ? w[0][0] : '?';
  if (r.kind == 'D' && w.size() == 2) {
    r.value = static_cast<std::int16_t>(commonDayOfYear(w[1], line));
  } else if (r.kind == 'W' && w.size() == 3) {
    r.weekday = static_cast<std::uint8_t>(weekdayOf(w[1], line));
    r.value = static_cast<std::int16_t>(commonDayOfYear(w[2], line));
  } else if ((r.kind == 'O' || r.kind == 'A' || r.kind == 'S') && w.size() == 2) {
    r.value = static_cast<std::int16_t>(std::stoi(w[1]));
    if (r.value < -299 || r.value > 299) fail(line, "distance out of range");
  } else {
    fail(line, "bad rule " + text);
  }
  return r;
}

// "1990" gives {1990, 1990}, "1990-" gives {1990, 0} and "-1995" gives {0, 1995}.
YearRange parseRange(const std::string& text, int line) {
  YearRange y;
  std::size_t dash = text.find('-');
  try {
    if (dash == std::string::npos) {
      y.first = y.last = std::stoi(text);
    } else {
      std::string a = trim(text.substr(0, dash)), b = trim(text.substr(dash + 1));
      if (!a.empty()) y.first = std::stoi(a);
      if (!b.empty()) y.last = std::stoi(b);
    }
  } catch (...) {
    fail(line, "bad years " + text);
  }
  return y;
}

std::vector<YearRange> parseYears(const std::string& text, int line) {
  std::vector<YearRange> out;
  std::string ranges = text;
  std::string condition;
  std::size_t where = text.find(" where ");
  if (where != std::string::npos) {
    ranges = trim(text.substr(0, where));
    condition = trim(text.substr(where + 7));
  }
  // An empty result means no restriction; the callers decide what that stands for.
  if (trim(ranges).empty() || trim(ranges) == "-") return out;
  for (const auto& part : split(ranges, ',')) out.push_back(parseRange(part, line));
  if (condition.empty()) return out;
  // "25.12. Sa": one single-year range per year in which the date falls on the weekday.
  std::vector<std::string> c = split(condition, ' ');
  // The loop below visits each year, so it needs exactly one range with both ends given.
  if (c.size() != 2 || out.size() != 1 || out[0].first == 0 || out[0].last == 0) fail(line, "bad condition");
  int d = 0, m = 0;
  if (std::sscanf(c[0].c_str(), "%d.%d.", &d, &m) != 2) fail(line, "bad condition date");
  int weekday = weekdayOf(c[1], line);
  calendar::GregorianCalendar cal;
  std::vector<YearRange> years;
  // "1990-2000 where 25.12. Sa" yields {1993, 1993} and {1999, 1999}.
  for (int y = out[0].first; y <= out[0].last; ++y)
    if (cal.weekday(d, m, y) == weekday) years.push_back({y, y});
  return years;
}

Source readSource(const char* path) {
  std::ifstream in(path);
  if (!in) fail(0, std::string("cannot read ") + path);
  Source src;
  std::string raw;
  int line = 0;
  while (std::getline(in, raw)) {
    ++line;
    std::string s = trim(raw);
    if (s.empty() || s[0] == '#') continue;
    // Keywords, file names and codes are taken from the UTF-8 text, displayed names from the CP437
    // one. The keywords are ASCII, so the same offsets fit both.
    std::string cp = platform::utf8ToCp437(s);
    if (s.rfind("type:", 0) == 0) {
      src.type = trim(s.substr(5))[0];
    } else if (s.rfind("weekdays:", 0) == 0) {
      src.weekdays = split(trim(cp.substr(9)), ',');
    } else if (s.rfind("months:", 0) == 0) {
      src.months = split(trim(cp.substr(7)), ',');
    } else if (s.rfind("calendar:", 0) == 0) {
      std::stringstream f(s.substr(9));
      std::string file, code;
      f >> file >> code;
      if (file.empty() || code.empty()) fail(line, "calendar needs a file and a code");
      src.calendars.emplace_back(file, code);
    } else {
      std::vector<std::string> cols = split(cp, '|');
      if (cols.size() != 4) fail(line, "a rule line has four columns");
      SourceRule r;
      r.line = line;
      r.name = cols[0];
      r.record = parseRule(cols[1], line);
      r.years = parseYears(cols[2], line);
      std::stringstream act(cols[3]);
      std::string token;
      // Tokens end at blanks, so the years in parentheses must be written without any.
      while (act >> token) {
        if (token == "all") {
          r.activeEverywhere = true;
        } else if (token == "none") {
        } else if (token[0] == '-') {
          r.leftOutOf.push_back(token.substr(1));
        } else {
          std::size_t paren = token.find('(');
          // Left empty for a bare code, which addRules takes as the line's own years. That is why
          // "(-)" needs an explicit range.
          std::vector<YearRange> own;
          std::string code = token.substr(0, paren);
          if (paren != std::string::npos) {
            // The 2 takes off both parentheses: in "BY(1990-)" the opening one is at 2 and the
            // size is 9, which leaves the five characters "1990-".
            std::string inner = token.substr(paren + 1, token.size() - paren - 2);
            own = parseYears(inner, line);
            if (own.empty()) own.push_back({0, 0});  // "(-)": every year
          }
          r.activeIn[code] = own;
        }
      }
      src.rules.push_back(std::move(r));
    }
  }
  // main indexes both lists without a check and relies on these sizes.
  if (src.weekdays.size() != 7 || src.months.size() != 12) fail(line, "7 weekday and 12 month names needed");
  return src;
}

// The years outside the ranges (0 = open end), for a line that names every year.
std::vector<YearRange> otherYears(std::vector<YearRange> ranges) {
  // An open start sorts before any year. For {1990, 1995} and {2000, 0} the loop then yields {0,
  // 1989} and {1996, 1999}.
  std::sort(ranges.begin(), ranges.end(), [](const YearRange& a, const YearRange& b) {
    return (a.first == 0 ? -1 : a.first) < (b.first == 0 ? -1 : b.first);
  });
  std::vector<YearRange> out;
  int next = 0;  // first year not covered yet; 0 = from the beginning
  for (const auto& r : ranges) {
    if (r.first != 0 && (next == 0 || r.first > next)) out.push_back({next, r.first - 1});
    // An open end covers all that follows, so no gap can come after it.
    if (r.last == 0) return out;
    next = r.last + 1;
  }
  out.push_back({next, 0});
  return out;
}

void appendRule(calendar::CalendarDefinition& cal, const SourceRule& r, bool active, const YearRange& y) {
  calendar::HolidayRule rule{r.record, r.name};
  rule.rule.active = active ? 1 : 0;
  rule.rule.firstYear = static_cast<std::int16_t>(y.first);
  rule.rule.lastYear = static_cast<std::int16_t>(y.last);
  cal.appendRule(rule);
}

void addRules(calendar::CalendarDefinition& cal, const SourceRule& r, const std::string& code) {
  // A calendar left out does not get the rule at all, not even as an inactive one.
  for (const auto& out : r.leftOutOf)
    if (out == code) return;
  std::vector<YearRange> years = r.years;
  std::vector<YearRange> namedOnly;
  bool active = r.activeEverywhere;
  auto own = r.activeIn.find(code);
  if (own != r.activeIn.end()) {
    // Naming the code is enough to activate the rule, with or without "all".
    active = true;
    if (!own->second.empty()) {
      // With no years on the line and "BY(1990-1995)", calendar BY gets an active rule for 1990 to
      // 1995 and inactive ones for {0, 1989} and {1996, 0}.
      years = own->second;
      // In the other years the day keeps its name, as in the calendars where it is
      // not a holiday at all.
      if (r.years.empty()) namedOnly = otherYears(own->second);
    }
  }
  // Without this entry the loop below would add nothing for a rule that holds every year.
  if (years.empty()) years.push_back({0, 0});
  for (const auto& y : years) appendRule(cal, r, active, y);
  for (const auto& y : namedOnly) appendRule(cal, r, false, y);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: build_calendars <source.txt> <output directory>\n");
    return 2;
  }
  Source src = readSource(argv[1]);
  for (const auto& [file, code] : src.calendars) {
    auto cal = calendar::createNewCalendar(src.type, file);
    if (!cal) fail(0, "unknown calendar type");
    for (int i = 0; i < 7; ++i) cal->setWeekdayName(i, src.weekdays[static_cast<std::size_t>(i)]);
    for (int m = 1; m <= 12; ++m) cal->setMonthName(m, src.months[static_cast<std::size_t>(m - 1)]);
    cal->removeRule(0);  // the placeholder of a new calendar
    for (const auto& r : src.rules) addRules(*cal, r, code);
    std::vector<std::uint8_t> bytes = calendar::encodeCalendar(*cal);
    std::string path = std::string(argv[2]) + "/" + file;
    // Written under a temporary name first, so a failed write leaves an existing calendar file as
    // it was.
    std::ofstream out(path + ".tmp", std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer and records a late write error in the stream, so it has to come
    // before the test; the rename is tried only if that passes.
    out.close();
    if (!out || std::rename((path + ".tmp").c_str(), path.c_str()) != 0) fail(0, "cannot write " + path);
  }
  return 0;
}
