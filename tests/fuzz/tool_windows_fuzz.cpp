// libFuzzer target over the stored calculator and character table: the input is
// read as desktop-file objects; a window that comes back is stored again and must
// read back. Built only with clang and -DMOLVENDA_FUZZ=ON; not part of the test run.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "textui/object_stream.h"
#include "textui/stream.h"
#include "tools/calculator_window.h"
#include "tools/character_table.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static bool registered = [] {
    tools::registerCalculatorKinds();
    tools::registerCharacterTableKinds();
    return true;
  }();
  (void)registered;
  textui::MemoryStream in(std::string(reinterpret_cast<const char*>(data), size));
  textui::ObjectReader reader(in);
  for (int i = 0; i < 8 && in.ok(); ++i) {
    std::unique_ptr<textui::View> view = reader.readView();
    if (!view) break;
    // Only the tools' windows are drawn: a framework view of any size from the input
    // would spend its time filling a huge area outside any screen.
    if (dynamic_cast<tools::CalculatorWindow*>(view.get()) != nullptr ||
        dynamic_cast<tools::CharacterTableWindow*>(view.get()) != nullptr)
      view->draw();
    textui::MemoryStream again;
    textui::ObjectWriter(again).writeView(view.get());
    if (!again.ok()) continue;  // a framework view with a kind of its own; not ours to check
    again.rewind();
    if (textui::ObjectReader(again).readView() == nullptr) std::abort();
  }
  return 0;
}
