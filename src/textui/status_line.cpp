/*
 * Shows the items that belong to the current help context and turns a click or a key into the
 * item's command. currentDef picks the definition afresh for drawing, hit testing and keys alike.
 * draw and itemAt both lay items out from column 0, so a change to the spacing must be made in
 * both. pressed_ points into defs and is set only while a mouse press is tracked.
 */
#include "textui/status_line.h"

#include "textui/menu_box.h"

namespace textui {

StatusItem statusItem(std::string_view text, KeyCode keyCode, Command command) {
  return StatusItem{std::string(text), keyCode, command};
}

StatusLine::StatusLine(const Rect& bounds, std::vector<StatusDef> definitions)
    : View(bounds), defs(std::move(definitions)) {
  growMode = gfGrowLoY | gfGrowHiX | gfGrowHiY;
  options |= ofPostProcess;
}

Palette StatusLine::getPalette() const { return Palette(kMenuPalette, 6); }

void StatusLine::setContext(HelpContext context) {
  if (context != context_) {
    context_ = context;
    drawView();
  }
}

// The first match wins, so a narrow range must stand before a wide one that includes it. Without a
// match no items are shown.
const StatusDef* StatusLine::currentDef() const {
  for (const StatusDef& d : defs)
    if (context_ >= d.min && context_ <= d.max) return &d;
  return nullptr;
}

std::string StatusLine::hint(HelpContext) { return {}; }

const StatusItem* StatusLine::itemAt(Point global) const {
  const StatusDef* def = currentDef();
  Point p = makeLocal(global);
  if (def == nullptr || p.y != 0) return nullptr;
  int x = 0;
  for (const StatusItem& item : def->items) {
    // An item without text takes no room here or in draw, but its key still works.
    if (item.text.empty()) continue;
    // One blank on either side: texts of 6 and 4 characters take columns 0-7 and 8-13.
    int w = cstrLen(item.text) + 2;
    if (p.x >= x && p.x < x + w) return &item;
    x += w;
  }
  return nullptr;
}

void StatusLine::draw() {
  std::uint16_t normal = getColor(0x0301), disabled = getColor(0x0202), selected = getColor(0x0604);
  DrawBuffer b(size_.x);
  b.moveChar(0, ' ', static_cast<std::uint8_t>(normal & 0xFF), size_.x);
  int x = 0;
  if (const StatusDef* def = currentDef()) {
    for (const StatusItem& item : def->items) {
      if (item.text.empty()) continue;
      int w = cstrLen(item.text) + 2;
      // An item that does not fit whole ends the row instead of being cut.
      if (x + w > size_.x) break;
      std::uint16_t colors = !commandEnabled(item.command) ? disabled : &item == pressed_ ? selected : normal;
      b.moveChar(x, ' ', static_cast<std::uint8_t>(colors & 0xFF), w);
      b.moveCStr(x + 1, item.text, colors);
      x += w;
    }
  }
  std::string h = hint(context_);
  if (!h.empty() && x + 2 < size_.x) {
    // The divider is needed only after items; a hint alone starts at column 1.
    if (x > 0) b.moveChar(x++, 0xB3, static_cast<std::uint8_t>(normal & 0xFF), 1);
    b.moveStr(x + 1, h, static_cast<std::uint8_t>(normal & 0xFF));
  }
  writeLine(0, 0, size_.x, 1, b);
}

void StatusLine::giveCommand(Command command) {
  // Command 0 marks an item that only shows text.
  if (command == 0 || !commandEnabled(command)) return;
  Event e;
  e.what = evCommand;
  e.message.command = command;
  putEvent(e);
}

void StatusLine::handleEvent(Event& event) {
  View::handleEvent(event);
  if (event.what == evMouseDown) {
    const StatusItem* item = itemAt(event.mouse.where);
    pressed_ = item;
    drawView();
    Event e = event;
    while (mouseEvent(e, evMouseMove | evMouseAuto)) {
      const StatusItem* now = itemAt(e.mouse.where);
      if (now != pressed_) {
        pressed_ = now;
        drawView();
      }
    }
    // The mouse may have moved since the last move event, so the release position decides.
    if (e.what == evMouseUp) pressed_ = itemAt(e.mouse.where);
    const StatusItem* released = pressed_;
    pressed_ = nullptr;
    drawView();
    clearEvent(event);
    // Releasing elsewhere cancels; the command goes out after the highlight is gone.
    if (released != nullptr && released == item) giveCommand(released->command);
  } else if (event.what == evKeyDown) {
    if (const StatusDef* def = currentDef())
      for (const StatusItem& item : def->items)
        if (item.keyCode != kbNoKey && item.keyCode == event.key.keyCode && item.command != 0 &&
            commandEnabled(item.command)) {
          clearEvent(event);
          giveCommand(item.command);
          return;
        }
  } else if (event.what == evBroadcast && event.message.command == cmCommandSetChanged) {
    // Enabled and disabled items differ in colour.
    drawView();
  }
}

}  // namespace textui
