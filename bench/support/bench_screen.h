// The application on a headless screen of 80 x 25, for benchmarks that open windows
// and draw them.
#pragma once

#include <memory>

#include "textui/application.h"
#include "textui/backend/headless_backend.h"

struct BenchScreen {
  BenchScreen() {
    auto b = std::make_unique<textui::HeadlessBackend>(80, 25);
    backend = b.get();
    app = std::make_unique<textui::Application>(std::move(b));
    app->initialize();
  }
  textui::HeadlessBackend* backend;
  std::unique_ptr<textui::Application> app;
};
