// The program's status line: the framework's status line with the hints of MV4.HLQ,
// and the one-line wait notice that covers it while a long operation runs.
#pragma once

#include <string>
#include <string_view>

#include "app/hint_file.h"
#include "textui/status_line.h"

namespace app {

class HintStatusLine : public textui::StatusLine {
 public:
  // Opens MV4.HLQ from the current directory or the program directory.
  HintStatusLine(const textui::Rect& bounds, std::vector<textui::StatusDef> definitions,
                 std::string_view programDirectory);

  std::string hint(textui::HelpContext context) override;
  HintFile& hintFile() { return hints_; }

  // Puts a line with the hint of `context` over the status line (in the owner);
  // hideWaitNotice takes it away. Without a hint file the line is empty.
  void showWaitNotice(textui::HelpContext context);
  void showWaitNoticeText(std::string_view text);
  void hideWaitNotice();
  bool waitNoticeShown() const { return notice_ != nullptr; }

 private:
  HintFile hints_;
  textui::View* notice_ = nullptr;
};

// The status-line definitions of the program in the framework's form.
std::vector<textui::StatusDef> programStatusDefs();

}  // namespace app
