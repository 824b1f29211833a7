// The month overviews of an appointment file: the count overview (data file name +
// " (ÜA)"), one bar of ■ per day as long as the day's number of appointments, and
// the time overview (" (ÜZ)"), one column per point of the file's time grid with ■
// for one appointment at that time and ◙ for more. A scale line over the days
// numbers the stripes; both scroll sideways together. The counters follow the
// appointments stored and deleted in the file's list windows; Enter (or a double
// click) on a day opens the list of that day.
#pragma once

#include <string>

#include "calendar/calendar_definition.h"
#include "calendar_views/month_overview_data.h"
#include "storage/appointment_file.h"
#include "textui/list_viewer.h"
#include "textui/scroll_bar.h"
#include "textui/window.h"

namespace calendar_views {

// Questions to the desktop: the count or time overview of a file (infoPtr: the
// AppointmentFile); the overview of that kind and file answers.
inline constexpr textui::Command cmFindCountOverview = 1076, cmFindTimesOverview = 1077;
// Sent after a desktop was loaded: the overviews fill their months again.
inline constexpr textui::Command cmDesktopLoaded = 1081;

inline constexpr textui::HelpContext hcMonthTimes = 1230, hcMonthCount = 1231;

// The title of an overview of a file: its data file name and the kind.
std::string overviewTitle(const std::string& dataName, OverviewKind kind);

// The day lines, one per day of the month. The vertical scroll bar follows the
// focused day; the horizontal one scrolls the bars (or grid columns) while the
// day labels stay.
class OverviewDayList : public textui::ListViewer {
 public:
  OverviewDayList(const textui::Rect& bounds, const MonthOverviewData& data, textui::ScrollBar* hScrollBar,
                  textui::ScrollBar* vScrollBar);

  // Columns scrolled out on the left of the bars, and the bar that scrolls them.
  int scroll() const;
  textui::ScrollBar* columnBar() const { return columns_; }
  // The ranges of both scroll bars after the data changed: the number of days, and
  // the columns the day lines need (which only ever grow while a month is shown).
  void updateRanges();

  // The day line as it is drawn, without colours ("Mo., 1. 3. ■■■").
  std::string lineText(int day) const;

  void draw() override;
  void handleEvent(textui::Event& event) override;
  textui::Palette getPalette() const override { return {}; }

 private:
  std::uint8_t cellAt(int day, int column, bool& stripe) const;
  const MonthOverviewData* data_;
  textui::ScrollBar* columns_;
};

// The line over the days: the year at the left, a number over each stripe.
class OverviewScaleLine : public textui::View {
 public:
  OverviewScaleLine(const textui::Rect& bounds, const MonthOverviewData& data, const OverviewDayList& days);
  std::string text() const;
  void draw() override;

 private:
  const MonthOverviewData* data_;
  const OverviewDayList* days_;
};

class MonthOverviewWindow : public textui::Window {
 public:
  // Spans `bounds` (the whole desktop when opened). The time overview counts on the
  // file's time grid as it is now.
  MonthOverviewWindow(const textui::Rect& bounds, storage::AppointmentFile& file, OverviewKind kind);

  OverviewKind kind() const { return data_.kind(); }
  storage::AppointmentFile* file() const { return file_; }
  const MonthOverviewData& data() const { return data_; }
  OverviewDayList* dayList() const { return days_; }
  OverviewScaleLine* scaleLine() const { return scale_; }

  // Shows a month of the file: its days from the main calendar, its appointments
  // from the file's index.
  void showMonth(const calendar::CalendarDefinition& mainCalendar, int month, int year);
  // The day list of the focused day, opened in a list window of the file.
  void openFocusedDay();
  // The month as the desktop file keeps it, its counters 0 until the desktop is
  // loaded (cmDesktopLoaded fills them from the file). False when it is no month.
  bool showStoredMonth(const MonthOverviewData::StoredMonth& month);

  void handleEvent(textui::Event& event) override;
  textui::Palette getPalette() const override;

 private:
  void refill();
  void countNotice(void* info, int delta);

  storage::AppointmentFile* file_;
  std::string dataName_;
  MonthOverviewData data_;
  OverviewDayList* days_;
  OverviewScaleLine* scale_;
};

bool isMonthOverview(const textui::View* view, OverviewKind kind);

}  // namespace calendar_views
