/*
 * Moves a calendar's current date by key, click or typed input. handleEvent turns keys and clicked
 * columns into a Step; step works out the target, stores it in the calendar and announces
 * cmCalendarChanged, the broadcast on which this view also redraws. Typed dates go through
 * enterNewDate instead. Visibility follows the focus of the followed view and also gates the
 * keyboard: a hidden line leaves keys alone but still handles the new-date command.
 */
#include "calendar_views/calendar_navigator.h"

#include <string>

#include "calendar_views/calendar_events.h"
#include "common/prompter.h"
#include "platform/cp437.h"
#include "textui/group.h"

namespace calendar_views {

namespace {
constexpr std::uint8_t kLineColor = 9;

std::string withoutBlanks(std::string s) {
  std::erase(s, ' ');
  return s;
}
}  // namespace

bool enterNewDate(calendar::CalendarDefinition& cal, std::string_view typedAhead) {
  int day, month, year;
  cal.getCurrentDate(day, month, year);
  // A current date outside the calendar's range is not offered; the question then starts empty.
  std::string preset = cal.isValidDayNumber(cal.currentDate()) ? withoutBlanks(cal.dateText(day, month, year)) : std::string();
  common::TextQuestion question{"Datum eingeben", "~N~eues Datum", preset, 40};
  if (!typedAhead.empty()) {
    question.initial = typedAhead;
    question.typedAhead = true;
  }
  auto typed = common::prompter().ask(question);
  if (!typed) return false;
  // parseDate stores the date in the calendar as well as checking it, so only the announcement is
  // left to do here.
  if (!cal.parseDate(*typed)) return false;
  announce(cmCalendarChanged, &cal);
  return true;
}

CalendarNavigator::CalendarNavigator(textui::Point origin, calendar::CalendarDefinition& cal, textui::View* follow)
    : View(textui::Rect(origin.x, origin.y, origin.x + kWidth, origin.y + 1)), calendar_(&cal), follow_(follow) {
  options |= textui::ofPostProcess;
  eventMask |= textui::evBroadcast;
  // Without a followed view the line starts hidden, and focus broadcasts cannot show it until
  // setFollow supplies one.
  if (follow_ == nullptr || !follow_->getState(textui::sfFocused)) state_ &= static_cast<std::uint16_t>(~textui::sfVisible);
}

void CalendarNavigator::setFollow(textui::View* view) {
  follow_ = view;
  setState(textui::sfVisible, follow_ != nullptr && follow_->getState(textui::sfFocused));
}

// The columns index kText, so the two must change together. The pair "MM" is split: column 10 goes
// a month back, column 11 a month forward. On false, what is left unset.
bool CalendarNavigator::stepAtColumn(int column, Step& what) {
  switch (column) {
    case 0: what = Step::first; return true;
    case 2: case 3: what = Step::centuryBack; return true;
    case 5: case 6: what = Step::decadeBack; return true;
    case 8: what = Step::yearBack; return true;
    case 10: what = Step::monthBack; return true;
    case 11: what = Step::monthForward; return true;
    case 13: what = Step::yearForward; return true;
    case 15: case 16: what = Step::decadeForward; return true;
    case 18: case 19: what = Step::centuryForward; return true;
    case 21: what = Step::last; return true;
    default: return false;
  }
}

bool CalendarNavigator::step(Step what) {
  calendar::CalendarDefinition& cal = *calendar_;
  calendar::DayNumber now = cal.currentDate();
  if (!cal.isValidDayNumber(now)) {
    // A date outside the range can only be left by the first or last day.
    if (what != Step::first && what != Step::last) return false;
  }
  // These defaults only matter while the current date is out of range; the first and last steps,
  // the only ones allowed then, do not use them.
  int day = 1, month = 1, year = cal.firstYear();
  if (cal.isValidDayNumber(now)) cal.getCurrentDate(day, month, year);
  // A move past either end of the range is refused, not shortened: a week forward from three days
  // before the last day changes nothing.
  auto byDays = [&](int delta) {
    calendar::DayNumber n = now + delta;
    if (!cal.isValidDayNumber(n)) return false;
    cal.setCurrentDayNumber(n);
    return true;
  };
  // addYears updates year in place and fails outside the range. The day is then fitted to the
  // month: 29 February 2024 plus one year becomes 28 February 2025 where that February has 28
  // days.
  auto byYears = [&](int delta) {
    if (!cal.addYears(delta, year)) return false;
    setClampedDate(cal, day, month, year);
    return true;
  };
  // A week step follows the calendar's own week length; 7 stands in when the header holds no
  // positive count.
  int weekdays = cal.header().weekdayCount > 0 ? cal.header().weekdayCount : 7;
  bool moved = false;
  switch (what) {
    case Step::first: cal.setCurrentDayNumber(cal.firstDayNumber()); moved = true; break;
    case Step::last: cal.setCurrentDayNumber(cal.lastDayNumber()); moved = true; break;
    case Step::centuryBack: moved = byYears(-100); break;
    case Step::decadeBack: moved = byYears(-10); break;
    case Step::yearBack: moved = byYears(-1); break;
    case Step::yearForward: moved = byYears(1); break;
    case Step::decadeForward: moved = byYears(10); break;
    case Step::centuryForward: moved = byYears(100); break;
    case Step::monthBack:
      moved = cal.previousMonth(month, year);
      if (moved) setClampedDate(cal, day, month, year);
      break;
    case Step::monthForward:
      moved = cal.nextMonth(month, year);
      if (moved) setClampedDate(cal, day, month, year);
      break;
    case Step::dayBack: moved = byDays(-1); break;
    case Step::dayForward: moved = byDays(1); break;
    case Step::weekBack: moved = byDays(-weekdays); break;
    case Step::weekForward: moved = byDays(weekdays); break;
  }
  // Comparing with the starting date keeps a step that leads nowhere silent, such as Step::first
  // on the first day.
  if (!moved || cal.currentDate() == now) return false;
  announce(cmCalendarChanged, calendar_);
  return true;
}

void CalendarNavigator::draw() {
  textui::DrawBuffer line(size_.x);
  std::uint8_t color = mapColor(kLineColor);
  line.moveChar(0, ' ', color, size_.x);
  line.moveStr(0, kText, color);
  writeLine(0, 0, size_.x, 1, line);
}

void CalendarNavigator::handleEvent(textui::Event& event) {
  View::handleEvent(event);
  using namespace textui;
  switch (event.what) {
    case evMouseDown: {
      Step what;
      int x = makeLocal(event.mouse.where).x;
      bool left = (event.mouse.buttons & mbLeftButton) != 0;
      // Position and button are read before the event is cleared. The click is consumed even with
      // another button or on a blank column.
      clearEvent(event);
      if (left && stepAtColumn(x, what)) step(what);
      return;
    }
    case evKeyDown: {
      // As a post-processing view it can be offered keys without having the focus, so a hidden
      // line must return before consuming them.
      if (!visible()) return;
      Step what;
      switch (event.key.keyCode) {
        case kbCtrlHome: what = Step::first; break;
        case kbHome: what = Step::centuryBack; break;
        case kbCtrlPgUp: what = Step::decadeBack; break;
        case kbPgUp: what = Step::yearBack; break;
        case kbCtrlLeft: what = Step::monthBack; break;
        case kbCtrlRight: what = Step::monthForward; break;
        case kbPgDn: what = Step::yearForward; break;
        case kbCtrlPgDn: what = Step::decadeForward; break;
        case kbEnd: what = Step::centuryForward; break;
        case kbCtrlEnd: what = Step::last; break;
        case kbLeft: what = Step::dayBack; break;
        case kbRight: what = Step::dayForward; break;
        case kbUp: what = Step::weekBack; break;
        case kbDown: what = Step::weekForward; break;
        default:
          // Only an unmodified digit opens the question. No step is set on this path, so it
          // returns before the shared step call below; other keys also leave here, uncleared.
          if (event.key.charCode >= '0' && event.key.charCode <= '9' && event.key.modifiers == 0) {
            // The digit is copied before clearEvent, and the local copy lives until the question
            // has been answered.
            const char digit = static_cast<char>(event.key.charCode);
            clearEvent(event);
            enterNewDate(*calendar_, std::string_view(&digit, 1));
          }
          return;
      }
      // A navigation key is consumed even if step then refuses the move.
      clearEvent(event);
      step(what);
      return;
    }
    case evCommand:
      if (event.message.command == cmCalendarNewDate) {
        clearEvent(event);
        enterNewDate(*calendar_);
      }
      return;
    case evBroadcast:
      // The information of a focus broadcast is the view concerned, so focus changes of views
      // other than the followed one do not affect this line.
      if (follow_ != nullptr && event.message.infoPtr == follow_ &&
          (event.message.command == cmReceivedFocus || event.message.command == cmReleasedFocus)) {
        setState(sfVisible, event.message.command == cmReceivedFocus);
      } else if (event.message.command == cmCalendarChanged) {
        drawView();
      }
      return;
    default:
      return;
  }
}

}  // namespace calendar_views
