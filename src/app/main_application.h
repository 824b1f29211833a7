// The one application object: menus, status line with hints, info line, command
// groups, help-key dispatch, window registry with the window numbers, tile and
// cascade, the application's own commands and the quit handling.
//
// What belongs to other subsystems reaches the application through hooks and
// command handlers, which the wiring fills as those subsystems arrive; an unset hook
// does nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/app_config.h"
#include "app/command_groups.h"
#include "app/commands.h"
#include "app/window_registry.h"
#include "calendar/calendar_set.h"
#include "textui/application.h"

namespace printing {
class Printer;
}

namespace app {

class HintStatusLine;
class InfoLineView;

struct ApplicationHooks {
  // Calendars (the calendar set).
  std::function<bool()> calendarLoaded;
  std::function<bool()> hasMainCalendar;
  // Asks to save every changed calendar (quit handling).
  std::function<void()> saveChangedCalendars;
  // Saves the desktop file (quit handling when configured).
  std::function<void()> saveDesktop;
  // What a desktop window is, and whether an appointment list shows entries.
  std::function<FocusedWindowKind(textui::View*)> windowKind;
  std::function<bool(textui::View*)> listNotEmpty;
  // Help: whether the help file can be reached, a new help window for a context,
  // showing a context in an existing help window, and the modal help dialog.
  std::function<bool()> helpAvailable;
  std::function<std::unique_ptr<textui::Window>(textui::HelpContext)> makeHelpWindow;
  std::function<void(textui::View*, textui::HelpContext)> showHelpTopic;
  std::function<void(textui::HelpContext)> runHelpDialog;
  // The tools, one of each at most: a new calculator or ASCII table window.
  std::function<std::unique_ptr<textui::Window>()> makeCalculator;
  std::function<std::unique_ptr<textui::Window>()> makeAsciiTable;
  // Keeps the settings of the colour file (after the "Statuszeile" dialog).
  std::function<void()> saveColourFile;
};

class MainApplication : public textui::Application {
 public:
  // infoLineOn: the built-in default is on (the colour file may switch it).
  MainApplication(std::unique_ptr<textui::Backend> backend, bool infoLineOn = true);
  ~MainApplication() override;

  AppConfig config;
  // The loaded calendars with the main and secondary one.
  calendar::CalendarSet calendars;
  // Filled with the calendar set, the window registry and the application's own
  // steps; the wiring may replace any of them.
  ApplicationHooks hooks;
  // Commands carried out by other subsystems, by number.
  std::map<textui::Command, std::function<void()>> commandHandlers;
  // Run when the application goes, before anything of it is destroyed (hooks of
  // other subsystems that point into it are taken back here).
  std::vector<std::function<void()>> atDestruction;
  // Commands whose windows and jobs are not part of this program yet: greyed
  // whatever the command groups say. The list, grouped by what each waits for, is
  // commandsNotYetBuilt() in main_application.cpp; whoever builds a command removes
  // it there.
  std::set<textui::Command> notYetBuilt;
  // The printer driver, print settings and printer channel (set by the wiring).
  std::shared_ptr<printing::Printer> printer;
  // The command a right-button press gives (0: none; 1001, 123, 1005 or 117),
  // anywhere on the screen, over a list window too; built in: the calendar window.
  textui::Command rightButtonCommand = cmShowCalendar;
  // The other mouse settings of the colour file: the double-click delay in timer
  // ticks, the button swap, and the file's reserved word (written back as read).
  struct MouseSettings {
    int doubleClickTicks = 8;
    bool swapButtons = false;
    std::uint16_t reserved = 0;
  } mouse;

  // Puts a window on the desktop: it enters the registry and gets its number.
  textui::Window* openWindow(std::unique_ptr<textui::Window> window);
  WindowRegistry& windowRegistry() { return registry_; }

  // Info line on or off: the desktop gives up or takes back its last line.
  void setInfoLine(bool on);
  bool infoLineOn() const { return infoLine_ != nullptr; }
  InfoLineView* infoLine() const { return infoLine_; }

  HintStatusLine* hintStatusLine() const;
  void showWaitNotice(textui::HelpContext context);
  void showWaitNoticeText(std::string_view text);
  void hideWaitNotice();

  // Removes and destroys every desktop window that shows the calendar.
  void closeWindowsOf(const calendar::CalendarDefinition* calendar);

  // The quit handling: desktop save when configured, calendar save questions,
  // closing the windows from the front. False when a window refused to close.
  bool quitHandling();
  // Closes the desktop's windows from the front one, each as the close command would
  // when it agrees; false at the first that refuses (the ones behind it stay).
  bool closeAllWindows();

  textui::View* helpWindow = nullptr;
  textui::View* helpDialog = nullptr;  // set by the help dialog while it runs
  bool helpInUse = false;

  std::unique_ptr<textui::Desktop> initDesktop(const textui::Rect& r) override;
  std::unique_ptr<textui::MenuBar> initMenuBar(const textui::Rect& r) override;
  std::unique_ptr<textui::StatusLine> initStatusLine(const textui::Rect& r) override;
  void getEvent(textui::Event& event) override;
  void handleEvent(textui::Event& event) override;
  void idle() override;
  void outOfMemory() override;

  // The state the command groups are evaluated from.
  CommandGroupState commandGroupState() const;

 private:
  void dispatchHelp();
  void updateCommandGroups();
  bool handleOwnCommand(textui::Command command);
  void showAbout();
  void openSingleTool(textui::Command question, textui::HelpContext context,
                      const std::function<std::unique_ptr<textui::Window>()>& make);
  textui::Rect desktopArea(bool withInfoLine) const;

  bool wantInfoLine_;
  bool groupsApplied_ = false;
  std::set<textui::Command> greyed_;  // what notYetBuilt held at the last idle cycle
  InfoLineView* infoLine_ = nullptr;
  WindowRegistry registry_;
  std::string programDirectory_;
};

// Builds the framework's menu from the menu tables.
textui::Menu programMenu(bool monochrome);

}  // namespace app
