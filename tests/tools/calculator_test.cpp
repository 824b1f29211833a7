// The calculator's key rules: typed sequences and what the display shows after them.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "tools/calculator.h"

namespace tools {
namespace {

// Types a sequence; "E" stands for Enter, "<" for backspace, "~" for Esc, "#" for 241 (±).
std::string typed(const std::string& keys, Calculator& c) {
  for (char k : keys) {
    std::uint8_t key = static_cast<std::uint8_t>(k);
    if (k == 'E') key = 13;
    if (k == '<') key = 8;
    if (k == '~') key = 27;
    if (k == '#') key = 241;
    c.press(key);
  }
  return c.displayText();
}

std::string typed(const std::string& keys) {
  Calculator c;
  return typed(keys, c);
}

TEST(Calculator, SequencesShowTheirResults) {
  struct Case {
    const char* keys;
    const char* shown;
  };
  const Case cases[] = {
      {"", " 0"},
      {"1+2=", " 3"},
      {"50+10%", " 55"},      // ten per cent of 50 added to 50
      {"50+10%=", " 55"},     // "=" after "%" leaves the result
      {"50-10%", " 45"},
      {"200*10%", " 20"},     // with "*" the per cent is the number divided by 100
      {"50/10%", " 500"},
      {"1/0=", "Error"},
      {"1/0=5+3=", "Error"},  // only "C" leaves the error state
      {"1/0=c", " 0"},        // "c" counts as "C"
      {"1/0=C7", " 7"},
      {"2-5=", "-3"},
      {"3_", "-3"},           // "_" changes the sign
      {"3#", "-3"},
      {"3##", " 3"},
      {"3#*2=", "-6"},
      {"5#+2=", "-3"},        // a new number after an operator starts without sign
      {"0007", " 7"},         // a lone 0 is replaced
      {"1.5.2", " 1.52"},     // a second point is ignored
      {".5+.25=", " 0.75"},
      {"123<", " 12"},
      {"1<", " 0"},           // deleting the last character leaves 0
      {"12~", " 1"},          // Esc deletes like backspace
      {"1+2E", " 3"},         // Enter is "="
      {"1+2*3=", " 9"},       // no precedence: each operator applies the one before
      {"1+2==", " 3"},
      {"10/4=", " 2.5"},
      {"1/3=", " 0.3333333333"},  // ten decimals
      {"2/3=", " 0.6666666667"},
      {"1234567890123456789", " 123456789012345"},  // at most 15 characters typed
      {"999999999999999*10=", "Error"},             // 27 characters with the decimals
      {"99999999999999*10=", " 999999999999990"},
      {"0.1+0.2=", " 0.3"},
      {"x", " 0"},            // not a calculator key
  };
  for (const Case& c : cases) EXPECT_EQ(typed(c.keys), c.shown) << c.keys;
}

TEST(Calculator, KeysOfOtherUseAreRefused) {
  Calculator c;
  for (std::uint8_t key : {std::uint8_t('x'), std::uint8_t(' '), std::uint8_t(9), std::uint8_t(0)}) {
    EXPECT_FALSE(Calculator::isKey(key)) << int(key);
    EXPECT_FALSE(c.press(key)) << int(key);
  }
  for (std::uint8_t key : {std::uint8_t('0'), std::uint8_t('c'), std::uint8_t('C'), std::uint8_t(241),
                           std::uint8_t(13), std::uint8_t(27), std::uint8_t('%')})
    EXPECT_TRUE(Calculator::isKey(key)) << int(key);
  typed("1/0=", c);
  EXPECT_TRUE(c.press('5')) << "taken, as a blank";
  EXPECT_EQ(c.displayText(), "Error");
}

TEST(Calculator, RestoreTakesOnlyStatesTheKeysCanMake) {
  Calculator c;
  typed("12+", c);
  EXPECT_TRUE(c.restore(CalculatorStatus::valid, "3.25", '-', '*', 4.5));
  EXPECT_EQ(c.displayText(), "-3.25");
  typed("=", c);
  EXPECT_EQ(c.displayText(), "-14.625");

  struct Bad {
    int status;
    const char* number;
    char sign, op;
    double operand;
  };
  const Bad bad[] = {
      {3, "1", ' ', '=', 0},   {0, "", ' ', '=', 0},      {0, "1.2.3", ' ', '=', 0},
      {0, "1a", ' ', '=', 0},  {0, "1", '+', '=', 0},     {0, "1", ' ', 'x', 0},
      {0, "1", ' ', '\0', 0},  {0, ".5", ' ', '=', 0},    {0, "1", ' ', '=', std::numeric_limits<double>::infinity()},
      {0, "123456789012345678901234567", ' ', '=', 0},
  };
  for (const Bad& b : bad) {
    Calculator d;
    typed("42", d);
    EXPECT_FALSE(d.restore(static_cast<CalculatorStatus>(b.status), b.number, b.sign, b.op, b.operand)) << b.number;
    EXPECT_EQ(d.displayText(), " 42") << "unchanged";
  }
}

}  // namespace
}  // namespace tools
