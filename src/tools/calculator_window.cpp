// Stored form in the desktop file, after each object's kind word (little-endian;
// "View fields" are the framework's, see textui/object_stream.h):
//
//   Kind   Object              Fields
//   10040  CalculatorWindow    View fields of the window (its size must be 24 x 15);
//                              window number (i16); the display as an object
//                              (its kind word 10041 and fields)
//   10041  CalculatorDisplay   View fields; status (u8: 0 waiting for the first digit,
//                              1 valid, 2 error); the number (string: digits with at
//                              most one "."); sign (u8: blank or "-"); pending
//                              operator (u8: one of "+-*/=%"); operand (f64, IEEE 754,
//                              as two u32, low half first)
//
// The buttons are not stored: a loaded window builds them again at their places and
// takes only the display's state from the file.
#include "tools/calculator_window.h"

#include <bit>
#include <cstdint>
#include <string>

#include "platform/cp437.h"
#include "textui/button.h"
#include "textui/object_stream.h"
#include "tools/tool_commands.h"

namespace tools {

using namespace textui;

namespace {

// The buttons in rows from the top: 27 shows as a left arrow, 241 as the plus-minus sign.
constexpr std::uint8_t kButtonKeys[5][4] = {
    {'C', 27, '%', 241}, {'7', '8', '9', '/'}, {'4', '5', '6', '*'}, {'1', '2', '3', '-'}, {'0', '.', '=', '+'}};
constexpr int kButtonX[4] = {2, 7, 12, 17};
constexpr int kButtonY[5] = {4, 6, 8, 10, 12};
constexpr int kButtonWidth = 5, kButtonHeight = 2;

// The window takes the dialog colours (application palette entries 32 to 63), as its
// buttons and display expect.
constexpr char kCalculatorPalette[] =
    "\x20\x21\x22\x23\x24\x25\x26\x27\x28\x29\x2A\x2B\x2C\x2D\x2E\x2F"
    "\x30\x31\x32\x33\x34\x35\x36\x37\x38\x39\x3A\x3B\x3C\x3D\x3E\x3F";
// The display in the colour of a dialog's input line.
constexpr char kDisplayPalette[] = "\x13";

// A button is never sent as a command (press is its own); a number above 255 keeps
// it from being greyed with the switchable commands.
constexpr Command kKeyButton = 0xFFFF;

// A button that is not selectable and types its character into the display.
class CalculatorButton : public Button {
 public:
  CalculatorButton(const Rect& bounds, std::uint8_t key)
      : Button(bounds, std::string(1, static_cast<char>(key)), kKeyButton, bfNormal), key_(key) {
    options = static_cast<std::uint16_t>(options & ~ofSelectable);
  }
  void press() override {
    if (auto* window = dynamic_cast<CalculatorWindow*>(owner())) window->display()->press(key_);
  }

