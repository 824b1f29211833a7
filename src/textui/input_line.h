// A one-line text field of at most maxLen CP437 characters that scrolls sideways:
// typing inserts (or overwrites after Ins), Backspace and Del delete, Home/End,
// arrows and Ctrl+arrows (by words) move, Shift with them selects, a click places
// the cursor, a drag selects and a double click selects everything. When it gets
// the focus the whole text is selected, so typing replaces it.
//
// Its dialog data is a string field: a length byte, then maxLen character bytes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "textui/view.h"

namespace textui {

class InputLine : public View {
 public:
  InputLine(const Rect& bounds, std::size_t maxLen);

  const std::string& text() const { return data_; }
  void setText(std::string_view text);
  std::size_t maxLen() const { return maxLen_; }
  int curPos() const { return curPos_; }
  int selStart() const { return selStart_; }
  int selEnd() const { return selEnd_; }
  void selectAll(bool enable);
  // Shows every character as "*" (passwords).
  bool secret = false;
  // Getting the focus or new data selects the whole text, so that typing replaces
  // it; off, the cursor goes after the text and typing continues it.
  bool selectWhenFocused = true;
  // Insert mode is shared by all input lines and editors, as Ins switches it.
  static bool overwriteMode();
  static void setOverwriteMode(bool overwrite);

  std::size_t dataSize() const override { return maxLen_ + 1; }
  void getData(void* record) const override;
  void setData(const void* record) override;

  void draw() override;
  void handleEvent(Event& event) override;
  void setState(std::uint16_t flags, bool enable) override;
  Palette getPalette() const override;

 protected:
  // Whether a typed character is taken (a derived line may accept fewer).
  virtual bool acceptChar(std::uint8_t ch) const { return ch >= ' '; }

 private:
  void focusSelection(bool enable);
  bool canScroll(int delta) const;
  int mousePos(const Event& event) const;
  void deleteSelect();
  void adjustSelectBlock(int anchor);
  void insertChar(char ch);
  int wordLeft(int from) const;
  int wordRight(int from) const;

  std::string data_;
  std::size_t maxLen_;
  int curPos_ = 0, firstPos_ = 0, selStart_ = 0, selEnd_ = 0;
};

}  // namespace textui
