// The event loop: double clicks and auto-repeat, running out of memory, the
// command set and its notice, handing the screen to another program, views that
// close themselves, the text cursor, and a terminal too small for the screen.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <new>

#include "app_fixture.h"

namespace textui::testing {
namespace {

using ::testing::ElementsAre;

// Feeds scripted mouse, key, pause and terminal-size events to the application and checks what the
// loop makes of them. Small probe views and windows record what reaches them, or throw, refuse or
// close themselves; a test inserts them, queues its events, lets play() work through the queue and
// then reads the records. Checks that depend on a moment in between are queued with pushAction().
// Positions given to the backend are screen cells, while view bounds are relative to their owner,
// with the desktop starting one row below the top of the screen.
class EventLoopTest : public AppFixture {};

// Records the mouse events that reach it.
class MouseProbe : public View {
 public:
  // Only presses are wanted here; the repeats are fetched by the handler's own loop.
  explicit MouseProbe(const Rect& r) : View(r) { eventMask = evMouseDown; }
  void handleEvent(Event& event) override {
    if (event.what == evMouseDown) {
      downs.push_back(event.mouse.doubleClick);
      // The loop overwrites its event, so it works on a copy and the original press can still be
      // cleared afterwards. It runs until mouseEvent() returns false on the release, which means
      // that pauses queued while the button is down pass inside this handler.
      Event e = event;
      while (mouseEvent(e, evMouseAuto)) ++autos;
      clearEvent(event);
    }
  }
  std::vector<bool> downs;
  int autos = 0;
};

TEST_F(EventLoopTest, DoubleClickNeedsTheSameCellWithinTheDelay) {
  auto* probe = app->desktop()->insert(std::make_unique<MouseProbe>(Rect(0, 0, 40, 10)));
  // Set explicitly so that the pause of 400 further down is longer than the delay, whatever the
  // default is.
  app->setDoubleClickDelay(300);
  backend->pushClick(Point{5, 5});
  backend->pushClick(Point{5, 5});  // double
  backend->pushClick(Point{5, 5});  // a third press starts anew
  backend->pushClick(Point{6, 5});  // another cell
  backend->pushClick(Point{6, 5});
  backend->pushPause(400);
  backend->pushClick(Point{6, 5});  // too late
  play();
  // One flag for each of the six presses: the pair in cell (5, 5) gives false and true, the third
  // press is single again, and the move to (6, 5) starts a new pair.
  EXPECT_THAT(probe->downs, ElementsAre(false, true, false, false, true, false));
}

TEST_F(EventLoopTest, HeldButtonRepeatsAfterAFirstDelay) {
  auto* probe = app->desktop()->insert(std::make_unique<MouseProbe>(Rect(0, 0, 40, 10)));
  backend->pushMouse(evMouseDown, Point{3, 3});
  // The time held adds up to 200, 450, 550 and 650. The first repeat falls between 200 and 450,
  // and the two steps of 100 bring one more each, which makes 3.
  backend->pushPause(200);  // before the first repeat
  backend->pushPause(250);
  backend->pushPause(100);
  backend->pushPause(100);
  backend->pushMouse(evMouseUp, Point{3, 3});
  backend->pushPause(500);  // released: no more
  play();
  EXPECT_EQ(probe->autos, 3);
}

TEST_F(EventLoopTest, DoubleClickOnTheTitleBarZooms) {
  Window* w = addWindow(Rect(2, 1, 22, 7), "Eins", 1);
  // The window's top edge is row 1 of the desktop, so row 2 of the screen; column 12 lies in the
  // title, clear of the close and zoom icons.
  backend->pushClick(Point{12, 2});
  backend->pushClick(Point{12, 2});
  play();
  EXPECT_EQ(w->getBounds(), Rect(0, 0, 40, 10));
}

// Throws on a chosen broadcast, standing in for a handler whose allocation fails.
class Greedy : public View {
 public:
  Greedy() : View(Rect(0, 0, 1, 1)) {}
  void handleEvent(Event& event) override {
    if (event.what == evBroadcast && event.message.command == 2000) throw std::bad_alloc();
  }
};

// Replaces the report to the user by a counter, so that no message box has to be answered in the
// script.
class OomApp : public Application {
 public:
  using Application::Application;
  void outOfMemory() override { ++reports; }
  int reports = 0;
};

TEST(EventLoop, RunningOutOfMemoryInAHandlerIsReportedAndTheLoopGoesOn) {
  auto b = std::make_unique<HeadlessBackend>(40, 12);
  // Taken before the move: the application owns the backend from then on, and the pointer is good
  // as long as app lives.
  HeadlessBackend* backend = b.get();
  OomApp app(std::move(b));
  app.initialize();
  app.desktop()->insert(std::make_unique<Greedy>());
  Event e;
  e.what = evBroadcast;
  e.message.command = 2000;
  backend->pushEvent(e);
  // The second event shows that the loop survived the first exception; Alt+X then ends run() in
  // the ordinary way.
  backend->pushEvent(e);
  backend->pushKey(kbAltX);
  EXPECT_EQ(app.run(), cmQuit);
  EXPECT_EQ(app.reports, 2);
}

class CommandSetListener : public View {
 public:
  CommandSetListener() : View(Rect(0, 0, 1, 1)) {}
  void handleEvent(Event& event) override {
    if (event.what == evBroadcast && event.message.command == cmCommandSetChanged) ++notices;
  }
  int notices = 0;
};

TEST_F(EventLoopTest, CommandSetChangesAreAnnouncedOnceInTheNextIdleCycle) {
  auto* listener = app->desktop()->insert(std::make_unique<CommandSetListener>());
  // Several changes, among them a repeated one and one that is undone and made again, are all
  // gathered into a single notice.
  View::disableCommand(120);
  View::disableCommand(121);
  View::disableCommand(121);
  View::disableCommand(300);  // from 256 on a command is switched off by itself
  EXPECT_FALSE(View::commandEnabled(120));
  EXPECT_FALSE(View::commandEnabled(300));
  // Switching off 300 must not take its neighbour with it.
  EXPECT_TRUE(View::commandEnabled(301));
  View::enableCommand(300);
  EXPECT_TRUE(View::commandEnabled(300));
  View::disableCommand(300);
  // Two idle cycles: the first sends the notice, the second must not send it again.
  backend->pushPause(10);
  backend->pushPause(10);
  play();
  EXPECT_EQ(listener->notices, 1);
  // Both commands come back in one call, which adds one notice to the count, 1 + 1 = 2.
  CommandSet both{120, 121};
  View::enableCommands(both);
  EXPECT_TRUE(View::commandEnabled(121));
  backend->pushPause(10);
  play();
  EXPECT_EQ(listener->notices, 2);
}

TEST_F(EventLoopTest, SuspendingTheScreenRunsTheProgramBetweenSuspendAndResume) {
  addWindow(Rect(2, 1, 22, 7), "Eins", 1);
  // Draws the window first, so that the flush count taken next does not include that drawing.
  play();
  int flushesBefore = backend->flushCount();
  bool ranSuspended = false;
  // The program runs before suspendScreen() returns, so the flag can be read straight after it; it
  // stays false if the callable is never run.
  app->suspendScreen([&] { ranSuspended = backend->suspended(); });
  EXPECT_TRUE(ranSuspended);
  EXPECT_FALSE(backend->suspended());
  EXPECT_EQ(backend->suspendCount(), 1);
  EXPECT_EQ(backend->resumeCount(), 1);
  EXPECT_GT(backend->flushCount(), flushesBefore);  // redrawn afterwards
  // The window must be back as it was, not just some flush counted.
  EXPECT_EQ(backend->line(2), "░░╔═[■]══ Eins 1═[↑]═╗░░░░░░░░░░░░░░░░░░");
}

// A window that closes itself from its own handler when it sees a key.
class SelfClosing : public Window {
 public:
  // The flag belongs to the test and has to outlive the window, since the destructor writes to it.
  SelfClosing(const Rect& r, bool* destroyed) : Window(r, "Weg", 1), destroyed_(destroyed) {}
  ~SelfClosing() override { *destroyed_ = true; }
  void handleEvent(Event& event) override {
    if (event.what == evKeyDown && event.key.charCode == 'q') {
      close();
      title = "still here";  // the window lives until the event is done
      clearEvent(event);
      return;
    }
    Window::handleEvent(event);
  }

