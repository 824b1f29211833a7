/*
 * Turns the focused appointment of the attached list into three text lines and draws them above a
 * heading rule. The list's broadcasts trigger a redraw, and draw fetches the appointment afresh
 * from the list, so the panel keeps no copy that could go stale. detailLines and headingLine build
 * plain strings and do not need a view.
 */
#include "appointments/appointment_detail_panel.h"

#include <cstdio>

#include "appointments/appointment_hooks.h"
#include "appointments/appointment_list_view.h"
#include "appointments/appointment_notices.h"
#include "appointments/entry_dialog.h"
#include "platform/cp437.h"
#include "recurrence/recurrence_description.h"
#include "recurrence/recurrence_rule.h"
#include "textui/draw_buffer.h"

namespace appointments {


namespace {
// "Informationen" and "Infos hell" of the window.
constexpr char kPanelPalette[] = "\x08\x09";
constexpr std::uint8_t kHorizontalLine = 196;  // ─

// The high byte holds the hour and the low byte the minute: 0x081E gives "08:30". The remainders
// keep both parts to two digits, so the text fits the buffer.
std::string timeOf(std::uint16_t t) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02d:%02d", (t >> 8) % 100, (t & 0xFF) % 100);
  return buf;
}

// The number right-aligned in `width` columns, or zero-padded.
std::string number(long value, int width, bool zeros = false) {
  std::string digits = std::to_string(value);
  // A value too long for its column is not cut; the rest of the line moves right.
  if (static_cast<int>(digits.size()) >= width) return digits;
  return std::string(static_cast<std::size_t>(width) - digits.size(), zeros ? '0' : ' ') + digits;
}
}  // namespace

std::array<std::string, 3> detailLines(const Appointment& a, const storage::AppointmentFile& file) {
  std::array<std::string, 3> out;
  const storage::AppointmentRecord& r = a.record;
  recurrence::RecurrenceRule rule =
      recurrence::RecurrenceRule::decode(std::span<const std::uint8_t, recurrence::RecurrenceRule::size>(r.recurrence));
  out[0] = "Wiedervorlage: ~" + recurrence::describeRecurrence(rule, calendarSet()) + "~";

  const storage::FileSettings& s = file.settings;
  std::string l1 = "Raster: ";
  // Both branches fill 32 visible columns, so the priority stays in place: the grid text has
  // 4+5+5+5+6+3+4 characters, and "nein" is padded with 28 blanks. The "~" marks do not count.
  if (s.gridStep != 0)
    l1 += "von ~" + timeOf(s.gridStart) + "~ bis ~" + timeOf(s.gridEnd) + "~ alle ~" + number(s.gridStep, 3) + "~ min";
  else
    l1 += "~nein~" + std::string(28, ' ');
  l1 += std::string("   Priorität: ~"_cp) + number(r.priority, 3) + "~";
  if (a.hasTime()) l1 += "    Dauer:~" + number(r.duration, 4) + "~ min";
  out[1] = l1;

  std::string l2;
  // Five blanks stand in for "nicht", so the line keeps its width either way. The "~" opened here
  // is closed after "erlaubt".
  if (s.gridStep != 0) l2 += std::string("Verschieben ") + (r.mayMove ? "~     " : "~nicht") + " erlaubt~   ";
  l2 += "Voranzeige: ~" + number(r.previewDays, 2) + "~ " + (r.previewInWorkingDays ? "Werktag(e)" : "Tag(e)");
  const calendar::CalendarDefinition* cal = mainCalendar();
  // The weekday needs a main calendar and a day that it accepts; otherwise this part is left out
  // and the note text moves left.
  if (cal != nullptr && r.key.day != 0 && cal->isValidDayNumber(r.key.day)) {
    int d = 0, m = 0, y = 0;
    cal->dayNumberToDate(r.key.day, d, m, y);
    l2 += "          ~" + cal->weekdayName(cal->weekday(d, m, y)).substr(0, 10) + "~";
  }
  l2 += "     Notiz: ~" + (r.noteNumber != 0 ? number(r.noteNumber, 8, true) : std::string("keine")) + "~";
  out[2] = l2;
  return out;
}

std::string headingLine(int width) {
  // A negative width gives an empty line instead of a huge unsigned length.
  std::string line(static_cast<std::size_t>(std::max(0, width)), static_cast<char>(kHorizontalLine));
  auto put = [&line](std::size_t at, std::string_view s) {
    // Stops at the end of the line, so a narrow panel cuts the headings short.
    for (std::size_t i = 0; i < s.size() && at + i < line.size(); ++i) line[at + i] = s[i];
  };
  put(1, "Datum");
  put(13, "Zeit");
  return line;
}

AppointmentDetailPanel::AppointmentDetailPanel(const textui::Rect& bounds, AppointmentListView* list)
    : View(bounds), list_(list) {
  growMode = textui::gfGrowHiX;
  // handleEvent reacts to broadcasts, so the mask has to admit them.
  eventMask |= textui::evBroadcast;
}

textui::Palette AppointmentDetailPanel::getPalette() const { return textui::Palette(kPanelPalette, 2); }

void AppointmentDetailPanel::draw() {
  // The low byte is the normal colour; moveCStr gets both for the marked text.
  const std::uint16_t colors = getColor(0x0201);
  const std::uint8_t normal = static_cast<std::uint8_t>(colors & 0xFF);
  Appointment* a = list_ != nullptr ? list_->focusedAppointment() : nullptr;
  storage::AppointmentFile* f = list_ != nullptr ? list_->file() : nullptr;
  std::array<std::string, 3> lines;
  // Command states are set while drawing, so a redraw after a focus change also updates them. With
  // no appointment or file the lines stay empty, and the blank rows overwrite the earlier text.
  if (a != nullptr && f != nullptr) {
    lines = detailLines(*a, *f);
    if (a->record.noteNumber != 0) enableCommand(170);
    else disableCommand(170);
    // The note editor, when the program has one.
    if (entryDialogHooks().editNote) enableCommand(171);
    else disableCommand(171);
    enableCommand(172);
  } else {
    disableCommand(171);
    disableCommand(172);
  }
  for (int y = 0; y < 3 && y < size_.y; ++y) {
    textui::DrawBuffer b(size_.x);
    b.moveChar(0, ' ', normal, size_.x);
    b.moveCStr(0, lines[static_cast<std::size_t>(y)], colors);
    writeLine(0, y, size_.x, 1, b);
  }
  if (size_.y > 3) writeStr(0, 3, headingLine(size_.x), normal);
}

void AppointmentDetailPanel::handleEvent(textui::Event& event) {
  View::handleEvent(event);
  if (event.what != textui::evBroadcast || list_ == nullptr) return;
  const auto command = event.message.command;
  // The sender's pointer is compared so that another window's list does not cause a redraw here.
  // For a grid change the pointer must also be non-null, or a list without a file would match an
  // empty notice.
  if (command == cmListViewChanged && event.message.infoPtr == list_) {
    drawView();
  } else if (command == cmTimeGridChanged && event.message.infoPtr != nullptr &&
             event.message.infoPtr == list_->file()) {
    drawView();
  }
}

}  // namespace appointments
