/*
 * Keeps a list of text lines in step with the month of a calendar's current date. Drawing and the
 * calendar broadcasts both lead to update(), which compares the current month and year with those
 * last built and rebuilds only on a difference or when forced. A build that runs out of memory
 * stops later rebuilding and posts a request to close the enclosing window, which handleEvent()
 * carries out later.
 */
#include "calendar_views/month_holiday_list.h"

#include <algorithm>

#include "calendar_views/calendar_events.h"
#include "common/out_of_memory.h"
#include "textui/group.h"
#include "textui/window.h"

namespace calendar_views {

namespace {
// Normal (active and passive), focused, selected, divider: the window's holiday
// colour, the cursor colour for the focused line.
constexpr char kHolidayListPalette[] = "\x06\x06\x0C\x06\x06";
}  // namespace

MonthHolidayList::MonthHolidayList(const textui::Rect& bounds, calendar::CalendarDefinition& cal,
                                   textui::ScrollBar* hScrollBar, textui::ScrollBar* vScrollBar)
    : ListViewer(bounds, 1, hScrollBar, vScrollBar), calendar_(&cal) {
  eventMask |= textui::evBroadcast;
  // During construction the virtual buildLines() resolves to this class's version; an override
  // takes effect from the next rebuild on.
  update(true);
}

textui::Palette MonthHolidayList::getPalette() const { return textui::Palette(kHolidayListPalette, 5); }

bool MonthHolidayList::update(bool force) {
  if (failed_) return false;
  // Zeroing the built month and year makes the next valid date count as a change.
  if (!calendar_->isValidDayNumber(calendar_->currentDate())) {
    lines_.clear();
    builtMonth_ = builtYear_ = 0;
    setRange(0);
    return true;
  }
  int day, month, year;
  calendar_->getCurrentDate(day, month, year);
  if (!force && month == builtMonth_ && year == builtYear_) return true;
  std::vector<std::string> fresh;
  if (!buildLines(fresh)) {
    failed_ = true;
    lines_.clear();
    range_ = 0;
    common::reportOutOfMemory();
    // The window cannot show its month: it is closed by the next event (this may
    // run while the screen is drawn, when nothing may be removed).
    for (textui::Group* g = owner(); g != nullptr; g = g->owner())
      if (auto* w = dynamic_cast<textui::Window*>(g)) {
        textui::Event e;
        e.what = textui::evBroadcast;
        e.message.command = cmCloseCalendarWindow;
        // The pointer names the window meant, so lists in other windows ignore the broadcast.
        e.message.infoPtr = w;
        putEvent(e);
        break;
      }
    return false;
  }
  lines_ = std::move(fresh);
  builtMonth_ = month;
  builtYear_ = year;
  // Positions from the old month may lie beyond the new list, so they go back to 0 before the
  // range is set.
  focused_ = 0;
  topItem_ = 0;
  setRange(static_cast<int>(lines_.size()));
  std::size_t longest = 0;
  for (const auto& l : lines_) longest = std::max(longest, l.size());
  if (hScrollBar_ != nullptr) hScrollBar_->setParams(0, 0, static_cast<int>(longest), std::max(1, size_.x - 1), 1);
  return true;
}

std::string MonthHolidayList::getText(int item, int maxLen) const {
  if (item < 0 || static_cast<std::size_t>(item) >= lines_.size()) return {};
  return lines_[static_cast<std::size_t>(item)].substr(0, static_cast<std::size_t>(std::max(0, maxLen)));
}

void MonthHolidayList::draw() {
  update();
  ListViewer::draw();
}

void MonthHolidayList::handleEvent(textui::Event& event) {
  ListViewer::handleEvent(event);
  if (event.what != textui::evBroadcast) return;
  if (event.message.command == cmCloseCalendarWindow && owner() != nullptr && event.message.infoPtr == owner()) {
    // destroy() takes this list along with its window, so the event is cleared first and no member
    // is used afterwards.
    clearEvent(event);
    if (owner()->owner() != nullptr) owner()->owner()->destroy(owner());
    return;
  }
  if (event.message.command == cmCalendarChanged) {
    update();
    drawView();
  } else if (event.message.command == cmCalendarEdited && calendarOf(event.message.infoPtr) == calendar_) {
    // An edit leaves month and year as they were, so only a forced update rebuilds the lines.
    update(true);
    drawView();
  }
}

}  // namespace calendar_views
