/*
 * Shows a calendar's weekday names, month names or holidays in one window class and lets the user
 * edit them. The buttons send broadcasts, which handleEvent turns into renaming, inserting,
 * deleting or defining; these change the calendar, redraw the list and have the edit announced to
 * other views. The list view holds no copy of the names but reads them from the calendar, so its
 * range must be refreshed whenever the number of entries changes. Windows keep a pointer to the
 * calendar, which must outlive them.
 */
#include "calendar/name_list_window.h"

#include <algorithm>
#include <new>

#include "calendar/calendar_broadcasts.h"
#include "calendar/calendar_window_title.h"
#include "calendar/holiday_rule_dialog.h"
#include "common/out_of_memory.h"
#include "platform/cp437.h"
#include "textui/application.h"
#include "textui/button.h"
#include "textui/dialog.h"
#include "textui/input_line.h"
#include "textui/label.h"
#include "textui/scroll_bar.h"

namespace calendar {

namespace {

using textui::Rect;

// The windows' colours are the application's entries 74-91 ("Kal. ändern"), laid
// out like a dialog's, so that the controls find theirs: frame, scroll bar, texts,
// labels and buttons in 1-15, the list in 26-29.
constexpr char kNameListPalette[] =
    "\x4A\x4B\x4C\x4D\x4E\x4F\x50\x51\x52\x53\x54\x55\x56\x57\x58\x4F"
    "\x4F\x4F\x4F\x4F\x4F\x4F\x4F\x4F\x4F\x59\x5A\x5B\x59\x4F\x4F\x4F";

// The suffix completes the window title and is also what name_list_kinds.cpp reads back to find
// the kind, so a changed ending must be changed there too.
struct KindFacts {
  const char* suffix;
  const char* label;
  textui::HelpContext list, edit;
};

// Holidays leave the switch and use the return below it, which gives the function a result on
// every path.
KindFacts factsOf(NameListKind kind) {
  switch (kind) {
    case NameListKind::weekdays: return {" (Wt)", "Wochentag:", 1190, 1191};
    case NameListKind::months: return {" (M)", "Monat:", 1195, 1196};
    case NameListKind::holidays: break;
  }
  return {" (F)", "~F~eiertag:", 1200, 1203};
}

constexpr textui::HelpContext hcNewHoliday = 1201, hcDeleteHoliday = 1202, hcDefineHoliday = 1205,
                              hcNameInput = 1327;
constexpr std::size_t maxNameLength = 255;

// With bfBroadcast the button sends its command as a broadcast to its owner. The window's
// handleEvent acts on broadcasts only, so a button made without this flag would have no effect
// there.
std::unique_ptr<textui::Button> button(const Rect& r, std::string_view text, textui::Command command,
                                       textui::HelpContext help, std::uint8_t flags = textui::bfBroadcast) {
  auto b = std::make_unique<textui::Button>(r, std::string(text), command, flags);
  b->helpCtx = help;
  return b;
}

// The rename box's frame keeps the file name and the kind visible.
class NameDialog : public textui::Dialog {
 public:
  using Dialog::Dialog;
  std::string getTitle(int maxSize) const override { return fitCalendarTitle(title, maxSize); }
};

}  // namespace

// The address of the calendar's own list serves as an identity: it differs for each calendar and
// kind, so a window can recognise a search for itself by comparing pointers. The result is not
// meant to be read through.
const void* nameListOf(const CalendarDefinition& cal, NameListKind kind) {
  switch (kind) {
    case NameListKind::weekdays: return &cal.weekdayNames();
    case NameListKind::months: return &cal.monthNames();
    case NameListKind::holidays: break;
  }
  return &cal.holidayRules();
}

// ---- the list

NameListView::NameListView(const Rect& bounds, CalendarDefinition& cal, NameListKind kind, textui::ScrollBar* bar)
    : ListViewer(bounds, 1, nullptr, bar), calendar_(&cal), kind_(kind) {
  refresh();
  if (range() > 0) focusItem(0);
}

int NameListView::count() const {
  switch (kind_) {
    case NameListKind::weekdays: return static_cast<int>(calendar_->weekdayNames().size());
    case NameListKind::months: return static_cast<int>(calendar_->monthNames().size());
    case NameListKind::holidays: break;
  }
  return static_cast<int>(calendar_->holidayRules().size());
}

// The range is set first, so that focusing the old position again works against the new number of
// entries, for instance after the last one was deleted.
void NameListView::refresh() {
  setRange(count());
  if (range() > 0) focusItemNum(focused());
}

std::string NameListView::getText(int item, int maxLen) const {
  if (item < 0 || item >= count()) return {};
  const auto i = static_cast<std::size_t>(item);
  const std::string& name = kind_ == NameListKind::weekdays ? calendar_->weekdayNames()[i]
                            : kind_ == NameListKind::months ? calendar_->monthNames()[i]
                                                            : calendar_->holidayRules()[i].name;
  // A negative length is raised to 0 before the cast, since it would otherwise become a huge
  // unsigned number and return the whole name.
  return name.substr(0, static_cast<std::size_t>(std::max(0, maxLen)));
}

void NameListView::handleEvent(textui::Event& event) {
  // Left and right move through the names like up and down.
  if (event.what == textui::evKeyDown && (event.key.keyCode == textui::kbLeft || event.key.keyCode == textui::kbRight)) {
    focusItemNum(focused() + (event.key.keyCode == textui::kbLeft ? -1 : 1));
    // The event is cleared so that the base class or the window does not act on the same key
    // again.
    clearEvent(event);
    return;
  }
  ListViewer::handleEvent(event);
}

// ---- the window

NameListWindow::NameListWindow(CalendarDefinition& cal, NameListKind kind)
    : Window(Rect(0, 0, kWidth, kHeight), cal.fileName() + factsOf(kind).suffix), calendar_(&cal), kind_(kind) {
  options |= textui::ofCentered;
  options = static_cast<std::uint16_t>(options & ~textui::ofTileable);
  flags = textui::wfMove | textui::wfClose;
  const KindFacts facts = factsOf(kind);
  helpCtx = facts.list;
  // The scroll bar comes first because the list view takes its pointer, and the label after the
  // list, which it refers to.
  auto* bar = insert(std::make_unique<textui::ScrollBar>(Rect(22, 3, 23, 12)));
  list_ = insert(std::make_unique<NameListView>(Rect(2, 3, 22, 12), cal, kind, bar));
  list_->helpCtx = facts.list;
  insert(std::make_unique<textui::Label>(Rect(2, 2, 22, 3), facts.label, list_));
  // This is the default button, so pressing Enter in the window ends in a rename.
  insert(button(Rect(24, 4, 34, 6), "~E~dit", cmRenameEntry, facts.edit, textui::bfBroadcast | textui::bfDefault));
  // Weekday and month names can only be renamed here; adding, deleting and defining entries exist
  // for holidays alone.
  if (kind == NameListKind::holidays) {
    insert(button(Rect(15, 1, 22, 3), "~N~eu", cmNewHoliday, hcNewHoliday));
    insert(button(Rect(23, 1, 34, 3), "Lö~s~chen"_cp, cmDeleteHoliday, hcDeleteHoliday));
    insert(button(Rect(24, 10, 34, 12), "La~g~e", cmDefineHoliday, hcDefineHoliday));
  }
  list_->select();
}

std::string NameListWindow::getTitle(int maxSize) const { return fitCalendarTitle(title, maxSize); }

textui::Palette NameListWindow::getPalette() const { return textui::Palette(kNameListPalette, 32); }

// To be called after each change this window makes to the entries: it fits the range to the new
// count before drawing and tells other views last, when the calendar and this list already agree.
void NameListWindow::changed() {
  list_->refresh();
  list_->drawView();
  announceCalendarEdit(*calendar_);
}

void NameListWindow::renameFocused() {
  const int item = list_->focused();
  if (item < 0 || item >= list_->count()) return;
  const std::string old = list_->getText(item, static_cast<int>(maxNameLength));
  std::optional<std::string> name = askNewName(title, old);
  // Cancelling or confirming the same text ends here, so neither counts as an edit and nothing is
  // announced.
  if (!name || *name == old) return;
  const auto i = static_cast<std::size_t>(item);
  switch (kind_) {
    case NameListKind::weekdays:
      calendar_->setWeekdayName(item, *name);
      break;
    case NameListKind::months:
      // Months are numbered from 1 but list entries from 0: the first entry sets month 1.
      calendar_->setMonthName(item + 1, *name);
      break;
    case NameListKind::holidays: {
      // The entry is copied and written back with just its name changed, which keeps its rule
      // record.
      HolidayRule rule = calendar_->holidayRules()[i];
      rule.name = *name;
      calendar_->replaceRule(i, std::move(rule));
      break;
    }
  }
  changed();
}

void NameListWindow::insertHoliday() {
  if (kind_ != NameListKind::holidays) return;
  // In an empty list the focus may not point at an entry; a negative position becomes 0, so the
  // first holiday can still be inserted.
  const auto at = static_cast<std::size_t>(std::max(0, list_->focused()));
  // The count is remembered because a refused insertion shows only in an unchanged list size.
  const std::size_t before = calendar_->holidayRules().size();
  try {
    // A new holiday starts with a default rule record and a single blank as its name.
    calendar_->insertRule(at, HolidayRule{HolidayRuleRecord{}, " "});
  } catch (const std::bad_alloc&) {
    common::reportOutOfMemory();
    return;
  }
  if (calendar_->holidayRules().size() == before) return;  // the list is full
  changed();
  // The focus is set after changed() has widened the range, so that the new entry can be reached
  // even if it is the only one.
  list_->focusItemNum(static_cast<int>(at));
}

void NameListWindow::deleteHoliday() {
  if (kind_ != NameListKind::holidays) return;
  const int item = list_->focused();
  if (item < 0 || item >= list_->count()) return;
  // The entry goes at once, without asking. changed() then brings the focus back into the shorter
  // list.
  calendar_->removeRule(static_cast<std::size_t>(item));
  changed();
}

void NameListWindow::defineHoliday() {
  if (kind_ != NameListKind::holidays) return;
  const int item = list_->focused();
  if (item < 0 || item >= list_->count()) return;
  // editHolidayRule announces the edit itself, so redrawing is enough; calling changed() here
  // would announce it twice.
  if (editHolidayRule(*calendar_, static_cast<std::size_t>(item))) list_->drawView();
}

void NameListWindow::handleEvent(textui::Event& event) {
  // The controls see the event first. Enter is handled below only if none of them has used it up.
  Window::handleEvent(event);
  if (event.what == textui::evKeyDown && event.key.keyCode == textui::kbEnter) {
    // Enter presses the default button, as in a dialog.
    clearEvent(event);
    // The default button answers this broadcast and sends its own command, here cmRenameEntry,
    // back to the window.
    message(this, textui::evBroadcast, textui::cmDefault, nullptr);
    return;
  }
  if (event.what != textui::evBroadcast) return;
  // The pointer is fetched before any clearEvent, which may overwrite it in the event.
  void* info = event.message.infoPtr;
  switch (event.message.command) {
    case cmRenameEntry:
      clearEvent(event);
      renameFocused();
      return;
    case cmNewHoliday:
      clearEvent(event);
      insertHoliday();
      return;
    case cmDeleteHoliday:
      clearEvent(event);
      deleteHoliday();
      return;
    case cmDefineHoliday:
      clearEvent(event);
      defineHoliday();
      return;
    case textui::cmListItemSelected:
      // Choosing an entry in this window's own list renames it; a selection sent by another list
      // is ignored.
      if (info == list_) {
        clearEvent(event);
        renameFocused();
      }
      return;
    case cmFindNameList:
      // Clearing the event with this window as the answer makes message() return it to the sender,
      // which is how editNameList finds an open window.
      if (info == nameListOf(*calendar_, kind_)) event.clear(this);
      return;
    case cmCalendarQuery:
      if (info == calendar_) event.clear(this);
      return;
    case cmCalendarEdited:
      // Answers edits made elsewhere to the same calendar; the number of holidays may have
      // changed, so the range is refreshed before drawing.
      if (info == calendar_) {
        list_->refresh();
        list_->drawView();
      }
      return;
    default:
      return;
  }
}

// ---- the rename box

std::optional<std::string> askNewName(const std::string& windowTitle, const std::string& name) {
  // Without a running application the result is the same as after cancelling: no name.
  textui::Application* app = textui::Application::current();
  if (app == nullptr) return std::nullopt;
  NameDialog dialog(Rect(45, 6, 76, 15), windowTitle);
  // The input takes as many characters as renameFocused asks the list for, so a name cut to that
  // length fits completely.
  auto* input = dialog.insert(std::make_unique<textui::InputLine>(Rect(9, 2, 29, 3), maxNameLength));
  input->helpCtx = hcNameInput;
  dialog.insert(std::make_unique<textui::Label>(Rect(2, 2, 9, 3), "~N~ame:", input));
  auto ok = std::make_unique<textui::Button>(Rect(4, 5, 14, 7), "O~K~", textui::cmOK, textui::bfDefault);
  ok->helpCtx = 1300;
  dialog.insert(std::move(ok));
  dialog.insert(textui::backButton(Rect(16, 5, 26, 7)));
  input->setText(name);
  input->select();
  if (app->executeDialog(dialog) != textui::cmOK) return std::nullopt;
  // The text is copied into the result before the dialog and its input go out of scope.
  return input->text();
}

// ---- the commands

textui::Window* editNameList(CalendarDefinition& cal, NameListKind kind, const EditWindowOpener& open) {
  textui::Application* app = textui::Application::current();
  if (app == nullptr || app->desktop() == nullptr) return nullptr;
  // Asks the open windows whether one of them already shows this list. The const_cast only fits
  // the address into the message; the receiving window compares it and does not write through it.
  textui::View* shown = textui::message(app->desktop(), textui::evBroadcast, cmFindNameList,
                                        const_cast<void*>(nameListOf(cal, kind)));
  // The cast gives null both when nobody answered and when some other kind of view did, and in
  // either case a new window is made.
  if (auto* window = dynamic_cast<NameListWindow*>(shown)) {
    window->select();
    return window;
  }
  auto window = common::makeOrReport<NameListWindow>(cal, kind);
  if (!window) return nullptr;
  // A given opener receives ownership of the window and decides where it goes; otherwise the
  // application inserts it.
  if (open) return open(std::move(window));
  return app->insertWindow(std::move(window));
}

textui::Window* editWeekdayNames(CalendarDefinition& cal, const EditWindowOpener& open) {
  return editNameList(cal, NameListKind::weekdays, open);
}
textui::Window* editMonthNames(CalendarDefinition& cal, const EditWindowOpener& open) {
  return editNameList(cal, NameListKind::months, open);
}
textui::Window* editHolidays(CalendarDefinition& cal, const EditWindowOpener& open) {
  return editNameList(cal, NameListKind::holidays, open);
}

// A null view gives false, because dynamic_cast passes null through.
bool isNameListWindow(const textui::View* view) { return dynamic_cast<const NameListWindow*>(view) != nullptr; }

}  // namespace calendar
