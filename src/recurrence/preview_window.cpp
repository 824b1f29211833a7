/*
 * Builds and shows the modal list of coming occurrences for a recurrence rule. The overload for an
 * appointment record decodes the stored rule and hands over to the overload for a rule. That one
 * checks for a recurrence, finds the rule's calendar, gets the text from previewLines and runs the
 * dialog that makePreviewWindow returns. The lines are computed once beforehand, so the view only
 * paints finished strings.
 */
#include "recurrence/preview_window.h"

#include "common/prompter.h"
#include "platform/cp437.h"
#include "recurrence/preview_lines.h"
#include "recurrence/recurrence_dialogs.h"
#include "recurrence/rule_calendar.h"
#include "textui/application.h"
#include "textui/button.h"
#include "textui/static_text.h"

namespace recurrence {

namespace {

constexpr int windowWidth = 60, windowHeight = 16;

// The preview lines in the static-text colours, one per row, each cut to the width.
class PreviewLinesView : public textui::StaticText {
 public:
  PreviewLinesView(const textui::Rect& bounds, std::vector<std::string> lines)
      : StaticText(bounds, std::string()), lines_(std::move(lines)) {}

  void draw() override {
    std::uint8_t color = mapColor(1);
    for (int y = 0; y < size_.y; ++y) {
      textui::DrawBuffer b(size_.x);
      // Blanks go in first, so a short line, or a row past the last line, still overwrites the
      // full width.
      b.moveChar(0, ' ', color, size_.x);
      if (y < static_cast<int>(lines_.size())) {
        const std::string& line = lines_[static_cast<std::size_t>(y)];
        b.moveStr(0, std::string_view(line).substr(0, static_cast<std::size_t>(size_.x)), color);
      }
      writeLine(0, y, size_.x, 1, b);
    }
  }

 private:
  std::vector<std::string> lines_;
};

}  // namespace

std::unique_ptr<textui::Dialog> makePreviewWindow(const std::vector<std::string>& lines) {
  auto window = std::make_unique<textui::Dialog>(textui::Rect(0, 0, windowWidth, windowHeight), "Vorschau");
  window->options |= textui::ofCentered;
  window->helpCtx = hcRecurPreview;
  // Columns 2 to 57 and rows 2 to 11: 56 characters a line and ten rows, one for each preview
  // line.
  window->insert(std::make_unique<PreviewLinesView>(
      textui::Rect(2, 2, windowWidth - 2, 2 + previewLineCount), lines));
  // The only control: its help is the window's.
  window->insert(textui::okButton(textui::Rect(25, 13, 35, 15)))->helpCtx = hcRecurPreview;
  return window;
}

void showPreview(calendar::DayNumber date, const RecurrenceRule& rule, const calendar::CalendarSet& calendars) {
  // Tested before the calendar lookup, so an empty rule gives the message whether or not a
  // calendar is loaded.
  if (!rule.hasRecurrence()) {
    common::prompter().showMessage(common::MessageKind::error,
                                   std::string(1, textui::kCentreLine) + "Keine Wiedervorlage angegeben!",
                                   common::buttonOK);
    return;
  }
  RuleCalendar cal = calendarForRule(rule, calendars);
  if (!cal) return;
  auto window = makePreviewWindow(previewLines(date, rule, *cal, calendars.mainCalendar()));
  // Without a running application the window is built and dropped unshown.
  if (auto* app = textui::Application::current()) app->executeDialog(*window);
}

void showPreview(const storage::AppointmentRecord& appointment, const calendar::CalendarSet& calendars) {
  showPreview(appointment.key.day, RecurrenceRule::decode(appointment.recurrence), calendars);
}

}  // namespace recurrence
