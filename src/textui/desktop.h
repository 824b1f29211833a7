// The desktop: a background pattern behind the windows; tiles and cascades them
// and brings the next or previous window to the front (F6 / Shift+F6 give cmNext /
// cmPrev through the status line or menus).
#pragma once

#include "textui/group.h"

namespace textui {

class Background : public View {
 public:
  Background(const Rect& bounds, std::uint8_t pattern);
  std::uint8_t pattern;
  void draw() override;
  Palette getPalette() const override;
};

class Desktop : public Group {
 public:
  static constexpr std::uint8_t kDefaultPattern = 0xB0;  // ░

  explicit Desktop(const Rect& bounds);

  Background* background() const { return background_; }
  // Arrange the visible tileable windows within r (desktop coordinates).
  void tile(const Rect& r);
  void cascade(const Rect& r);
  // The windows, front one first (every subview except the background).
  std::vector<View*> windows() const;

  void handleEvent(Event& event) override;

 private:
  std::vector<View*> tileable() const;
  Background* background_;
};

}  // namespace textui
