// The calculator window "Taschenrechner": a numbered desktop window of 24 x 15 with
// the display on row 2 and twenty buttons; typed keys and pressed buttons go to the
// display. It is stored in the desktop file (kinds 10040 and 10041, layout in
// calculator_window.cpp).
#pragma once

#include <memory>

#include "textui/view.h"
#include "textui/window.h"
#include "tools/calculator.h"

namespace tools {

inline constexpr std::uint16_t kindCalculatorWindow = 10040, kindCalculatorDisplay = 10041;

// The display line: the sign and the number right-aligned, or "Error".
class CalculatorDisplay : public textui::View {
 public:
  explicit CalculatorDisplay(const textui::Rect& bounds);

  Calculator& calculator() { return calculator_; }
  const Calculator& calculator() const { return calculator_; }
  // One key of the calculator (a typed character or a button's); false when it is none.
  bool press(std::uint8_t key);

  void draw() override;
  textui::Palette getPalette() const override;

 private:
  Calculator calculator_;
};

class CalculatorWindow : public textui::Window {
 public:
  static constexpr int kWidth = 24, kHeight = 15;
  // Where it opens: column 5, row 3 of the desktop.
  static constexpr textui::Point kOrigin{5, 3};

  explicit CalculatorWindow(textui::Point origin = kOrigin);

  CalculatorDisplay* display() const { return display_; }

  void handleEvent(textui::Event& event) override;
  textui::Palette getPalette() const override;

 private:
  CalculatorDisplay* display_;
};

// A new calculator at its place.
std::unique_ptr<textui::Window> makeCalculatorWindow();

// Makes both kinds known to the object streams.
void registerCalculatorKinds();

}  // namespace tools
