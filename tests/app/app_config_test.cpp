/*
 * Tests how applyConfigLine takes single "key=value" lines into an AppConfig. The helper apply
 * feeds it lines in order and returns the resulting settings together with the reported errors.
 * Tests pass a prepared or earlier configuration as the start where they must show that a line
 * changes a value or leaves it alone. Between them they cover key matching, blanks, upper case,
 * list order, number ranges, length limits and ignored lines.
 */
#include "app/app_config.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cp437.h"

namespace app {
namespace {

struct Applied {
  AppConfig config;
  std::vector<std::string> errors;
};

// The lines are views, so strings built in the call must last until it returns; temporaries do, as
// they live to the end of the full expression. Error texts are copied into `errors`, since the
// callback gets only a view.
Applied apply(const std::vector<std::string_view>& lines, AppConfig start = {}) {
  Applied out{std::move(start), {}};
  for (auto line : lines)
    applyConfigLine(out.config, line, [&](std::string_view t) { out.errors.emplace_back(t); });
  return out;
}

// The "+" is found although blanks follow it, so the value is trimmed first. It isn't part of the
// name but clears quitWhenNothingToday.
TEST(ApplyConfigLine, TodayFileWithBlanksLowerCaseKeyAndPlus) {
  auto r = apply({"  termineheute =  c:\\termine\\privat.tq7+  "});
  ASSERT_EQ(r.config.todayFiles.size(), 1u);
  EXPECT_EQ(r.config.todayFiles[0], "C:\\TERMINE\\PRIVAT.TQ7");
  EXPECT_FALSE(r.config.quitWhenNothingToday);
  EXPECT_TRUE(r.errors.empty());
}

TEST(ApplyConfigLine, TodayFileWithoutPlusKeepsQuitFlag) {
  auto r = apply({"TermineHeute=privat"});
  // The name is upper-cased, but no extension is added.
  EXPECT_EQ(r.config.todayFiles, OptionFileList{"PRIVAT"});
  EXPECT_TRUE(r.config.quitWhenNothingToday);
}

// The keys are mixed on purpose: each list must keep the order of its own lines, and the file
// named twice must stay in twice.
TEST(ApplyConfigLine, ListKeysKeepOrderAndDuplicates) {
  auto r = apply({"LadeKalender=a.cx3", "ZeigeKalender=b", "LadeKalender=a.cx3",
                  "TermineGlobal=x", "TermineGlobal=y", "TermineHeute=", "ZeigeKalender=c"});
  EXPECT_EQ(r.config.calendarsToLoad, (OptionFileList{"A.CX3", "A.CX3"}));
  EXPECT_EQ(r.config.calendarsToShow, (OptionFileList{"B", "C"}));
  EXPECT_EQ(r.config.wholeFiles, (OptionFileList{"X", "Y"}));
  EXPECT_TRUE(r.config.todayFiles.empty()) << "an empty TermineHeute= adds nothing";
}

struct BoolCase {
  std::string_view line;
  bool expected;
};

// GoogleTest finds this through the argument's namespace, so it has to stay beside BoolCase.
// Failures then show the line instead of raw bytes.
void PrintTo(const BoolCase& c, std::ostream* os) { *os << '"' << c.line << '"'; }

class BooleanKeys : public ::testing::TestWithParam<BoolCase> {};

TEST_P(BooleanKeys, OnlyOneIsTrue) {
  const auto& c = GetParam();
  // Start from true so that a false result is really set by the line.
  AppConfig start;
  // The start is the opposite of the expected value, so the cases expecting true are proved by the
  // line as well.
  start.manyLinesMode = !c.expected;
  auto r = apply({c.line}, start);
  EXPECT_EQ(r.config.manyLinesMode, c.expected) << c.line;
}

// "2" and "11" show that the whole trimmed value must be "1"; neither another number nor a leading
// "1" is enough.
INSTANTIATE_TEST_SUITE_P(Vga, BooleanKeys,
                         ::testing::Values(BoolCase{"VGA=0", false}, BoolCase{"VGA=ja", false},
                                           BoolCase{"VGA=2", false}, BoolCase{"VGA=1", true},
                                           BoolCase{"VGA=  1  ", true},
                                           BoolCase{"vga = 1", true},
                                           BoolCase{"VGA=11", false}));

TEST(ApplyConfigLine, OtherSwitchesFollowTheSameRule) {
  auto r = apply({"AutomatischUebertragen=1", "DeskTopAutoStore=1", "FrageZurueckliegende=1"});
  EXPECT_TRUE(r.config.autoTransfer);
  EXPECT_TRUE(r.config.desktopAutoStore);
  EXPECT_TRUE(r.config.askForPastAppointments);
  // Goes on from the first result, where all three switches are true, so each false must come from
  // its line.
  r = apply({"AutomatischUebertragen=0", "DeskTopAutoStore=ja", "FrageZurueckliegende=x"},
            r.config);
  EXPECT_FALSE(r.config.autoTransfer);
  EXPECT_FALSE(r.config.desktopAutoStore);
  EXPECT_FALSE(r.config.askForPastAppointments);
}

struct PreviewCase {
  std::string_view value;
  int expected;  // -1: rejected with the message, value unchanged (7)
};

void PrintTo(const PreviewCase& c, std::ostream* os) { *os << '"' << c.value << '"'; }

class PreviewDays : public ::testing::TestWithParam<PreviewCase> {};

TEST_P(PreviewDays, RangeZeroToHundred) {
  const auto& c = GetParam();
  AppConfig start;
  // 7 is none of the accepted values in the list, so a rejected line that still wrote something
  // can't pass unnoticed by chance.
  start.previewDays = 7;
  auto r = apply({std::string("Voranzeige=") + std::string(c.value)}, start);
  if (c.expected < 0) {
    EXPECT_EQ(r.config.previewDays, 7);
    // Stops the test here when there is no message, as errors[0] would then be out of range.
    ASSERT_EQ(r.errors.size(), 1u);
    // The literal is split because "F" and "e" are hexadecimal digits and would otherwise be read
    // as part of the "\x03" escape.
    EXPECT_EQ(r.errors[0], "\x03" "Fehler in Konfigurationsdatei!");
  } else {
    EXPECT_EQ(r.config.previewDays, c.expected);
    EXPECT_TRUE(r.errors.empty());
  }
}

// 0 and 100 are the ends of the range and both accepted. "5x" must not pass as 5, and the twenty
// nines, too large for 64 bits, must be rejected rather than wrap round to some number in range.
INSTANTIATE_TEST_SUITE_P(Values, PreviewDays,
                         ::testing::Values(PreviewCase{"100", 100}, PreviewCase{"0", 0},
                                           PreviewCase{" 9 ", 9}, PreviewCase{"101", -1},
                                           PreviewCase{"-3", -1}, PreviewCase{"zehn", -1},
                                           PreviewCase{"5x", -1},
                                           PreviewCase{"99999999999999999999", -1}));

// Unlike the list keys, a later value replaces the earlier one: "nec" wins over "epson".
TEST(ApplyConfigLine, SingleValuesTakeTheLastNonEmptyOne) {
  auto r = apply({"Editor=c:\\dos\\edit.com", "Editor=", "Druckertreiber=epson",
                  "Druckertreiber=nec", "Druckerdefinition=std.pdf"});
  EXPECT_EQ(r.config.noteEditorPath, "c:\\dos\\edit.com") << "an empty value changes nothing";
  EXPECT_EQ(r.config.printerDriverName, "NEC");
  EXPECT_EQ(r.config.printerDefinitionName, "STD.PDF");
  // Only the outer blanks go; those between the program and its options stay.
  r = apply({"Editor= vi -u NONE "}, r.config);
  EXPECT_EQ(r.config.noteEditorPath, "vi -u NONE");
}

TEST(ApplyConfigLine, LinesThatAreIgnored) {
  // Each of these must leave every setting untouched and show nothing.
  const std::vector<std::string_view> ignored = {
      "[Voranzeige=5",          // comment, even without a closing bracket
      "[TermineHeute=privat]",  // comment
      " [TermineHeute",         // blank in front: no comment, but no "=" either
      "Unbekannt=1",            // unknown key
      "TermineHeute",           // no "="
      "TermineHeute=",          // "=" is the last character
      "TermineHeute=   ",       // blank value
      "=privat",                // empty key
  };
  for (auto line : ignored) {
    // Each line gets a fresh configuration, so the effect of one can't be hidden by another.
    auto r = apply({line});
    EXPECT_TRUE(r.config.todayFiles.empty()) << line;
    EXPECT_EQ(r.config.previewDays, 0) << line;
    EXPECT_TRUE(r.errors.empty()) << line;
  }
}

// With a blank in front, "[" doesn't start a comment, so the first line is just an unknown key. It
// must not disturb the line after it.
TEST(ApplyConfigLine, BlankPrefixedKeyIsStillAKey) {
  auto r = apply({" [x=1", "  Voranzeige=4"});
  EXPECT_EQ(r.config.previewDays, 4);
}

// The value runs from the first "=" to the end, further "=" included. The second line has the
// unknown key "A" and is dropped without a message.
TEST(ApplyConfigLine, FirstEqualsSplits) {
  auto r = apply({"Editor=B=C", "A=B=C"});
  EXPECT_EQ(r.config.noteEditorPath, "B=C");
  EXPECT_TRUE(r.errors.empty());
}

// The umlauts are single CP437 bytes outside ASCII, so upper-casing that knows only a to z would
// leave them small and fail here.
TEST(ApplyConfigLine, ValuesAreUpperCasedTheGermanWay) {
  auto r = apply({std::string("Druckertreiber=c:\\büro\\ändern.q7p"_cp)});
  EXPECT_EQ(r.config.printerDriverName, std::string("C:\\BÜRO\\ÄNDERN.Q7P"_cp));
}

TEST(ApplyConfigLine, TheNoteEditorKeepsItsCase) {
  // Programs and their options are told apart by case here, unlike file names on DOS.
  auto r = apply({std::string("Editor=/usr/bin/nano --tabsize=4 ~/büro"_cp)});
  EXPECT_EQ(r.config.noteEditorPath, std::string("/usr/bin/nano --tabsize=4 ~/büro"_cp));
}

// Both kinds of value are covered, a list entry and a single name: 120 letters go in and 79
// remain.
TEST(ApplyConfigLine, LongNamesAreCutTo79) {
  std::string name(120, 'a');
  auto r = apply({"TermineGlobal=" + name, "Druckertreiber=" + name});
  ASSERT_EQ(r.config.wholeFiles.size(), 1u);
  EXPECT_EQ(r.config.wholeFiles[0], std::string(79, 'A'));
  EXPECT_EQ(r.config.printerDriverName.size(), 79u);
}

}  // namespace
}  // namespace app
