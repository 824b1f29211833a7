// The print settings dialogs, the port dialog and the file commands of the print
// menu on the headless screen: presets, what "O~k~" stores, the number checks and
// their messages.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "common/scripted_prompter.h"
#include "platform/cp437.h"
#include "print_files.h"
#include "printing/print_settings_dialogs.h"
#include "printing/printer_commands.h"
#include "printing/printer_definition.h"
#include "support/scoped_env.h"
#include "support/temp_drive.h"
#include "textui/app_fixture.h"
#include "textui/keys.h"

namespace printing {
namespace {

using namespace textui;
using testing_support::readFile;
using ::testing::ElementsAre;

// The dialogs run until they are closed, so a test queues its keys, typed text and prompter
// answers first and then calls the dialog, which works through the queue. Whatever would ask or
// tell the user something goes to the scripted prompter and can be read back afterwards.
class SettingsDialogs : public textui::testing::AppFixture {
 protected:
  // The expected screens below are written out as rows of 80 characters, so they hold for this
  // screen size only.
  SettingsDialogs() : AppFixture(80, 25) {}
  void keys(std::initializer_list<KeyCode> codes) { backend->pushKeys(codes); }
  void type(std::string_view cp437) { backend->pushText(cp437); }
  // The screen rows while the script reaches this point.
  void snapshot(std::vector<std::string>& out, int top, int bottom) {
    // The action waits in the same queue as the keys and runs when its turn comes, while the
    // dialog is still open. It writes through a reference, so the vector must live until the
    // dialog has returned. The bottom row is not included: 5 to 19 gives 14 rows.
    backend->pushAction([this, &out, top, bottom] {
      app->redraw();
      out = rows(top, bottom);
    });
  }
  std::vector<std::string> messages() const {
    std::vector<std::string> out;
    // Questions and plain messages are recorded in one list, in the order they appeared. A prompt
    // for a name therefore counts here as well.
    for (const common::Question& q : script.questions()) out.push_back(q.text);
    return out;
  }

