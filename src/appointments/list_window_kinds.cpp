/*
 * Writes a list window with its inner views to an object stream and builds them again from it.
 * Each registered kind pairs a writer with a reader that takes the same fields in the same order.
 * The list view and the detail panel refer to each other as peers, set through callbacks, and the
 * window adopts its inner views once they are read. Appointments are not in the stream: the list
 * view's reader gets them from the appointment file through restoreList().
 */
#include "appointments/list_window_kinds.h"

#include <memory>
#include <vector>

#include "appointments/appointment_detail_panel.h"
#include "appointments/appointment_list_view.h"
#include "appointments/appointment_list_window.h"
#include "appointments/list_stored_form.h"
#include "appointments/loaded_files.h"
#include "appointments/open_lists.h"
#include "appointments/today_list.h"
#include "textui/object_stream.h"

namespace appointments {

using textui::ObjectReader;
using textui::ObjectWriter;

void AppointmentListView::store(ObjectWriter& out) const {
  out.writeListViewerFields(*this);
  out.stream().writeU8(isActive_ ? 1 : 0);
  out.writePeer(textBar_);
  out.writePeer(panel_);
  out.stream().writeU16(listStreamType);
  std::vector<std::uint8_t> fields;
  // A view without a list writes a default form with an empty data name, so the record keeps its
  // length and load() opens no file for it.
  writeListFields(list_ ? ListStoredForm::of(*list_) : ListStoredForm{}, fields);
  out.stream().writeBytes(fields.data(), fields.size());
}

// Returns nullptr when the stream has failed. A file that cannot be had is no stream error: the
// view still comes back and reading can go on.
std::unique_ptr<AppointmentListView> AppointmentListView::load(ObjectReader& in) {
  auto v = std::make_unique<AppointmentListView>(textui::Rect(0, 0, 0, 0), nullptr, nullptr, nullptr);
  in.readListViewerFields(*v);
  in.stream().readU8();  // whether it was active follows from the desktop it comes to
  AppointmentListView* raw = v.get();
  // The callbacks hold the raw pointer, which stays valid when the unique_ptr is handed on. A peer
  // of another class becomes nullptr through dynamic_cast.
  in.readPeer([raw](textui::View* bar) { raw->textBar_ = dynamic_cast<textui::ScrollBar*>(bar); });
  in.readPeer([raw](textui::View* panel) { raw->panel_ = dynamic_cast<AppointmentDetailPanel*>(panel); });
  const std::uint16_t kind = in.stream().readU16();
  std::vector<std::uint8_t> fields(listStoredSize);
  in.stream().readBytes(fields.data(), fields.size());
  // An earlier read error is kept; the wrong kind is reported only on a stream that was good until
  // here.
  if (in.stream().ok() && kind != listStreamType) in.stream().setError(textui::StreamStatus::unknownKind);
  if (!in.stream().ok()) return nullptr;
  std::optional<ListStoredForm> form = readListFields(fields);
  auto list = std::make_unique<AppointmentList>();
  if (form && !form->dataName.empty()) {
    if (loadedFiles().find(form->dataName) == nullptr) closeAllListFiles();  // one file's records open at a time
    if (restoreList(*form, *list) && list->withPreview)
      loadPreviewAndPast(*list, list->previewDays, false, list->withPast);
  }
  v->list_ = std::move(list);
  // The entries may have changed since the desktop was saved: the range is theirs,
  // and the focus stored is set on it once the window's views are all read.
  v->setRange(static_cast<int>(v->list_->size()));
  return v;
}

void registerListWindowKinds() {
  const textui::Rect none(0, 0, 0, 0);
  textui::registerViewKind<AppointmentDetailPanel>(
      kindDetailPanel,
      [](const AppointmentDetailPanel& p, ObjectWriter& out) {
        out.writeViewFields(p);
        out.writePeer(p.listView());
      },
      [none](ObjectReader& in) {
        auto p = std::make_unique<AppointmentDetailPanel>(none, nullptr);
        in.readViewFields(*p);
        AppointmentDetailPanel* raw = p.get();
        in.readPeer([raw](textui::View* list) { raw->setListView(dynamic_cast<AppointmentListView*>(list)); });
        return p;
      });
  textui::registerViewKind<AppointmentListView>(
      kindListView, [](const AppointmentListView& v, ObjectWriter& out) { v.store(out); },
      [](ObjectReader& in) { return AppointmentListView::load(in); });
  textui::registerViewKind<AppointmentListWindow>(
      kindListWindow,
      [](const AppointmentListWindow& w, ObjectWriter& out) {
        out.writeWindowFields(w);
        out.writeSubviewRef(w, w.listView());
      },
      [](ObjectReader& in) -> std::unique_ptr<AppointmentListWindow> {
        auto w = std::make_unique<AppointmentListWindow>(AppointmentListWindow::ForLoading{});
        in.readWindowFields(*w);
        // The reference names a subview of the window, so the window fields, which bring the
        // subviews, must be read first.
        textui::View* list = in.readSubviewRef(*w);
        if (!in.stream().ok()) return nullptr;
        // Views that do not belong together are a damaged file: nothing is built.
        if (!w->adoptInnerViews(list)) return nullptr;
        return w;
      });
}

}  // namespace appointments