 private:
  std::uint8_t key_;
};

void writeDisplay(const CalculatorDisplay& d, ObjectWriter& out) {
  out.writeViewFields(d);
  const Calculator& c = d.calculator();
  Stream& s = out.stream();
  s.writeU8(static_cast<std::uint8_t>(c.status()));
  s.writeString(c.number());
  s.writeU8(static_cast<std::uint8_t>(c.sign()));
  s.writeU8(static_cast<std::uint8_t>(c.pendingOperator()));
  auto bits = std::bit_cast<std::uint64_t>(c.operand());
  s.writeU32(static_cast<std::uint32_t>(bits));
  s.writeU32(static_cast<std::uint32_t>(bits >> 32));
}

std::unique_ptr<CalculatorDisplay> readDisplay(ObjectReader& in) {
  auto d = std::make_unique<CalculatorDisplay>(Rect(0, 0, 0, 0));
  in.readViewFields(*d);
  Stream& s = in.stream();
  auto status = static_cast<CalculatorStatus>(s.readU8());
  std::string number = s.readString();
  auto sign = static_cast<char>(s.readU8());
  auto pending = static_cast<char>(s.readU8());
  std::uint64_t low = s.readU32();
  std::uint64_t high = s.readU32();
  if (!s.ok()) return nullptr;
  if (!d->calculator().restore(status, std::move(number), sign, pending, std::bit_cast<double>(low | high << 32))) {
    s.setError(StreamStatus::badData);
    return nullptr;
  }
  return d;
}

void writeWindow(const CalculatorWindow& w, ObjectWriter& out) {
  out.writeViewFields(w);
  out.stream().writeI16(static_cast<std::int16_t>(w.number));
  out.writeView(w.display());
}

std::unique_ptr<CalculatorWindow> readWindow(ObjectReader& in) {
  auto w = std::make_unique<CalculatorWindow>();
  in.readViewFields(*w);
  int number = in.stream().readI16();
  if (in.stream().ok() && (w->size().x != CalculatorWindow::kWidth || w->size().y != CalculatorWindow::kHeight))
    in.stream().setError(StreamStatus::badData);
  if (!in.stream().ok()) return nullptr;
  std::unique_ptr<View> stored = in.readView();
  auto* display = dynamic_cast<CalculatorDisplay*>(stored.get());
  if (display == nullptr) {
    if (in.stream().ok()) in.stream().setError(StreamStatus::badData);
    return nullptr;
  }
  w->number = number;
  w->display()->calculator() = display->calculator();
  return w;
}

}  // namespace

CalculatorDisplay::CalculatorDisplay(const Rect& bounds) : View(bounds) {}

bool CalculatorDisplay::press(std::uint8_t key) {
  if (!calculator_.press(key)) return false;
  drawView();
  return true;
}

void CalculatorDisplay::draw() {
  int width = size().x;
  if (width <= 0) return;
  std::string text = calculator_.displayText();
  // Right-aligned; a result longer than the line loses its last decimals.
  if (static_cast<int>(text.size()) > width) text.resize(static_cast<std::size_t>(width));
  std::string line(static_cast<std::size_t>(width) - text.size(), ' ');
  line += text;
  writeStr(0, 0, line, mapColor(1));
}

Palette CalculatorDisplay::getPalette() const { return Palette(kDisplayPalette, 1); }

CalculatorWindow::CalculatorWindow(Point origin)
    : Window(Rect(origin.x, origin.y, origin.x + kWidth, origin.y + kHeight), "Taschenrechner") {
  flags = wfMove | wfClose;  // not resizable
  growMode = 0;
  options = static_cast<std::uint16_t>(options & ~ofTileable);
  display_ = insert(std::make_unique<CalculatorDisplay>(Rect(3, 2, 21, 3)));
  for (int row = 0; row < 5; ++row)
    for (int col = 0; col < 4; ++col)
      insert(std::make_unique<CalculatorButton>(
          Rect(kButtonX[col], kButtonY[row], kButtonX[col] + kButtonWidth, kButtonY[row] + kButtonHeight),
          kButtonKeys[row][col]));
}

void CalculatorWindow::handleEvent(Event& event) {
  if (event.what == evKeyDown && event.key.charCode != 0 && (event.key.modifiers & kbAltMask) == 0 &&
      display_->press(event.key.charCode)) {
    clearEvent(event);
    return;
  }
  Window::handleEvent(event);
  if (event.what == evBroadcast && event.message.command == cmFindCalculator) clearEvent(event);
}

Palette CalculatorWindow::getPalette() const { return Palette(kCalculatorPalette, 32); }

std::unique_ptr<Window> makeCalculatorWindow() { return std::make_unique<CalculatorWindow>(); }

void registerCalculatorKinds() {
  registerViewKind<CalculatorDisplay>(kindCalculatorDisplay, writeDisplay, readDisplay);
  registerViewKind<CalculatorWindow>(kindCalculatorWindow, writeWindow, readWindow);
}

}  // namespace tools
