/*
 * Connects the shell to the subsystems by filling command handlers, hooks, start-up steps and
 * clean-up callbacks; much of the work sits in lambdas that run later. wireSubsystems calls the
 * wiring functions in a fixed order: those that extend hooks.windowKind wrap the function they
 * find, and the later print wirings take the printer that wirePrinting stores in the application.
 * Many lambdas hold the application by reference, so it must outlive them. The callbacks in
 * atDestruction reset hooks and pointers that live outside the application.
 */
#include "app/subsystem_wiring.h"

#include <string_view>

#include "app/command_line.h"
#include "app/config_editor_dialog.h"
#include "app/desktop_wiring.h"
#include "app/hint_status_line.h"
#include "app/startup_entry_dialog.h"
#include "appointments/appointment_hooks.h"
#include "appointments/entry_dialog.h"
#include "appointments/appointment_list_view.h"
#include "appointments/appointment_list_window.h"
#include "appointments/list_wiring.h"
#include "appointments/loaded_files.h"
#include "appointments/open_lists.h"
#include "appointments/today_list.h"
#include "appointments/appointment_list_view.h"
#include "appointments/appointment_list_window.h"
#include "calendar/holiday_rule_dialog.h"
#include "calendar/name_list_window.h"
#include "calendar/weekend_dialog.h"
#include "calendar_views/calendar_navigator.h"
#include "calendar_views/calendar_window.h"
#include "calendar_views/date_picker.h"
#include "calendar_views/month_overview_commands.h"
#include "calendar_views/placeholders.h"
#include "calendar_views/date_calculation_window.h"
#include "calendar_views/month_sheet.h"
#include "common/prompter.h"
#include "notes/edit_note.h"
#include "notes/orphan_notes.h"
#include "platform/cp437.h"
#include "help/help_commands.h"
#include "help/help_system.h"
#include "help/help_window.h"
#include "exchange/exchange_hooks.h"
#include "exchange/export_appointments.h"
#include "exchange/import_appointments.h"
#include "platform/dos_file.h"
#include "printing/daily_overview_command.h"
#include "printing/list_print_command.h"
#include "printing/print_cancel.h"
#include "printing/print_settings_dialogs.h"
#include "printing/printer.h"
#include "printing/printer_commands.h"
#include "printing/printer_definition.h"
#include "printing/render/stream_to_pdf.h"
#include "printing/year_calendar_dialog.h"
#include "recurrence/recurrence_dialogs.h"
#include "storage/appointment_file.h"
#include "storage/password_window.h"
#include "tools/calculator_window.h"
#include "tools/character_table.h"
#include "tools/dos_shell.h"
#include "tools/system_information.h"

