// libFuzzer target over the desktop file MV4.DSK: the input is loaded as the desktop
// of the program, wired with every window kind it stores, on a headless screen; the
// windows that come onto the desktop are drawn, stored again and must read back as
// many. Drive C: and the current directory are the run's workspace while an input
// runs (empty, or holding copies of the files of the directory MOLVENDA_FUZZ_ROOT names:
// calendars and appointment files that desktops of the seed corpus name), so names in
// the input reach no other file of the machine, and whatever an input leaves there is
// removed after it; no question is answered "yes". Built only with clang and
// -DMOLVENDA_FUZZ=ON; not part of the test run.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <system_error>

#include "app/desktop_file.h"
#include "app/main_application.h"
#include "app/subsystem_wiring.h"
#include "fuzz_workspace.h"
#include "platform/dos_names.h"
#include "textui/backend/headless_backend.h"
#include "textui/group.h"
#include "textui/stream.h"

namespace {

// The names on the drive before the first input: the copies of MOLVENDA_FUZZ_ROOT.
std::set<std::string>& givenFiles() {
  static std::set<std::string> names;
  return names;
}

app::MainApplication& program() {
  static app::MainApplication* application = [] {
    const FuzzWorkspace& w = FuzzWorkspace::get();
    const char* given = std::getenv("MOLVENDA_FUZZ_ROOT");
    if (given != nullptr && *given != '\0') {
      std::error_code ec;
      std::filesystem::copy(given, w.host(), std::filesystem::copy_options::recursive, ec);
    }
    for (const std::string& n : w.names()) givenFiles().insert(n);
    if (platform::mapDrive('C', w.host()) != platform::dosOk) std::abort();
    ::setenv("MV4DIR", w.host().c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", w.beside("config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", w.beside("data").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", w.beside("cache").c_str(), 1);
    InsideWorkspace inside(w.host());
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

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  keepArtifactsWhereStarted(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  app::MainApplication& a = program();
  const FuzzWorkspace& w = FuzzWorkspace::get();
  InsideWorkspace inside(w.host());
  const std::size_t placed = placeAndDraw(a, std::string(reinterpret_cast<const char*>(data), size));
  textui::MemoryStream again;
  if (!app::writeDesktop(again, a.desktop()->windows())) std::abort();
  clear(a);
  if (placeAndDraw(a, again.bytes()) != placed) std::abort();
  clear(a);
  for (const std::string& n : w.names()) {
    std::error_code ec;
    if (givenFiles().count(n) == 0) std::filesystem::remove_all(w.hostPath(n), ec);
  }
  return 0;
}
