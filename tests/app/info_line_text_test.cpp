/*
 * Checks the info line's text for a given moment and number of free bytes, comparing whole strings
 * so that a shifted column shows.
 */
#include "app/info_line_text.h"

#include <gtest/gtest.h>

namespace app {
namespace {

TEST(InfoLineText, FieldsPaddedAndAligned) {
  struct Case {
    platform::DateTime moment;
    std::uint64_t free;
    const char* expected;
  };
  // The figure is right-aligned in ten columns after nine fixed blanks: 512000 has six digits, so
  // 9 + 4 = 13 blanks follow the "h".
  const Case cases[] = {
      {{2026, 1, 2, 3, 4, 5, 0}, 512000, "02.01.2026, 03:04:05h             512000 Bytes frei"},
      {{1999, 12, 31, 23, 59, 59, 99}, 0, "31.12.1999, 23:59:59h                  0 Bytes frei"},
      {{2026, 12, 22, 14, 0, 0, 0}, 4294967296ull, "22.12.2026, 14:00:00h         4294967296 Bytes frei"},
      {{2026, 6, 1, 0, 0, 0, 0}, 9999999999ull, "01.06.2026, 00:00:00h         9999999999 Bytes frei"},
      // More than ten digits stay in the ten columns: the largest figure they hold.
      {{2026, 6, 1, 0, 0, 0, 0}, 10000000000ull, "01.06.2026, 00:00:00h         9999999999 Bytes frei"},
      {{2026, 6, 1, 0, 0, 0, 0}, 17179869184ull, "01.06.2026, 00:00:00h         9999999999 Bytes frei"},
  };
  for (const auto& c : cases) EXPECT_EQ(infoLineText(c.moment, c.free), c.expected);
}

}  // namespace
}  // namespace app
