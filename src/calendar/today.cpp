/*
 * Answers each date request from one replaceable function shared by the whole process, falling
 * back to the host clock while that function is empty.
 */
#include "calendar/today.h"

#include <ctime>

namespace calendar {

namespace {
std::function<CivilDate()>& source() {
  static std::function<CivilDate()> s;
  return s;
}
}  // namespace

CivilDate systemDate() {
  if (source()) return source()();
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm_mon counts from 0 and tm_year from 1900, so 0 and 124 become month 1 of 2024.
  return CivilDate{local.tm_mday, local.tm_mon + 1, local.tm_year + 1900};
}

void setSystemDateSource(std::function<CivilDate()> s) { source() = std::move(s); }

}  // namespace calendar
