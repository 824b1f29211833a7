// The configuration editor on the headless screen: the form at its coordinates,
// switching the lists, adding and deleting names, the printer files, the preview
// check, a new file, a file the editor refuses, and the closing information.
#include "app/config_editor_dialog.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/app_fixture.h"
#include "common/scripted_prompter.h"
#include "platform/cp437.h"
#include "support/host_files.h"

namespace app::testing {
namespace {

using namespace textui;
using ::testing::ElementsAre;
using support::readHostFile;
using support::writeHostFile;

// Each test queues its keys, texts and checks first and then calls editConfigFile, which works
// through the queue in order while its dialogs are open. A pushed action therefore sees the screen
// as it is after the input queued before it, and a check of the form has to be queued ahead of the
// key that closes it.
class ConfigEditorTest : public AppFixture {
 protected:
  // The screen kind is a parameter so that the monochrome fixture can reuse everything here.
  explicit ConfigEditorTest(ScreenKind kind = ScreenKind::color) : AppFixture(kind) {}
  // The form's place: 68 x 19 centred on the desktop of rows 1 to 22.
  std::vector<std::string> form() const { return rows(2, 21, 6, 74); }
  // The end row and column are not included: this gives four rows of 31 columns, from the blank in
  // front of a name to the scroll bar. Row 4 of the screen is form()[2].
  std::vector<std::string> listRows() const { return rows(4, 8, 41, 72); }
  // Types a name into the file dialog that is open and takes it.
  void chooseFile(std::string_view name) {
    backend->pushText(name);
    backend->pushKey(kbEnter);
  }
  void closeInformation() { backend->pushKey(kbEnter); }
  common::ScriptedPrompter script;
  // Declared after script because it is built from a reference to it; members are destroyed in
  // reverse order, so the prompter outlives its installation.
  common::ScopedPrompter installed{script};
  // The host path of the file, used to write and read it directly; the program itself shows the
  // DOS path that work.dos gives.
  std::string cfg = work.host("MV4.CFG");
};

TEST_F(ConfigEditorTest, TheFormAtItsCoordinatesWithWhatTheFileSays) {
  // Covers how values are displayed: names appear in capitals, the long definition path loses its
  // beginning so that the file name stays readable, and a switch missing from the file is shown as
  // off.
  writeHostFile(cfg,
                "TermineHeute=privat+\r\nTermineHeute=d:\\buero.tq7\r\nVoranzeige=14\r\nVGA=1\r\n"
                "AutomatischUebertragen=1\r\nDruckertreiber=epson.q7p\r\n"
                "Druckerdefinition=c:\\sehr\\langer\\pfad\\zur\\definition.pdf\r\n");
  chooseFile("mv4.cfg");
  backend->pushAction([&] {
    EXPECT_THAT(form(),
                ElementsAre("╔═[■]═══════════════════════ " + work.dos("MV4.CFG") + " ═══════════════════════════╗",
                            "║                                   Dateien:                       ║",
                            "║  (•) Termine für heute laden      PRIVAT+                      ▲ ║",
                            "║  ( ) Termine gesamt laden         D:\\BUERO.TQ7                 ■ ║",
                            "║  ( ) Kalender anzeigen                                         ▒ ║",
                            "║  ( ) Kalender laden                                            ▼ ║",
                            "║                                                                  ║",
                            "║       Datei hinzufügen       ▄           Datei löschen        ▄  ║",
                            "║  ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀    ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀  ║",
                            "║        Druckertreiber        ▄     Drucker-Definitionsdatei   ▄  ║",
                            "║  ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀    ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀  ║",
                            "║  (EPSON.Q7P)                      (...PFAD\\ZUR\\DEFINITION.PDF)   ║",
                            "║                                                                  ║",
                            "║  [X] Automatisch übertragen     Voranzeige:                      ║",
                            "║  [ ] Zurückliegende melden      14   Tage                        ║",
                            "║  [ ] Oberfäche sichern                        Ok    ▄  Zurück  ▄ ║",
                            "║  [X] 43/50 Zeilen-Modus                     ▀▀▀▀▀▀▀▀▀  ▀▀▀▀▀▀▀▀▀ ║",
                            "║                                                                  ║",
                            "╚══════════════════════════════════════════════════════════════════╝"))
        << screenText();
  });
  backend->pushKey(kbEsc);
  // Read before the editor runs, so that the comparison afterwards shows that cancelling left
  // every byte alone.
  const std::string before = readHostFile(cfg);
  editConfigFile(*app);
  EXPECT_EQ(readHostFile(cfg), before) << "cancelled: nothing written";
  EXPECT_FALSE(support::hostFileExists(work.host("MV4.BAK")));
  EXPECT_TRUE(script.questions().empty());
}

TEST_F(ConfigEditorTest, ListsSwitchAndKeepTheirFocusNamesComeAndGo) {
  writeHostFile(cfg, "TermineHeute=a\r\nTermineHeute=b\r\nLadeKalender=deutsch\r\nZeigeKalender=england\r\n");
  chooseFile("MV4.CFG");
  backend->pushKey(kbAltD);  // the label takes the list
  // Moves the focus off the first name, so that coming back to this list later can show that its
  // position was kept and not reset to the top.
  backend->pushKey(kbDown);  // today's "B"
  backend->pushKey(kbAltL);  // "Kalender ~l~aden"
  backend->pushAction([&] {
    EXPECT_THAT(listRows(), ElementsAre(" DEUTSCH                      ▲", "                              ■",
                                        "                              ▒", "                              ▼"));
  });
  backend->pushKey(kbAltA);  // "Kalender ~a~nzeigen"
  backend->pushAction([&] { EXPECT_EQ(listRows()[0], " ENGLAND                      ▲"); });
  backend->pushKey(kbAltH);  // back to today's: "B" is focused again
  // A new name goes in before the focused one, so the list becomes A, NEU.TQ7, B. This relies on
  // the focus on B having survived the visits to the two calendar lists.
  backend->pushKey(kbAltE);  // "Dat~e~i hinzufügen": inserted before "B"
  backend->pushAction([&] { EXPECT_NE(screenText().find("Termindatei"), std::string::npos) << screenText(); });
  chooseFile("neu.tq7");
  // Answers are queued apart from the keys, so this only has to be set before editConfigFile runs.
  // The question belongs to the today list; adding to the other appointment list below asks
  // nothing, which is why one question is expected in the end.
  script.answer(common::cmYes);  // starts even without appointments: "+"
  backend->pushKey(kbAltD);
  // The end of the list is the empty row after the last name, not B. Deleting there must leave the
  // names as they are, so the next deletion, from the top, removes A and leaves NEU.TQ7 and B.
  backend->pushKey(kbEnd);   // the placeholder
  backend->pushKey(kbAltI);  // "Date~i~ löschen" does nothing there
  backend->pushKey(kbHome);
  backend->pushKey(kbAltI);  // deletes "A"
  backend->pushKey(kbAltG);  // "Termine ~g~esamt laden": a calendar mask for the calendars only
  backend->pushKey(kbAltE);
  backend->pushAction([&] { EXPECT_NE(screenText().find("Termindatei"), std::string::npos); });
  // Typed without an extension, it is written to the file as ALLE.TQ7 with its full DOS path.
  chooseFile("alle");  // the dialog gives it the extension of its mask
  backend->pushKey(kbAltK);  // "O~k~"
  backend->pushAction([&] {
    // 50 x 12, centred on the desktop.
    EXPECT_THAT(rows(6, 18, 15, 65),
                ElementsAre("╔═[■]═════════════ Information ══════════════════╗",
                            "║                                                ║",
                            "║    Bitte beachten Sie, daß die Einstellungen   ║",
                            "║      erst beim nächsten Programmstart mit      ║",
                            "║                    Parameter                   ║",
                            "║                  /c" + work.dos("MV4.CFG") + "                  ║",
                            "║                 wirksam werden!                ║",
                            "║                                                ║",
                            "║                                                ║",
                            "║                      OK    ▄                   ║",
                            "║                    ▀▀▀▀▀▀▀▀▀                   ║",
                            "╚════════════════════════════════════════════════╝"))
        << screenText();
  });
  closeInformation();
  editConfigFile(*app);

  ASSERT_EQ(script.questions().size(), 1u);
  EXPECT_EQ(script.questions()[0].text, "\x03Programm auch bei Nichtvorliegen von Terminen starten?");
  std::string written = readHostFile(cfg);
  // The blank line after B shows that it ends its section, and the plus sign comes from the answer
  // of yes. Names that were already in the file are written in capitals but get no path added.
  EXPECT_NE(written.find("\r\nTermineHeute=" + work.dos("NEU.TQ7") + "+\r\nTermineHeute=B\r\n\r\n"),
            std::string::npos)
      << written;
  EXPECT_NE(written.find("\r\nTermineGlobal=" + work.dos("ALLE.TQ7") + "\r\n"), std::string::npos) << written;
  EXPECT_NE(written.find("\r\nLadeKalender=DEUTSCH\r\n"), std::string::npos);
  EXPECT_NE(written.find("\r\nZeigeKalender=ENGLAND\r\n"), std::string::npos);
  // The backup holds the file as it was before the save, still with its names in small letters.
  EXPECT_EQ(readHostFile(work.host("MV4.BAK")),
            "TermineHeute=a\r\nTermineHeute=b\r\nLadeKalender=deutsch\r\nZeigeKalender=england\r\n");
  // Input left over would mean that a dialog did not open or closed too early, and that later keys
  // had gone to the wrong place.
  EXPECT_TRUE(backend->drained());
}

TEST_F(ConfigEditorTest, PrinterFilesAndSwitchesGoIntoTheFile) {
  // This file ends its lines with a bare line feed, and the searches below have no carriage return
  // before the closing line feed, so they also show that the written lines follow the file's own
  // line ending.
  writeHostFile(cfg, "Editor=vim -u NONE\n");
  chooseFile("MV4.CFG");
  backend->pushKey(kbAltT);  // "Drucker~t~reiber"
  backend->pushAction([&] { EXPECT_NE(screenText().find("Druckertreiber"), std::string::npos); });
  chooseFile("epson.q7p");
  backend->pushKey(kbAltF);  // "Drucker-De~f~initionsdatei"
  backend->pushAction([&] { EXPECT_NE(screenText().find("Druckereinstellung"), std::string::npos) << screenText(); });
  chooseFile("std.pdf");
  // Row 11 of the form is the one below the printer buttons, where the driver just chosen must
  // appear at once, before anything is saved.
  backend->pushAction([&] { EXPECT_EQ(form()[11].substr(0, 4 + 14), "║  (" + work.dos("EPSON.Q7P").substr(0, 14)); });
  backend->pushKey(kbAltU);  // "A~u~tomatisch übertragen"
  backend->pushKey(kbAlt4);  // "~4~3/50 Zeilen-Modus"
  backend->pushKey(kbAltK);
  closeInformation();
  editConfigFile(*app);
  std::string written = readHostFile(cfg);
  EXPECT_NE(written.find("\nDruckertreiber=" + work.dos("EPSON.Q7P") + "\n"), std::string::npos) << written;
  EXPECT_NE(written.find("\nDruckerdefinition=" + work.dos("STD.PDF") + "\n"), std::string::npos);
  EXPECT_NE(written.find("\nAutomatischUebertragen=1\n"), std::string::npos);
  EXPECT_NE(written.find("\nVGA=1\n"), std::string::npos);
  // A switch that was neither in the file nor changed in the form is still written, with 0.
  EXPECT_NE(written.find("\nDeskTopAutoStore=0\n"), std::string::npos);
  EXPECT_NE(written.find("\nEditor=vim -u NONE\n"), std::string::npos) << "unchanged";
}

TEST_F(ConfigEditorTest, AnInvalidPreviewKeepsTheFormWithTheValuesAsEntered) {
  writeHostFile(cfg, "Voranzeige=3\r\n");
  chooseFile("MV4.CFG");
  backend->pushKey(kbAltU);  // a switch changed before the failed try
  backend->pushKey(kbAltV);
  // Deletes more characters than the field holds; the extra backspaces find nothing to delete.
  // Enter then presses Ok, which runs the check of the value.
  backend->pushKeys({kbEnd, kbBack, kbBack, kbBack});
  backend->pushText("-1");
  backend->pushKey(kbEnter);
  backend->pushAction([&] {
    // Inside a lambda this leaves only the lambda, so the queued keys still run after a failure;
    // it keeps the access to the first question below from reading an empty list.
    ASSERT_EQ(script.questions().size(), 1u);
    EXPECT_EQ(script.questions()[0].text, "Voranzeige: ungültiger Wert (0 - 999)"_cp);
    EXPECT_NE(form()[14].find("-1"), std::string::npos) << "the form again, as entered";
    EXPECT_NE(form()[13].find("[X] Automatisch"), std::string::npos);
  });
  // The form has been opened again, so the field must be focused anew before the two characters of
  // "-1" are deleted. The closing information comes only after this second try, which is why it is
  // closed once.
  backend->pushKey(kbAltV);
  backend->pushKeys({kbEnd, kbBack, kbBack});
  backend->pushText("250");
  backend->pushKey(kbEnter);
  closeInformation();
  editConfigFile(*app);
  std::string written = readHostFile(cfg);
  EXPECT_NE(written.find("\r\nVoranzeige=250\r\n"), std::string::npos) << written;
  // Alt+U was pressed once, before the failed try. Had the form been filled from the file again,
  // the switch would be off and 0 would be written.
  EXPECT_NE(written.find("\r\nAutomatischUebertragen=1\r\n"), std::string::npos);
}

TEST_F(ConfigEditorTest, ANewFileOnlyWhenAskedFor) {
  chooseFile("neu");
  script.answer(common::cmNo);
  editConfigFile(*app);
  ASSERT_EQ(script.questions().size(), 1u);
  EXPECT_EQ(script.questions()[0].text, "\x03Neue Konfigurationsdatei anlegen?");
  EXPECT_EQ(script.questions()[0].buttons, common::buttonsYesNoCancel);
  EXPECT_FALSE(support::hostFileExists(work.host("NEU.CFG")));

  // The first call used up its input, so the file dialog needs the name again. The extension is
  // added by the dialog, and declining the first time must not have created NEU.CFG.
  chooseFile("neu");
  script.answer(common::cmYes);
  backend->pushAction([&] { EXPECT_NE(form()[0].find(work.dos("NEU.CFG")), std::string::npos) << screenText(); });
  backend->pushKey(kbEnter);  // O~k~ with the empty settings
  closeInformation();
  editConfigFile(*app);
  std::string written = readHostFile(work.host("NEU.CFG"));
  // Searching backwards from position 0 can match only at the very start, so this tests that the
  // new file begins with the section heading.
  EXPECT_EQ(written.rfind(std::string("[Termine für heute anzeigen]\r\n"_cp), 0), 0u);
  // An empty list still leaves a line with its key and no value.
  EXPECT_NE(written.find("\r\nTermineHeute=\r\n"), std::string::npos);
  EXPECT_NE(written.find("\r\nVoranzeige=0\r\n"), std::string::npos);
  // There was no earlier file to keep, so no backup is made.
  EXPECT_FALSE(support::hostFileExists(work.host("NEU.BAK")));
}

TEST_F(ConfigEditorTest, AFileTheEditorRefusesIsLeftAlone) {
  // One bad value is enough to refuse the whole file: the first line is fine, and VGA=1 is
  // accepted in other tests, but 2 is not.
  writeHostFile(cfg, "TermineHeute=privat\r\nVGA=2\r\n");
  chooseFile("MV4.CFG");
  editConfigFile(*app);
  ASSERT_EQ(script.questions().size(), 1u);
  EXPECT_EQ(script.questions()[0].kind, common::MessageKind::error);
  EXPECT_EQ(script.questions()[0].text, "\x03Ungültige Konfigurationsdatei!"_cp);
  EXPECT_EQ(readHostFile(cfg), "TermineHeute=privat\r\nVGA=2\r\n");
  EXPECT_TRUE(backend->drained()) << "no form was shown";

  backend->pushKey(kbEsc);  // the file dialog cancelled: nothing at all
  editConfigFile(*app);
  // Still the one question from the first call, so cancelling the file dialog neither asks nor
  // reports.
  EXPECT_EQ(script.questions().size(), 1u);
}

class MonochromeConfigEditorTest : public ConfigEditorTest {
 protected:
  MonochromeConfigEditorTest() : ConfigEditorTest(ScreenKind::monochrome) {}
};

TEST_F(MonochromeConfigEditorTest, NoManyLinesSwitchAndItsSettingKept) {
  // The switch cannot be seen or changed on this screen, so its value has to be carried from
  // reading to writing; otherwise saving here would turn the mode off for a colour screen using
  // the same file.
  writeHostFile(cfg, "VGA=1\r\n");
  chooseFile("MV4.CFG");
  backend->pushAction([&] {
    EXPECT_EQ(screenText().find("43/50"), std::string::npos);
    EXPECT_NE(screenText().find("Oberfäche sichern"), std::string::npos);
  });
  backend->pushKey(kbEnter);
  closeInformation();
  editConfigFile(*app);
  EXPECT_NE(readHostFile(cfg).find("\r\nVGA=1\r\n"), std::string::npos);
}

}  // namespace
}  // namespace app::testing
