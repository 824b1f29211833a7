// The list of an appointment list window: one line per appointment (date, time,
// mark, the text with its placeholders filled), the focused line being the current
// appointment of every list command. The text alone scrolls sideways with the
// horizontal scroll bar. The view owns its list and keeps it consistent with the
// file through the broadcasts of the other windows.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "appointments/appointment_list.h"
#include "recurrence/recurrence_dialogs.h"
#include "textui/list_viewer.h"
#include "textui/scroll_bar.h"

namespace textui {
class ObjectReader;
class ObjectWriter;
}  // namespace textui

namespace appointments {

class AppointmentDetailPanel;

// Broadcasts only the list windows send each other.
inline constexpr textui::Command cmListViewChanged = 1042;  // infoPtr: the list view
inline constexpr textui::Command cmCloseFiles = 1044;       // close your record files
inline constexpr textui::Command cmWhoShowsDataFile = 1047; // question; infoPtr: std::string
inline constexpr textui::Command cmFilePacked = 1051;       // infoPtr: the file

inline constexpr textui::HelpContext hcAppointmentListWindow = 1180;

// One line of the list (without the viewer's leading blank): date, ", ", time, mark,
// the text from character textScroll on; cut to `width`.
std::string appointmentLine(const Appointment& a, int textScroll, int width);
// The date column: "24.12. 1992", the day number right-aligned without a usable main
// calendar, 11 blanks for day 0.
std::string listDateText(calendar::DayNumber day);

// The texts of the status dialog: records in use and deleted, the sizes of the data
// and index files, entries and days of the list.
std::vector<std::string> statusTexts(const AppointmentList& list, std::int32_t used, std::int32_t lengthInRecords,
                                     std::uint64_t indexBytes);

class AppointmentListView : public textui::ListViewer {
 public:
  AppointmentListView(const textui::Rect& bounds, std::unique_ptr<AppointmentList> list,
                      textui::ScrollBar* hScrollBar, textui::ScrollBar* vScrollBar);
  // Asks the save question when it was not answered yet, then releases the file.
  ~AppointmentListView() override;

  AppointmentList* list() const { return list_.get(); }
  storage::AppointmentFile* file() const { return list_ ? list_->file : nullptr; }
  // The focused appointment, nullptr for an empty list.
  Appointment* focusedAppointment() const;
  void setPanel(AppointmentDetailPanel* panel) { panel_ = panel; }
  int textScroll() const { return textBar_ != nullptr ? textBar_->value() : 0; }
  textui::ScrollBar* textScrollBar() const { return textBar_; }
  // True while the window is the active one, and while a dialog it opened runs over
  // it: it is then still the front list window of the desktop.
  bool isActive() const;
  // The list's count became the range (after the list changed from outside).
  void listChanged();
  // The save decision of a closing window; false keeps the window open.
  bool mayClose();

  std::string getText(int item, int maxLen) const override;
  void focusItem(int item) override;
  void handleEvent(textui::Event& event) override;
  void setState(std::uint16_t flags, bool enable) override;
  void changeBounds(const textui::Rect& bounds) override;
  bool valid(textui::Command command) override;
  textui::Palette getPalette() const override;

  // Carries out one of the list's commands; false when it is not one of them.
  bool runCommand(textui::Command command);

  // The desktop file's form (list_window_kinds.h): the list viewer's fields, whether
  // it is active, its text scroll bar and detail panel (peers) and its list. Loading
  // finds or opens the list's file and reads its entries again; a list whose file
  // cannot be had leaves a view that is not valid.
  void store(textui::ObjectWriter& out) const;
  static std::unique_ptr<AppointmentListView> load(textui::ObjectReader& in);

 private:
  void handleBroadcast(textui::Event& event);
  void receiveStored(const Appointment& a);
  void reloadAfterPack();
  void notifyChanged();

  // The commands (list_commands.cpp, list_file_commands.cpp).
  void toggleMark();
  void markAll(bool on);
  void markByText();
  void markByPriority();
  void deleteFocused();
  void deleteMarked();
  void deleteAll();
  void deleteRecurrence();
  void editFocused();
  void insertNew();
  void changeDate();
  void changeTime();
  void copyAppointment();
  void otherSettings();
  void findText();
  void deleteNote();
  void editNote();
  void newNoteNumber();
  void showStatus();
  void changePassword();
  void copyList(bool markedOnly);
  void planList(bool markedOnly);
  void planFocused();
  void planFile();
  void previewRecurrence();
  void editRecurrence(recurrence::RecurrenceFamily family);

  std::unique_ptr<AppointmentList> list_;
  textui::ScrollBar* textBar_;
  AppointmentDetailPanel* panel_ = nullptr;
  bool isActive_ = false;
  bool saveAnswered_ = false;
};

}  // namespace appointments
