// A pull-down menu: a single-line box with one line per entry, the hot letter
// highlighted, the key hint at the right, "►" for submenus, separator lines and
// greyed disabled entries. The menu bar opens, moves and closes these boxes.
#pragma once

#include "textui/menu.h"
#include "textui/view.h"

namespace textui {

inline constexpr char kMenuPalette[] = "\x02\x03\x04\x05\x06\x07";

class MenuBox : public View {
 public:
  MenuBox(const Rect& bounds, const Menu& menu);

  // The bounds a box for `menu` gets with its top left corner at `at`, moved to
  // lie within `limits` where it can.
  static Rect boundsFor(const Menu& menu, Point at, const Rect& limits);

  const Menu& menu() const { return menu_; }
  int current = -1;
  // The entry under a screen position, or -1.
  int itemAt(Point global) const;
  void moveCurrent(int step);  // to the next entry that is not a separator, wrapping

  void draw() override;
  Palette getPalette() const override { return Palette(kMenuPalette, 6); }

 private:
  const Menu& menu_;
};

}  // namespace textui
