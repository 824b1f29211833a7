// A full redraw of an 80 x 50 screen: menu bar, status line, desktop and ten
// overlapping windows, each filled with lines of text; composed into the screen
// buffer and flushed to the headless backend (which compares every cell).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "textui/application.h"
#include "textui/backend/headless_backend.h"

namespace {

using namespace textui;

class Lines : public View {
 public:
  explicit Lines(const Rect& r) : View(r) { growMode = gfGrowHiX | gfGrowHiY; }
  void draw() override {
    DrawBuffer b(size_.x);
    for (int y = 0; y < size_.y; ++y) {
      b.moveChar(0, ' ', mapColor(1), size_.x);
      b.moveStr(0, "Zeile " + std::to_string(y) + ": Termine, Kalender und Notizen", mapColor(1));
      writeLine(0, y, size_.x, 1, b);
    }
  }
  Palette getPalette() const override { return Palette("\x06", 1); }
};

std::unique_ptr<Application> makeScreen() {
  auto app = std::make_unique<Application>(std::make_unique<HeadlessBackend>(80, 50));
  app->initialize();
  for (int i = 0; i < 10; ++i) {
    Rect r(2 + 5 * i, 1 + 3 * i, 40 + 4 * i, 18 + 3 * i);
    r = r.intersect(app->desktop()->getExtent());
    auto w = std::make_unique<Window>(r, "Fenster " + std::to_string(i + 1), i < 9 ? i + 1 : 0);
    w->insert(std::make_unique<Lines>(Rect(1, 1, r.width() - 1, r.height() - 1)));
    app->insertWindow(std::move(w));
  }
  return app;
}

void BM_FullRedraw80x50TenWindows(benchmark::State& state) {
  auto app = makeScreen();
  app->redraw();
  for (auto _ : state) {
    app->drawView();
    app->redraw();
    benchmark::DoNotOptimize(app->screen().cells().data());
  }
}
BENCHMARK(BM_FullRedraw80x50TenWindows);

// The same after moving the front window each time, so every flush has changes.
void BM_RedrawAfterMove(benchmark::State& state) {
  auto app = makeScreen();
  View* front = app->desktop()->windows()[0];
  int step = 0;
  for (auto _ : state) {
    front->moveTo(step % 2 == 0 ? 10 : 11, 5);
    ++step;
    app->redraw();
  }
}
BENCHMARK(BM_RedrawAfterMove);

}  // namespace
