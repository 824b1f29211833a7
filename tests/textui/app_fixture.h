// A small application on the headless backend for screen tests: the test scripts
// keys and mouse actions, runs the loop until the script is played out, and reads
// the screen as text lines.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "textui/application.h"
#include "textui/backend/headless_backend.h"

namespace textui::testing {

class AppFixture : public ::testing::Test {
 protected:
  explicit AppFixture(int width = 40, int height = 12, ScreenKind kind = ScreenKind::color) {
    auto b = std::make_unique<HeadlessBackend>(width, height, kind);
    backend = b.get();
    app = std::make_unique<Application>(std::move(b));
    app->initialize();
  }

  // Plays the script, then composes the screen once more.
  Command play() {
    Command c = app->run();
    app->redraw();
    return c;
  }
  std::vector<std::string> rows(int top, int bottom) const {
    return backend->lines(Rect(0, top, backend->size().x, bottom));
  }
  Window* addWindow(Rect r, std::string title, int number) {
    return app->insertWindow(std::make_unique<Window>(r, std::move(title), number));
  }

  HeadlessBackend* backend;
  std::unique_ptr<Application> app;
};

}  // namespace textui::testing
