// A static text that takes part in its dialog's data record: its data is its text
// as a string field (a length byte and 255 characters), and the text can be replaced
// at any time.
#pragma once

#include <string>

#include "textui/static_text.h"

namespace appointments {

class DataStaticText : public textui::StaticText {
 public:
  static constexpr std::size_t maxLength = 255;
  using StaticText::StaticText;

  std::size_t dataSize() const override { return maxLength + 1; }
  void getData(void* record) const override;
  void setData(const void* record) override;
};

}  // namespace appointments
