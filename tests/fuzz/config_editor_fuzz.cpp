// libFuzzer target over the configuration editor's reading: the input is a
// configuration file; what the editor accepts is written back in its layout and
// must read back to the same settings, and the start-up must read it without
// trouble. Built only with clang and -DMOLVENDA_FUZZ=ON; not part of the test run.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/config_editor_file.h"
#include "app/config_file.h"
#include "platform/dos_names.h"

namespace {

struct Drive {
  Drive() {
    std::string pattern = (std::filesystem::temp_directory_path() / "molvenda-fuzz-XXXXXX").string();
    host = ::mkdtemp(pattern.data());
    letter = platform::spareDriveLetter();
    platform::mapDrive(letter, host);
  }
  std::string dos(const char* name) const { return std::string(1, letter) + ":\\" + name; }
  std::string host;
  char letter = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Drive drive;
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
