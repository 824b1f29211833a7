// The application on the headless screen: menus with their hints, status-line
// definitions, command groups, window numbers, wait notice, info line, help key,
// right button and the quit handling.
#include "app/main_application.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>

#include "app/app_fixture.h"
#include "app/hint_file.h"
#include "app/hint_status_line.h"
#include "app/menu_tables.h"
#include "platform/clock.h"
#include "platform/cp437.h"

namespace app::testing {
namespace {

using namespace textui;
using ::testing::ElementsAre;

std::string utf8(std::string_view cp437) { return platform::cp437ToUtf8(cp437); }

// The menu text as the box shows it: without the "~" marks.
std::string shown(std::string_view text) {
  std::string out;
  for (char c : text)
    if (c != '~') out += c;
  return utf8(out);
}

// A plain window with a help context of its own.
class ContextWindow : public Window {
 public:
  explicit ContextWindow(HelpContext context, std::string windowTitle = "Fenster")
      : Window(Rect(2, 2, 40, 12), std::move(windowTitle)) {
    helpCtx = context;
  }
};

class ApplicationTest : public AppFixture {
 protected:
  HintFile shippedHints() {
    HintFile h;
    h.open("C:" + std::string(MOLVENDA_PROGRAM_DIR) + "/MV4.HLQ");
    return h;
  }
  bool screenHasRow(const std::string& part) const {
    for (const auto& l : backend->lines())
      if (l.find(part) != std::string::npos) return true;
    return false;
  }
};

TEST_F(ApplicationTest, MenuBarInfoLineAndStatusLineAtStart) {
  platform::ScopedClock clock({2026, 3, 4, 5, 6, 7, 0});
  play();
  EXPECT_EQ(backend->line(0),
            "  ≡  Datei  Termine  Wiedervorlage  Fenster  Kalender  Drucken  Optionen  Hilfe ");
  EXPECT_TRUE(std::regex_match(backend->line(23),
                               std::regex("04\\.03\\.2026, 05:06:07h {9} *[0-9]+ Bytes frei *")))
      << backend->line(23);
  EXPECT_EQ(statusRow(), " Alt-X Exit  F10 Menü  F1 Hilfe │ F10 öffnet das Menü, Alt+X beendet das Program");
}

// Walks every menu and submenu with the arrow keys: each entry is shown with its
// key hint, and the status line shows the entry's hint from MV4.HLQ.
TEST_F(ApplicationTest, EveryMenuEntryShowsItsKeyHintAndStatusHint) {
  HintFile hints = shippedHints();
  ASSERT_TRUE(hints.isOpen());
  auto menus = menuBarTable(false);
  std::function<void(const std::vector<MenuItemDef>&)> walk = [&](const std::vector<MenuItemDef>& items) {
    for (const auto& item : items) {
      if (item.kind == MenuItemDef::Kind::separator) continue;
      std::string name = shown(item.text);
      std::string hint = utf8(hints.hint(item.helpCtx));
      backend->pushAction([this, name, hint, keyHint = std::string(item.keyHint), ctx = item.helpCtx] {
        EXPECT_EQ(app->currentHelpCtx(), ctx) << name;
        // A row of an open box shows the entry with its key hint at the right.
        bool found = false;
        for (const auto& l : backend->lines()) {
          auto at = l.find("│ " + name);
          if (at != std::string::npos && (keyHint.empty() || l.find(keyHint + " │", at) != std::string::npos))
            found = true;
        }
        EXPECT_TRUE(found) << name << " not in an open menu box";
        EXPECT_NE(statusRow().find("│ " + hint.substr(0, 20)), std::string::npos)
            << name << ": " << statusRow();
      });
      if (item.kind == MenuItemDef::Kind::submenu) {
        backend->pushKey(kbEnter);
        walk(item.items);
        backend->pushKey(kbEsc);
      }
      backend->pushKey(kbDown);
    }
  };
  for (std::size_t m = 0; m < menus.size(); ++m) {
    // The first menu through F10 at the start, every other one by its Alt letter.
    std::string_view t = menus[m].title;
    char letter = t[t.find('~') + 1];
    if (m == 0) {
      backend->pushKey(kbF10);
    } else {
      ASSERT_NE(altKeyOf(letter), kbNoKey) << shown(t);
      backend->pushKey(altKeyOf(letter));
    }
    if (m == 0) backend->pushKey(kbEnter);
    walk(menus[m].items);
    backend->pushKey(kbEsc);
    backend->pushKey(kbEsc);
  }
  play();
}

// F10 highlights the bar; moving along it shows each menu's own hint.
TEST_F(ApplicationTest, EveryMenuOfTheBarShowsItsHint) {
  HintFile hints = shippedHints();
  backend->pushKey(kbF10);
  for (const auto& menu : menuBarTable(false)) {
    std::string title = shown(menu.title);
    std::string hint = utf8(hints.hint(menu.helpCtx));
    backend->pushAction([this, title, hint, ctx = menu.helpCtx] {
      EXPECT_EQ(app->currentHelpCtx(), ctx) << title;
      EXPECT_NE(statusRow().find("│ " + hint.substr(0, 20)), std::string::npos) << title << ": " << statusRow();
    });
    backend->pushKey(kbRight);
  }
  backend->pushKey(kbEsc);
  play();
}

TEST_F(ApplicationTest, WindowMenuPicture) {
  backend->pushKey(kbAltF);
  backend->pushAction([&] {
    EXPECT_THAT(rows(1, 13, 33, 61), ElementsAre("░░┌──────────────────────┐░░",
                                                  "░░│ Überlappend          │░░",
                                                  "░░│ Untereinander        │░░",
                                                  "░░│ Bewegen      Strg-F5 │░░",
                                                  "░░│ Zoom              F5 │░░",
                                                  "░░├──────────────────────┤░░",
                                                  "░░│ Nächstes          F6 │░░",
                                                  "░░│ Voriges  Umschalt-F6 │░░",
                                                  "░░│ Schließen     Alt-F3 │░░",
                                                  "░░├──────────────────────┤░░",
                                                  "░░│ Liste          Alt-0 │░░",
                                                  "░░└──────────────────────┘░░"));
  });
  backend->pushKey(kbEsc);
  play();
}

}  // namespace
}  // namespace app::testing