namespace app {

namespace {

// Calendar windows and calendar information windows.
void wireCalendarViews(MainApplication& application, StartupHooks& startup) {
  // Handlers below copy this opener, so it may outlive this function; the application inside it is
  // only referenced.
  calendar_views::WindowOpener open = [&application](std::unique_ptr<textui::Window> window) {
    return application.openWindow(std::move(window));
  };
  // Links this step into a chain: its own tests come first, then the function found here, and
  // "other" when there is none. A step wired later is therefore asked earlier. The old function
  // must be copied before the assignment; a lambda that read hooks.windowKind when called would
  // find itself and recurse without end. A new step has to follow the same pattern, or the window
  // kinds wired before it are lost.
  auto previousKind = application.hooks.windowKind;
  application.hooks.windowKind = [previousKind](textui::View* view) {
    if (calendar_views::isCalendarWindow(view)) return FocusedWindowKind::calendar;
    if (calendar_views::isCalendarInfoWindow(view)) return FocusedWindowKind::calendarInfo;
    if (calendar_views::isDateCalculationWindow(view)) return FocusedWindowKind::dateCalculation;
    return previousKind ? previousKind(view) : FocusedWindowKind::other;
  };
  // A null from the calendar choice means there is nothing to show, and the command ends without a
  // window. The two commands below follow the same rule.
  application.commandHandlers[cmShowCalendar] = [&application, open] {
    if (calendar::CalendarDefinition* c = application.calendars.chooseCalendar())
      calendar_views::openCalendarWindow(*c, {1, 1}, open);
  };
  application.commandHandlers[cmCalendarInfo] = [&application, open] {
    if (calendar::CalendarDefinition* c = application.calendars.chooseCalendar())
      calendar_views::openCalendarInfoWindow(*c, open);
  };
  application.commandHandlers[cmCalendarCalculations] = [&application, open] {
    if (calendar::CalendarDefinition* c = application.calendars.chooseCalendar())
      calendar_views::openDateCalculationWindow(*c, open);
  };
  // The date picker and the period dialog show the main calendar of this set.
  calendar_views::setPickerCalendars(&application.calendars);
  // Told to end (the terminal closed, SIGTERM): the changes stay, as when the program
  // ends; nobody is there to answer a question.
  application.onTermination = [] {
    common::setPrompter(nullptr);
    appointments::loadedFiles().disposeAll();
  };
  // The picker was given a pointer to a member of the application, so it has to be cleared before
  // that member is gone.
  application.atDestruction.push_back([] { calendar_views::setPickerCalendars(nullptr); });
  // "Jährlich" picks its day on the month sheet, with the navigation line under it.
  recurrence::RecurrenceDialogHooks& yearly = recurrence::recurrenceDialogHooks();
  // The recurrence dialogs get their views through these two hooks. This one makes the month sheet
  // in the mode where choosing a day confirms the dialog around it.
  yearly.makeMonthView = [](textui::Point origin, calendar::CalendarDefinition& c) -> std::unique_ptr<textui::View> {
    return std::make_unique<calendar_views::MonthSheet>(origin, c, calendar_views::MonthSheet::ChooseAction::confirmDialog);
  };
  // Only the top left corner of the rectangle is used; its width and height are ignored. The month
  // view passed in is the one the navigator is tied to.
  yearly.makeMonthInfoLine = [](const textui::Rect& r, calendar::CalendarDefinition& c,
                                textui::View* month) -> std::unique_ptr<textui::View> {
    return std::make_unique<calendar_views::CalendarNavigator>(r.a, c, month);
  };
  application.atDestruction.push_back([] { recurrence::recurrenceDialogHooks() = {}; });
  // Start-up variant of cmShowCalendar: the calendar comes from a file name instead of the choice,
  // and a file that yields no calendar opens no window.
  startup.showCalendar = [&application, open](std::string_view name) {
    if (calendar::CalendarDefinition* c = application.calendars.loadCalendarFile(name))
      calendar_views::openCalendarWindow(*c, {1, 1}, open);
  };
}

// The calendar editing windows and dialogs, after the calendar choice.
void wireCalendarEditing(MainApplication& application) {
  calendar::EditWindowOpener open = [&application](std::unique_ptr<textui::Window> window) {
    return application.openWindow(std::move(window));
  };
  // Wraps an editing function into a command handler: the calendar is chosen each time the command
  // runs, and the function is called only if there is one. It is copied into the handler, because
  // the handler is used long after this function has returned.
  auto edit = [&application](std::function<void(calendar::CalendarDefinition&)> run) {
    return [&application, run] {
      if (calendar::CalendarDefinition* c = application.calendars.chooseCalendar()) run(*c);
    };
  };
  application.commandHandlers[cmEditWeekdays] = edit([open](auto& c) { calendar::editWeekdayNames(c, open); });
  application.commandHandlers[cmEditMonths] = edit([open](auto& c) { calendar::editMonthNames(c, open); });
  application.commandHandlers[cmEditHolidays] = edit([open](auto& c) { calendar::editHolidays(c, open); });
  // The weekend editor takes no opener, unlike the three above, which put their windows on the
  // desktop through it.
  application.commandHandlers[cmEditWeekend] = edit([](auto& c) { calendar::editWeekend(c); });
}

// The month overviews of an appointment file: from its list window, or the overview
// in front for another month.
void wireMonthOverviews(MainApplication& application) {
  calendar_views::WindowOpener open = [&application](std::unique_ptr<textui::Window> window) {
    return application.openWindow(std::move(window));
  };
  auto show = [&application, open](calendar_views::OverviewKind kind) {
    return [&application, open, kind] {
      // The front window is looked up when the command runs, not at wiring time. With no desktop,
      // or another kind of window in front, the file is null, and showMonthOverview is still
      // called with it; import and export do nothing in that case.
      textui::View* front = application.desktop() != nullptr ? application.desktop()->current() : nullptr;
      appointments::AppointmentListView* list = appointments::listViewOf(front);
      calendar_views::showMonthOverview(kind, list != nullptr ? list->file() : nullptr,
                                        application.calendars.mainCalendar(), open);
    };
  };
  application.commandHandlers[cmMonthCount] = show(calendar_views::OverviewKind::counts);
  application.commandHandlers[cmMonthTimes] = show(calendar_views::OverviewKind::times);
  // Same chain as in wireCalendarViews: the kind found so far is kept as the fallback for views
  // that are not month overviews.
  auto previousKind = application.hooks.windowKind;
  application.hooks.windowKind = [previousKind](textui::View* view) {
    if (calendar_views::isMonthOverview(view, calendar_views::OverviewKind::counts)) return FocusedWindowKind::monthCount;
    if (calendar_views::isMonthOverview(view, calendar_views::OverviewKind::times)) return FocusedWindowKind::monthTimes;
    return previousKind ? previousKind(view) : FocusedWindowKind::other;
  };
}

// The appointment and storage logic: the calendar set and the hint texts.
void wireAppointments(MainApplication& application) {
  // This hook lives outside the application but points into it; the clean-up below sets it back to
  // null.
  appointments::appointmentHooks().calendars = &application.calendars;
  storage::installPasswordWindow();  // the 40 x 8 window without echo
  // Before there is a status line, or without one, the hint is an empty string.
  storage::storageHooks().hintText = [&application](int context) {
    HintStatusLine* line = application.hintStatusLine();
    return line != nullptr ? line->hint(static_cast<textui::HelpContext>(context)) : std::string();
  };
  // Told to end (the terminal closed, SIGTERM): the changes stay, as when the program
  // ends; nobody is there to answer a question.
  application.onTermination = [] {
    // The prompter has to go before the files are disposed of, so that closing them finds nobody
    // to ask.
    common::setPrompter(nullptr);
    appointments::loadedFiles().disposeAll();
  };
  // The order inside matters: the files are disposed of while the calendars and the storage hooks
  // are still in place, and only then are those cleared.
  application.atDestruction.push_back([] {
    // Files still loaded when the program ends (a window that never closed) are
    // closed properly, so their index is trusted and no opening copy is left over.
    appointments::loadedFiles().disposeAll();
    appointments::appointmentHooks().calendars = nullptr;
    storage::storageHooks().hintText = {};
    storage::storageHooks().askPasswordText = {};
  });
}

// Appointment list windows: the today and whole-file displays, the commands that
// open lists, the list windows' kind for the command groups.
void wireAppointmentLists(MainApplication& application, StartupHooks& startup) {
  // Everything the list windows need from outside is collected in this one structure and handed
  // over by installListWindows.
  appointments::ListWiring w;
  w.calendars = &application.calendars;
  w.openWindow = [&application](std::unique_ptr<textui::Window> window) {
    return application.openWindow(std::move(window));
  };
  w.pickDate = [](std::string_view title) { return calendar_views::pickDate(title); };
  w.askPeriod = [](calendar::DayNumber& from, calendar::DayNumber& to) { return calendar_views::askPeriod(from, to); };
  // Placeholders are expanded for display only: the appointment comes in as const and the finished
  // text is returned. The system date is fetched on each call, so a program left running past
  // midnight uses the new day.
  w.displayText = [&application](const appointments::Appointment& a) {
    return calendar_views::expandPlaceholders(a.record.text, a.record, application.calendars,
                                              appointments::systemToday(), calendar_views::TextOrigin::ownText);
  };
  // The settings are read at each call instead of being copied here, so a configuration loaded or
  // changed after the wiring still takes effect.
  w.autoTransfer = [&application] { return application.config.autoTransfer; };
  w.askForPastAppointments = [&application] { return application.config.askForPastAppointments; };
  appointments::installListWindows(w);
  // Takes over each command and its handler as the list module names them; an entry for a command
  // that already has a handler replaces it.
  for (auto& [command, run] : appointments::listOpeningCommands()) application.commandHandlers[command] = run;
  auto previousKind = application.hooks.windowKind;
  application.hooks.windowKind = [previousKind](textui::View* view) {
    if (appointments::isListWindow(view)) return FocusedWindowKind::appointmentList;
    return previousKind ? previousKind(view) : FocusedWindowKind::other;
  };
  application.hooks.listNotEmpty = [](textui::View* view) { return appointments::listWindowHasEntries(view); };
  startup.openToday = [](std::string_view name, int days) { return appointments::openTodayList(name, days); };
  startup.openWholeFile = [](std::string_view name) { appointments::openWholeFile(name); };
}

// Notes: the note editor behind the list window's and the entry dialog's note
// commands, the external editor of "Editor=", and the notes packing leaves unused.
void wireNotes(MainApplication& application) {
  notes::noteHooks().externalEditor = [&application] { return application.config.noteEditorPath; };
  notes::noteHooks().editorUsesUtf8 = [] { return consoleIsUtf8(); };
  // editNote works on a local copy of the note number, and the result tells the dialog whether the
  // number changed. With number 7 in the entry, 7 afterwards gives nullopt, while 9 gives 9. A
  // change to 0 is returned as 0, so it is not mistaken for "no change".
  appointments::entryDialogHooks().editNote = [](const appointments::Appointment& entry,
                                                 std::string_view dataFileName) -> std::optional<std::int32_t> {
    std::int32_t number = entry.record.noteNumber;
    notes::editNote(number, dataFileName, entry.record);
    if (number == entry.record.noteNumber) return std::nullopt;
    return number;
  };
  storage::storageHooks().deleteOrphanNotes = [](std::string_view noteNumberFile, std::string_view dataFileName) {
    notes::deleteOrphanNotes(noteNumberFile, dataFileName);
  };
  // Of the entry dialog and storage hooks only the members set here are emptied, since other code
  // fills the rest; the note hooks go back to their defaults as a whole.
  application.atDestruction.push_back([] {
    notes::noteHooks() = notes::NoteHooks{};
    appointments::entryDialogHooks().editNote = {};
    storage::storageHooks().deleteOrphanNotes = {};
  });
}

// The printer: its channel opened on LPT1 before the configuration is read, the
// driver and definition of the start-up, and the commands that set it up.
void wirePrinting(MainApplication& application, StartupHooks& startup) {
  // The printer is shared: the application and each handler that captures it hold a reference, so
  // it lives until the last of them is gone. It is stored in the application because the later
  // print wirings fetch it from there.
  auto printer = std::make_shared<printing::Printer>();
  application.printer = printer;
  // The cancel test and the job renderer are set before the channel is opened, so the channel has
  // both from its first use.
  printer->channel.cancelRequested = printing::escapePressed;
  // "pdf:" and the default LPT1: every job drawn with the driver it was printed with.
  printer->channel.renderJob = printing::render::pdfJobRenderer(printer->driver);
  printer->channel.openPrinterChannel(printer->settings.portName);
  startup.loadPrinterDriver = [printer](std::string_view name) { return printing::loadDriverFile(*printer, name); };
  startup.loadPrinterDefinition = [printer](std::string_view name) {
    printing::loadPrinterDefinition(*printer, name);
  };
  auto& run = application.commandHandlers;
  run[cmPrinterDriver] = [printer] { printing::chooseDriverFile(*printer); };
  run[cmPrinterPort] = [printer] { printing::choosePrinterPort(*printer); };
  run[cmLoadPrintSettings] = [printer] { printing::loadPrintSettingsCommand(*printer); };
  run[cmSavePrintSettings] = [printer] { printing::savePrintSettingsCommand(*printer); };
  run[cmYearLayout] = [printer] { printing::editYearLayout(printer->settings); };
  run[cmYearWeeksMonths] = [printer] { printing::editYearWeeksMonths(printer->settings); };
  run[cmYearHolidays] = [printer] { printing::editYearHolidays(printer->settings); };
  // The period dialog gets the main calendar's current date, or noDate when no main calendar is
  // loaded. It is looked up at each call, as the main calendar may change during the run.
  run[cmDailyPeriod] = [printer, &application] {
    const calendar::CalendarDefinition* main = application.calendars.mainCalendar();
    printing::editDailyPeriod(printer->settings, main != nullptr ? main->currentDate() : calendar::noDate);
  };
  run[cmDailyFormat] = [printer] { printing::editDailyFormat(printer->settings); };
  run[cmDailyLayout] = [printer] { printing::editDailyLayout(printer->settings); };
  run[cmDailyHead] = [printer] { printing::editDailyHead(printer->settings); };
  run[cmDailyHeadAttributes] = [printer] { printing::editDailyHeadAttributes(printer->settings); };
  run[cmDailyInfoFirst] = [printer] { printing::editDailyInfo(printer->settings, true); };
  run[cmDailyInfoOther] = [printer] { printing::editDailyInfo(printer->settings, false); };
  run[cmDailyInfoFirstAttributes] = [printer] { printing::editDailyInfoAttributes(printer->settings, true); };
  run[cmDailyInfoOtherAttributes] = [printer] { printing::editDailyInfoAttributes(printer->settings, false); };
  // Lists the same sixteen commands that received a handler above. A printer command added there
  // must be added here too, or it stays marked as not yet built.
  for (CommandId c : {cmPrinterDriver, cmPrinterPort, cmLoadPrintSettings, cmSavePrintSettings, cmYearLayout,
                      cmYearWeeksMonths, cmYearHolidays, cmDailyPeriod, cmDailyFormat, cmDailyLayout, cmDailyHead,
                      cmDailyHeadAttributes, cmDailyInfoFirst, cmDailyInfoOther, cmDailyInfoFirstAttributes,
                      cmDailyInfoOtherAttributes})
    application.notYetBuilt.erase(c);
}

// The tools, the configuration editor and the start-up entry.
void wireTools(MainApplication& application) {
  tools::registerCalculatorKinds();
  tools::registerCharacterTableKinds();
  application.hooks.makeCalculator = [] { return tools::makeCalculatorWindow(); };
  // The table is made to fit the desktop as it is when the command runs; without a desktop 80 x 23
  // is assumed.
  application.hooks.makeAsciiTable = [&application] {
    textui::Point size = application.desktop() != nullptr ? application.desktop()->size() : textui::Point{80, 23};
    return tools::makeCharacterTableWindow(size);
  };
  // The shell gets a converter for its texts: on a UTF-8 console they are translated from CP437,
  // otherwise passed through byte for byte. The console is asked for each text.
  application.commandHandlers[cmDosShell] = [] {
    tools::runDosShell([](std::string_view text) {
      return consoleIsUtf8() ? platform::cp437ToUtf8(text) : std::string(text);
    });
  };
  // The counts of loaded files and calendars and the screen size are taken at the moment of the
  // command.
  application.commandHandlers[cmSystemInfo] = [&application] {
    tools::showSystemInformation(tools::currentSystemInformation(
        appointments::loadedFiles().size(), application.calendars.size(), application.backend().size()));
  };
  application.commandHandlers[cmConfigFile] = [&application] { editConfigFile(application); };
  application.commandHandlers[cmAutoexec] = [&application] { editStartupBatch(application); };
}

// Help: the help file kept open for the run (and let go while another program runs),
// the help key, the help window on the desktop and the modal one, the commands of
// the menu "~H~ilfe" and "~D~okumentation".
void wireHelp(MainApplication& application) {
  help::openHelpFile();
  help::registerHelpStreamKinds();
  auto removeGuard = help::installExternalProgramGuard();
  // The guard is removed before the file is closed, so it cannot act on a help file that is
  // already closed for good.
  application.atDestruction.push_back([removeGuard] {
    removeGuard();
    help::closeHelpFile();
  });
  auto previousKind = application.hooks.windowKind;
  application.hooks.windowKind = [previousKind](textui::View* view) {
    if (help::isHelpWindow(view)) return FocusedWindowKind::help;
    return previousKind ? previousKind(view) : FocusedWindowKind::other;
  };
  application.hooks.helpAvailable = [] { return help::helpAvailable(); };
  application.hooks.makeHelpWindow = [](textui::HelpContext context) -> std::unique_ptr<textui::Window> {
    return std::make_unique<help::HelpWindow>(help::pageForContext(context), help::HelpWindow::Mode::desktop);
  };
  // A view that is not a help window, or a null one, fails the cast and is left alone.
  application.hooks.showHelpTopic = [](textui::View* view, textui::HelpContext context) {
    if (auto* window = dynamic_cast<help::HelpWindow*>(view)) window->showPage(help::pageForContext(context));
  };
  // The modal window is a local object. helpDialog points to it only while execView runs and must
  // be null again before this function returns, or it would dangle. Without a desktop, or when the
  // context leads to no page, nothing is shown.
  application.hooks.runHelpDialog = [&application](textui::HelpContext context) {
    if (application.desktop() == nullptr) return;
    help::HelpWindow window(help::pageForContext(context), help::HelpWindow::Mode::modal);
    if (!window.viewer()->hasPage()) return;
    application.helpDialog = &window;
    application.execView(window);  // above the menus and the dialog it helps with
    application.helpDialog = nullptr;
  };
  // The help window on the desktop shows a page: the open one, or a new one.
  help::ShowInDesktopWindow show = [&application](unsigned page) {
    if (application.desktop() == nullptr) return;
    // An open help window is found by broadcast: the view that answers is returned. If it is a
    // help window, it is reused and selected, so repeated help commands do not pile up windows;
    // otherwise a new one is opened. Either way helpWindow ends up with the window now in use.
    textui::View* found = textui::message(application.desktop(), textui::evBroadcast, help::cmFindHelpWindow);
    if (auto* window = dynamic_cast<help::HelpWindow*>(found)) {
      window->showPage(page);
      window->select();
      application.helpWindow = window;
      return;
    }
    application.helpWindow =
        application.openWindow(std::make_unique<help::HelpWindow>(page, help::HelpWindow::Mode::desktop));
  };
  application.commandHandlers[cmHelpContents] = [show] { help::showContents(show); };
  application.commandHandlers[cmHelpIndex] = [show] { help::showKeywordIndex(show); };
  application.commandHandlers[cmHelpPrevious] = [show] { help::showPreviousPage(show); };
  application.commandHandlers[cmDocumentation] = [] { help::runDocumentation(); };
}

// The list of the list window in front, if that is one.
appointments::AppointmentList* frontListOf(MainApplication& application) {
  // Each step may come up empty: no desktop, no window in front, or a window without a list view.
  // All of these end in null, which callers must test for. The pointer belongs to the window, so
  // it is fetched anew for each command and not kept.
  textui::View* front = application.desktop() != nullptr ? application.desktop()->current() : nullptr;
  appointments::AppointmentListView* view = appointments::listViewOf(front);
  return view != nullptr ? view->list() : nullptr;
}

// Import and export from the front list window; the period over which imported
// series are expanded is asked with the period dialog.
void wireExchange(MainApplication& application) {
  auto frontList = [&application] { return frontListOf(application); };
  application.commandHandlers[cmImport] = [frontList] {
    if (appointments::AppointmentList* list = frontList()) exchange::importAppointments(*list);
  };
  application.commandHandlers[cmExport] = [frontList] {
    if (appointments::AppointmentList* list = frontList()) exchange::exportAppointments(*list);
  };
  // The dialog starts with today and the day 365 days later. A cancelled dialog gives nullopt. The
  // two days may be entered in either order: 500 and 300 become the period 300 to 500.
  exchange::exchangeHooks().askExpansionPeriod = []() -> std::optional<exchange::Period> {
    calendar::DayNumber from = appointments::systemToday(), to = from + 365;
    if (!calendar_views::askPeriod(from, to)) return std::nullopt;
    return exchange::Period{std::min(from, to), std::max(from, to)};
  };
  application.atDestruction.push_back([] { exchange::exchangeHooks() = exchange::ExchangeHooks{}; });
}

// The daily overview's "~D~rucken", over the loaded appointment files.
void wireDailyOverviewPrinting(MainApplication& application) {
  // The pointer is copied now, at wiring time. If wirePrinting had not run yet, the handler would
  // keep a null printer and dereference it later.
  std::shared_ptr<printing::Printer> printer = application.printer;
  application.commandHandlers[cmPrintDailyOverview] = [printer, &application] {
    printing::printDailyOverviewCommand(*printer, application.calendars);
  };
}

// The print jobs of the year calendar and of the list windows.
void wireYearAndListPrinting(MainApplication& application) {
  std::shared_ptr<printing::Printer> printer = application.printer;
  application.commandHandlers[cmPrintYearCalendar] = [printer, &application] {
    printing::printYearCalendarCommand(*printer, application.calendars);
  };
  // The list of the list window in front: its marked or all appointments.
  auto printList = [printer, &application](bool all) {
    return [printer, &application, all] {
      if (const appointments::AppointmentList* list = frontListOf(application))
        printing::printListCommand(*printer, application.calendars, *list, all);
    };
  };
  application.commandHandlers[cmPrintMarked] = printList(false);
  application.commandHandlers[cmPrintAll] = printList(true);
  for (CommandId c : {cmPrintYearCalendar, cmPrintMarked, cmPrintAll}) application.notYetBuilt.erase(c);
}

}  // namespace

// The order of the calls is part of the design. wirePrinting must come before the two later print
// wirings, which copy application.printer. In the windowKind chain a later step is asked first, so
// help windows are tested before list windows, and those before month overviews and calendar
// windows. Where two steps set the same handler or hook without chaining, the later one wins. The
// start-up steps are only stored here; running them is left to the caller.
void wireSubsystems(MainApplication& application, StartupHooks& startup) {
  wireCalendarViews(application, startup);
  wireCalendarEditing(application);
  wireMonthOverviews(application);
  wireAppointments(application);
  wireTools(application);
  startup.isMonochrome = [&application] {
    return application.screenKind() == textui::ScreenKind::monochrome;
  };
  // Only the number of rows changes: a screen of 80 x 25 asks for 80 x 50.
  startup.switchToManyLines = [&application] {
    textui::Point size = application.backend().size();
    application.backend().requestScreenSize({size.x, 50});
  };
  // Only loads the calendar; the showCalendar step is the one that also opens a window for it.
  startup.loadCalendar = [&application](std::string_view name) {
    application.calendars.loadCalendarFile(name);  // finds one of that name first
  };
  // Sends the load command as an event, so the start-up takes the same path as the command given
  // by the user.
  startup.loadDesktop = [&application] {
    textui::Event e;
    e.what = textui::evCommand;
    e.message.command = cmLoadDesktop;
    application.handleEvent(e);
  };
  wireAppointmentLists(application, startup);
  wireNotes(application);
  wirePrinting(application, startup);
  wireHelp(application);
  wireExchange(application);
  wireDailyOverviewPrinting(application);
  wireYearAndListPrinting(application);
  wireDesktopAndColours(application);
}

}  // namespace app
