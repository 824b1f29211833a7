// A small application of the text-mode framework on the real terminal: a menu bar
// with three menus, two numbered windows, a status line, an information dialog.
// Alt+X ends it.
#include <cstdio>
#include <memory>
#include <string>

#include "platform/cp437.h"
#include "textui/application.h"
#include "textui/backend/terminal_backend.h"

namespace {

using namespace textui;

// The menu items below carry these two numbers, and DemoApp::handleEvent compares against them, so
// a command added here needs a branch there as well.
constexpr Command cmNewWindow = 1001, cmAbout = 1000;

// Lines of text in the window's or dialog's text colour.
class TextLines : public View {
 public:
  TextLines(const Rect& r, std::vector<std::string> lines, std::uint8_t color)
      : View(r), lines_(std::move(lines)), color_(color) {
    // The right and bottom edges move with the owner's, so the text area still fills the frame
    // after a window is zoomed or tiled.
    growMode = gfGrowHiX | gfGrowHiY;
  }
  // Each row is blanked over its full width before text goes in. That paints the rows below the
  // last line too, and it wipes the previous row's text from the buffer, which is reused for every
  // row.
  void draw() override {
    DrawBuffer b(size_.x);
    for (int y = 0; y < size_.y; ++y) {
      b.moveChar(0, ' ', mapColor(color_), size_.x);
      if (y < static_cast<int>(lines_.size())) b.moveStr(0, lines_[static_cast<std::size_t>(y)], mapColor(color_));
      writeLine(0, y, size_.x, 1, b);
    }
  }

 private:
  std::vector<std::string> lines_;
  std::uint8_t color_;
};

class DemoApp : public Application {
 public:
  // initialize() is called here because virtual calls made during the base constructor would not
  // reach initMenuBar and initStatusLine below. It has to come before desktop() is used. count_
  // already holds 0 at this point, so the two windows become number 1 and number 2.
  explicit DemoApp(std::unique_ptr<Backend> b) : Application(std::move(b)) {
    initialize();
    desktop()->helpCtx = 1001;
    openWindow(Rect(2, 1, 42, 11));
    openWindow(Rect(24, 6, 70, 19));
  }

  // A key code and the key name shown beside it are separate arguments, so both must be changed
  // together. Tildes enclose the highlighted letter, and labels with umlauts need the _cp suffix
  // because the views draw CP437 bytes.
  std::unique_ptr<MenuBar> initMenuBar(const Rect& r) override {
    Menu m;
    m.items = {
        subMenu("~D~atei", 1003,
                {menuItem("~N~eues Fenster", cmNewWindow, kbF4, 1020, "F4"), separatorLine(),
                 menuItem("~B~eenden", cmQuit, kbAltX, 1039, "Alt-X")}),
        subMenu("~F~enster", 1006,
                {menuItem("~Ü~berlappend"_cp, cmCascade, kbNoKey, 1100),
                 menuItem("~U~ntereinander", cmTile, kbNoKey, 1101),
                 menuItem("~B~ewegen", cmResize, kbCtrlF5, 1102, "Strg-F5"),
                 menuItem("~Z~oom", cmZoom, kbF5, 1103, "F5"), separatorLine(),
                 menuItem("~N~ächstes"_cp, cmNext, kbF6, 1104, "F6"),
                 menuItem("~V~origes", cmPrev, kbShiftF6, 1105, "Umschalt-F6"),
                 menuItem("~S~chließen"_cp, cmClose, kbAltF3, 1106, "Alt-F3")}),
        subMenu("~H~ilfe", 1008, {menuItem("Ü~b~er das Beispiel"_cp, cmAbout, kbNoKey, 1012)}),
    };
    return std::make_unique<MenuBar>(r, std::move(m));
  }

  std::unique_ptr<StatusLine> initStatusLine(const Rect& r) override {
    // These are the CP437 codes of the four arrow glyphs. A hex digit directly after one of the
    // escapes would be read as part of it.
    std::string arrows = "~\x18\x19\x1B\x1A~ Bewegen";
    // The second range, 0 to 0xFFFF, also contains hcDragging, so the narrow definition stands in
    // front of it.
    std::vector<StatusDef> defs = {
        {hcDragging, hcDragging,
         {statusItem(arrows, kbNoKey, 0), statusItem("~Enter~ OK", kbNoKey, 0),
          statusItem("~ESC~ Abbruch", kbNoKey, 0)}},
        {0, 0xFFFF,
         {statusItem("~Alt-X~ Exit", kbAltX, cmQuit), statusItem("~F10~ Menü"_cp, kbF10, cmMenu),
          statusItem("~F6~ Nächstes"_cp, kbF6, cmNext), statusItem("", kbCtrlF5, cmResize),
          statusItem("", kbF5, cmZoom), statusItem("", kbAltF3, cmClose), statusItem("", kbShiftF6, cmPrev)}},
    };
    return std::make_unique<StatusLine>(r, std::move(defs));
  }

  // The base class sees the event first. Whatever it consumes is no longer an evCommand and stops
  // at the check; the branches clear the commands they carry out.
  void handleEvent(Event& event) override {
    Application::handleEvent(event);
    if (event.what != evCommand) return;
    if (event.message.command == cmNewWindow) {
      // The offset uses count_ before openWindow raises it: with two windows opened so far, the
      // third gets Rect(8, 4, 48, 14), and each later one lies two columns right and one row down.
      openWindow(Rect(4 + 2 * count_, 2 + count_, 44 + 2 * count_, 12 + count_));
      clearEvent(event);
    } else if (event.message.command == cmAbout) {
      Dialog d(Rect(0, 0, 36, 8), "Information");
      d.options |= ofCentered;
      d.insert(std::make_unique<TextLines>(Rect(2, 2, 34, 5),
                                           std::vector<std::string>{"Beispiel des Rahmenwerks", "", std::string("ESC schließt"_cp)},
                                           6));
      executeDialog(d);
      clearEvent(event);
    }
  }

 private:
  // count_ only goes up, so a closed window's number is not given out again. The tenth window is
  // titled "Fenster 10" but gets wnNoNumber, as only 1 to 9 are used as window numbers. The text
  // view is inset by one cell on each side to leave the frame visible.
  void openWindow(const Rect& r) {
    ++count_;
    int number = count_ <= 9 ? count_ : wnNoNumber;
    auto w = std::make_unique<Window>(r, "Fenster " + std::to_string(count_), number);
    w->insert(std::make_unique<TextLines>(Rect(1, 1, r.width() - 1, r.height() - 1),
                                          std::vector<std::string>{"Inhalt von Fenster " + std::to_string(count_)}, 6));
    insertWindow(std::move(w));
  }
  int count_ = 0;
};

}  // namespace

int main() {
  std::string error;
  // A null result means the terminal could not be opened; the reason is then in error, and the
  // program ends with status 2 before any application exists.
  auto terminal = TerminalBackend::open(TerminalOptions{}, &error);
  if (!terminal) {
    std::fprintf(stderr, "textui_demo: %s\n", error.c_str());
    return 2;
  }
  DemoApp app(std::move(terminal));
  app.run();
  return 0;
}
