/*
 * Shows one help page with scrolling, coloured ranges and selectable cross references. A new page
 * passes through take, which resets the selection and the scroll position; showPage gets there
 * with dialogs and records the old page, while restore reads quietly and records nothing. delta_
 * holds the zero-based left column and top line; updateLimits keeps it within the page and hands
 * it to the scroll bars. The bars report back by broadcast, from which handleEvent sets delta_
 * again.
 */
#include "help/help_viewer.h"

#include <algorithm>

#include "help/help_system.h"
#include "textui/draw_buffer.h"

namespace help {

using namespace textui;

namespace {
// Normal text, highlighted text, heading, cross reference, selected cross reference:
// entries 6 to 10 of the help window.
constexpr char kViewerPalette[] = "\x06\x07\x08\x09\x0A";
}  // namespace

HelpViewer::HelpViewer(const Rect& bounds, ScrollBar* hScrollBar, ScrollBar* vScrollBar)
    : View(bounds), hBar_(hScrollBar), vBar_(vScrollBar) {
  options |= ofSelectable;
  growMode = gfGrowHiX | gfGrowHiY;
}

Palette HelpViewer::getPalette() const { return Palette(kViewerPalette, 5); }

// Either bar may be null. The limits are set again so that bars attached after a page was taken
// get its range and position.
void HelpViewer::setScrollBars(ScrollBar* h, ScrollBar* v) {
  hBar_ = h;
  vBar_ = v;
  updateLimits();
}

bool HelpViewer::showPage(unsigned page) {
  PageText text;
  if (!loadPage(page, text)) return false;
  // Recorded only after the read succeeded, so a failed one changes neither page. With page_ 0
  // there is nothing yet to go back to.
  if (page_ != 0) setPreviousHelpPage(page_);
  take(std::move(text), page);
  return true;
}

void HelpViewer::restore(unsigned page, int selected) {
  // Without the file the view stays empty (and its window refuses to be put on the
  // desktop).
  HelpFile& file = helpFile();
  if (!file.isOpen()) return;
  if (page < 1 || page > file.pageCount()) page = 1;
  PageText text;
  if (file.readPage(page, text) != platform::dosOk) return;
  take(std::move(text), page);
  // The stored number may not suit the page: with 3 references a stored 7 selects the third.
  // Without references clamp's upper bound would lie below its lower one.
  if (references_ > 0) selected_ = std::clamp(selected, 1, references_);
  makeSelectedVisible();
}

void HelpViewer::take(PageText text, unsigned page) {
  text_ = std::move(text);
  page_ = page;
  references_ = text_.header.crossReferenceCount();
  selected_ = 1;
  delta_ = {0, 0};
  updateLimits();
  drawView();
}

void HelpViewer::updateLimits() {
  int rows = std::max(1, size_.y);
  int columns = std::max(1, size_.x - 2);
  int lastLine = std::max(text_.lastUsedLine(), 1);
  int maxTop = std::max(0, lastLine - rows);
  int maxLeft = std::max(0, text_.lineWidth - columns);
  delta_.y = std::clamp(delta_.y, 0, maxTop);
  delta_.x = std::clamp(delta_.x, 0, maxLeft);
  if (vBar_ != nullptr) vBar_->setParams(delta_.y, 0, maxTop, std::max(1, rows - 1), 1);
  if (hBar_ != nullptr) hBar_->setParams(delta_.x, 0, maxLeft, std::max(1, columns - 1), 1);
}

void HelpViewer::scrollTo(Point d) {
  if (d == delta_) return;
  delta_ = d;
  updateLimits();
  drawView();
}

void HelpViewer::changeBounds(const Rect& bounds) {
  View::changeBounds(bounds);
  // Has to follow the base call, as it reads the new size. When 17 rows become 30 on a 40-line
  // page, the largest top line falls from 23 to 10 and delta_.y is pulled back with it.
  updateLimits();
}

void HelpViewer::makeSelectedVisible() {
  if (references_ == 0 || selected_ < 1) return;
  const CrossReference& r = text_.header.references[static_cast<std::size_t>(selected_ - 1)];
  Point d = delta_;
  int rows = std::max(1, size_.y);
  int columns = std::max(1, size_.x - 2);
  int line = r.line - 1;
  if (line < d.y) d.y = line;
  if (line >= d.y + rows) d.y = line - rows + 1;
  int first = r.column - 1;
  int last = first + std::max(1, static_cast<int>(r.length)) - 1;
  // The right end is brought in first and the left end after it, so a reference wider than the
  // view shows its beginning.
  if (last >= d.x + columns) d.x = last - columns + 1;
  if (first < d.x) d.x = first;
  scrollTo(d);
}

void HelpViewer::selectReference(int forwards) {
  if (references_ == 0) return;
  if (forwards > 0)
    selected_ = selected_ >= references_ ? 1 : selected_ + 1;
  else
    selected_ = selected_ <= 1 ? references_ : selected_ - 1;
  makeSelectedVisible();
  // Needed even when nothing scrolled, since the selection colour has moved.
  drawView();
}

void HelpViewer::followReference() {
  if (references_ == 0 || selected_ < 1 || selected_ > references_) return;
  unsigned target = text_.header.references[static_cast<std::size_t>(selected_ - 1)].target;
  if (target >= 1 && target <= helpFile().pageCount()) showPage(target);
}

void HelpViewer::nextPage() {
  if (page_ != 0 && page_ < helpFile().pageCount()) showPage(page_ + 1);
}

void HelpViewer::previousPage() {
  if (page_ > 1) showPage(page_ - 1);
}

void HelpViewer::backToPreviousPage() {
  // showPage records the page being left, so repeating this swaps between two pages: going from 5
  // back to 3 makes 5 the previous page.
  unsigned p = previousHelpPage();
  if (p >= 1 && p <= helpFile().pageCount()) showPage(p);
}

int HelpViewer::referenceAt(Point local) const {
  int line = delta_.y + local.y + 1;
  // The blank first screen column makes up for the missing 1: with delta_.x 10, local.x 1 is text
  // column 11.
  int column = delta_.x + local.x;  // 1-based column of the text under the mouse
  if (local.x < 1 || local.x > size_.x - 2) return 0;
  for (int i = 0; i < references_; ++i) {
    const CrossReference& r = text_.header.references[static_cast<std::size_t>(i)];
    if (r.line == line && column >= r.column && column < r.column + r.length) return i + 1;
  }
  return 0;
}

void HelpViewer::draw() {
  const std::uint8_t normal = mapColor(1), highlighted = mapColor(2), heading = mapColor(3),
                     reference = mapColor(4), selectedReference = mapColor(5);
  const int width = size_.x;
  const int textColumns = std::max(0, width - 2);
  // Paints the attribute over text columns [column, column + length) of the line,
  // clipped to the visible part; the right margin keeps the normal colour.
  auto paint = [&](DrawBuffer& b, int column, int length, std::uint8_t attr) {
    for (int c = column; c < column + length; ++c) {
      int x = c - 1 - delta_.x + 1;
      if (x >= 1 && x <= textColumns) b.putAttribute(x, attr);
    }
  };
  for (int row = 0; row < size_.y; ++row) {
    DrawBuffer b(width);
    const int line = delta_.y + row + 1;
    if (line > text_.lineCount) {
      b.moveChar(0, ' ', normal, width);
      writeLine(0, row, width, 1, b);
      continue;
    }
    b.moveChar(0, ' ', text_.header.isHeading(line) ? heading : normal, width);
    std::string_view text = text_.line(line);
    // substr throws when its start lies past the end, which a short line scrolled far to the right
    // would cause.
    if (static_cast<std::size_t>(delta_.x) < text.size() && textColumns > 0) {
      std::string_view shown = text.substr(static_cast<std::size_t>(delta_.x), static_cast<std::size_t>(textColumns));
      for (std::size_t i = 0; i < shown.size(); ++i) b.putChar(1 + static_cast<int>(i), static_cast<std::uint8_t>(shown[i]));
    }
    for (const HighlightRange& h : text_.header.highlights)
      if (h.line == line) paint(b, h.column, h.length, highlighted);
    for (int i = 0; i < references_; ++i) {
      const CrossReference& r = text_.header.references[static_cast<std::size_t>(i)];
      if (r.line == line) paint(b, r.column, r.length, i + 1 == selected_ ? selectedReference : reference);
    }
    writeLine(0, row, width, 1, b);
  }
}

void HelpViewer::handleEvent(Event& event) {
  View::handleEvent(event);
  switch (event.what) {
    case evKeyDown:
      switch (event.key.keyCode) {
        case kbTab: selectReference(+1); break;
        case kbShiftTab: selectReference(-1); break;
        case kbEnter: followReference(); break;
        case kbAltN: nextPage(); break;
        case kbAltV: previousPage(); break;
        case kbAltF1: backToPreviousPage(); break;
        // Returns without clearing the event, so other keys stay available to other views.
        default: return;
      }
      clearEvent(event);
      break;
    case evCommand:
      if (event.message.command == cmHelpNextPage) {
        nextPage();
        clearEvent(event);
      } else if (event.message.command == cmHelpPrevPage) {
        previousPage();
        clearEvent(event);
      }
      break;
    case evMouseDown: {
      int hit = referenceAt(makeLocal(event.mouse.where));
      if (hit != 0) {
        selected_ = hit;
        drawView();
        if (event.mouse.doubleClick) followReference();
      }
      clearEvent(event);
      break;
    }
    case evBroadcast:
      // The null test matters because a missing bar is null too and would otherwise match.
      if (event.message.command == cmScrollBarChanged && event.message.infoPtr != nullptr &&
          (event.message.infoPtr == hBar_ || event.message.infoPtr == vBar_)) {
        Point d = delta_;
        if (event.message.infoPtr == hBar_)
          d.x = hBar_->value();
        else
          d.y = vBar_->value();
        // The bar already holds the new value, so delta_ is set directly rather than through
        // scrollTo, which would set the bars again.
        if (d != delta_) {
          delta_ = d;
          drawView();
        }
      }
      break;
    default:
      break;
  }
}

}  // namespace help
