// An input line for numbers and times: of the printable characters it takes only the
// digits, "-" and ":"; other printable keys are swallowed (they neither type nor
// reach a hot key), control keys work as in any input line.
#pragma once

#include "textui/input_line.h"

namespace appointments {

class NumberInputLine : public textui::InputLine {
 public:
  using InputLine::InputLine;

  void handleEvent(textui::Event& event) override;

 protected:
  bool acceptChar(std::uint8_t ch) const override;
};

}  // namespace appointments
