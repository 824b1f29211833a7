/*
 * Composes text lines about a calendar's current date and paints them in a view. The lines are
 * computed afresh on each draw; only a validity flag is kept between draws. A cmCalendarChanged
 * broadcast drives the updates: the handler adopts the sending calendar's date if this calendar
 * can represent it, records whether it could, and redraws. While the flag or the calendar's own
 * date is invalid, a centred message takes the place of the lines.
 */
#include "calendar_views/calendar_info_view.h"

#include "calendar_views/calendar_events.h"
#include "platform/cp437.h"

namespace calendar_views {

namespace {
// Window colours: text, highlighted text, the out-of-range message.
constexpr std::uint8_t kNormal = 6, kHighlight = 7, kMessage = 2;

// Pads with blanks on the left: 7 at width 3 becomes two blanks and the digit. A number wider than
// the width is kept whole, so the columns after it shift instead of digits being lost.
std::string rightAligned(long long value, std::size_t width) {
  std::string s = std::to_string(value);
  if (s.size() < width) s.insert(0, width - s.size(), ' ');
  return s;
}
}  // namespace

std::vector<std::string> calendarInfoLines(const calendar::CalendarDefinition& cal) {
  calendar::DayNumber n = cal.currentDate();
  if (!cal.isValidDayNumber(n)) return {};
  int d, m, y;
  cal.getCurrentDate(d, m, y);
  int doy = cal.dayOfYear(d, m, y);
  std::vector<std::string> lines;

  std::string line0 = " ~" + cal.weekdayName(cal.weekday(d, m, y)) + ", " + cal.dateText(d, m, y) + "~ (";
  calendar::HolidaySlots slots = cal.holidaysOfDay(doy, y);
  // Only the first holiday slot is shown, even if the day has more. A negative index, or one
  // beyond the rules, falls through to "kein Feiertag".
  std::int16_t first = slots.index[0];
  if (first >= 0 && static_cast<std::size_t>(first) < cal.holidayRules().size())
    line0 += cal.holidayRules()[static_cast<std::size_t>(first)].name + ")";
  else
    line0 += "kein Feiertag)";
  lines.push_back(line0);

  calendar::MoonPhases phases;
  cal.moonPhases(m, y, phases);
  lines.push_back(" ~VM: ~" + cal.moonPhaseText(m, calendar::MoonPhaseKind::fullMoon, phases));
  lines.push_back(" ~NM: ~" + cal.moonPhaseText(m, calendar::MoonPhaseKind::newMoon, phases));
  lines.push_back(" ~" + rightAligned(doy, 3) + ".~ Tag d.J.,  ~" + rightAligned(cal.workingDayOfMonth(d, m, y), 2) +
                  ".~ Wt.d.M.,  ~" + rightAligned(cal.workingDayOfYear(d, m, y), 3) + ".~ Wt.d.J.");
  std::int32_t julianYear = calendar::CalendarDefinition::julianYear(n);
  // Each "~" toggles the colour, so the pieces must keep them paired. In " 12.~ Woche  ~kein
  // Schaltjahr" only the word between the tildes is highlighted; the optional golden number adds a
  // complete pair of its own.
  std::string line4 = " " + rightAligned(cal.weekNumber(d, m, y), 2) + ".~ Woche  ~" + (cal.isLeapYear(y) ? "" : "kein ") +
                      "Schaltjahr  ~I: ~" + rightAligned(calendar::CalendarDefinition::indiction(julianYear), 2);
  if (cal.calendarType() == 'G') line4 += "  ~GZ: ~" + std::to_string(cal.goldenNumber(y));
  lines.push_back(line4);
  lines.push_back(" ~Jul. Tag: ~" + rightAligned(n, 7) + "   ~Jul. Jahr: ~" + rightAligned(julianYear, 4));
  return lines;
}

CalendarInfoView::CalendarInfoView(const textui::Rect& bounds, calendar::CalendarDefinition& cal)
    : View(bounds), calendar_(&cal), dateValid_(cal.isValidDayNumber(cal.currentDate())) {
  eventMask |= textui::evBroadcast;
  growMode = textui::gfGrowHiX | textui::gfGrowHiY;
}

void CalendarInfoView::draw() {
  std::uint8_t normal = mapColor(kNormal), high = mapColor(kHighlight);
  // moveCStr takes both colours in one word: the normal one in the low byte, the highlighted one
  // in the high byte.
  std::uint16_t attrs = static_cast<std::uint16_t>(normal | (high << 8));
  // Both checks are needed. The flag is false when another calendar's date did not fit here,
  // although this calendar still holds its older, valid date; the second check catches a current
  // date that became invalid without a broadcast.
  bool valid = dateValid_ && calendar_->isValidDayNumber(calendar_->currentDate());
  std::vector<std::string> lines = valid ? calendarInfoLines(*calendar_) : std::vector<std::string>();
  for (int y = 0; y < size_.y; ++y) {
    textui::DrawBuffer b(size_.x);
    b.moveChar(0, ' ', normal, size_.x);
    if (y < static_cast<int>(lines.size())) b.moveCStr(0, lines[static_cast<std::size_t>(y)], attrs);
    writeLine(0, y, size_.x, 1, b);
  }
  if (!valid) {
    std::string_view text = "Datum außerhalb des Geltungsbereichs!"_cp;
    int x = (size_.x - static_cast<int>(text.size())) / 2;
    writeStr(x < 0 ? 0 : x, size_.y / 2, text, mapColor(kMessage));
  }
}

void CalendarInfoView::handleEvent(textui::Event& event) {
  View::handleEvent(event);
  if (event.what != textui::evBroadcast || event.message.command != cmCalendarChanged) return;
  calendar::CalendarDefinition* other = calendarOf(event.message.infoPtr);
  if (other == nullptr) return;
  // A date outside this calendar's range is not copied. The calendar then keeps its old date, and
  // the flag set below stops draw from presenting that date as the new one.
  if (other != calendar_ && calendar_->isValidDayNumber(other->currentDate()))
    calendar_->setCurrentDayNumber(other->currentDate());
  dateValid_ = calendar_->isValidDayNumber(other->currentDate());
  drawView();
}

}  // namespace calendar_views
