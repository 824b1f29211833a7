// The German hyphenation: where words are divided, worked out by hand from the word
// lists and rules (hyphenation.cpp) for words that show one rule each.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cp437.h"
#include "printing/hyphenation.h"

namespace printing {
namespace {

using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

struct Case {
  const char* why;
  std::string text;
  std::vector<int> breaks;
};

TEST(Hyphenation, DividesWhereTheRulesSay) {
  const Case cases[] = {
      // Consonant groups: "ck" (list K) keeps the division before the k; a single
      // consonant goes to the next syllable; "ng" divides before the g.
      {"Zuc-ker-lie-fe-run-gen", "Zuckerlieferungen", {4, 7, 10, 12, 15}},
      {"the same after a blank: positions count in the text given", " Zuckerlieferungen", {5, 8, 11, 13, 16}},
      {"the exception list: only WERK-ZEUG-ARTEN", "WERKZEUGARTEN", {5, 9}},
      {"a word beginning with the exception is not divided further", "Werkzeugartenhaus", {5, 9}},
      {"a prefix of list B that a syllable can follow, then a stem of list M", "Aufgabe", {4, 6}},
      {"list A (ABER) keeps the prefix AB from being split off", "Aberglaube", {5, 9}},
      {"a stem of list C (EIN) split off in a run after a hyphen", "Haus-Eingang", {9}},
      {"the division moves back to the end of a consonant group of list K", "freundlich", {7}},
      {"umlauts are letters and vowels (lower case upper-cased)", std::string("Bäcker"_cp), {4}},
      {"sharp s counts as S", std::string("Straße"_cp), {5}},
      {"a stem of list N (AB) starts the syllable", "BABABA", {4}},
      {"digits and signs are no letters", "+49-30-1234567", {}},
  };
  for (const Case& c : cases) EXPECT_THAT(hyphenate(c.text), ElementsAreArray(c.breaks)) << c.why;
}

TEST(Hyphenation, FourLetterWordsOnlyInTheMiddleAndShorterOnesNever) {
  const Case cases[] = {
      {"AL-LE", "alle", {3}},
      {"EC-KE (printed Ek-ke)", "Ecke", {3}},
      {"E-SEL would leave one letter", "Esel", {}},
      {"HAUS has no division", "Haus", {}},
      {"three letters", "Tee", {}},
      {"three letters, consonants between vowels", "Ali", {}},
      {"two words of three: each run on its own", "Tee-Eis", {}},
  };
  for (const Case& c : cases) EXPECT_THAT(hyphenate(c.text), ElementsAreArray(c.breaks)) << c.why;
}

TEST(Hyphenation, AtMostFortyDivisionsInAText) {
  std::string word;
  for (int i = 0; i < 50; ++i) word += "la";  // LA-LA-LA-...: a division before every L but the first
  std::vector<int> expected;
  for (int b = 3; expected.size() < 40; b += 2) expected.push_back(b);
  EXPECT_THAT(hyphenate(word), ElementsAreArray(expected));
}

TEST(Hyphenation, TextsWithoutRunsOfFourLettersGiveNothing) {
  EXPECT_THAT(hyphenate(""), IsEmpty());
  EXPECT_THAT(hyphenate("   "), IsEmpty());
  EXPECT_THAT(hyphenate("ab cd ef"), IsEmpty());
  EXPECT_THAT(hyphenate(std::string(300, '\xDB')), IsEmpty());
}

}  // namespace
}  // namespace printing
