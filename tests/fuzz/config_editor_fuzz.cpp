// libFuzzer target over the configuration editor's reading: the input is a
// configuration file; what the editor accepts is written back in its layout and
// must read back to the same settings, and the start-up must read it without
// trouble. Built only with clang and -DMOLVENDA_FUZZ=ON; not part of the test run.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/config_editor_file.h"
#include "app/config_file.h"
#include "fuzz_drive.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static FuzzDrive drive;
  {
    std::ofstream out(drive.host + "/IN.CFG", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  app::ConfigEditorState state;
  if (app::readConfigEditorFile(drive.dos("IN.CFG"), state) == app::ConfigEditorRead::read) {
    if (!app::writeConfigEditorFile(drive.dos("OUT.CFG"), state)) std::abort();
    app::ConfigEditorState again;
    if (app::readConfigEditorFile(drive.dos("OUT.CFG"), again) != app::ConfigEditorRead::read) std::abort();
    if (again.lists != state.lists || app::configEditorLayout(again) != app::configEditorLayout(state)) std::abort();
    app::AppConfig config;
    app::readConfigFile(config, drive.dos("OUT.CFG"), true, app::SearchPlaces{}, [](std::string_view) {});
  }
  std::filesystem::remove(drive.host + "/OUT.CFG");
  std::filesystem::remove(drive.host + "/OUT.BAK");
  return 0;
}
