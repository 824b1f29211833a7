/*
 * Writes a month overview window to the desktop stream and builds it again from there. The reader
 * takes the fields in exactly the order the writer puts them, then finds or opens the data file,
 * creates the window, restores the month and last sets placement, focus and scrolling. Any stream
 * error, a file that cannot be had or a month that is refused gives nullptr.
 */
#include "calendar_views/month_overview_kinds.h"

#include <array>
#include <memory>
#include <string>

#include "appointments/loaded_files.h"
#include "appointments/open_lists.h"
#include "calendar_views/month_overview_window.h"
#include "storage/file_settings.h"
#include "textui/object_stream.h"

namespace calendar_views {

namespace {

using textui::ObjectReader;
using textui::ObjectWriter;

// Equals the limit restoreMonth() sets on the number of weekdays; a larger count on reading marks
// the stream as bad.
constexpr std::size_t kMaxAbbreviations = 16;

void writeOverview(const MonthOverviewWindow& w, ObjectWriter& out) {
  textui::Stream& s = out.stream();
  out.writePlacement(textui::placementOf(w));
  s.writeU8(w.kind() == OverviewKind::times ? 1 : 0);
  // An overview without a file writes an empty name, for which the reader builds nothing.
  s.writeString(w.file() != nullptr ? w.file()->dataName : std::string());
  const MonthOverviewData::StoredMonth m = w.data().storedMonth();
  s.writeI16(static_cast<std::int16_t>(m.month));
  s.writeI16(static_cast<std::int16_t>(m.year));
  s.writeI32(m.first);
  s.writeI32(m.last);
  s.writeU8(static_cast<std::uint8_t>(m.firstWeekday));
  const std::size_t n = std::min(m.abbreviations.size(), kMaxAbbreviations);
  s.writeU8(static_cast<std::uint8_t>(n));
  for (std::size_t i = 0; i < n; ++i) s.writeString(m.abbreviations[i]);
  s.writeString(m.monthText);
  // Only a time overview has this block, and the reader skips it by the same kind byte; if the two
  // conditions differed, focus and scrolling would be read from the wrong bytes.
  if (w.kind() == OverviewKind::times) {
    storage::FileSettings grid = w.data().settings();
    grid.password.clear();  // a secret of the file, not of the desktop
    const auto block = storage::encodeSettings(grid);
    s.writeBytes(block.data(), block.size());
  }
  s.writeI16(static_cast<std::int16_t>(w.dayList()->focused()));
  s.writeI16(static_cast<std::int16_t>(w.dayList()->scroll()));
}

std::unique_ptr<MonthOverviewWindow> readOverview(ObjectReader& in) {
  textui::Stream& s = in.stream();
  const textui::WindowPlacement placement = in.readPlacement();
  const std::uint8_t kind = s.readU8();
  const std::string dataName = s.readString();
  MonthOverviewData::StoredMonth m;
  m.month = s.readI16();
  m.year = s.readI16();
  m.first = s.readI32();
  m.last = s.readI32();
  m.firstWeekday = s.readU8();
  const std::size_t n = s.readU8();
  // The error also keeps the loop below from running, as it tests s.ok() first.
  if (n > kMaxAbbreviations) s.setError(textui::StreamStatus::badData);
  for (std::size_t i = 0; i < n && s.ok(); ++i) m.abbreviations.push_back(s.readString());
  m.monthText = s.readString();
  if (kind == 1) {
    std::array<std::uint8_t, storage::settingsBlockSize> block{};
    // The bytes are read only to move the stream on to the focused day.
    s.readBytes(block.data(), block.size());  // the file's own grid counts once the desktop is loaded
  }
  const int focused = s.readI16();
  const int scroll = s.readI16();
  if (kind > 1) s.setError(textui::StreamStatus::badData);
  // Tested before any file is touched, so damaged data neither opens nor closes one.
  if (!s.ok() || dataName.empty()) return nullptr;

  appointments::LoadedFiles& files = appointments::loadedFiles();
  // Lists are closed only when the file is not loaded yet, and before it is opened.
  if (files.find(dataName) == nullptr) appointments::closeAllListFiles();  // one file's records open at a time
  storage::AppointmentFile* file = files.findOrOpenFile(dataName);
  if (file == nullptr) return nullptr;
  // Built in the size it opens in, then moved and sized as stored (a damaged size
  // leaves that one).
  auto w = std::make_unique<MonthOverviewWindow>(textui::Rect(0, 0, 80, 23), *file,
                                                 kind == 1 ? OverviewKind::times : OverviewKind::counts);
  if (!w->showStoredMonth(m)) return nullptr;
  textui::applyPlacement(*w, placement);
  // Focus and scrolling come after showStoredMonth(), which sets the ranges and puts the focus on
  // the first day.
  w->dayList()->focusItemNum(focused);
  if (textui::ScrollBar* columns = w->dayList()->columnBar()) columns->setValue(scroll);
  return w;
}

}  // namespace

// Ties the kind number to its writer and reader; it has to run before a desktop holding such a
// window is read or written.
void registerMonthOverviewKinds() {
  textui::registerViewKind<MonthOverviewWindow>(kindMonthOverviewWindow, writeOverview, readOverview);
}

}  // namespace calendar_views
