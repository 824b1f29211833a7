// The info line above the status line: date, running clock and free memory.
#pragma once

#include <cstdint>
#include <functional>

#include "textui/view.h"

namespace app {

class InfoLineView : public textui::View {
 public:
  // The free memory is asked for at every draw; the default asks the system.
  explicit InfoLineView(const textui::Rect& bounds, std::function<std::uint64_t()> freeMemory = {});

  // Where the free-memory figure comes from from now on (empty: the system).
  void setFreeMemorySource(std::function<std::uint64_t()> freeMemory);

  void draw() override;
  textui::Palette getPalette() const override;

 private:
  std::function<std::uint64_t()> freeMemory_;
};

}  // namespace app
