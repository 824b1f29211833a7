// The program's application on the headless backend, with the shipped MV4.HLQ. The
// program directory is a copy of the shipped files, so that what the program writes
// beside it (MV4.COL, MV4.DSK) stays with the test.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/main_application.h"
#include "support/temp_drive.h"
#include "textui/backend/headless_backend.h"

namespace app::testing {

class AppFixture : public ::testing::Test {
 protected:
  explicit AppFixture(textui::ScreenKind kind = textui::ScreenKind::color, int width = 80, int height = 25) {
    for (const auto& entry : std::filesystem::directory_iterator(MOLVENDA_PROGRAM_DIR)) {
      const std::string name = entry.path().filename().string();
      if (entry.is_regular_file() && name != "molvenda" && name != "MV4.COL" && name != "MV4.DSK")
        std::filesystem::copy_file(entry.path(), program.host(name));
    }
    setenv("MV4DIR", program.hostRoot().c_str(), 1);  // the program directory with MV4.HLQ
    auto b = std::make_unique<textui::HeadlessBackend>(width, height, kind);
    backend = b.get();
    app = std::make_unique<MainApplication>(std::move(b));
  }
  ~AppFixture() override {
    app.reset();
    unsetenv("MV4DIR");
  }

  void play() {
    app->run();
    app->redraw();
  }
  std::vector<std::string> rows(int top, int bottom, int left = 0, int right = 80) const {
    return backend->lines(textui::Rect(left, top, right, bottom));
  }
  std::string statusRow() const { return backend->line(backend->size().y - 1); }
  // The whole screen as one text, a line each.
  std::string screenText() const {
    std::string s;
    for (const auto& l : backend->lines()) s += l + "\n";
    return s;
  }
  // Puts a command into the event queue, as a menu entry would.
  void command(textui::Command c) {
    textui::Event e;
    e.what = textui::evCommand;
    e.message.command = c;
    app->putEvent(e);
  }

  support::TempDrive program;  // the program directory
  support::TempDrive work;     // the current directory, without a hint file of its own
  support::ScopedCurrentDirectory cd{work.hostRoot()};
  textui::HeadlessBackend* backend;
  std::unique_ptr<MainApplication> app;
};

}  // namespace app::testing