  // The order of these members matters. The directory and the environment variable take their
  // paths from the drive, and the installed prompter refers to the script. Destruction runs
  // backwards, so the old directory and variable are back before the drive goes.
  support::TempDrive drive;
  support::ScopedCurrentDirectory cd{drive.hostRoot()};
  support::ScopedEnv data{"XDG_DATA_HOME", drive.host("data")};
  common::ScriptedPrompter script;
  common::ScopedPrompter installed{script};
  PrintSettings settings;
};

TEST_F(SettingsDialogs, YearLayoutShowsTheCurrentValues) {
  settings.yearFrame = 0;
  settings.yearLinesPerPage = 66;
  std::vector<std::string> screen;
  // Queued ahead of Esc, because the dialog is gone from the screen once the call returns.
  snapshot(screen, 5, 19);
  keys({kbEsc});
  EXPECT_FALSE(editYearLayout(settings));
  EXPECT_THAT(screen,
              ElementsAre("░░░░░░░░░░░░░░░░░░░╔═[■]════════ Jahreskalender ════════════╗░░░░░░░░░░░░░░░░░░░",
                          "░░░░░░░░░░░░░░░░░░░║  Rahmen       Qualität     Schrift     ║░░░░░░░░░░░░░░░░░░░",
                          "░░░░░░░░░░░░░░░░░░░║  (•) Nein     ( ) Draft    ( ) Elite   ║░░░░░░░░░░░░░░░░░░░",
                          "░░░░░░░░░░░░░░░░░░░║  ( ) Ja       (•) NLQ      (•) Pica    ║░░░░░░░░░░░░░░░░░░░",
                          "░░░░░░░░░░░░░░░░░░░║                                        ║░░░░░░░░░░░░░░░░░░░",
                          "░░░░░░░░░░░░░░░░░░░║  Zeilen pro Blatt:  66                 ║░░░░░░░░░░░░░░░░░░░",
                          "░░░░░░░░░░░░░░░░░░░║                                        ║░░░░░░░░░░░░░░░░░░░",
                          "░░░░░░░░░░░░░░░░░░░║ Rand:                                  ║░░░░░░░░░░░░░░░░░░░",
                          "░░░░░░░░░░░░░░░░░░░║    links:  5   Zeichen        Ok    ▄  ║░░░░░░░░░░░░░░░░░░░",
                          "░░░░░░░░░░░░░░░░░░░║    oben:   2   Zeilen       ▀▀▀▀▀▀▀▀▀  ║░░░░░░░░░░░░░░░░░░░",
                          "░░░░░░░░░░░░░░░░░░░║    unten:  2   Zeilen       Zurück  ▄  ║░░░░░░░░░░░░░░░░░░░",
                          "░░░░░░░░░░░░░░░░░░░║                             ▀▀▀▀▀▀▀▀▀  ║░░░░░░░░░░░░░░░░░░░",
                          "░░░░░░░░░░░░░░░░░░░║                                        ║░░░░░░░░░░░░░░░░░░░",
                          "░░░░░░░░░░░░░░░░░░░╚════════════════════════════════════════╝░░░░░░░░░░░░░░░░░░░"));
}

// Each dialog, opened with values that differ from the defaults (attribute bits a
// group does not show among them), stores exactly what it was given on "O~k~", and
// nothing after Esc whatever was changed.
TEST_F(SettingsDialogs, OkStoresWhatWasShownAndEscNothing) {
  // A dialog edits a few of these fields, but the whole structure is compared. Values unlike the
  // defaults reveal a dialog that writes a default back, drops a bit it has no box for or touches
  // a field of another dialog.
  PrintSettings odd;
  odd.yearMonthAttr = 0x3F;
  odd.yearFrame = 0;
  odd.yearHolidayBlankLines = 4;
  odd.headItems = 0xFF;
  odd.headLeapYearAlways = 0;
  odd.headItemAttr = {1, 2, 4, 8, 16, 32};
  odd.headLineAttr = 0x30;
  odd.mainItems = 0xC5;
  odd.mainMonthAsNumber = 1;
  odd.mainDateAttr = 0x31;
  odd.otherItemAttr = {9, 8, 7, 6, 5, 4, 3};
  odd.otherWeekNumberAttr = 0x21;
  odd.separatorKind = lineNone;
  odd.overviewPageFeed = 4;
  odd.insertNotes = 0;
  odd.justify = 0;
  struct Case {
    const char* name;
    std::function<bool(PrintSettings&)> run;
  };
  // The main and the other calendars share their dialog functions, and the flag selects whose
  // fields are edited. Both values are listed, so a mix-up of the two sets would change the wrong
  // fields and fail the comparison.
  const Case cases[] = {
      {"year layout", editYearLayout},
      {"year weeks and months", editYearWeeksMonths},
      {"year holidays", editYearHolidays},
      {"daily format", editDailyFormat},
      {"daily layout", editDailyLayout},
      {"daily head", editDailyHead},
      {"daily head attributes", editDailyHeadAttributes},
      {"main calendar", [](PrintSettings& s) { return editDailyInfo(s, true); }},
      {"other calendars", [](PrintSettings& s) { return editDailyInfo(s, false); }},
      {"main calendar attributes", [](PrintSettings& s) { return editDailyInfoAttributes(s, true); }},
      {"other calendar attributes", [](PrintSettings& s) { return editDailyInfoAttributes(s, false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PrintSettings s = odd;
    // Enter on its own presses the default button, "Ok", from wherever the focus starts in these
    // dialogs.
    keys({kbEnter});
    EXPECT_TRUE(c.run(s));
    EXPECT_EQ(s, odd);
    // A change, then Esc: nothing is stored.
    keys({kbSpace, kbTab, kbSpace, kbEsc});
    // The second run starts from the same values, since the first left them equal to odd. Two
    // controls get a space before Esc, and still neither change may reach the settings.
    EXPECT_FALSE(c.run(s));
    EXPECT_EQ(s, odd);
  }
  // The unusual values pass the number checks of all the dialogs, and Esc drops changes without
  // asking.
  EXPECT_TRUE(script.questions().empty());
}

TEST_F(SettingsDialogs, FormatLimits) {
  // The member pointer lets one loop check a different field in each case. For a refused entry the
  // expected value is the default that must survive, such as 80 characters per line after "9". The
  // leading \x03 in a message centres its text.
  struct Case {
    KeyCode field;
    const char* typed;
    std::string message;  // empty: accepted
    std::uint8_t PrintSettings::*stored;
    int value;
  };
  using S = PrintSettings;
  // The cases sit on both sides of a limit: 9 and 10, 255 and 256, 0 and 1, -1 and 0. The fields
  // are single bytes, so 256 has to be refused before it is stored; narrowed to a byte it would
  // become 0.
  const Case cases[] = {
      {kbAltC, "9", "\x03Zeichen pro Zeile: ungültige Angabe (9)", &S::overviewCharsPerLine, 80},
      {kbAltC, "10", "", &S::overviewCharsPerLine, 10},
      {kbAltC, "255", "", &S::overviewCharsPerLine, 255},
      {kbAltC, "256", "\x03Zeichen pro Zeile: ungültige Angabe (256)", &S::overviewCharsPerLine, 80},
      {kbAltR, "0", "\x03Zeilen pro Blatt: ungültige Angabe (0)", &S::overviewLinesPerPage, 72},
      {kbAltR, "1", "", &S::overviewLinesPerPage, 1},
      {kbAltL, "-1", "\x03Linker Rand: ungültige Angabe (-1)", &S::overviewLeftMargin, 5},
      {kbAltL, "0", "", &S::overviewLeftMargin, 0},
      {kbAltO, "x", "\x03Oberer Rand: ungültige Angabe (x)", &S::overviewTopMargin, 2},
      {kbAltU, "", "\x03Unterer Rand: ungültige Angabe ()", &S::overviewBottomMargin, 2},
      {kbAltU, "99", "", &S::overviewBottomMargin, 99},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // Forgets the messages of the case before, so that the list compared below belongs to this
    // entry alone.
    script.clear();
    PrintSettings s;
    // The hot letter goes to the field with its old contents marked. Typing then replaces them,
    // and Del empties the field, which is how the message with empty brackets comes about.
    keys({c.field});
    if (*c.typed == '\0')
      keys({kbDel});
    else
      type(c.typed);
    keys({kbEnter});
    // A refused entry leaves the dialog waiting for input, so the script needs one more key to end
    // it. That Esc is also why the call returns false in these cases.
    if (!c.message.empty()) keys({kbEsc});  // the dialog is still open
    EXPECT_EQ(editDailyFormat(s), c.message.empty());
    EXPECT_EQ(s.*c.stored, c.value);
    if (c.message.empty())
      EXPECT_TRUE(messages().empty());
    else
      EXPECT_THAT(messages(), ElementsAre(platform::utf8ToCp437(c.message)));
  }
}

TEST_F(SettingsDialogs, ARefusedNumberKeepsEverythingAsTyped) {
  // No hot key comes before the "12", so it lands in the field that was refused. It must replace
  // the 9: appended it would read 912, which is over the limit of 255. The 50 typed earlier has to
  // last through the refusal and be stored with it.
  keys({kbAltR});
  type("50");
  keys({kbAltC});
  type("9");
  keys({kbEnter});  // refused: the characters per line, which keep the focus
  type("12");
  keys({kbEnter});
  EXPECT_TRUE(editDailyFormat(settings));
  EXPECT_EQ(settings.overviewLinesPerPage, 50);
  EXPECT_EQ(settings.overviewCharsPerLine, 12);
  EXPECT_EQ(messages().size(), 1u);
}

TEST_F(SettingsDialogs, TheOtherNumberChecks) {
  // The year calendar takes 0 lines per page; its bottom-margin message is not centred.
  keys({kbAltB});
  // The daily format refuses the same 0 in its lines per page, so the two dialogs must not share
  // one lower limit.
  type("0");
  keys({kbEnter});
  EXPECT_TRUE(editYearLayout(settings));
  EXPECT_EQ(settings.yearLinesPerPage, 0);
  keys({kbAltU});
  type("x");
  keys({kbEnter, kbEsc});
  EXPECT_FALSE(editYearLayout(settings));
  // The separator distance must be 1 at least (Alt+T reaches its attributes, Tab the distance).
  keys({kbAltT, kbTab});
  type("0");
  keys({kbEnter, kbEsc});
  EXPECT_FALSE(editDailyLayout(settings));
  // The distance stays as it was, because the refused 0 was followed by Esc.
  EXPECT_EQ(settings.separatorDistance, 2);
  // The head's blank lines: not centred either.
  keys({kbAltE});
  type("-");
  keys({kbEnter, kbEsc});
  EXPECT_FALSE(editDailyHead(settings));
  // Three messages for four dialogs: the accepted 0 lines per page left none. The first and the
  // last lack the leading \x03 and so are not centred, as the comments above say.
  EXPECT_THAT(messages(), ElementsAre("Unterer Rand: ungültige Angabe (x)"_cp,
                                      "\x03Trennlinien-Abstand: ungültige Angabe (0)"_cp,
                                      "Leerzeilen: ungültige Angabe (-)"_cp));
}

TEST_F(SettingsDialogs, BoxesThatStandForFlagsAndBits) {
  // The head: "nur in Schaltjahren" is the inverse of headLeapYearAlways.
  settings.headLeapYearAlways = 0;
  // The flag starts at 0, so the box for leap years is shown ticked, and the second space clears
  // it and makes the flag 1. The first space ticks the month as a number. Both are fields of their
  // own and not bits of headItems.
  keys({kbAltI, kbDown, kbSpace, kbDown, kbDown, kbDown, kbDown, kbSpace, kbEnter});
  ASSERT_TRUE(editDailyHead(settings));
  EXPECT_EQ(settings.headMonthAsNumber, 1);
  EXPECT_EQ(settings.headLeapYearAlways, 1);
  EXPECT_EQ(settings.headItems, 11);

  // The other calendars' date line: month as a number and the weekday bit.
  keys({kbAltI, kbDown, kbSpace, kbDown, kbSpace, kbEnter});
  // Again two spaces, but they end up in different places: the first in a flag, the second in a
  // bit of the item mask. 21 is 16 + 4 + 1, so bit 2 was clear and the mask becomes 23.
  ASSERT_TRUE(editDailyInfo(settings, false));
  EXPECT_EQ(settings.otherMonthAsNumber, 1);
  EXPECT_EQ(settings.otherItems, 21 | 2);
  EXPECT_EQ(settings.mainItems, 18) << "the main calendar's are another field";
  EXPECT_EQ(settings.mainMonthAsNumber, 0);

  // Their attributes: bold for the week number.
  keys({kbAltK, kbDown, kbDown, kbSpace, kbEnter});
  // Two steps down from the group's hot letter lead to the box for bold. The main calendar's
  // attribute is checked too, since the same function edits both sets.
  ASSERT_TRUE(editDailyInfoAttributes(settings, false));
  EXPECT_EQ(settings.otherWeekNumberAttr, attrBold);
  EXPECT_EQ(settings.mainWeekNumberAttr, 0);

  // The head's year: wide switched off (the defaults have it on).
  keys({kbAltJ, kbDown, kbDown, kbDown, kbDown, kbSpace, kbEnter});
  ASSERT_TRUE(editDailyHeadAttributes(settings));
  // The expected value takes one bit out of the default 60, so the year's other attributes must
  // come through unchanged.
  EXPECT_EQ(settings.headItemAttr[1], 60 & ~attrWide);

  // The layout's four flags are four fields.
  keys({kbAltB, kbEnter});  // the hot letter of the box marks it
  // No space is needed here: the hot letter of a single box flips it at once, so Alt+B and Enter
  // are enough to clear justify. In a group, as above, the letter leads to the group and a space
  // does the flipping.
  ASSERT_TRUE(editDailyLayout(settings));
  EXPECT_EQ(settings.justify, 0);
  EXPECT_EQ(settings.insertAppointments, 1);
}

TEST_F(SettingsDialogs, PeriodStartsOnTheCurrentDayForAnEmptyBound) {
  // The day is passed in as a parameter, so the result does not depend on the date the test runs.
  // A bound of 0 counts as empty.
  const calendar::DayNumber today = 2449048, later = 2449100;
  keys({kbAltK});  // "O~k~" (Enter would press the focused "~S~tartdatum")
  ASSERT_TRUE(editDailyPeriod(settings, today));
  EXPECT_EQ(settings.overviewFrom, today);
  EXPECT_EQ(settings.overviewTo, today);
  settings.overviewFrom = later;
  settings.overviewTo = 0;
  keys({kbAltK});
  // The start lies 52 days after the end here and is accepted, so the dialog does not put the
  // bounds in order. Code that uses the period cannot rely on from being no later than to.
  ASSERT_TRUE(editDailyPeriod(settings, today));
  EXPECT_EQ(settings.overviewFrom, later);
  EXPECT_EQ(settings.overviewTo, today);
  settings.overviewTo = 0;
  keys({kbEsc});
  EXPECT_FALSE(editDailyPeriod(settings, today));
  // The current day is just a suggestion in the dialog. After Esc the bound is still empty and not
  // set to today.
  EXPECT_EQ(settings.overviewTo, 0);
}

class PortDialog : public SettingsDialogs {
 protected:
  // EXPECT is used because the ASSERT macros return from the function, which a constructor does
  // not allow. The base class is ready by now, so the channel is opened with the temporary
  // directory and environment in place.
  PortDialog() { EXPECT_TRUE(printer.channel.openPrinterChannel("LPT1")); }
  Printer printer;
};

TEST_F(PortDialog, ShowsThePortAndChoosesADevice) {
  std::vector<std::string> screen;
  snapshot(screen, 6, 18);
  // Down selects LPT2 at once, without a space, and Enter then presses "Ok". The buttons run down
  // the left column first: LPT1 to LPT3 and COM1, then COM2 to COM4 and "Datei".
  keys({kbDown, kbEnter});  // LPT2
  choosePrinterPort(printer);
  EXPECT_THAT(screen, ElementsAre("░░░░░░░░░░░░░░░░░░░░╔═[■]══════ Druckeranschluß ═══════════╗░░░░░░░░░░░░░░░░░░░░",
                                  "░░░░░░░░░░░░░░░░░░░░║ (LPT1)                               ║░░░░░░░░░░░░░░░░░░░░",
                                  "░░░░░░░░░░░░░░░░░░░░║                                      ║░░░░░░░░░░░░░░░░░░░░",
                                  "░░░░░░░░░░░░░░░░░░░░║                                      ║░░░░░░░░░░░░░░░░░░░░",
                                  "░░░░░░░░░░░░░░░░░░░░║         (•) LPT1  ( ) COM2           ║░░░░░░░░░░░░░░░░░░░░",
                                  "░░░░░░░░░░░░░░░░░░░░║         ( ) LPT2  ( ) COM3           ║░░░░░░░░░░░░░░░░░░░░",
                                  "░░░░░░░░░░░░░░░░░░░░║         ( ) LPT3  ( ) COM4           ║░░░░░░░░░░░░░░░░░░░░",
                                  "░░░░░░░░░░░░░░░░░░░░║         ( ) COM1  ( ) Datei          ║░░░░░░░░░░░░░░░░░░░░",
                                  "░░░░░░░░░░░░░░░░░░░░║                                      ║░░░░░░░░░░░░░░░░░░░░",
                                  "░░░░░░░░░░░░░░░░░░░░║        Ok    ▄       Zurück  ▄       ║░░░░░░░░░░░░░░░░░░░░",
                                  "░░░░░░░░░░░░░░░░░░░░║      ▀▀▀▀▀▀▀▀▀       ▀▀▀▀▀▀▀▀▀       ║░░░░░░░░░░░░░░░░░░░░",
                                  "░░░░░░░░░░░░░░░░░░░░╚══════════════════════════════════════╝░░░░░░░░░░░░░░░░░░░░"));
  // The port is held twice, as a name in the settings and as the open channel. Both have to change
  // together, or the saved settings would name another port than the one printed to.
  EXPECT_EQ(printer.settings.portName, "LPT2");
  EXPECT_EQ(printer.channel.name(), "LPT2");
  // Esc changes nothing.
  keys({kbDown, kbEsc});
  choosePrinterPort(printer);
  EXPECT_EQ(printer.channel.name(), "LPT2");
}

TEST_F(PortDialog, AFileNamedInDatei) {
  struct Case {
    const char* typed;
    std::string port;  // empty: unchanged
  };
  // The name is trimmed, put in capitals and given .PRN if it has no ending, so "  liste  "
  // becomes LISTE.PRN. A name of nothing but blanks counts as no name and leaves the port alone.
  const Case cases[] = {
      {"termine", "TERMINE.PRN"},
      {"drucke.txt", "DRUCKE.TXT"},
      {"  liste  ", "LISTE.PRN"},
      {"   ", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // Every case starts from LPT1 again. The name prompt is expected to offer the current port,
    // and the blank entry needs a known port to fall back on.
    printer.settings.portName = "LPT1";
    ASSERT_TRUE(printer.channel.openPrinterChannel("LPT1"));
    script.clear();
    script.answerText(c.typed);
    keys({kbUp, kbEnter});  // up from LPT1 round to the last button, "Datei"
    choosePrinterPort(printer);
    ASSERT_EQ(script.questions().size(), 1u);
    EXPECT_EQ(script.questions()[0].title, "Dateiname angeben:");
    EXPECT_EQ(script.questions()[0].label, "~N~ame:");
    EXPECT_EQ(script.questions()[0].initial, "LPT1");
    EXPECT_EQ(script.questions()[0].maxLength, 79u);
    const std::string expected = c.port.empty() ? "LPT1" : c.port;
    EXPECT_EQ(printer.settings.portName, expected);
    EXPECT_EQ(printer.channel.name(), expected);
  }
  // A file port is preset as "Datei" with its name; cancelling the name changes nothing.
  printer.settings.portName = "LISTE.PRN";
  // The current port is no device name, so "Datei" is already chosen and Enter alone asks for the
  // name.
  ASSERT_TRUE(printer.channel.openPrinterChannel("LISTE.PRN"));
  script.clear();
  script.answer(common::cmCancel);
  std::vector<std::string> screen;
  // The rows start at 7, below the title, so screen[0] is the line with the port name and
  // screen[6], row 13, the last row of buttons.
  snapshot(screen, 7, 14);
  keys({kbEnter});
  choosePrinterPort(printer);
  EXPECT_EQ(printer.settings.portName, "LISTE.PRN");
  EXPECT_THAT(screen[0], ::testing::HasSubstr("║ (LISTE.PRN)"));
  EXPECT_THAT(screen[6], ::testing::HasSubstr("(•) Datei"));
}

TEST_F(PortDialog, APortThatCannotBeOpenedKeepsTheOldOne) {
  struct Case {
    std::string typed;
  };
  // The prompt allows 79 characters, so the long name can really be typed; with .PRN added it has
  // 83. All three names fail at different points, yet the old port must still be open and still be
  // the one in the settings.
  const Case cases[] = {
      {drive.dos("FEHLT\\AUS")},        // a directory that is not there
      {std::string(79, 'A')},           // 79 characters: with ".PRN" more than a port name holds
      {"Q:\\AUS.PRN"},                  // a drive that is not there
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    script.clear();
    script.answerText(c.typed);
    keys({kbUp, kbEnter});
    choosePrinterPort(printer);
    EXPECT_EQ(printer.settings.portName, "LPT1");
    EXPECT_EQ(printer.channel.name(), "LPT1");
    // The prompt for the file name is the first question, so the message is looked up at the end
    // of the list. The literal is in two parts because D is a hex digit, and "\x03D" would be read
    // as a single escape.
    EXPECT_EQ(script.questions().back().text, "\x03" "Druckerkanal kann nicht geöffnet werden!"_cp);
  }
  // A device that cannot be opened either.
  std::filesystem::create_directory(drive.host("ORDNER"));
  // The variable sets where COM4 leads. A directory cannot be opened for writing, so this device
  // fails without any real port being involved.
  support::ScopedEnv com("MV4_COM4", drive.host("ORDNER"));
  script.clear();
  keys({kbUp, kbUp, kbEnter});  // COM4
  choosePrinterPort(printer);
  EXPECT_EQ(printer.channel.name(), "LPT1");
  // Choosing a device asks for no name, so the message is the only entry in the list.
  EXPECT_THAT(messages(), ElementsAre("\x03" "Druckerkanal kann nicht geöffnet werden!"_cp));
}

TEST_F(PortDialog, DriverFileChosenInTheFileDialog) {
  // A driver file begins with a title line, and codes follow as decimal numbers: "7 8" becomes the
  // two bytes 07 08 of the init code. The temporary stream closes with this statement, so the file
  // is complete before the dialog opens it.
  std::ofstream(drive.host("EIGEN.Q7P")) << "MV4 Druckertreiber Eigen\n7 8\n";
  type(drive.dos("EIGEN.Q7P"));
  keys({kbEnter});
  chooseDriverFile(printer);
  EXPECT_EQ(printer.driver.code(PrinterFunction::initCode), "\x07\x08");
  EXPECT_EQ(printer.settings.driverFileName, drive.dos("EIGEN.Q7P"));
  EXPECT_THAT(messages(), ElementsAre("\x03" "Druckertreiber " + drive.dos("EIGEN.Q7P") + " wurde geladen!"));
  // One that is not a driver: its message, and the driver stays.
  std::ofstream(drive.host("FALSCH.Q7P")) << "Treiber\n";
  // The second file lacks the title line a driver has to start with. The refusal must leave the
  // name in the settings alone as well, so that it goes on naming the driver in use.
  script.clear();
  type(drive.dos("FALSCH.Q7P"));
  keys({kbEnter});
  chooseDriverFile(printer);
  EXPECT_EQ(printer.settings.driverFileName, drive.dos("EIGEN.Q7P"));
  EXPECT_THAT(messages(), ElementsAre("Gewählter Druckertreiber ist ungültig!"_cp));
}

TEST(StoredDriverName, ShippedDriversByTheirBareName) {
  support::TempDrive program;
  // MV4DIR names the program directory for this test, and a driver is recognised as a shipped one
  // by lying there.
  support::ScopedEnv dir("MV4DIR", program.hostRoot());
  EXPECT_EQ(storedDriverName(program.dos("ESCP2.Q7P")), "ESCP2.Q7P");
  // A file in a directory below does not count as shipped: its bare name would no longer lead to
  // it, so the full path is kept.
  EXPECT_EQ(storedDriverName(program.dos("SUB\\X.Q7P")), program.dos("SUB\\X.Q7P"));
  // The path has 3 + 80 + 4 = 87 characters. It comes back empty and not cut short, since a
  // shortened path would name another file.
  EXPECT_EQ(storedDriverName("C:\\" + std::string(80, 'L') + ".Q7P"), "") << "too long for the field";
}

TEST_F(PortDialog, SavingAndLoadingDefinitions) {
  printer.settings.yearLinesPerPage = 50;
  // Typed without an ending, the name gets .PDF, which here marks a printer definition and not a
  // page document.
  type(drive.dos("STD"));
  keys({kbEnter});
  savePrintSettingsCommand(printer);
  // The expected bytes are worked out from the same settings, so the test compares the whole file
  // without spelling out its format.
  const auto written = printerDefinitionBytes(printer.settings);
  EXPECT_EQ(readFile(drive.host("STD.PDF")), std::string(written.begin(), written.end()));
  EXPECT_THAT(messages(), ElementsAre("\x03" "Druckerdefinition wurde gespeichert!"));

  // Over an existing file: asked first; "~N~ein" leaves it untouched, "~J~a" overwrites it.
  printer.settings.yearLinesPerPage = 40;
  // The settings now hold 40 lines and the file still 50, so an overwrite in spite of "Nein" would
  // change its bytes.
  script.clear();
  script.answer(common::cmNo);
  type(drive.dos("STD.PDF"));
  keys({kbEnter});
  savePrintSettingsCommand(printer);
  EXPECT_EQ(readFile(drive.host("STD.PDF")), std::string(written.begin(), written.end()));
  ASSERT_EQ(script.questions().size(), 1u);
  // data() gives a character pointer, which can be appended to a std::string. It is read up to the
  // first zero byte.
  EXPECT_EQ(script.questions()[0].text, "Datei " + drive.dos("STD.PDF") + " überschreiben?"_cp.data());
  EXPECT_EQ(script.questions()[0].buttons, common::buttonsYesNoCancel);
  script.clear();
  script.answer(common::cmYes);
  type(drive.dos("STD.PDF"));
  keys({kbEnter});
  savePrintSettingsCommand(printer);
  const auto rewritten = printerDefinitionBytes(printer.settings);
  EXPECT_EQ(readFile(drive.host("STD.PDF")), std::string(rewritten.begin(), rewritten.end()));

  // Loading it back, the name typed in small letters.
  printer.settings.yearLinesPerPage = 72;
  // The lines were set to 72 just before, so the 40 checked below can come from the file alone.
  script.clear();
  std::string lower = drive.dos("std.pdf");
  // Puts the drive letter in small letters too, by moving it from the range at 'A' to the one at
  // 'a', so C becomes c. The message at the end still gives the path in capitals, so the name is
  // converted before it is used and shown.
  lower[0] = static_cast<char>(lower[0] - 'A' + 'a');
  type(lower);
  keys({kbEnter});
  loadPrintSettingsCommand(printer);
  EXPECT_EQ(printer.settings.yearLinesPerPage, 40);
  EXPECT_THAT(messages(), ElementsAre("\x03" "Druckerdefinition " + drive.dos("STD.PDF") + " wurde geladen!"));
}

}  // namespace
}  // namespace printing