 private:
  bool* destroyed_;
};

TEST_F(EventLoopTest, WindowClosingItselfIsDeletedAfterTheEvent) {
  bool destroyed = false;
  app->insertWindow(std::make_unique<SelfClosing>(Rect(0, 0, 20, 6), &destroyed));
  backend->pushKey('q');
  // Queued right behind the key, so it proves the deletion happens before the next event and not
  // merely by the end of play().
  backend->pushAction([&] { EXPECT_TRUE(destroyed); });
  play();
  EXPECT_TRUE(app->desktop()->windows().empty());
}

// Says no to cmClose alone and leaves other commands to Window, so it can be inserted like any
// window.
class Refusing : public Window {
 public:
  using Window::Window;
  bool valid(Command c) override { return c != cmClose && Window::valid(c); }
};

// Fails the cmValid question, which is how a window reports that it could not be set up.
class Broken : public Window {
 public:
  Broken(bool* destroyed) : Window(Rect(0, 0, 20, 6), "Kaputt", 1), destroyed_(destroyed) {}
  ~Broken() override { *destroyed_ = true; }
  bool valid(Command c) override { return c != cmValid && Window::valid(c); }

 private:
  bool* destroyed_;
};

TEST_F(EventLoopTest, AWindowThatIsNotValidIsNotInserted) {
  bool destroyed = false;
  // The window was handed over with its unique_ptr, so refusing it also means deleting it, and the
  // caller gets null.
  EXPECT_EQ(app->insertWindow(std::make_unique<Broken>(&destroyed)), nullptr);
  EXPECT_TRUE(destroyed);
  EXPECT_TRUE(app->desktop()->windows().empty());
}

TEST_F(EventLoopTest, WindowThatRefusesToCloseStays) {
  app->insertWindow(std::make_unique<Refusing>(Rect(0, 0, 20, 6), "Bleibt", 1));
  backend->pushKey(kbAltF3);
  play();
  EXPECT_EQ(app->desktop()->windows().size(), 1u);
}

class CursorView : public View {
 public:
  explicit CursorView(const Rect& r) : View(r) {
    // The view has to be selectable to receive the focus, and only the focused view's cursor is
    // shown.
    options |= ofSelectable;
    showCursor();
    setCursor(2, 0);
  }
};

TEST_F(EventLoopTest, CursorOfTheFocusedViewIsShownUnlessCovered) {
  Window* w = addWindow(Rect(0, 0, 20, 6), "A", 1);
  w->insert(std::make_unique<CursorView>(Rect(1, 1, 10, 2)));
  play();
  EXPECT_TRUE(backend->cursorVisible());
  // Across 0 + 1 + 2 = 3 from window, view and cursor; down 1 + 0 + 1 + 0 = 2, the first 1 being
  // the desktop's own row.
  EXPECT_EQ(backend->cursorPos(), (Point{3, 2}));
  EXPECT_FALSE(backend->cursorInsert());
  // A view in front over the cursor cell hides it.
  app->desktop()->insert(std::make_unique<View>(Rect(2, 0, 22, 6)));
  play();
  // The covering view is not selectable, so the focus has not moved: the cursor is hidden by being
  // covered, not by losing the focus.
  EXPECT_EQ(app->desktop()->current(), w);
  EXPECT_FALSE(backend->cursorVisible());
}

TEST_F(EventLoopTest, OnlyChangedCellsCountAsChangedInAFlush) {
  addWindow(Rect(2, 1, 22, 7), "Eins", 1);
  play();
  // Ctrl+F5 starts moving or resizing and Esc gives it up, which changes the frame and puts it
  // back.
  backend->pushKey(kbCtrlF5);
  backend->pushKey(kbEsc);
  play();
  // Everything is drawn again with the same content; the flush compares cells, so it must find
  // none that differ.
  app->drawView();
  app->redraw();
  EXPECT_EQ(backend->lastChangedCells(), 0);
}

// Takes the keys that reach it.
class KeyProbe : public View {
 public:
  // Selectable so that it can hold the focus, to which keys are sent.
  explicit KeyProbe(const Rect& r) : View(r) { options |= ofSelectable; }
  void handleEvent(Event& event) override {
    if (event.what == evKeyDown) {
      keys.push_back(event.key.keyCode);
      clearEvent(event);
    }
  }
  std::vector<KeyCode> keys;
};

class SmallTerminalTest : public AppFixture {
 protected:
  SmallTerminalTest() : AppFixture(80, 25) {}
  // Looks for the first line of the notice only, which is the same for every terminal size.
  bool noticeOnScreen() const {
    for (const std::string& l : backend->lines())
      if (l.find("Das Terminal ist zu klein!") != std::string::npos) return true;
    return false;
  }
};

// A terminal smaller than the screen shows what it has and needs instead of a cut-off
// screen; keys wait; the screen comes back when the terminal grows, or with Enter.
TEST_F(SmallTerminalTest, SaysHowLargeItMustBeAndGoesOnWhenItGrows) {
  auto* probe = app->desktop()->insert(std::make_unique<KeyProbe>(Rect(0, 0, 80, 23)));
  probe->select();
  std::vector<std::string> notice;
  // Starts as true so that the check at the end fails if the action never ran.
  bool cursor = true;
  backend->pushTerminalSize(60, 20);
  backend->pushAction([&] {
    app->redraw();
    // Ten rows: the 8-row box, centred at row (20 - 8) / 2 = 6, with one row of background above
    // and below.
    notice = backend->lines(Rect(0, 5, 60, 15));
    cursor = backend->cursorVisible();
  });
  backend->pushKey(KeyCode('a'));  // waits: not typed blind
  backend->pushTerminalSize(80, 25);
  backend->pushAction([&] {
    app->redraw();
    EXPECT_FALSE(noticeOnScreen()) << "large enough";
    EXPECT_FALSE(app->sizeNoticeShown());
  });
  // Arrives at the probe, as the notice has gone by itself with the larger terminal.
  backend->pushKey(KeyCode('b'));
  backend->pushTerminalSize(80, 24);  // one line short
  backend->pushAction([&] {
    app->redraw();
    EXPECT_TRUE(noticeOnScreen());
  });
  backend->pushKey(kbEnter);  // on with the cut-off screen
  backend->pushAction([&] {
    app->redraw();
    EXPECT_FALSE(noticeOnScreen());
  });
  // The terminal is still too small, but Enter was accepted for this size, so keys pass again.
  backend->pushKey(KeyCode('c'));
  // The consent given for 80 x 24 does not carry over to the next size.
  backend->pushTerminalSize(79, 24);  // another size that is too small says so again
  backend->pushAction([&] {
    app->redraw();
    EXPECT_TRUE(noticeOnScreen());
  });
  play();
  EXPECT_THAT(notice, ElementsAre("░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░",
                                  "░░░░░╔═══════════════════ Achtung ═══════════════════╗░░░░░░",
                                  "░░░░░║                                               ║░░░░░░",
                                  "░░░░░║          Das Terminal ist zu klein!           ║░░░░░░",
                                  "░░░░░║  Es hat 60 x 20 Zeichen, nötig sind 80 x 25.  ║░░░░░░",
                                  "░░░░░║         Bitte das Terminal vergrößern         ║░░░░░░",
                                  "░░░░░║    oder mit Enter trotzdem weiterarbeiten.    ║░░░░░░",
                                  "░░░░░║                                               ║░░░░░░",
                                  "░░░░░╚═══════════════════════════════════════════════╝░░░░░░",
                                  "░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░"));
  EXPECT_FALSE(cursor);
  // The "a" typed under the notice is missing here: it was not delivered later either.
  EXPECT_THAT(probe->keys, ElementsAre(KeyCode('b'), KeyCode('c')));
}

// Too small even for the box: the lines alone from the top left.
TEST_F(SmallTerminalTest, ATinyTerminalGetsTheLinesAlone) {
  // Three rows cannot hold the 8-row box. The lines are cut at 30 columns or filled up with
  // blanks, and the fourth line of the notice drops out.
  backend->pushTerminalSize(30, 3);
  play();
  EXPECT_THAT(backend->lines(Rect(0, 0, 30, 3)), ElementsAre("Das Terminal ist zu klein!    ",
                                                             "Es hat 30 x 3 Zeichen, nötig s",
                                                             "Bitte das Terminal vergrößern "));
}

}  // namespace
}  // namespace textui::testing
