/*
 * Stores past entries in lists shared by the whole program and offers them in a modal drop-down. A
 * History view records its line's text on broadcasts, and choose() records it again, places a
 * HistoryWindow over the line and runs it through the owner. The window ends with cmOK or
 * cmCancel, and only cmOK copies the selected entry back into the line.
 */
#include "textui/history.h"

#include <algorithm>
#include <array>

#include "textui/control_commands.h"
#include "textui/group.h"

namespace textui {

namespace {
// One list for each value of a byte, so an id can index the array without a range check.
std::array<std::vector<std::string>, 256>& lists() {
  static std::array<std::vector<std::string>, 256> all;
  return all;
}
// Arrow, sides: the dialog's entries 22 and 23.
constexpr char kHistoryPalette[] = "\x16\x17";
// The drop-down list in the dialog's history colours (23 window, 24 and 25 its
// scroll bar, 20 the focused entry): frame 1-3, scroll bar 4-5, list 26-30.
constexpr char kHistoryWindowPalette[] =
    "\x17\x17\x17\x18\x19\x17\x17\x17\x17\x17\x17\x17\x17\x17\x17"
    "\x17\x17\x17\x17\x17\x17\x17\x17\x17\x17\x17\x14\x14\x17\x17";
}  // namespace

void historyAdd(std::uint8_t id, std::string_view text) {
  if (text.empty()) return;
  auto& l = lists()[id];
  // Dropping an equal entry first makes a repeated text move to the newest place.
  l.erase(std::remove(l.begin(), l.end(), text), l.end());
  l.emplace_back(text);
  if (l.size() > kMaxHistory) l.erase(l.begin());
}

std::size_t historyCount(std::uint8_t id) { return lists()[id].size(); }

std::string historyStr(std::uint8_t id, std::size_t index) {
  const auto& l = lists()[id];
  return index < l.size() ? l[index] : std::string();
}

const std::vector<std::string>& historyList(std::uint8_t id) { return lists()[id]; }

void clearHistory() {
  for (auto& l : lists()) l.clear();
}

History::History(const Rect& bounds, InputLine* link, std::uint8_t historyId)
    : View(bounds), link_(link), historyId_(historyId) {
  // Post-processing lets the focused line see the Down key first; this view gets it only if the
  // line leaves it.
  options |= ofPostProcess;
  eventMask |= evBroadcast;
}

Palette History::getPalette() const { return Palette(kHistoryPalette, 2); }

void History::draw() {
  DrawBuffer b(size_.x);
  b.moveChar(0, 0xDE, mapColor(2), 1);  // ▐
  b.moveChar(1, 0x19, mapColor(1), 1);  // ↓
  b.moveChar(2, 0xDD, mapColor(2), 1);  // ▌
  writeLine(0, 0, size_.x, size_.y, b);
}

bool History::choose() {
  if (link_ == nullptr || owner_ == nullptr) return false;
  if (!link_->focus()) return false;
  // The text being edited becomes the newest entry, so it heads the list and is not lost when
  // another is chosen.
  historyAdd(historyId_, link_->text());
  Rect r = link_->getBounds();
  r.a.x -= 1;
  r.b.x += 1;
  r.a.y -= 1;
  int n = static_cast<int>(historyCount(historyId_));
  // One to seven entries give a height of 4 to 10 rows. With the line in row 5 and three entries
  // the window runs from row 4 up to, but not including, row 10.
  r.b.y = r.a.y + std::min(std::max(n, 1), 7) + 3;
  Rect limits = owner_->getExtent();
  // A window that would pass the owner's bottom is shifted up; if it then passes the top, it is
  // cut there.
  if (r.b.y > limits.b.y) r.move(0, limits.b.y - r.b.y);
  r.a.y = std::max(r.a.y, limits.a.y);
  // The window lives on the stack. execView borrows it and takes it out again before returning, so
  // the selection can still be read afterwards.
  HistoryWindow w(r, historyId_);
  Command c = owner_->execView(w);
  if (c == cmOK) {
    link_->setText(w.selection());
    link_->selectAll(true);
    link_->drawView();
    return true;
  }
  return false;
}

void History::handleEvent(Event& event) {
  View::handleEvent(event);
  if (event.what == evMouseDown) {
    clearEvent(event);
    choose();
  } else if (event.what == evKeyDown && link_ != nullptr && link_->getState(sfFocused) && event.key.keyCode == kbDown) {
    clearEvent(event);
    choose();
  } else if (event.what == evBroadcast && link_ != nullptr) {
    // A focus broadcast counts only if it names this line. The event is left uncleared so that
    // other History views can record their lines too.
    if ((event.message.command == cmReleasedFocus && event.message.infoPtr == link_) ||
        event.message.command == cmRecordHistory)
      historyAdd(historyId_, link_->text());
  }
}

HistoryWindow::HistoryWindow(const Rect& bounds, std::uint8_t historyId) : Window(bounds, std::string(), wnNoNumber) {
  flags = wfClose;
  state_ &= static_cast<std::uint16_t>(~sfShadow);
  Rect r = getExtent();
  r.grow(-1, -1);
  // The bar lies on the right frame column: in a window 20 wide the inner area ends at 19, and the
  // bar takes column 19.
  auto bar = std::make_unique<ScrollBar>(Rect(r.b.x, r.a.y, r.b.x + 1, r.b.y));
  ScrollBar* sb = insert(std::move(bar));
  viewer_ = insert(std::make_unique<ListBox>(r, 1, sb));
  // Reversed, so the newest entry comes first, and copied, so the box has its own strings.
  std::vector<std::string> items(historyList(historyId).rbegin(), historyList(historyId).rend());
  viewer_->newList(std::move(items));
}

Palette HistoryWindow::getPalette() const { return Palette(kHistoryWindowPalette, 30); }

std::string HistoryWindow::selection() const { return viewer_->getText(viewer_->focused(), 255); }

void HistoryWindow::handleEvent(Event& event) {
  // While the window is modal it also receives clicks outside itself; such a click closes the
  // list.
  if (event.what == evMouseDown && !containsMouse(event)) {
    endModal(cmCancel);
    clearEvent(event);
    return;
  }
  if (event.what == evKeyDown && (event.key.keyCode == kbEnter || event.key.keyCode == kbEsc)) {
    // Enter on an empty list cancels, as there is nothing to select.
    endModal(event.key.keyCode == kbEnter && viewer_->range() > 0 ? cmOK : cmCancel);
    clearEvent(event);
    return;
  }
  Window::handleEvent(event);
  if (event.what == evBroadcast && event.message.command == cmListItemSelected) {
    endModal(cmOK);
    clearEvent(event);
  } else if (event.what == evCommand && event.message.command == cmCancel) {
    endModal(cmCancel);
    clearEvent(event);
  }
}

}  // namespace textui
