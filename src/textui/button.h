// A push button: a title with a hot letter ("~"), a one-line shadow, pressed by the
// mouse, by Space while focused, by Alt+hot letter (or the plain letter when the
// focused control does not take it), and by Enter when it is the default button
// (a focused button takes over Enter from the default button while it has the
// focus). Pressing sends its command to the dialog, or broadcasts it.
#pragma once

#include <memory>
#include <string>

#include "textui/view.h"

namespace textui {

// Button flags.
inline constexpr std::uint8_t bfNormal = 0x00, bfDefault = 0x01, bfLeftJust = 0x02,
                              bfBroadcast = 0x04;

class Button : public View {
 public:
  Button(const Rect& bounds, std::string title, Command command, std::uint8_t flags);

  std::string title;
  Command command;
  std::uint8_t flags;

  // True while Enter presses this button.
  bool isDefault() const { return amDefault_; }
  virtual void press();

  void draw() override;
  void handleEvent(Event& event) override;
  void setState(std::uint16_t flags, bool enable) override;
  Palette getPalette() const override;

 private:
  void drawState(bool down);
  bool down_ = false;
  void makeDefault(bool enable);
  bool amDefault_;
};

// The program's standard buttons: "O~k~" (default, cmOK, help context 1300) and
// "~Z~urück" (cmCancel, help context 1301).
std::unique_ptr<Button> okButton(const Rect& bounds);
std::unique_ptr<Button> backButton(const Rect& bounds);

}  // namespace textui
