// The status line on the bottom line: a list of definitions, each for a range of
// help contexts; the first definition whose range holds the current context is
// shown. Its items show their text (the part between "~" highlighted) and turn
// their key or a click into their command; items without text are invisible keys.
// Items whose command is disabled are greyed and do nothing. The hint of the
// current context follows the items.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "textui/view.h"

namespace textui {

struct StatusItem {
  std::string text;  // CP437 with "~"; empty: an invisible key
  KeyCode keyCode = kbNoKey;
  Command command = 0;
};

struct StatusDef {
  HelpContext min = 0;
  HelpContext max = 0xFFFF;
  std::vector<StatusItem> items;
};

StatusItem statusItem(std::string_view text, KeyCode keyCode, Command command);

class StatusLine : public View {
 public:
  StatusLine(const Rect& bounds, std::vector<StatusDef> defs);

  std::vector<StatusDef> defs;

  // The help context that chooses the definition and the hint.
  void setContext(HelpContext context);
  HelpContext context() const { return context_; }
  const StatusDef* currentDef() const;
  // The one-line hint for a help context; none by default.
  virtual std::string hint(HelpContext context);

  // The visible item under a screen position, or nullptr.
  const StatusItem* itemAt(Point global) const;

  void draw() override;
  void handleEvent(Event& event) override;
  Palette getPalette() const override;

 private:
  void giveCommand(Command command);
  HelpContext context_ = hcNoContext;
  const StatusItem* pressed_ = nullptr;
};

}  // namespace textui
