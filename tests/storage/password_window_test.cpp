// The password window on the headless screen: its size and text, nothing typed shown,
// the 20-character limit, and the password prompt of a file going through it.
#include "storage/password_window.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "common/scripted_prompter.h"
#include "platform/cp437.h"
#include "storage/appointment_file.h"
#include "storage/record_cipher.h"
#include "textui/app_fixture.h"
#include "textui/keys.h"

namespace storage {
namespace {

class PasswordWindowTest : public textui::testing::AppFixture {
 protected:
  PasswordWindowTest() : AppFixture(60, 17) {}
  void TearDown() override { storageHooks() = StorageHooks{}; }
  std::vector<std::string> screen() const { return backend->lines(textui::Rect(0, 0, 60, 17)); }
};

// The desktop is 15 rows high and 60 wide: the 40 x 8 window sits at column 10, row 4.
const std::vector<std::string> passwordPicture = {
    "╔══════════════════════════════════════╗",
    "║                                      ║",
    "║                                      ║",
    "║          Passwort eingeben:          ║",
    "║                                      ║",
    "║                                      ║",
    "║                                      ║",
    "╚══════════════════════════════════════╝"};

TEST_F(PasswordWindowTest, SmallCentredWindowShowsNothingTyped) {
  auto window = [&] { return backend->lines(textui::Rect(10, 4, 50, 12)); };
  backend->pushAction([&] { EXPECT_EQ(window(), passwordPicture); });
  backend->pushText("geheim");
  backend->pushAction([&] { EXPECT_EQ(window(), passwordPicture) << "typed characters stay hidden"; });
  backend->pushKey(textui::kbEnter);
  EXPECT_EQ(runPasswordWindow(), std::optional<std::string>("geheim"));
  app->redraw();
  EXPECT_NE(backend->lines(textui::Rect(10, 4, 50, 12)), passwordPicture) << "the window is gone";
}

TEST_F(PasswordWindowTest, TypingEndsWithEnterOrEsc) {
  struct Case {
    const char* what;
    std::string text;                      // typed first
    std::vector<textui::KeyCode> keys;     // then these
    std::optional<std::string> expected;
  };
  const Case cases[] = {
      {"twenty characters", "zwanzig-Zeichen-lang", {textui::kbEnter}, "zwanzig-Zeichen-lang"},
      {"the 21st character is refused", "zwanzig-Zeichen-lang!", {textui::kbEnter}, "zwanzig-Zeichen-lang"},
      {"backspace takes the last one back", "abcd", {textui::kbBack, textui::kbBack, textui::kbEnter}, "ab"},
      {"backspace on nothing", "", {textui::kbBack, textui::kbEnter}, ""},
      {"CP437 letters count as one", std::string("Grüße"_cp), {textui::kbEnter}, std::string("Grüße"_cp)},
      {"Esc leaves the window", "geheim", {textui::kbEsc}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    backend->pushText(c.text);
    for (textui::KeyCode k : c.keys) backend->pushKey(k);
    EXPECT_EQ(runPasswordWindow(), c.expected);
  }
}

// The prompt of a protected file goes through the window once it is installed: two
// wrong attempts, each answered by the error, then the right one.
TEST_F(PasswordWindowTest, PromptOfAFileUsesTheWindow) {
  common::ScriptedPrompter script;
  common::ScopedPrompter installed(script);
  installPasswordWindow();
  const std::string stored = scramblePassword("zwanzig-Zeichen-lang");
  backend->pushText("falsch");
  backend->pushKey(textui::kbEnter);
  backend->pushText("auch falsch");
  backend->pushKey(textui::kbEnter);
  backend->pushText("zwanzig-Zeichen-lang");
  backend->pushKey(textui::kbEnter);
  EXPECT_TRUE(askPassword(stored));
  ASSERT_EQ(script.questions().size(), 2u) << "no text question: the window asked";
  for (const auto& q : script.questions()) EXPECT_EQ(q.text, std::string("Ungültiges Passwort!"_cp));
  script.clear();
  backend->pushText("geheim");
  backend->pushKey(textui::kbEsc);
  EXPECT_FALSE(askPassword(stored));
  EXPECT_TRUE(script.questions().empty()) << "leaving the window ends the prompt at once";
}

}  // namespace
}  // namespace storage
