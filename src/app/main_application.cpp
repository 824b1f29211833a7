/*
 * Joins the screen frame, the event loop and the program's commands in one application object.
 * Events come in through getEvent, which refreshes the enabled commands, turns a right click into
 * a command and starts help; handleEvent then offers commands to the base class, to the built-in
 * commands and last to the handler map. Idle cycles repeat the command switching and drop closed
 * windows from the registry. Other subsystems are reached through std::function hooks. The
 * constructor fills the calendar hooks and the directory before initialize(), and the destructor
 * takes the outside callbacks back.
 */
#include "app/main_application.h"

#include <algorithm>
#include <memory>

#include "app/calendar_commands.h"
#include "app/hint_status_line.h"
#include "calendar/calendar_dialogs.h"
#include "app/info_line_dialog.h"
#include "app/info_line_view.h"
#include "app/menu_tables.h"
#include "app/window_list_dialog.h"
#include "common/out_of_memory.h"
#include "common/prompter.h"
#include "platform/cp437.h"
#include "platform/system_info.h"
#include "textui/chdir_dialog.h"

namespace app {

using namespace textui;

namespace {

// The history list of the directory names typed in "Verzeichnis wechseln".
constexpr std::uint8_t changeDirHistory = 2;

// Calls itself for the entries of a submenu, so the table may nest to any depth. A command entry
// leaves the switch and is built by the last line, the only place where hot key, command and key
// hint count. For a separator all other fields are ignored.
MenuItem toMenuItem(const MenuItemDef& def) {
  switch (def.kind) {
    case MenuItemDef::Kind::separator: return separatorLine();
    case MenuItemDef::Kind::submenu: {
      std::vector<MenuItem> items;
      for (const auto& i : def.items) items.push_back(toMenuItem(i));
      return subMenu(def.text, def.helpCtx, std::move(items));
    }
    case MenuItemDef::Kind::command: break;
  }
  return menuItem(def.text, def.command, def.hotKey, def.helpCtx, def.keyHint);
}

// The commands whose windows, dialogs and jobs are not built yet: greyed in the
// menus and the status line, their keys give nothing. Each group names what it waits
// for; whoever builds a command removes its line here. Every part is built now.
std::set<Command> commandsNotYetBuilt() { return {}; }

}  // namespace

// Each bar entry is itself a submenu holding the converted entries of one table menu. Order is
// kept, so the bar shows the menus as menuBarTable lists them.
Menu programMenu(bool monochrome) {
  Menu bar;
  for (const auto& menu : menuBarTable(monochrome)) {
    std::vector<MenuItem> items;
    for (const auto& i : menu.items) items.push_back(toMenuItem(i));
    bar.items.push_back(subMenu(menu.title, menu.helpCtx, std::move(items)));
  }
  return bar;
}

// The order of steps matters: programDirectory_ must be set before initStatusLine reads it, and
// command switching follows initialize(). The lambdas capture this, so the object must not move or
// go away while they are installed.
MainApplication::MainApplication(std::unique_ptr<Backend> backend, bool infoLineOn)
    : Application(std::move(backend)), wantInfoLine_(infoLineOn) {
  // On failure the path is emptied, so the status line gets an empty string and not a partial
  // result.
  if (platform::programDirectory(programDirectory_) != platform::dosOk) programDirectory_.clear();
  hooks.calendarLoaded = [this] { return !calendars.empty(); };
  hooks.hasMainCalendar = [this] { return calendars.mainCalendar() != nullptr; };
  hooks.saveChangedCalendars = [this] { calendars.offerToSaveModified(); };
  calendars.closeWindowsOf = [this](calendar::CalendarDefinition* c) { closeWindowsOf(c); };
  notYetBuilt = commandsNotYetBuilt();
  initialize();
  common::setOutOfMemoryHandler([this] { outOfMemory(); });

  // No calendar yet: the calendar commands are off until one is loaded.
  CommandSwitch groups = evaluateCommandGroups(commandGroupState());
  // Only the disable half is applied here; updateCommandGroups applies both halves, at the latest
  // in the first getEvent.
  for (int c = 0; c < 256; ++c)
    if (groups.disable.test(static_cast<std::size_t>(c))) disableCommand(static_cast<Command>(c));
  if (screenKind() == ScreenKind::monochrome) disableCommand(cmVideoMode);
  for (Command c : notYetBuilt) disableCommand(c);
  // Keeps what is greyed now, so that updateCommandGroups can later tell which commands have left
  // notYetBuilt.
  greyed_ = notYetBuilt;
  if (wantInfoLine_) setInfoLine(true);
  disableCommand(cmDeleteNote);
  disableCommand(cmEditNote);
  disableCommand(cmNewNoteNumber);
}

// The body runs while the members still exist, so the undo functions may still reach hooks,
// calendars and windows. The memory handler must be cleared because it captures this.
MainApplication::~MainApplication() {
  for (auto& undo : atDestruction)
    if (undo) undo();
  common::setOutOfMemoryHandler({});
}

// The lower edge is exclusive. On a screen of 25 rows the desktop runs from y = 1 to 24, which is
// 23 rows; with the info line it ends at 23 and has 22.
Rect MainApplication::desktopArea(bool withInfoLine) const {
  Rect r = getExtent();
  r.a.y += 1;  // the menu bar
  r.b.y -= 1;  // the status line
  if (withInfoLine) r.b.y -= 1;
  return r;
}

// Starts at full height whatever wantInfoLine_ says; setInfoLine shrinks the desktop afterwards.
// The rectangle passed in is not used.
std::unique_ptr<Desktop> MainApplication::initDesktop(const Rect&) {
  auto desktop = std::make_unique<Desktop>(desktopArea(false));
  desktop->helpCtx = hcDesktop;
  return desktop;
}

std::unique_ptr<MenuBar> MainApplication::initMenuBar(const Rect& r) {
  Rect line = r;
  line.b.y = line.a.y + 1;
  return std::make_unique<MenuBar>(line, programMenu(screenKind() == ScreenKind::monochrome));
}

std::unique_ptr<StatusLine> MainApplication::initStatusLine(const Rect& r) {
  Rect line = r;
  line.a.y = line.b.y - 1;
  return std::make_unique<HintStatusLine>(line, programStatusDefs(), programDirectory_);
}

// Gives null when there is no status line or it has another type, so callers must test the result.
HintStatusLine* MainApplication::hintStatusLine() const {
  return dynamic_cast<HintStatusLine*>(statusLine());
}

void MainApplication::showWaitNotice(HelpContext context) {
  if (auto* s = hintStatusLine()) s->showWaitNotice(context);
  redraw();
}

void MainApplication::showWaitNoticeText(std::string_view text) {
  if (auto* s = hintStatusLine()) s->showWaitNoticeText(text);
  redraw();
}

void MainApplication::hideWaitNotice() {
  if (auto* s = hintStatusLine()) s->hideWaitNotice();
  redraw();
}

// Does nothing when the state is already right or no desktop exists. The desktop is resized first,
// so its last row is free before the info line goes in.
void MainApplication::setInfoLine(bool on) {
  if (on == infoLineOn() || desktop() == nullptr) return;
  desktop()->changeBounds(desktopArea(on));
  if (on) {
    // Takes the row just given up: with 25 rows the full desktop ends at 24, so the info line
    // covers row 23, directly above the status line.
    Rect r = desktopArea(false);
    r.a.y = r.b.y - 1;
    infoLine_ = insert(std::make_unique<InfoLineView>(r));
  } else {
    remove(infoLine_);
    infoLine_ = nullptr;
  }
  drawView();
}

// Takes ownership and returns a plain pointer, or null for a missing or refused window.
// Reconciling first lets numbers of windows closed meanwhile be used again. The pointer is saved
// before the move empties the unique_ptr.
Window* MainApplication::openWindow(std::unique_ptr<Window> window) {
  if (!window) return nullptr;
  if (desktop() != nullptr) registry_.reconcile(*desktop());
  Window* w = window.get();
  registry_.enter(w);
  if (insertWindow(std::move(window)) == nullptr) {
    registry_.leave(w);  // not accepted: the window is gone already
    return nullptr;
  }
  return w;
}

// Collects a fresh snapshot without changing anything. Unset hooks count as false, and without
// windowKind a focused window counts as "other".
CommandGroupState MainApplication::commandGroupState() const {
  CommandGroupState s;
  s.calendarLoaded = hooks.calendarLoaded && hooks.calendarLoaded();
  s.hasMainCalendar = hooks.hasMainCalendar && hooks.hasMainCalendar();
  s.helpDialogRunning = helpInUse;
  View* focused = desktop() != nullptr ? desktop()->current() : nullptr;
  // The desktop's background can be the current view when no window is open; it must count as no
  // focus.
  if (focused != nullptr && focused == desktop()->background()) focused = nullptr;
  if (focused == nullptr) {
    s.focused = FocusedWindowKind::none;
  } else {
    s.focused = hooks.windowKind ? hooks.windowKind(focused) : FocusedWindowKind::other;
    // Overrides the answer of windowKind. It comes before the list test, so the help window is not
    // asked for list entries.
    if (focused == helpWindow) s.focused = FocusedWindowKind::help;
    s.listNotEmpty = s.focused == FocusedWindowKind::appointmentList && hooks.listNotEmpty &&
                     hooks.listNotEmpty(focused);
  }
  return s;
}

void MainApplication::idle() {
  Application::idle();
  if (desktop() != nullptr) {
    registry_.reconcile(*desktop());
    auto windows = desktop()->windows();
    // Forgets a help window that has left the desktop. This has to precede updateCommandGroups,
    // which compares the focused view with this pointer.
    if (std::find(windows.begin(), windows.end(), helpWindow) == windows.end()) helpWindow = nullptr;
  }
  updateCommandGroups();
  if (infoLine_ != nullptr) infoLine_->drawView();  // the clock runs
}

void MainApplication::updateCommandGroups() {
  // A command taken off the list while the program runs comes back on; the groups
  // below and the list window (its note commands) switch it from then on.
  for (Command c : greyed_)
    if (notYetBuilt.count(c) == 0 && (c < cmDeleteNote || c > cmNewNoteNumber)) enableCommand(c);
  greyed_ = notYetBuilt;
  if (screenKind() == ScreenKind::monochrome) disableCommand(cmVideoMode);
  CommandSwitch groups = evaluateCommandGroups(commandGroupState());
  // Enabling runs before disabling, so a command set in both halves ends up off. The notYetBuilt
  // pass comes last and overrides both.
  for (int c = 0; c < 256; ++c)
    if (groups.enable.test(static_cast<std::size_t>(c))) enableCommand(static_cast<Command>(c));
  for (int c = 0; c < 256; ++c)
    if (groups.disable.test(static_cast<std::size_t>(c))) disableCommand(static_cast<Command>(c));
  for (Command c : notYetBuilt) disableCommand(c);
}

void MainApplication::getEvent(Event& event) {
  // Keys typed before the first idle cycle find the commands already switched.
  if (!groupsApplied_) {
    updateCommandGroups();
    groupsApplied_ = true;
  }
  Application::getEvent(event);
  // Keys and clicks typed ahead reach the program without an idle cycle between
  // them: a window opened by the one before (a list shown at start) must already
  // have its commands on, or the next key would find them greyed and be lost.
  if (event.what == evKeyDown || event.what == evMouseDown) updateCommandGroups();
  // A window that switches commands on as its focus moves (the list's note commands)
  // never brings a greyed one back between two idle cycles.
  for (Command c : notYetBuilt) disableCommand(c);
  // The press is replaced, not acted on here: the command is put back as a new event and the click
  // is cleared, so no window sees it. With rightButtonCommand 0 the click passes unchanged.
  if (event.what == evMouseDown && (event.mouse.buttons & mbRightButton) != 0 &&
      !event.mouse.doubleClick && rightButtonCommand != 0) {
    Event command;
    command.what = evCommand;
    command.message.command = rightButtonCommand;
    putEvent(command);
    clearEvent(event);
  } else if (event.what == evCommand && event.message.command == cmHelp && hooks.helpAvailable &&
             hooks.helpAvailable()) {
    clearEvent(event);
    dispatchHelp();
  }
}

// Chooses one of three ways: a topic inside the running help dialog, the help window on the
// desktop, or the modal dialog for every other context.
void MainApplication::dispatchHelp() {
  HelpContext context = currentHelpCtx();
  if (helpInUse) {  // help on using help, in the dialog that runs
    if (hooks.showHelpTopic && helpDialog != nullptr) hooks.showHelpTopic(helpDialog, hcHelpWindow);
    return;
  }
  if (context == hcDesktop || (context >= hcAppointmentList && context <= hcHelpWindow)) {
    // A window that answers the broadcast is reused and brought to the front, so a second one is
    // made only when none answers.
    View* found = desktop() != nullptr ? message(desktop(), evBroadcast, cmFindHelpWindow) : nullptr;
    if (found != nullptr) {
      if (hooks.showHelpTopic) hooks.showHelpTopic(found, context);
      found->select();
      helpWindow = found;
    } else if (hooks.makeHelpWindow) {
      helpWindow = openWindow(hooks.makeHelpWindow(context));
    }
    return;
  }
  // Stays set while the dialog runs, so a further help key takes the first branch and
  // commandGroupState reports the dialog.
  helpInUse = true;
  if (hooks.runHelpDialog) hooks.runHelpDialog(context);
  helpInUse = false;
}

void MainApplication::closeWindowsOf(const calendar::CalendarDefinition* calendar) {
  if (desktop() == nullptr) return;
  auto* payload = const_cast<calendar::CalendarDefinition*>(calendar);
  // Asks again after each destroyed window, since several may show the same calendar. With three
  // such windows the loop destroys three and ends on the fourth, unanswered broadcast.
  while (View* window = message(desktop(), evBroadcast, cmWhoShowsCalendar, payload)) {
    // Guards the destroy call: an answer from the desktop itself or from a view outside it ends
    // the loop.
    if (window == desktop() || !desktop()->contains(window)) break;  // answered by no window
    desktop()->destroy(window);
  }
}

// The desktop is saved first, while its windows are still there. The two hooks return nothing, so
// only a window that refuses to close can stop the quitting.
bool MainApplication::quitHandling() {
  if (config.desktopAutoStore && hooks.saveDesktop) hooks.saveDesktop();
  if (hooks.saveChangedCalendars) hooks.saveChangedCalendars();
  return closeAllWindows();
}

bool MainApplication::closeAllWindows() {
  if (desktop() == nullptr) return true;
  for (View* view : desktop()->windows()) {
    // Windows already handled stay destroyed when a later one refuses. The registry is then
    // brought up to date by the next idle cycle or openWindow.
    if (!view->valid(cmClose)) return false;
    desktop()->destroy(view);  // agreed: closed as the close command would
    if (view == helpWindow) helpWindow = nullptr;
  }
  registry_.reconcile(*desktop());  // their numbers are free again
  return true;
}

// A refused quit is cleared here and never reaches the base class. Other events go to the base
// class first; only what is still a command afterwards is tried here.
void MainApplication::handleEvent(Event& event) {
  if (event.what == evCommand && event.message.command == cmQuit && !quitHandling()) {
    clearEvent(event);
    return;
  }
  Application::handleEvent(event);
  if (event.what != evCommand) return;
  Command command = event.message.command;
  if (handleOwnCommand(command)) {
    clearEvent(event);
    return;
  }
  auto handler = commandHandlers.find(command);
  if (handler == commandHandlers.end() || !handler->second) return;
  // The event is cleared before the handler runs, so it counts as used whatever the handler does.
  clearEvent(event);
  handler->second();
}

// True means the command is used up. False passes it on to commandHandlers, which also happens for
// the calculator and ASCII table while their hooks are unset.
bool MainApplication::handleOwnCommand(Command command) {
  switch (command) {
    case cmAbout:
      showAbout();
      return true;
    case cmChooseCalendar:
      chooseCalendarCommand(*this);
      return true;
    case cmSaveCalendar:
      saveCalendarCommand(*this);
      return true;
    case cmRemoveCalendar:
      removeCalendarCommand(*this);
      return true;
    case cmLoadCalendar:
      loadCalendarCommand(*this);
      return true;
    case cmSaveCalendarAs:
      saveCalendarAsCommand(*this);
      return true;
    case cmNewCalendar:
      calendar::newCalendarCommand(calendars);
      return true;
    case cmWindowList:
      runWindowListDialog(*this);
      return true;
    case cmStatusLine:
      runInfoLineDialog(*this, hooks.saveColourFile);
      return true;
    case app::cmChangeDir:  // 1058, not the dialog's own reply
      textui::changeDirectoryDialog(changeDirHistory);
      return true;
    case cmCalculator:
      if (!hooks.makeCalculator) return false;  // not there yet
      openSingleTool(cmFindCalculator, hcCalculator, hooks.makeCalculator);
      return true;
    case cmAsciiTable:
      if (!hooks.makeAsciiTable) return false;
      openSingleTool(cmFindAsciiTable, hcAsciiTable, hooks.makeAsciiTable);
      return true;
    default:
      return false;
  }
}

// Keeps one window per tool: whoever answers the question broadcast is selected, otherwise a new
// one is made. A factory that returns null leaves the desktop unchanged.
void MainApplication::openSingleTool(Command question, HelpContext context,
                                     const std::function<std::unique_ptr<Window>()>& make) {
  View* open = desktop() != nullptr ? message(desktop(), evBroadcast, question) : nullptr;
  if (open != nullptr) {
    open->select();
    return;
  }
  if (!make) return;
  std::unique_ptr<Window> window = make();
  if (!window) return;
  window->helpCtx = context;
  openWindow(std::move(window));
}

void MainApplication::showAbout() {
  // The _cp suffix on the last piece applies to the whole joined literal, so all lines are
  // converted together.
  common::prompter().showMessage(common::MessageKind::information,
                                 "\x03Molvenda V5.01\r\x03Persönliche Terminverwaltung\r\r\x03"
                                 "Neufassung für Linux-Terminals"_cp,
                                 common::buttonOK);
}

// Reached through the handler installed in the constructor as well as by virtual call.
void MainApplication::outOfMemory() {
  common::prompter().showMessage(common::MessageKind::error,
                                 "Die Kapazität des Hauptspeichers reicht für diese Operation nicht aus!"_cp,
                                 common::buttonOK);
}

}  // namespace app
