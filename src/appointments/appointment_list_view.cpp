/*
 * Shows a sorted appointment list, turns keys and double clicks into commands, and keeps the list
 * in step with its file through broadcasts. A changed appointment is removed by record number and
 * a stored one is inserted again at its new place. Each change of focus or content is passed to
 * the owner's views with cmListViewChanged. Some broadcasts are questions, and clearing the event
 * is the answer yes. The view owns its list and gives the file back to the loaded files when it is
 * destroyed.
 */
#include "appointments/appointment_list_view.h"

#include <cstdio>

#include "appointments/appointment_detail_panel.h"
#include "appointments/appointment_hooks.h"
#include "appointments/appointment_list_window.h"
#include "appointments/appointment_notices.h"
#include "appointments/appointment_store.h"
#include "appointments/loaded_files.h"
#include "appointments/today_list.h"
#include "common/search_pattern.h"
#include "textui/application.h"
#include "textui/keys.h"

namespace appointments {

namespace {
// Normal (active and inactive), focused, selected, divider: the window's
// "Text normal" and "Text selektiert".
constexpr char kListPalette[] = "\x06\x06\x07\x07\x06";
constexpr std::uint8_t kMarkChar = 251;  // √
constexpr int kTextColumn = 19;
}  // namespace

namespace {

// The number right-aligned in `width` columns, as "%*d" writes it for 0 ... 99999.
void putNumber(char* at, int width, int n) {
  // Digits are written from the right. For 105 in width 5 this gives 5, 0, 1 and then two blanks,
  // while a plain 0 still gets its last digit. Digits that do not fit are dropped, so callers
  // check the range first.
  for (int i = width - 1; i >= 0; --i) {
    at[i] = n > 0 || i == width - 1 ? static_cast<char>('0' + n % 10) : ' ';
    n /= 10;
  }
}

}  // namespace

std::string listDateText(calendar::DayNumber day) {
  // Day 0 means no date; the blanks keep the following columns aligned.
  if (day == 0) return std::string(11, ' ');
  const calendar::CalendarDefinition* cal = mainCalendar();
  char buf[32];
  if (cal == nullptr || !cal->isValidDayNumber(day)) {
    // Shows the bare day number when it cannot be turned into a date. Eleven columns hold any
    // 32-bit value, sign included.
    std::snprintf(buf, sizeof buf, "%11d", static_cast<int>(day));
    return buf;
  }
  int d = 0, m = 0, y = 0;
  cal->dayNumberToDate(day, d, m, y);
  // Values outside the range putNumber can write go through snprintf, and the result is cut to the
  // column width.
  if (d < 1 || d > 99 || m < 1 || m > 99 || y < 0 || y > 99999) {
    std::snprintf(buf, sizeof buf, "%2d.%2d.%5d", d, m, y);
    return std::string(buf).substr(0, 11);
  }
  std::string text(11, '.');  // dd.mm.yyyyy, as "%2d.%2d.%5d"
  // The day fills positions 0 to 1, the month 3 to 4 and the year 6 to 10, leaving the dots at 2
  // and 5. 5 March 2024 becomes " 5. 3. 2024".
  putNumber(text.data(), 2, d);
  putNumber(text.data() + 3, 2, m);
  putNumber(text.data() + 6, 5, y);
  return text;
}

// The part before the text has a fixed 19 characters: 11 for the date, 2 for the comma and blank,
// 5 for the time and 1 for the mark. An untimed appointment gets blanks, so the text always begins
// at the same place.
std::string appointmentLine(const Appointment& a, int textScroll, int width) {
  std::string line = listDateText(a.record.key.day);
  line += ", ";
  if (a.hasTime()) {
    const int h = a.record.key.hour % 100, m = a.record.key.minute % 100;
    const char time[5] = {static_cast<char>('0' + h / 10), static_cast<char>('0' + h % 10), ':',
                          static_cast<char>('0' + m / 10), static_cast<char>('0' + m % 10)};
    line.append(time, sizeof time);
  } else {
    line += "     ";
  }
  line += a.marked ? static_cast<char>(kMarkChar) : ' ';
  const std::string text = shownText(a);
  // Scrolling moves the text alone; date, time and mark stay. A scroll position past the end of
  // the text leaves that part empty.
  const std::size_t from = static_cast<std::size_t>(std::max(0, textScroll));
  if (from < text.size()) line += text.substr(from, static_cast<std::size_t>(std::max(0, width)));
  if (static_cast<int>(line.size()) > width) line.resize(static_cast<std::size_t>(std::max(0, width)));
  return line;
}

AppointmentListView::AppointmentListView(const textui::Rect& bounds, std::unique_ptr<AppointmentList> list,
                                         textui::ScrollBar* hScrollBar, textui::ScrollBar* vScrollBar)
    : ListViewer(bounds, 1, nullptr, vScrollBar), list_(std::move(list)), textBar_(hScrollBar) {
  growMode = textui::gfGrowHiX | textui::gfGrowHiY;
  helpCtx = hcAppointmentListWindow;
  // The base class is given no horizontal bar, because this one scrolls the text part only. In a
  // view 78 columns wide it runs from 0 to 177.
  if (textBar_ != nullptr) textBar_->setParams(0, 0, std::max(0, 255 - size_.x), 5, 1);
  setRange(list_ ? static_cast<int>(list_->size()) : 0);
  if (range_ > 0) focusItem(0);
}

AppointmentListView::~AppointmentListView() {
  if (!list_ || list_->file == nullptr) return;
  storage::AppointmentFile* f = list_->file;
  // The pointer is looked up before the file is touched, since it may already be gone.
  if (!loadedFiles().contains(f)) return;  // already disposed at program end
  // The answer is not used, because destruction can no longer be stopped. A refusal is possible
  // only earlier, in mayClose.
  if (!saveAnswered_) askSaveOnClose(*list_);
  // Must come before releaseFile; f keeps the pointer for that call.
  list_->file = nullptr;  // this view no longer answers for the file
  loadedFiles().releaseFile(f);
}

textui::Palette AppointmentListView::getPalette() const { return textui::Palette(kListPalette, 5); }

// The pointer belongs to the list and is valid until that entry is removed. An empty list gives
// null.
Appointment* AppointmentListView::focusedAppointment() const {
  if (!list_ || focused_ < 0 || static_cast<std::size_t>(focused_) >= list_->size()) return nullptr;
  return &list_->at(static_cast<std::size_t>(focused_));
}

std::string AppointmentListView::getText(int item, int maxLen) const {
  if (!list_ || item < 0 || static_cast<std::size_t>(item) >= list_->size()) return {};
  return appointmentLine(list_->at(static_cast<std::size_t>(item)), textScroll(), std::min(maxLen, size_.x));
}

void AppointmentListView::notifyChanged() {
  if (textui::Group* w = owner()) textui::message(w, textui::evBroadcast, cmListViewChanged, this);
}

void AppointmentListView::focusItem(int item) {
  ListViewer::focusItem(item);
  notifyChanged();
}

void AppointmentListView::listChanged() {
  // The range must match the list before drawing, or rows could be asked for that no longer exist.
  setRange(list_ ? static_cast<int>(list_->size()) : 0);
  drawView();
  notifyChanged();
}

bool AppointmentListView::isActive() const {
  if (isActive_) return true;
  textui::Group* window = owner();
  textui::Group* desktop = window != nullptr ? window->owner() : nullptr;
  if (desktop == nullptr) return false;
  // When this view lacks the focus, the first list window in the desktop's order counts as the
  // active one. Windows of other kinds are passed over.
  for (std::size_t i = 0; i < desktop->count(); ++i) {
    textui::View* v = desktop->at(i);
    if (dynamic_cast<AppointmentListWindow*>(v) != nullptr) return v == window;
  }
  return false;
}

bool AppointmentListView::mayClose() {
  if (!list_ || list_->file == nullptr || saveAnswered_) return true;
  if (!askSaveOnClose(*list_)) return false;
  // Remembers the answer so that the destructor does not ask again. A refusal is not remembered,
  // so the next attempt to close asks anew.
  saveAnswered_ = true;
  return true;
}

bool AppointmentListView::valid(textui::Command command) {
  // Insertion needs a list with a file; closing is decided by the window.
  if (command == textui::cmValid) return list_ != nullptr && list_->file != nullptr;
  return ListViewer::valid(command);
}

void AppointmentListView::setState(std::uint16_t flags, bool enable) {
  ListViewer::setState(flags, enable);
  // Evaluated after the base class has applied the flags; both must be set, whichever one changed.
  isActive_ = getState(textui::sfActive) && getState(textui::sfSelected);
  if (textBar_ != nullptr && (flags & textui::sfActive) != 0) {
    if (getState(textui::sfActive)) textBar_->show();
    else textBar_->hide();
  }
  if ((flags & textui::sfSelected) != 0 && !enable) {
    textui::View::disableCommand(170);
    textui::View::disableCommand(171);
    textui::View::disableCommand(172);
  }
  if ((flags & (textui::sfSelected | textui::sfActive)) != 0) notifyChanged();
}

void AppointmentListView::changeBounds(const textui::Rect& bounds) {
  ListViewer::changeBounds(bounds);
  // The scroll position is kept while the upper limit follows the new width.
  if (textBar_ != nullptr) textBar_->setParams(textBar_->value(), 0, std::max(0, 255 - size_.x), 5, 1);
}

void AppointmentListView::handleEvent(textui::Event& event) {
  if (event.what == textui::evKeyDown) {
    if (event.key.keyCode == textui::kbEnter) {
      if (range_ > 0) runCommand(163);
      // Enter is used up even when the list is empty.
      clearEvent(event);
      return;
    }
    if (event.key.charCode == ' ') {
      runCommand(142);
      clearEvent(event);
      return;
    }
  }
  if (event.what == textui::evMouseDown && event.mouse.doubleClick &&
      (event.mouse.buttons & textui::mbLeftButton) != 0 && containsMouse(event)) {
    textui::Point p = makeLocal(event.mouse.where);
    int item = itemAt(p);
    if (item < range_) {
      // The clicked row gets the focus first, so that the command acts on it. The column then
      // picks the command: up to 12, up to 18, exactly 19, or further right. A double click below
      // the last row does nothing but is still used up.
      focusItemNum(item);
      if (p.x <= 12) runCommand(129);
      else if (p.x <= 18) runCommand(130);
      else if (p.x == kTextColumn) runCommand(142);
      else runCommand(163);
    }
    clearEvent(event);
    return;
  }
  if (event.what == textui::evBroadcast) {
    handleBroadcast(event);
    // A cleared broadcast has been answered and must not reach the base class.
    if (event.what == textui::evNothing) return;
  }
  if (event.what == textui::evCommand && runCommand(event.message.command)) {
    clearEvent(event);
    return;
  }
  ListViewer::handleEvent(event);
}

void AppointmentListView::handleBroadcast(textui::Event& event) {
  void* info = event.message.infoPtr;
  storage::AppointmentFile* own = file();
  switch (event.message.command) {
    case textui::cmScrollBarChanged:
      if (textBar_ != nullptr && info == textBar_) drawView();
      return;
    case cmListClosing: {
      auto* other = static_cast<const AppointmentList*>(info);
      // Answers that another list still uses the same file. The closing list itself is left out,
      // or it would always find itself.
      if (other != nullptr && other != list_.get() && own != nullptr && other->file == own) clearEvent(event);
      return;
    }
    case cmCloseFiles:
      if (own != nullptr && own->filesOpen) storage::closeFiles(*own);
      return;
    case cmAppointmentChanged: {
      auto* n = static_cast<const AppointmentNotice*>(info);
      if (n == nullptr || own == nullptr || n->file != own || n->appointment == nullptr) return;
      if (list_->removeRecord(n->appointment->recordNumber)) {
        setRange(static_cast<int>(list_->size()));
        // After a deletion nothing follows, so the view is redrawn here. Otherwise just the range
        // is corrected, and receiveStored redraws when the new version arrives.
        if (n->appointment->editState == esDelete) {
          drawView();
          notifyChanged();
        }
      }
      return;
    }
    case cmAppointmentStored: {
      auto* n = static_cast<const AppointmentNotice*>(info);
      if (n == nullptr || own == nullptr || n->file != own || n->appointment == nullptr) return;
      receiveStored(*n->appointment);
      return;
    }
    case cmWhoShowsDataFile: {
      auto* name = static_cast<const std::string*>(info);
      if (name != nullptr && own != nullptr && own->dataName == *name) clearEvent(event);
      return;
    }
    case cmFileRenamed: {
      auto* names = static_cast<const FileRenamedNotice*>(info);
      auto* window = dynamic_cast<textui::Window*>(owner());
      // The window is recognised by its title, so the title has to change together with the file
      // names.
      if (names == nullptr || window == nullptr || own == nullptr || window->title != names->oldName) return;
      own->dataName = names->newName;
      std::string base = names->newName;
      std::size_t dot = base.find_last_of('.');
      std::size_t slash = base.find_last_of("\\/:");
      // A dot counts as the start of an extension only after the last separator: "A.B\LIST" keeps
      // its dot, while "LIST.DAT" is cut to "LIST" and gives "LIST.TDX".
      if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) base.resize(dot);
      own->indexName = base + ".TDX";
      window->title = names->newName;
      if (window->frame() != nullptr) window->frame()->drawView();
      return;
    }
    case cmFilePacked:
      if (own != nullptr && info == own) reloadAfterPack();
      return;
    case cmIsFileShown:
      if (own != nullptr && info == own) clearEvent(event);
      return;
    default:
      return;
  }
}

