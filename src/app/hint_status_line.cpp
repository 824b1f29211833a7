/*
 * Feeds the status line its hints and lays a temporary notice view over it. The notice is a
 * separate view in the same owner with the same bounds, so the status line underneath stays
 * untouched and only needs redrawing afterwards. Notice texts come from the hint file by context
 * or directly from the caller, and both ways end in the same insertion.
 */
#include "app/hint_status_line.h"

#include <algorithm>
#include <memory>

#include "app/status_tables.h"
#include "textui/group.h"

namespace app {

namespace {

// One line in the normal menu colour (application palette entry 2).
class WaitNoticeView : public textui::View {
 public:
  WaitNoticeView(const textui::Rect& bounds, std::string text) : View(bounds), text_(std::move(text)) {
    growMode = textui::gfGrowLoY | textui::gfGrowHiX | textui::gfGrowHiY;
  }
  void draw() override {
    std::string line = " " + text_;
    // Pads or cuts to the full width, so no status-line text shows beside the notice.
    line.resize(static_cast<std::size_t>(std::max(0, size().x)), ' ');
    writeStr(0, 0, line, static_cast<std::uint8_t>(getColor(1)));
  }
  textui::Palette getPalette() const override {
    static const char palette[] = {2};
    return textui::Palette(palette, 1);
  }

 private:
  std::string text_;
};

}  // namespace

HintStatusLine::HintStatusLine(const textui::Rect& bounds, std::vector<textui::StatusDef> definitions,
                               std::string_view programDirectory)
    : StatusLine(bounds, std::move(definitions)) {
  hints_.openShipped(programDirectory);
}

std::string HintStatusLine::hint(textui::HelpContext context) { return hints_.hint(context); }

void HintStatusLine::showWaitNotice(textui::HelpContext context) { showWaitNoticeText(hint(context)); }

void HintStatusLine::showWaitNoticeText(std::string_view text) {
  // An earlier notice goes first; otherwise its pointer would be overwritten and that view could
  // no longer be removed.
  hideWaitNotice();
  if (owner() == nullptr) return;
  notice_ = owner()->insert(std::make_unique<WaitNoticeView>(getBounds(), std::string(text)));
  notice_->drawView();
}

void HintStatusLine::hideWaitNotice() {
  if (notice_ == nullptr || owner() == nullptr) return;
  owner()->remove(notice_);  // the returned owner deletes it here
  // The pointer does not own the view, so it is cleared once the view is gone; a second call then
  // returns early.
  notice_ = nullptr;
  drawView();
}

std::vector<textui::StatusDef> programStatusDefs() {
  std::vector<textui::StatusDef> out;
  for (const auto& def : statusLineTable()) {
    textui::StatusDef d;
    d.min = def.min;
    d.max = def.max;
    for (const auto& item : def.items) d.items.push_back({item.text, item.key, item.command});
    out.push_back(std::move(d));
  }
  return out;
}

}  // namespace app
