/*
 * Checks the wording of file errors and the rules a Prompter keeps when it asks about them. An
 * error code becomes a text, the text becomes a question, and the answer decides whether withRetry
 * runs the operation again. The tests put different prompters at the end of that path: the default
 * one that gives up, a scripted one that records questions and plays back answers, and a small one
 * that knows only message boxes. The installed prompter is shared state, so tests install theirs
 * through a scope guard.
 */
#include "common/file_error.h"

#include <gtest/gtest.h>

#include "common/scripted_prompter.h"
#include "platform/cp437.h"

namespace {

using namespace common;

TEST(FileError, MessageNamesTheFileAndTheErrorAndAsksToRetry) {
  // The message carries its own layout for the box: a break before the question and the character
  // 3 that centres it. The comparison therefore includes these control characters.
  EXPECT_EQ(fileErrorMessage("A:\\X.TQ7", 151),
            std::string("Datei A:\\X.TQ7: Ungültige Laufwerksangabe! - \r\x03Wiederholen?"_cp));
}

TEST(FileError, TextsOfTheTable) {
  // Several codes share one text, such as 155, 157, 158 and 161. A code outside the table, among
  // them 0, negative ones and the gap at 153, gives its number followed by the note that it is
  // unknown.
  struct Case {
    int code;
    std::string_view text;
  } cases[] = {
      {2, "Datei nicht gefunden"_cp},
      {3, "Pfad nicht gefunden"_cp},
      {4, "Zuviele Dateien geöffnet"_cp},
      {5, "Dateizugriff verweigert"_cp},
      {6, "Dateihandle zerstört"_cp},
      {17, "Kann nur auf dem gleichen Laufwerk umbenennen"_cp},
      {100, "Fehler beim Lesen"_cp},
      {101, "Fehler beim Schreiben"_cp},
      {150, "Diskette ist schreibgeschützt"_cp},
      {151, "Ungültige Laufwerksangabe"_cp},
      {152, "Laufwerk nicht bereit"_cp},
      {154, "Prüfsummenfehler (Datenfehler)"_cp},
      {155, "Diskettenfehler"_cp},
      {156, "Kopf-Positionierungsfehler"_cp},
      {157, "Diskettenfehler"_cp},
      {158, "Diskettenfehler"_cp},
      {160, "Schreibfehler"_cp},
      {161, "Diskettenfehler"_cp},
      {162, "Hardwarefehler"_cp},
      {33, "33 (Unbekannter Fehler)"_cp},
      {0, "0 (Unbekannter Fehler)"_cp},
      {153, "153 (Unbekannter Fehler)"_cp},
      {-1, "-1 (Unbekannter Fehler)"_cp},
  };
  for (const Case& c : cases) EXPECT_EQ(fileErrorText(c.code), c.text) << c.code;
}

TEST(FileError, LongestTextFitsAndUnknownCodeIsFormatted) {
  // The fallback text goes through the same frame as a known one, so the number appears inside the
  // sentence.
  EXPECT_EQ(fileErrorMessage("X", 33), "Datei X: 33 (Unbekannter Fehler)! - \r\x03Wiederholen?");
  // The 45-character text of code 17 is kept whole.
  EXPECT_NE(fileErrorMessage("X", 17).find("umbenennen! - "), std::string::npos);
}

TEST(Prompter, DefaultGivesUpWithoutAsking) {
  // Null brings back the default prompter. It is set explicitly so that the result does not depend
  // on what was installed before.
  setPrompter(nullptr);
  EXPECT_EQ(prompter().reportFileError("X", 2), giveUpAnswer);
  // Without a prompter every answer is the declining one, so code that runs unattended neither
  // waits nor retries forever.
  EXPECT_EQ(prompter().showMessage(MessageKind::warning, "x", buttonOK), cmCancel);
  EXPECT_FALSE(prompter().confirm("x"));
  EXPECT_EQ(prompter().choose("t", "x", {"a", "b"}), choiceCancelled);
  EXPECT_FALSE(prompter().askText("t", "l", "i", 10).has_value());
}

TEST(Prompter, RetryLoopRepeatsWhileTheAnswerIsRetry) {
  ScriptedPrompter script;
  // Declared after the script, the guard is destroyed before it, so the installed prompter never
  // refers to a dead object.
  ScopedPrompter installed(script);
  // The last answer has to be giveUpAnswer, because the operation below fails on every call and
  // only the answer can end the loop.
  script.answer(retryAnswer).answer(retryAnswer).answer(giveUpAnswer);
  int calls = 0;
  platform::DosError e = withRetry("D:\\X.TQ7", [&] {
    ++calls;
    return platform::dosAccessDenied;
  });
  EXPECT_EQ(e, platform::dosAccessDenied);
  EXPECT_EQ(calls, 3);
  ASSERT_EQ(script.questions().size(), 3u);
  // The reference points into the script's record, so it is read only up to the clear() further
  // down.
  const Question& q = script.questions()[0];
  EXPECT_EQ(q.type, Question::Type::fileError);
  EXPECT_EQ(q.title, "Achtung");
  EXPECT_EQ(q.text, fileErrorMessage("D:\\X.TQ7", 5));
  EXPECT_EQ(q.buttons, buttonsYesNoCancel);
  EXPECT_EQ(q.code, 5);

  // Success after one retry stops the loop.
  script.clear();
  script.answer(retryAnswer);
  calls = 0;
  // The first call fails and the second succeeds, so one answer is enough. A success asks nothing,
  // which leaves a single question in the record.
  e = withRetry("D:\\X.TQ7", [&] { return ++calls == 2 ? platform::dosOk : platform::dosReadFault; });
  EXPECT_EQ(e, platform::dosOk);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(script.questions().size(), 1u);
}

// A prompter that only knows message boxes gets the file-error dialog from them.
class MessageOnly : public Prompter {
 public:
  int answer = cmYes;
  std::string lastText;
  unsigned lastButtons = 0;
  MessageKind lastKind = MessageKind::information;
  // It keeps what it was asked and returns the preset answer. The inherited reportFileError and
  // confirm end up here, which is how the test sees their kind, buttons and text.
  int showMessage(MessageKind kind, std::string_view text, unsigned buttons) override {
    lastKind = kind;
    lastText = std::string(text);
    lastButtons = buttons;
    return answer;
  }
  int choose(std::string_view, std::string_view, const std::vector<std::string>&) override { return 0; }
  std::optional<std::string> askText(std::string_view, std::string_view, std::string_view, std::size_t,
                                     bool) override {
    return std::nullopt;
  }
};

TEST(Prompter, FileErrorDialogOnMessageBoxes) {
  MessageOnly p;
  struct Case {
    // Only Yes turns into a retry; No and Cancel are folded into giving up.
    int pressed, expected;
  } cases[] = {{cmYes, retryAnswer}, {cmNo, giveUpAnswer}, {cmCancel, giveUpAnswer}};
  for (const Case& c : cases) {
    p.answer = c.pressed;
    EXPECT_EQ(p.reportFileError("A:\\X.TQ7", 151), c.expected);
    EXPECT_EQ(p.lastKind, MessageKind::error);
    EXPECT_EQ(p.lastButtons, buttonYes | buttonNo | buttonCancel);
    EXPECT_EQ(p.lastText, fileErrorMessage("A:\\X.TQ7", 151));
  }
  p.answer = cmYes;
  EXPECT_TRUE(p.confirm("Datei X überschreiben?"_cp));
  EXPECT_EQ(p.lastKind, MessageKind::confirmation);
  p.answer = cmNo;
  // Only cmYes counts as agreement.
  EXPECT_FALSE(p.confirm("x"));
}

TEST(Prompter, MessageBoxFillsPlaceholders) {
  ScriptedPrompter script;
  ScopedPrompter installed(script);
  script.answer(cmOK);
  // The marks are filled before the prompter is called, so the record shows the finished text. The
  // title comes from the kind: an error is headed "Achtung", a warning "Warnung".
  EXPECT_EQ(messageBox(MessageKind::error, "Datei %s ungültig! (%d)"_cp, {"D:\\X.CX3", 3}, buttonOK), cmOK);
  ASSERT_EQ(script.questions().size(), 1u);
  EXPECT_EQ(script.questions()[0].text, std::string("Datei D:\\X.CX3 ungültig! (3)"_cp));
  EXPECT_EQ(script.questions()[0].title, "Achtung");
  EXPECT_EQ(script.questions()[0].buttons, buttonOK);
}

TEST(ScriptedPrompter, RecordsQuestionsAndGivesQueuedAnswers) {
  ScriptedPrompter s;
  // Answers are used strictly in this order, whatever the type of question, so the script must
  // match the sequence of calls below.
  s.answer(cmNo).answer(1).answerText("geheimes Passwort").answer(cmCancel);
  EXPECT_EQ(s.showMessage(MessageKind::warning, "Achtung!", buttonYes | buttonNo), cmNo);
  EXPECT_EQ(s.choose("Frage", "Welche?", {"eins", "zwei"}), 1);
  // The queued text is cut to the limit of the question: of 17 characters the first 8 remain, as
  // they would in a real input field.
  EXPECT_EQ(s.askText("Passwort", "~P~asswort", "", 8, true), std::optional<std::string>("geheimes"));
  // A queued cmCancel makes a text question come back without a value.
  EXPECT_FALSE(s.askText("Name", "~N~ame", "alt", 20).has_value());
  EXPECT_EQ(s.showMessage(MessageKind::information, "leer", buttonOK), cmCancel);  // queue empty
  // The fifth question found the queue empty and got cmCancel, yet it is recorded like the others.
  ASSERT_EQ(s.questions().size(), 5u);
  EXPECT_EQ(s.questions()[0].title, "Warnung");
  EXPECT_EQ(s.questions()[0].text, "Achtung!");
  EXPECT_EQ(s.questions()[1].entries.size(), 2u);
  EXPECT_TRUE(s.questions()[2].secret);
  EXPECT_EQ(s.questions()[2].maxLength, 8u);
  EXPECT_EQ(s.questions()[3].initial, "alt");
  EXPECT_EQ(s.questions()[3].answer, cmCancel);
  EXPECT_EQ(s.pendingAnswers(), 0u);
}

}  // namespace