void AppointmentListView::receiveStored(const Appointment& a) {
  bool inRange = a.record.key.day >= list_->fromDay && a.record.key.day <= list_->toDay &&
                 common::matchPattern(a.record.text, list_->textPattern, list_->ignoreCase);
  // The active list also takes an appointment outside its period or pattern, which is why
  // takeStored is not used here.
  if (!inRange && !isActive()) return;
  Appointment copy = a;
  copy.file = list_->file;
  copy.marked = false;
  copy.editState = esUnchanged;
  std::size_t at = list_->insert(copy);
  setRange(static_cast<int>(list_->size()));
  int before = focused_;
  focusItem(static_cast<int>(at));
  // If the new entry lands on the index that already had the focus, the focus does not move
  // although the rows did, so the view is drawn explicitly.
  if (focused_ == before) drawView();
}

void AppointmentListView::reloadAfterPack() {
  // The old entries go first, so the period is read into an empty list with the same limits and
  // pattern. Preview and past entries are added only after that has succeeded.
  list_->clear();
  bool ok = loadPeriod(*list_, list_->fromDay, list_->toDay, list_->textPattern, list_->ignoreCase);
  if (ok && list_->withPreview) loadPreviewAndPast(*list_, list_->previewDays, false, list_->withPast);
  listChanged();
  if (!ok) {
    if (auto* window = dynamic_cast<textui::Window*>(owner())) {
      // Set before close so that neither mayClose nor the destructor asks about saving a list that
      // could not be loaded. Nothing uses the view after the close call.
      saveAnswered_ = true;
      window->close();
    }
  }
}

}  // namespace appointments
