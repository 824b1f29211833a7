/*
 * Asks for a year and prints the main calendar for it. The typed text goes from askYearText to
 * yearOfText, which checks it and reports errors, and the resulting year goes to printYearCalendar
 * with the printer's own settings. A step without a result ends the command.
 */
#include "printing/year_calendar_dialog.h"

#include <memory>

#include "common/prompter.h"
#include "platform/cp437.h"
#include "printing/print_wait_notice.h"
#include "printing/year_calendar_job.h"
#include "textui/application.h"
#include "textui/button.h"
#include "textui/control_commands.h"
#include "textui/dialog.h"
#include "textui/input_line.h"
#include "textui/label.h"

namespace printing {

namespace {

using textui::Rect;

constexpr int yearBoxWidth = 30, yearBoxHeight = 8;
constexpr std::size_t yearLength = 5;
}  // namespace

std::optional<std::string> askYearText() {
  // Without an application the answer is the same as after a cancel.
  textui::Application* app = textui::Application::current();
  if (app == nullptr) return std::nullopt;
  auto d = std::make_unique<textui::Dialog>(Rect(0, 0, yearBoxWidth, yearBoxHeight), "Jahr eingeben:");
  d->options |= textui::ofCentered;
  d->helpCtx = hcYearCalendarYear;
  auto* input = d->insert(std::make_unique<textui::InputLine>(Rect(8, 2, 28, 3), yearLength));
  d->insert(std::make_unique<textui::Label>(Rect(2, 2, 7, 3), "~J~ahr", input));
  d->insert(std::make_unique<textui::Button>(Rect(6, 5, 16, 7), "O~K~", textui::cmOK, textui::bfDefault));
  d->insert(std::make_unique<textui::Button>(Rect(18, 5, 28, 7), std::string("Zurück"_cp), textui::cmCancel,
                                             textui::bfNormal));
  input->select();
  // Only cmCancel counts as no answer. An empty input comes back as an empty string, which
  // yearOfText refuses with a message.
  if (app->executeDialog(*d) == textui::cmCancel) return std::nullopt;
  return input->text();
}

void printYearCalendarCommand(Printer& printer, const calendar::CalendarSet& calendars) {
  const calendar::CalendarDefinition* main = calendars.mainCalendar();
  // Tested before the question, so nobody types a year that cannot be used.
  if (main == nullptr) {
    common::prompter().showMessage(common::MessageKind::error, "\x03" "Kein Kalender geladen!",
                                   common::buttonOK);
    return;
  }
  const std::optional<std::string> typed = askYearText();
  if (!typed) return;
  const int year = yearOfText(*main, *typed);
  // 0 means that yearOfText has already shown its message.
  if (year == 0) return;
  // Lives until the function returns and so spans the whole job.
  PrintWaitNotice notice(hcWaitPrintYearCalendar);
  printYearCalendar(printer, *main, year, printer.settings);
}

}  // namespace printing
