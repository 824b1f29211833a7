/*
 * Checks formatMessage against a table of formats: the calls run while the table is being built,
 * and the loop then compares the finished texts.
 */
#include "common/message_format.h"

#include <gtest/gtest.h>

#include "platform/cp437.h"

namespace {

using common::formatMessage;

TEST(MessageFormat, Placeholders) {
  // The sign counts towards the width, so -7 in %03d gives -07 and not -007. The last number is
  // too big for 32 bits and shows that wide values are not cut.
  struct Case {
    std::string result, expected;
  } cases[] = {
      {formatMessage("Datei %s ungültig!"_cp, {"D:\\X.CX3"}), std::string("Datei D:\\X.CX3 ungültig!"_cp)},
      {formatMessage("%s: %S! - ", {"A", std::string("B")}), "A: B! - "},
      {formatMessage("%d Termine, %d%%", {12, -3}), "12 Termine, -3%"},
      {formatMessage("[%5d|%-5d|%05d|%03d]", {42, 42, 42, -7}), "[   42|42   |00042|-07]"},
      {formatMessage("[%8s|%-8s]", {"ab", "cd"}), "[      ab|cd      ]"},
      {formatMessage("%s und %s", {"eins"}), "eins und "},  // missing parameter: empty
      {formatMessage("100%", {}), "100%"},
      {formatMessage("%x %5", {1}), "%x %5"},  // not ours: kept
      {formatMessage("%s", {12345678901LL}), "12345678901"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.result, c.expected);
}

}  // namespace
