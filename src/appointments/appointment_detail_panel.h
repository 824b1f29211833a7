// The four lines above the list of an appointment list window: recurrence, time grid
// with priority and duration, move permission, preview, weekday and note of the
// focused appointment, and the column heading. Texts between two "~" are drawn in
// the panel's bright colour.
#pragma once

#include <array>
#include <string>

#include "appointments/appointment.h"
#include "textui/view.h"

namespace appointments {

class AppointmentListView;

// The three detail lines of an appointment of `file` (with "~" marks).
std::array<std::string, 3> detailLines(const Appointment& a, const storage::AppointmentFile& file);
// Line 3: a horizontal line with "Datum" at column 1 and "Zeit" at column 13.
std::string headingLine(int width);

class AppointmentDetailPanel : public textui::View {
 public:
  AppointmentDetailPanel(const textui::Rect& bounds, AppointmentListView* list);

  AppointmentListView* listView() const { return list_; }
  void setListView(AppointmentListView* list) { list_ = list; }

  void draw() override;
  void handleEvent(textui::Event& event) override;
  textui::Palette getPalette() const override;

 private:
  AppointmentListView* list_;
};

}  // namespace appointments
