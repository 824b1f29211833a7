// The small dialogs of the list window: "Zeit eingeben:", "Test suchen" and
// "Termine laden".
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "appointments/load_file_dialog.h"
#include "appointments/search_text_dialog.h"
#include "appointments/time_dialog.h"
#include "appointments/time_text.h"
#include "common/file_services.h"
#include "entry_dialogs_fixture.h"
#include "platform/cp437.h"

namespace appointments {
namespace {

using ::testing::ElementsAre;
using namespace textui;

class SmallDialogsTest : public testing_support::EntryDialogsTest {};

// Esc hands back the time that was passed in, so the caller can use the result without asking
// whether the dialog was cancelled.
TEST_F(SmallDialogsTest, TimeDialogLayout) {
  std::vector<std::string> screen;
  snapshot(screen, 9, 16);
  keys({kbEsc});
  EXPECT_EQ(askTime(timeValueOf(14, 5)), timeValueOf(14, 5));
  EXPECT_THAT(screen, ElementsAre("░░░░░░░░░░░░░░░░░░╔═[■]════════ Zeit eingeben: ═════════════╗░░░░░░░░░░░░░░░░░░░",
                                  "░░░░░░░░░░░░░░░░░░║                                         ║░░░░░░░░░░░░░░░░░░░",
                                  "░░░░░░░░░░░░░░░░░░║            Uhrzeit:  14:05  h           ║░░░░░░░░░░░░░░░░░░░",
                                  "░░░░░░░░░░░░░░░░░░║                                         ║░░░░░░░░░░░░░░░░░░░",
                                  "░░░░░░░░░░░░░░░░░░║      Ok    ▄   Zurück  ▄   Löschen ▄    ║░░░░░░░░░░░░░░░░░░░",
                                  "░░░░░░░░░░░░░░░░░░║    ▀▀▀▀▀▀▀▀▀   ▀▀▀▀▀▀▀▀▀   ▀▀▀▀▀▀▀▀▀    ║░░░░░░░░░░░░░░░░░░░",
                                  "░░░░░░░░░░░░░░░░░░╚═════════════════════════════════════════╝░░░░░░░░░░░░░░░░░░░"));
}

TEST_F(SmallDialogsTest, TimeDialogAnswers) {
  // A run has three parts: keys sent first, text typed into the field, and the keys that end the
  // dialog. Only the Del case needs the first part, to empty the field without typing.
  struct Case {
    const char* what;
    std::uint16_t given;
    std::vector<KeyCode> keys;
    const char* typed;  // after the keys
    std::vector<KeyCode> finish;
    std::uint16_t result;
    int messagesShown;
  };
  const std::uint16_t t1405 = timeValueOf(14, 5);
  // In the last case Enter is refused because of 25:00 and brings one message. The dialog stays
  // open, and the Esc that follows returns the 14:05 it was given.
  const Case cases[] = {
      {"Ok with the time unchanged", t1405, {}, "", {kbEnter}, t1405, 0},
      {"Ok with a new time", t1405, {}, "9:30", {kbEnter}, timeValueOf(9, 30), 0},
      {"Ok with an empty field removes the time", t1405, {kbDel}, "", {kbEnter}, noTimeValue, 0},
      {"~L~öschen removes the time", t1405, {}, "", {kbAltL}, noTimeValue, 0},
      {"~Z~urück changes nothing", t1405, {}, "10:00", {kbAltZ}, t1405, 0},
      {"Esc changes nothing", t1405, {}, "10:00", {kbEsc}, t1405, 0},
      {"no time given starts empty", noTimeValue, {}, "8:15", {kbEnter}, timeValueOf(8, 15), 0},
      {"an invalid time keeps the dialog open", t1405, {}, "25:00", {kbEnter, kbEsc}, t1405, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (KeyCode k : c.keys) backend->pushKey(k);
    type(c.typed);
    for (KeyCode k : c.finish) backend->pushKey(k);
    EXPECT_EQ(askTime(c.given), c.result);
    EXPECT_EQ(static_cast<int>(messages().size()), c.messagesShown);
    // The messages are counted per case, so those of this one must not reach the next.
    script.clear();
  }
}

TEST_F(SmallDialogsTest, TimeDialogStartsEmptyWithoutATime) {
  std::vector<std::string> screen;
  // Just row 11, the third row of the dialog, which holds the time field.
  snapshot(screen, 11, 12);
  keys({kbEsc});
  // The value is passed as a plain number, and the field must come up blank. The returned time is
  // not checked here, only the screen.
  askTime(65280);
  EXPECT_THAT(screen, ElementsAre("░░░░░░░░░░░░░░░░░░║            Uhrzeit:         h           ║░░░░░░░░░░░░░░░░░░░"));
}

// The snapshot is queued before the typing and so shows the empty field. The box for ignoring case
// is ticked when the dialog opens, as the first answer confirms.
TEST_F(SmallDialogsTest, SearchTextDialog) {
  std::vector<std::string> screen;
  snapshot(screen, 7, 18);
  type("Arzt#");
  keys({kbEnter});
  SearchText s = askSearchText();
  EXPECT_EQ(s.text, "Arzt#");
  EXPECT_TRUE(s.ignoreCase);
  EXPECT_THAT(screen, ElementsAre("░░░░░░░░░░░░░░░░░░░╔═[■]═════════ Test suchen ══════════════╗░░░░░░░░░░░░░░░░░░░",
                                  "░░░░░░░░░░░░░░░░░░░║                                        ║░░░░░░░░░░░░░░░░░░░",
                                  "░░░░░░░░░░░░░░░░░░░║ Zu suchender Text:                     ║░░░░░░░░░░░░░░░░░░░",
                                  "░░░░░░░░░░░░░░░░░░░║                                        ║░░░░░░░░░░░░░░░░░░░",
                                  "░░░░░░░░░░░░░░░░░░░║                                        ║░░░░░░░░░░░░░░░░░░░",
                                  "░░░░░░░░░░░░░░░░░░░║  [X] Groß-/Kleinschreibung ignorieren  ║░░░░░░░░░░░░░░░░░░░",
                                  "░░░░░░░░░░░░░░░░░░░║                                        ║░░░░░░░░░░░░░░░░░░░",
                                  "░░░░░░░░░░░░░░░░░░░║                                        ║░░░░░░░░░░░░░░░░░░░",
                                  "░░░░░░░░░░░░░░░░░░░║            Ok    ▄   Zurück  ▄         ║░░░░░░░░░░░░░░░░░░░",
                                  "░░░░░░░░░░░░░░░░░░░║          ▀▀▀▀▀▀▀▀▀   ▀▀▀▀▀▀▀▀▀         ║░░░░░░░░░░░░░░░░░░░",
                                  "░░░░░░░░░░░░░░░░░░░╚════════════════════════════════════════╝░░░░░░░░░░░░░░░░░░░"));

  // The case box cleared with its hot letter; "~Z~urück" gives an empty text.
  type("Zahn");
  // Alt+G switches the box. It ends up cleared, so it was ticked again at the start of this second
  // run and did not depend on the first.
  keys({kbAltG, kbEnter});
  s = askSearchText();
  EXPECT_EQ(s.text, "Zahn");
  EXPECT_FALSE(s.ignoreCase);
  type("Zahn");
  keys({kbEsc});
  // A cancelled search gives an empty text although "Zahn" had been typed, so the caller sees no
  // difference from an empty entry.
  EXPECT_EQ(askSearchText().text, "");
}

TEST_F(SmallDialogsTest, LoadFileNameIsCompletedAndChecked) {
  { std::ofstream(drive.host("TERMINE.TQ7")) << "x"; }
  std::vector<std::string> asked;
  std::optional<std::string> answer;
  // Takes the place of the file dialog and returns what the user would have entered. It refers to
  // answer itself, so the loop below can change the reply from case to case. The three arguments
  // are joined to be checked as one string.
  loadFileDialogHooks().fileDialog = [&](std::string_view mask, std::string_view title, std::string_view label) {
    asked.push_back(std::string(mask) + "|" + std::string(title) + "|" + std::string(label));
    return answer;
  };
  // A missing optional means that the dialog was cancelled. An empty result means that no file was
  // chosen, and notFound tells whether a message explains why.
  struct Case {
    const char* what;
    std::optional<std::string> typed;
    bool mustExist;
    std::string result;
    bool notFound;
  };
  // "termine" becomes the full name of TERMINE.TQ7 in the current directory. "fehlt" gives both
  // outcomes: refused as a file to load, accepted as a name for a new one.
  const Case cases[] = {
      {"a bare name gets .TQ7 and the current directory", "termine", true, drive.dos("TERMINE.TQ7"), false},
      {"an extension is kept", "termine.tq7", true, drive.dos("TERMINE.TQ7"), false},
      {"a missing file is refused when it must exist", "fehlt", true, "", true},
      {"a missing file is fine for a new target", "fehlt", false, drive.dos("FEHLT.TQ7"), false},
      {"cancelled", std::nullopt, true, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    answer = c.typed;
    EXPECT_EQ(askLoadFileName(c.mustExist), c.result);
    if (c.notFound) {
      // The literal is split because D is a hex digit and would otherwise be read as part of the
      // \x03 escape.
      EXPECT_THAT(messages(), ElementsAre("\x03" "Datei nicht gefunden!"));
    } else {
      EXPECT_THAT(messages(), ElementsAre());
    }
    script.clear();
  }
  // Every case asks with the same mask, title and label, so looking at the first is enough.
  EXPECT_EQ(asked.front(), "*.TQ7|Termine laden|~D~ateiname");
}

TEST_F(SmallDialogsTest, LoadFileNameThroughTheFileDialog) {
  { std::ofstream(drive.host("TERMINE.TQ7")) << "x"; }
  { std::ofstream(drive.host("PRIVAT.TXT")) << "x"; }
  std::vector<std::string> screen;
  // Takes the whole screen of 25 rows, since the test looks for texts anywhere in it.
  snapshot(screen, 0, 25);
  type("termine");
  keys({kbEnter});
  EXPECT_EQ(askLoadFileName(true), drive.dos("TERMINE.TQ7"));
  EXPECT_TRUE(messages().empty());
  // The dialog lists only appointment files under its title.
  std::string all;
  // The rows are joined with line ends, so a text is found in any row but never across two of
  // them.
  for (const std::string& row : screen) all += row + "\n";
  EXPECT_THAT(all, ::testing::HasSubstr("Termine laden"));
  EXPECT_THAT(all, ::testing::HasSubstr("Dateiname"));
  EXPECT_THAT(all, ::testing::HasSubstr("TERMINE.TQ7"));
  EXPECT_THAT(all, ::testing::Not(::testing::HasSubstr("PRIVAT.TXT")));

  // Esc in the real dialog gives the same empty name as the cancelled case with the hook.
  keys({kbEsc});
  EXPECT_EQ(askLoadFileName(true), "");
}

}  // namespace
}  // namespace appointments
