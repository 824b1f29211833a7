/*
 * Passes the focus on to a linked control and shows in its own colours whether that control has
 * it. Clicks and hot keys end in focusLink, while focus broadcasts refresh light_, from which draw
 * picks its colours. The link is a plain pointer that is not owned, so the control must exist for
 * as long as the label handles events.
 */
#include "textui/label.h"

#include "textui/group.h"

namespace textui {

namespace {
// Normal, highlighted (control focused), hot letter: the dialog's entries 7-9.
constexpr char kLabelPalette[] = "\x07\x08\x09\x09";
}  // namespace

Label::Label(const Rect& bounds, std::string text, View* link) : StaticText(bounds, std::move(text)), link_(link) {
  options |= ofPreProcess | ofPostProcess;
  eventMask |= evBroadcast;
  growMode = 0;
  light_ = link_ != nullptr && link_->getState(sfFocused);
}

Palette Label::getPalette() const { return Palette(kLabelPalette, 4); }

void Label::draw() {
  // Two palette entries are packed in a word, the text's low and the hot letter's high: 0x0402
  // takes entries 2 and 4.
  std::uint16_t colors = light_ ? getColor(0x0402) : getColor(0x0301);
  DrawBuffer b(size_.x);
  b.moveChar(0, ' ', static_cast<std::uint8_t>(colors & 0xFF), size_.x);
  b.moveCStr(1, text_, colors);
  writeLine(0, 0, size_.x, 1, b);
  for (int y = 1; y < size_.y; ++y) writeChar(0, y, ' ', static_cast<std::uint8_t>(colors & 0xFF), size_.x);
}

void Label::focusLink() {
  if (link_ == nullptr || (link_->options & ofSelectable) == 0 || link_->getState(sfDisabled)) return;
  link_->focus();
}

void Label::handleEvent(Event& event) {
  StaticText::handleEvent(event);
  if (event.what == evMouseDown) {
    focusLink();
    clearEvent(event);
  } else if (event.what == evKeyDown) {
    char hot = hotKeyOf(text_);
    if (hot == 0) return;
    bool byAlt = event.key.keyCode == altKeyOf(hot);
    // Waiting for the post-process phase lets a focused input line take the letter as text first.
    bool byLetter = owner_ != nullptr && owner_->phase() == Group::Phase::postProcess &&
                    event.key.charCode != 0 && (event.key.modifiers & kbAltMask) == 0 &&
                    hotKeyUpper(static_cast<char>(event.key.charCode)) == hot;
    if (byAlt || byLetter) {
      focusLink();
      clearEvent(event);
    }
  } else if (event.what == evBroadcast &&
             (event.message.command == cmReceivedFocus || event.message.command == cmReleasedFocus) &&
             link_ != nullptr) {
    bool light = link_->getState(sfFocused);
    // Focus broadcasts about other views arrive here too, so an unchanged state is not redrawn.
    if (light != light_) {
      light_ = light;
      drawView();
    }
  }
}

}  // namespace textui
