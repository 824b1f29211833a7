// F1 to a drawn help page in the running program, with a help file of 300 pages of
// 60 lines (each with highlights and cross references): the key goes through the
// event loop to the help dispatch, the page is read from the file, the window is
// opened (or the open one shows the page) and the whole screen is composed and
// flushed. The focused window's context leads to a different page every time.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "app/main_application.h"
#include "app/startup.h"
#include "app/subsystem_wiring.h"
#include "help/help_file_format.h"
#include "help/help_window.h"
#include "help_source.h"
#include "support/bench_drive.h"
#include "textui/backend/headless_backend.h"

namespace {

using namespace textui;

constexpr int pages = 300;

// 300 pages, each with a context of its own (2001 ...), 60 lines, 10 highlights and
// 10 cross references to other pages.
std::string helpSource() {
  std::string s;
  for (int p = 0; p < pages; ++p) {
    s += "@page p" + std::to_string(p) + " Seite " + std::to_string(p + 1) + " der Hilfe\n";
    s += "@context " + std::to_string(2001 + p) + "\n@keyword Wort " + std::to_string(p % 40) + "\n";
    for (int line = 0; line < 28; ++line) {
      s += "> Zeile " + std::to_string(line) + " mit gewöhnlichem Text, so breit wie eine Seite der Hilfe ist.\n";
      if (line % 3 == 0)
        s += "Ein {hervorgehobenes} Wort und ein [Verweis](p" + std::to_string((p + line + 1) % pages) + ").\n\n";
    }
  }
  return s;
}

class ContextWindow : public Window {
 public:
  ContextWindow() : Window(Rect(0, 0, 60, 15), "Liste") {}
};

struct HelpBench {
  HelpBench() {
    helpsource::HelpSource source;
    std::vector<helpsource::SourceError> errors;
    source.addText("bench", helpSource(), errors);
    auto image = source.helpFile(errors);
    for (const auto& e : errors) std::fprintf(stderr, "%s: %s\n", e.where.c_str(), e.what.c_str());
    if (!image) return;
    std::vector<std::uint8_t> bytes = help::buildHelpFile(*image);
    std::ofstream(drive.host() + "/MV4.HLP", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    ::setenv("MV4DIR", drive.host().c_str(), 1);
    auto b = std::make_unique<HeadlessBackend>(80, 25);
    backend = b.get();
    app = std::make_unique<app::MainApplication>(std::move(b));
    app::wireSubsystems(*app, startup);
    list = app->openWindow(std::make_unique<ContextWindow>());
    ready = list != nullptr && image->pages.size() == pages;
    if (!ready) std::fprintf(stderr, "list %p, %zu pages\n", static_cast<void*>(list), image->pages.size());
  }
  // F1 with the list in front, its context leading to page n.
  void pressF1(int n) {
    list->helpCtx = static_cast<HelpContext>(2001 + n % pages);
    list->select();
    backend->pushKey(kbF1);
    app->run();
  }
  BenchDrive drive;
  app::StartupHooks startup;
  HeadlessBackend* backend = nullptr;
  std::unique_ptr<app::MainApplication> app;
  Window* list = nullptr;
  bool ready = false;
};

bool usable(const HelpBench& b, benchmark::State& state) {
  if (!b.ready) state.SkipWithError("no help file");
  return b.ready;
}

// The help window is open: F1 shows another page in it.
void BM_F1ToADrawnPageInTheOpenHelpWindow(benchmark::State& state) {
  HelpBench b;
  if (!usable(b, state)) return;
  b.pressF1(0);
  int n = 1;
  for (auto _ : state) {
    b.pressF1(n);
    n += 37;
  }
  state.counters["pages"] = pages;
}
BENCHMARK(BM_F1ToADrawnPageInTheOpenHelpWindow)->Unit(benchmark::kMillisecond);

// No help window yet: F1 opens one on the desktop (it is closed again, untimed).
void BM_F1OpensTheHelpWindowWithItsPage(benchmark::State& state) {
  HelpBench b;
  if (!usable(b, state)) return;
  int n = 0;
  for (auto _ : state) {
    b.pressF1(n);
    state.PauseTiming();
    for (View* v : b.app->desktop()->windows())
      if (help::isHelpWindow(v)) b.app->desktop()->destroy(v);
    Group::collectGarbage();
    state.ResumeTiming();
    n += 37;
  }
}
BENCHMARK(BM_F1OpensTheHelpWindowWithItsPage)->Unit(benchmark::kMillisecond);

// F1 in a menu: the modal help window with the page, drawn, then closed with Esc.
void BM_F1InAMenuRunsTheModalHelp(benchmark::State& state) {
  HelpBench b;
  if (!usable(b, state)) return;
  for (auto _ : state) {
    b.backend->pushKey(kbAltD);
    b.backend->pushKey(kbF1);
    b.backend->pushKey(kbEsc);
    b.backend->pushKey(kbEsc);
    b.app->run();
  }
}
BENCHMARK(BM_F1InAMenuRunsTheModalHelp)->Unit(benchmark::kMillisecond);

}  // namespace
