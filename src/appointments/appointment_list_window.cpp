/*
 * Assembles the appointment list window and lets its list view decide about closing. The main
 * constructor creates and links all inner views at once, while a window read from the desktop file
 * starts empty and is complete only after adoptInnerViews has returned true. The inserted views
 * belong to the window; view_ and panel_ merely point at them.
 */
#include "appointments/appointment_list_window.h"

#include "appointments/appointment_detail_panel.h"
#include "appointments/appointment_list_view.h"
#include "textui/scroll_bar.h"

namespace appointments {

namespace {
// The colour group "Termine": frame passive, active, symbols, scroll bar, its
// symbols, text normal, text selected (entries 8-14), then "Informationen" and
// "Infos hell" (124, 125).
constexpr char kListWindowPalette[] = "\x08\x09\x0A\x0B\x0C\x0D\x0E\x7C\x7D";
}  // namespace

AppointmentListWindow::AppointmentListWindow(const textui::Rect& bounds, std::unique_ptr<AppointmentList> list,
                                             std::string windowTitle)
    : Window(bounds, std::move(windowTitle)) {
  helpCtx = hcAppointmentListWindow;
  options |= textui::ofTileable;
  const textui::Point s = size();
  auto* vBar = insert(std::make_unique<textui::ScrollBar>(textui::Rect(s.x - 1, 5, s.x, s.y - 1)));
  auto* hBar = insert(std::make_unique<textui::ScrollBar>(textui::Rect(21, s.y - 1, s.x - 1, s.y)));
  // The vertical bar keeps to the right frame and stretches with the height; the horizontal bar
  // keeps to the bottom frame and stretches from its fixed left end.
  vBar->growMode = textui::gfGrowLoX | textui::gfGrowHiX | textui::gfGrowHiY;
  hBar->growMode = textui::gfGrowLoY | textui::gfGrowHiX | textui::gfGrowHiY;
  // The order matters: the list view needs both bars, the panel needs the list view, and setPanel
  // then closes the circle.
  view_ = insert(std::make_unique<AppointmentListView>(textui::Rect(1, 5, s.x - 1, s.y - 1), std::move(list), hBar, vBar));
  panel_ = insert(std::make_unique<AppointmentDetailPanel>(textui::Rect(1, 1, s.x - 1, 5), view_));
  view_->setPanel(panel_);
  view_->select();
}

AppointmentListWindow::AppointmentListWindow(ForLoading) : Window(textui::Rect(0, 0, 16, 6), std::string()) {
  helpCtx = hcAppointmentListWindow;
  options |= textui::ofTileable;
}

bool AppointmentListWindow::adoptInnerViews(textui::View* listView) {
  view_ = dynamic_cast<AppointmentListView*>(listView);
  panel_ = nullptr;
  for (std::size_t i = 0; i < count(); ++i)
    if (auto* p = dynamic_cast<AppointmentDetailPanel*>(at(i))) panel_ = p;
  // A panel read from the file may refer to another list view, so being present is not enough.
  if (view_ == nullptr || panel_ == nullptr || panel_->listView() != view_) return false;
  view_->setPanel(panel_);
  return true;
}

textui::Palette AppointmentListWindow::getPalette() const { return textui::Palette(kListWindowPalette, 9); }

bool AppointmentListWindow::valid(textui::Command command) {
  // For these two commands mayClose alone decides, and Window::valid is not asked.
  if (command == textui::cmClose || command == textui::cmQuit) {
    if (view_ != nullptr && !view_->mayClose()) return false;
    return true;
  }
  return Window::valid(command);
}

bool isAppointmentListWindow(const textui::View* view) {
  return dynamic_cast<const AppointmentListWindow*>(view) != nullptr;
}

AppointmentListView* listViewOf(textui::View* view) {
  auto* w = dynamic_cast<AppointmentListWindow*>(view);
  return w != nullptr ? w->listView() : nullptr;
}

}  // namespace appointments
