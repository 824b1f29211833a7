// History lists: the texts entered into input lines, kept per history number for
// the run of the program (newest last, no duplicates, at most kMaxHistory each).
// The History view is the small arrow button at the right of an input line: a
// click on it, or Down while the line has the focus, opens the list; the chosen
// entry replaces the line's text. A line's text enters the list when the line
// loses the focus or the dialog broadcasts cmRecordHistory.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "textui/input_line.h"
#include "textui/list_viewer.h"
#include "textui/window.h"

namespace textui {

inline constexpr std::size_t kMaxHistory = 20;

void historyAdd(std::uint8_t id, std::string_view text);
std::size_t historyCount(std::uint8_t id);
// Entry i from the oldest one; empty when out of range.
std::string historyStr(std::uint8_t id, std::size_t index);
const std::vector<std::string>& historyList(std::uint8_t id);
void clearHistory();

class History : public View {
 public:
  History(const Rect& bounds, InputLine* link, std::uint8_t historyId);

  InputLine* link() const { return link_; }
  std::uint8_t historyId() const { return historyId_; }
  // Opens the list below the line; true when an entry was chosen.
  bool choose();

  void draw() override;
  void handleEvent(Event& event) override;
  Palette getPalette() const override;

 private:
  InputLine* link_;
  std::uint8_t historyId_;
};

// The drop-down list of a history.
class HistoryWindow : public Window {
 public:
  HistoryWindow(const Rect& bounds, std::uint8_t historyId);
  std::string selection() const;
  void handleEvent(Event& event) override;
  Palette getPalette() const override;

 private:
  ListBox* viewer_;
};

}  // namespace textui
