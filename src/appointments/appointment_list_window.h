// The appointment list window: the detail panel on the first four lines, the list
// below it with a vertical scroll bar on the right frame and the text's horizontal
// scroll bar on the bottom frame. Title: the data file name; help context 1180.
#pragma once

#include <memory>
#include <string>

#include "appointments/appointment_list.h"
#include "textui/window.h"

namespace appointments {

class AppointmentListView;
class AppointmentDetailPanel;

class AppointmentListWindow : public textui::Window {
 public:
  // Spans `bounds` (the whole desktop when opened); takes the list.
  AppointmentListWindow(const textui::Rect& bounds, std::unique_ptr<AppointmentList> list, std::string windowTitle);
  // Without inner views, for reading from the desktop file, which gives them.
  struct ForLoading {};
  explicit AppointmentListWindow(ForLoading);
  // Takes the list view and the detail panel among the inner views read; false when
  // they are not there or do not belong together.
  bool adoptInnerViews(textui::View* listView);

  AppointmentListView* listView() const { return view_; }
  AppointmentDetailPanel* panel() const { return panel_; }

  bool valid(textui::Command command) override;
  textui::Palette getPalette() const override;

 private:
  AppointmentListView* view_ = nullptr;
  AppointmentDetailPanel* panel_ = nullptr;
};

bool isAppointmentListWindow(const textui::View* view);
// The list view of a list window, nullptr for any other view.
AppointmentListView* listViewOf(textui::View* view);

}  // namespace appointments
