/*
 * Calculates and shows the distance between two days in one calendar. The start is the last chosen
 * date, which all these windows share, and the end is the calendar's current date; neither is
 * stored in the window, so recalculate fetches both afresh each time. Broadcasts about calendars
 * and dates lead to recalculate, while the button and the Enter key lead to takeOverDate, which
 * moves the shared date and announces it to the other windows.
 */
#include "calendar_views/date_calculation_window.h"

#include "calendar_views/calendar_events.h"
#include "calendar_views/calendar_navigator.h"
#include "calendar_views/date_picker.h"
#include "platform/cp437.h"
#include "textui/application.h"
#include "textui/button.h"

namespace calendar_views {

namespace {
// The window's 9 colours are the application's entries 115-123.
constexpr char kCalculationPalette[] = "\x73\x74\x75\x76\x77\x78\x79\x7A\x7B";
// The button draws in the window's button colour ("Schaltfeld"), its shadow in
// the passive frame colour: the window has no separate button entries.
constexpr char kButtonPalette[] = "\x09\x09\x09\x09\x09\x01";
constexpr std::uint8_t kTypeLetterColor = 2;
constexpr const char* kHashMarks = "######################";

class TakeOverButton : public textui::Button {
 public:
  using Button::Button;
  textui::Palette getPalette() const override { return textui::Palette(kButtonPalette, 6); }
};

// Pads with blanks on the left: 42 becomes five blanks and \"42\". A number longer than 7
// characters is left whole and overruns the column.
std::string rightAligned(std::int32_t value) {
  std::string s = std::to_string(value);
  if (s.size() < 7) s.insert(0, 7 - s.size(), ' ');
  return s;
}
}  // namespace

// If either day is not valid in the calendar, the result stays at its defaults with valid false,
// and differenceText shows the marks instead of zeros.
DateDifference dateDifference(const calendar::CalendarDefinition& cal, calendar::DayNumber from, calendar::DayNumber to) {
  DateDifference r;
  if (!cal.isValidDayNumber(from) || !cal.isValidDayNumber(to)) return r;
  r.valid = true;
  r.days = to - from;
  r.workingDays = cal.workingDaysBetween(from, to);
  // 10 days give 1 week and -10 days give -1; the days left over are not shown.
  r.weeks = r.days / 7;  // truncated towards zero
  return r;
}

std::string differenceText(const DateDifference& d) {
  if (!d.valid) return kHashMarks;
  // One number per line of the 7-wide result field.
  return rightAligned(d.days) + "\r" + rightAligned(d.workingDays) + "\r" + rightAligned(d.weeks);
}

DateCalculationWindow::DateCalculationWindow(calendar::CalendarDefinition& cal)
    : Window(textui::Rect(0, 0, kWidth, kHeight), calendarWindowTitle(cal, 'B')), calendar_(&cal) {
  // Assigned, not added, so the window can be moved and closed but not resized.
  // restoreCalendarView relies on the missing wfGrow to keep the built size.
  flags = textui::wfMove | textui::wfClose;
  options |= textui::ofCentered;
  options = static_cast<std::uint16_t>(options & ~textui::ofTileable);
  helpCtx = hcDateCalculationWindow;
  using textui::Rect;
  using textui::StaticText;
  insert(std::make_unique<StaticText>(Rect(2, 2, 5, 3), "Vom"));
  from_ = insert(std::make_unique<StaticText>(Rect(6, 2, 17, 3), ""));
  insert(std::make_unique<StaticText>(Rect(19, 2, 22, 3), "bis"));
  to_ = insert(std::make_unique<StaticText>(Rect(24, 2, 35, 3), ""));
  insert(std::make_unique<StaticText>(Rect(2, 4, 3, 7), "\xAF\xAF\xAF"));  // »»»
  results_ = insert(std::make_unique<StaticText>(Rect(5, 4, 12, 7), ""));
  insert(std::make_unique<StaticText>(Rect(13, 4, 21, 7), "Tage\rWerktage\rWochen"));
  // bfBroadcast matters: handleEvent looks for cmTakeOverDate only among broadcasts and would pass
  // over an ordinary command.
  auto button = std::make_unique<TakeOverButton>(Rect(6, 8, 31, 10), std::string("~D~atum übernehmen"_cp),
                                                 cmTakeOverDate, textui::bfBroadcast);
  insert(std::move(button));
  insert(std::make_unique<TypeLetterView>(textui::Point{2, kHeight - 1}, cal, kTypeLetterColor));
  navigator_ = insert(std::make_unique<CalendarNavigator>(textui::Point{7, kHeight - 1}, cal, this));
  // Has to come after the three text views are inserted, because recalculate writes through from_,
  // to_ and results_ without testing them.
  recalculate();
}

textui::Palette DateCalculationWindow::getPalette() const { return textui::Palette(kCalculationPalette, 9); }

// Depends on nothing but the shared date and the calendar, so it can be called at any time and
// repeated without effect on either.
void DateCalculationWindow::recalculate() {
  calendar::DayNumber from = lastChosenDate(), to = calendar_->currentDate();
  from_->setText(dayNumberText(calendar_, from));
  to_->setText(dayNumberText(calendar_, to));
  results_->setText(differenceText(dateDifference(*calendar_, from, to)));
}

// The shared date is set before the announcement, so windows that recalculate on it already read
// the new value. Afterwards both dates here are equal and the difference in days is 0.
void DateCalculationWindow::takeOverDate() {
  setLastChosenDate(calendar_->currentDate());
  recalculate();
  announce(cmCalendarDateChosen, calendar_);
}

void DateCalculationWindow::handleEvent(textui::Event& event) {
  Window::handleEvent(event);
  // Enter is looked at after the base class, so it takes the date over only if no view inside has
  // used the key.
  if (event.what == textui::evKeyDown && event.key.keyCode == textui::kbEnter) {
    clearEvent(event);
    takeOverDate();
    return;
  }
  if (event.what != textui::evBroadcast) return;
  calendar::CalendarDefinition* other = calendarOf(event.message.infoPtr);
  switch (event.message.command) {
    case cmCalendarChanged:
      // When another calendar moves, this one follows to the same day number, provided that day is
      // valid here. The window's own calendar is left out, as it already stands on its date.
      if (other != nullptr && other != calendar_ && calendar_->isValidDayNumber(other->currentDate()))
        calendar_->setCurrentDayNumber(other->currentDate());
      if (other == calendar_) followCalendarFileName(*this, *calendar_, 'B');
      recalculate();
      break;
    // The calendar named in the message is not compared: the last chosen date is shared, so a
    // choice made in another calendar changes this result too.
    case cmCalendarDateChosen:
      recalculate();
      break;
    case cmTakeOverDate:
      clearEvent(event);
      takeOverDate();
      break;
    case cmCalendarQuery:
      if (other == calendar_) event.clear(this);
      break;
    default:
      break;
  }
}

textui::Window* openDateCalculationWindow(calendar::CalendarDefinition& cal, const WindowOpener& open) {
  // Unlike the other two open functions this one announces nothing; the constructor has already
  // calculated the texts.
  return openWith(open, std::make_unique<DateCalculationWindow>(cal));
}

bool isDateCalculationWindow(const textui::View* view) {
  return dynamic_cast<const DateCalculationWindow*>(view) != nullptr;
}

}  // namespace calendar_views
