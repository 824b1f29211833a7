/*
 * Finds the name of the system's time zone and converts between moments and local civil time
 * through the C library. The name comes from the first source that yields a plausible one, except
 * that a set TZ ends the search.
 */
#include "exchange/system_time_zone.h"

#include <time.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace exchange {

namespace {

// "/usr/share/zoneinfo/posix/Europe/Berlin" gives "Europe/Berlin"; a path without the marker gives
// an empty name.
std::string afterZoneinfo(const std::string& path) {
  const std::string marker = "zoneinfo/";
  std::size_t at = path.rfind(marker);
  if (at == std::string::npos) return {};
  std::string name = path.substr(at + marker.size());
  if (name.starts_with("posix/")) name.erase(0, 6);
  if (name.starts_with("right/")) name.erase(0, 6);
  return name;
}

bool plausibleZone(const std::string& name) {
  if (name.empty() || name.size() > 64) return false;
  for (char c : name)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '/' || c == '_' || c == '-' || c == '+')) return false;
  return true;
}

}  // namespace

std::string systemTimeZoneName() {
  if (const char* tz = std::getenv("TZ"); tz != nullptr && *tz != '\0') {
    std::string name = tz;
    if (name.front() == ':') name.erase(0, 1);
    if (name.front() == '/') name = afterZoneinfo(name);
    // A zone of the database, not a POSIX rule such as "CET-1CEST".
    if (plausibleZone(name) && std::filesystem::exists("/usr/share/zoneinfo/" + name)) return name;
    if (name == "UTC" || name == "UTC0") return "UTC";
    // The C library follows TZ rather than /etc/localtime, so a zone taken from the link could
    // disagree with localTimeOf.
    return {};
  }
  std::error_code ec;
  std::filesystem::path link = std::filesystem::read_symlink("/etc/localtime", ec);
  if (!ec) {
    std::string name = afterZoneinfo(link.string());
    if (plausibleZone(name)) return name;
  }
  std::ifstream in("/etc/timezone");
  std::string name;
  if (in && std::getline(in, name) && plausibleZone(name)) return name;
  return {};
}

LocalTime localTimeOf(std::int64_t seconds) {
  time_t t = static_cast<time_t>(seconds);
  tm parts{};
  localtime_r(&t, &parts);
  // tm counts years from 1900 and months from 0: March 2024 is 124 and 2.
  return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min};
}

std::int64_t secondsOfLocalTime(const LocalTime& t) {
  tm parts{};
  parts.tm_year = t.year - 1900;
  parts.tm_mon = t.month - 1;
  parts.tm_mday = t.day;
  parts.tm_hour = t.hour;
  parts.tm_min = t.minute;
  // Lets mktime find out whether summer time applies; with 0, a summer time would come out an hour
  // off.
  parts.tm_isdst = -1;
  return static_cast<std::int64_t>(mktime(&parts));
}

}  // namespace exchange
