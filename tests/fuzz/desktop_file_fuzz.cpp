// libFuzzer target over the desktop file MV4.DSK: the input is loaded as the desktop
// of the program, wired with every window kind it stores, on a headless screen; the
// windows that come onto the desktop are drawn, stored again and must read back as
// many. Drive C: is a directory of the run's own (empty, or MOLVENDA_FUZZ_ROOT with
// calendars and appointment files that desktops of the seed corpus name), so names in
// the input reach no other file of the machine; no question is answered "yes".
// Built only with clang and -DMOLVENDA_FUZZ=ON; not part of the test run.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/desktop_file.h"
#include "app/main_application.h"
#include "app/subsystem_wiring.h"
#include "textui/backend/headless_backend.h"
#include "textui/group.h"
#include "textui/stream.h"

namespace {

app::MainApplication& program() {
  static app::MainApplication* application = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "molvenda-fuzz-XXXXXX").string();
    const char* given = std::getenv("MOLVENDA_FUZZ_ROOT");
    const std::string root = given != nullptr && *given != '\0' ? std::string(given) : ::mkdtemp(pattern.data());
    ::setenv("MV4_DRIVE_C", root.c_str(), 1);
    ::setenv("MV4DIR", root.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (root + "/data").c_str(), 1);
    if (::chdir(root.c_str()) != 0) std::abort();
    auto* a = new app::MainApplication(std::make_unique<textui::HeadlessBackend>(80, 25));
    app::StartupHooks hooks;
    app::wireSubsystems(*a, hooks);
    return a;
  }();
  return *application;
}

std::size_t placeAndDraw(app::MainApplication& a, const std::string& bytes) {
  textui::MemoryStream in(bytes);
  app::placeDesktop(a, in, "C:\\MV4.DSK");
  a.redraw();
  return a.desktop()->windows().size();
}

void clear(app::MainApplication& a) {
  for (textui::View* v : a.desktop()->windows()) a.desktop()->destroy(v);
  textui::Group::collectGarbage();
  a.windowRegistry().reconcile(*a.desktop());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  app::MainApplication& a = program();
  const std::size_t placed = placeAndDraw(a, std::string(reinterpret_cast<const char*>(data), size));
  textui::MemoryStream again;
  if (!app::writeDesktop(again, a.desktop()->windows())) std::abort();
  clear(a);
  if (placeAndDraw(a, again.bytes()) != placed) std::abort();
  clear(a);
  return 0;
}
