// libFuzzer target over MV4.CFG: the input is read as the start-up reads the
// configuration file, and as the configuration editor reads it; what the editor
// accepts is written back in its layout and must read back to the same settings, and
// the start-up must read that without trouble. Built only with clang and
// -DMOLVENDA_FUZZ=ON; not part of the test run.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/config_editor_file.h"
#include "app/config_file.h"
#include "fuzz_workspace.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const FuzzWorkspace& w = FuzzWorkspace::get();
  w.write("MV4.CFG", data, size);
  app::AppConfig direct;
  app::readConfigFile(direct, w.dos("MV4.CFG"), true, app::SearchPlaces{}, [](std::string_view) {});
  app::ConfigEditorState state;
  if (app::readConfigEditorFile(w.dos("MV4.CFG"), state) == app::ConfigEditorRead::read) {
    if (!app::writeConfigEditorFile(w.dos("OUT.CFG"), state)) std::abort();
    app::ConfigEditorState again;
    if (app::readConfigEditorFile(w.dos("OUT.CFG"), again) != app::ConfigEditorRead::read) std::abort();
    if (again.lists != state.lists || app::configEditorLayout(again) != app::configEditorLayout(state)) std::abort();
    app::AppConfig config;
    app::readConfigFile(config, w.dos("OUT.CFG"), true, app::SearchPlaces{}, [](std::string_view) {});
  }
  w.clear();
  return 0;
}
