/*
 * Feeds single command line parameters to the parser and checks the configuration, the result and
 * the messages that come out, then the usage text and the choice of console encoding. A parameter
 * that is in error still returns accepted; the error is seen only through the callback, which is
 * why the helper collects messages beside the result. The helper starts from a default
 * configuration each time, while the file option test sends many parameters into one configuration
 * to show how they add up.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/cp437.h"

namespace app {
namespace {

struct Parsed {
  AppConfig config;
  ParameterResult result = ParameterResult::accepted;
  std::vector<std::string> errors;
};

Parsed parse(std::string_view parameter) {
  Parsed p;
  // The callback receives a view, so the text is copied into a string before the call returns.
  p.result = parseParameter(p.config, parameter,
                            [&](std::string_view t) { p.errors.emplace_back(t); });
  return p;
}

struct ErrorCase {
  std::string_view parameter;
  std::string_view message;  // without the centring character
};

void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.parameter; }

class ParameterErrors : public ::testing::TestWithParam<ErrorCase> {};

// The preview days must still be at their default of 0, so "/x7a" may not leave a 7 behind from
// the digits before the bad character.
TEST_P(ParameterErrors, ShowTheMessageAndChangeNothing) {
  const auto& c = GetParam();
  auto p = parse(c.parameter);
  EXPECT_EQ(p.result, ParameterResult::accepted);
  ASSERT_EQ(p.errors.size(), 1u) << c.parameter;
  // The centring character is a literal of its own because a hex escape takes in every hex digit
  // that follows: written together with "Fehler", the F and e would become part of the escape.
  EXPECT_EQ(p.errors[0], "\x03" + std::string(c.message));
  EXPECT_EQ(p.config.previewDays, 0);
}

// A bad number is shown as typed after the option letter, so "/X 5" keeps its space in "( 5)",
// while an unknown option is shown whole.
INSTANTIATE_TEST_SUITE_P(
    Table, ParameterErrors,
    ::testing::Values(ErrorCase{"/x101", "Fehler in Konfigurationsdatei! (101)"},
                      ErrorCase{"/x-1", "Fehler in Konfigurationsdatei! (-1)"},
                      ErrorCase{"/x7a", "Fehler in Konfigurationsdatei! (7a)"},
                      ErrorCase{"/x", "Fehler in Konfigurationsdatei! ()"},
                      ErrorCase{"/X 5", "Fehler in Konfigurationsdatei! ( 5)"},
                      ErrorCase{"/q", "Ungültiger Parameter! (/q)"_cp},
                      ErrorCase{"/Qabc", "Ungültiger Parameter! (/Qabc)"_cp},
                      ErrorCase{"-/a", "Ungültiger Parameter! (-/a)"_cp}));

TEST(ParseParameter, PreviewDaysAtTheEdgesAreAccepted) {
  for (auto [param, days] : {std::pair{"/x0", 0}, {"/x100", 100}, {"/X5", 5}}) {
    AppConfig config;
    // Starts at 9 so that "/x0" has to write its 0; from the default of 0 an ignored parameter
    // would look the same.
    config.previewDays = 9;
    std::vector<std::string> errors;
    parseParameter(config, param, [&](std::string_view t) { errors.emplace_back(t); });
    EXPECT_EQ(config.previewDays, days) << param;
    EXPECT_TRUE(errors.empty()) << param;
  }
}

TEST(ParseParameter, UsageAndIgnoredParameters) {
  EXPECT_EQ(parse("?").result, ParameterResult::showUsage);
  EXPECT_EQ(parse("?x").result, ParameterResult::showUsage);
  EXPECT_EQ(parse("/?").result, ParameterResult::showUsage);
  for (std::string_view ignored : {"abc", "abc/", "/", ""}) {
    auto p = parse(ignored);
    EXPECT_EQ(p.result, ParameterResult::accepted) << ignored;
    EXPECT_TRUE(p.errors.empty()) << ignored;
    EXPECT_TRUE(p.config.todayFiles.empty() && p.config.wholeFiles.empty()) << ignored;
  }
}

TEST(ParseParameter, FileOptionsInEitherCase) {
  AppConfig c;
  ShowError none;
  // Repeated options append to their list in order. The plus sign of "/Htermine+" is taken off the
  // name and clears quitWhenNothingToday for the whole configuration, and "/G" without a name
  // still adds an empty entry.
  for (std::string_view p : {"/hprivat", "/Htermine+", "/gAlles", "/G", "/kFeier.cx3", "/sBund",
                             "/tepson.q7p", "/Dstd", "/cMEIN", "/a", "/V"})
    parseParameter(c, p, none);
  EXPECT_EQ(c.todayFiles, (OptionFileList{"privat", "termine"})) << "names stay as typed";
  EXPECT_FALSE(c.quitWhenNothingToday);
  EXPECT_EQ(c.wholeFiles, (OptionFileList{"Alles", ""}));
  EXPECT_EQ(c.calendarsToLoad, OptionFileList{"Feier.cx3"});
  EXPECT_EQ(c.calendarsToShow, OptionFileList{"Bund"});
  EXPECT_EQ(c.printerDriverName, "epson.q7p");
  EXPECT_EQ(c.printerDefinitionName, "std");
  EXPECT_EQ(c.extraConfigFile, "MEIN");
  EXPECT_TRUE(c.autoTransfer);
  EXPECT_TRUE(c.manyLinesMode);
}

TEST(ParseParameter, TodayWithoutPlusKeepsQuitFlag) {
  auto p = parse("/hTERMINE");
  EXPECT_TRUE(p.config.quitWhenNothingToday);
  EXPECT_EQ(p.config.todayFiles, OptionFileList{"TERMINE"});
}

TEST(ParseParameter, ExpandedMemoryOption) {
  // The parser takes "/Ex" without a message, but the separate check below accepts the bare two
  // characters only, in either case.
  for (std::string_view p : {"/E", "/e", "/Ex"}) {
    auto r = parse(p);
    EXPECT_TRUE(r.errors.empty()) << p;
    EXPECT_EQ(r.result, ParameterResult::accepted);
  }
  EXPECT_TRUE(isNoExpandedMemoryParameter("/E"));
  EXPECT_TRUE(isNoExpandedMemoryParameter("/e"));
  EXPECT_FALSE(isNoExpandedMemoryParameter("/Ex"));
  EXPECT_FALSE(isNoExpandedMemoryParameter("x/E"));
}

// The limit counts the argument without its option letter: of the 100 characters after "/t", 79
// are kept.
TEST(ParseParameter, LongArgumentsAreCutTo79) {
  auto p = parse("/t" + std::string(100, 'd'));
  EXPECT_EQ(p.config.printerDriverName, std::string(79, 'd'));
}

TEST(UsageText, ExactLinesInCodePage437) {
  std::string text = usageText();
  std::string expectedStart = "\r\n" + std::string(bannerLine()) + "\r\n\r\nKommandozeilenparameter:\r\n";
  EXPECT_EQ(text.substr(0, expectedStart.size()), expectedStart);
  EXPECT_NE(text.find("/h<Termindateiname>     Termine für heute anzeigen (mit Voranzeige)\r\n"
                      "                        und bei Nichtvorliegen von Terminen Programm beenden\r\n"_cp),
            std::string::npos);
  EXPECT_NE(text.find("/c<Konfigurationsdatei> Konfigurationsdatei benutzen\r\n"
                      "/?                      Diesen Text anzeigen\r\n\r\n"
                      "Die Parameter müssen durch Leerzeichen voneinander getrennt sein!\r\n"
                      "Zwischen Kommando und Dateiname darf kein Leerzeichen stehen!\r\n"_cp),
            std::string::npos);
  EXPECT_TRUE(text.ends_with("stehen!\r\n"));
  EXPECT_NE(bannerLine().find("Molvenda"), std::string_view::npos);
  EXPECT_NE(bannerLine().find("V 5.01"), std::string_view::npos);
}

// LC_ALL goes before LC_CTYPE and LC_CTYPE before LANG, and an empty value counts as not set. So
// "C" in LC_ALL gives false although LANG names UTF-8, and "en_US.utf8" in LC_CTYPE wins over "C"
// in LANG.
TEST(ConsoleEncoding, FirstSetLocaleVariableDecides) {
  struct Case {
    const char* all;
    const char* ctype;
    const char* lang;
    bool utf8;
  };
  const Case cases[] = {{"", "", "de_DE.UTF-8", true},
                        {"C", "", "de_DE.UTF-8", false},
                        {"", "en_US.utf8", "C", true},
                        {"", "", "", false},
                        {"POSIX", "", "", false}};
  for (const auto& c : cases) {
    // The last argument makes setenv overwrite, which is needed because the values of the previous
    // case are still in the environment.
    setenv("LC_ALL", c.all, 1);
    setenv("LC_CTYPE", c.ctype, 1);
    setenv("LANG", c.lang, 1);
    EXPECT_EQ(consoleIsUtf8(), c.utf8) << c.all << "|" << c.ctype << "|" << c.lang;
  }
}

}  // namespace
}  // namespace app
