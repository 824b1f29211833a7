/*
 * Drives a full-screen text interface from one event source. getEvent serves events that were put
 * back first, then polls the backend, and does the housekeeping (help context, requested redraws,
 * idle broadcasts) once that queue is empty. Painting goes into screen_, which redraw flushes
 * together with the cursor. The desktop, status line and menu bar exist only after initialize, and
 * an init step may return none, so their pointers are tested before use.
 */
#include "textui/application.h"

#include <cstdint>

#include "textui/backend/headless_backend.h"
#include "textui/size_notice.h"

namespace textui {

namespace {
constexpr int kPollMs = 50;

// True when no view in front of `view` (at any level) covers the global cell p.
bool uncovered(const View* view, Point p) {
  // Climbs to the root, since a view can also be hidden by something in front of one of its
  // owners. Lower indexes are in front, so the sibling loop stops at v itself.
  for (const View* v = view; v->owner() != nullptr; v = v->owner()) {
    const Group* g = v->owner();
    if (!v->mouseInView(p)) return false;
    for (std::size_t i = 0; i < g->count() && g->at(i) != v; ++i)
      if (g->at(i)->visible() && g->at(i)->mouseInView(p)) return false;
  }
  return true;
}
}  // namespace

Application* Application::current_ = nullptr;

// The base class is initialised before the members, so backend->size() is read while the parameter
// still owns the backend; only then is it moved.
Application::Application(std::unique_ptr<Backend> backend)
    : Group(Rect(Point{0, 0}, backend->size())), backend_(std::move(backend)) {
  scripted_ = dynamic_cast<HeadlessBackend*>(backend_.get());
  screen_.resize(size_.x, size_.y);
  // getPalette and appPalette index this array by the numeric value of ScreenKind, so the order
  // here must match that enum.
  palettes_ = {builtInAppPalette(ScreenKind::color), builtInAppPalette(ScreenKind::blackWhite),
               builtInAppPalette(ScreenKind::monochrome)};
  state_ |= sfVisible | sfSelected | sfFocused | sfActive | sfExposed;
  View::setCommands(CommandSet::all());
  View::clearCommandSetChanged();
  // Clears an abort request that getEvent may have left behind in an earlier application whose
  // scripted input ran out.
  Group::abortModalLoops(false);
  Group::setOutOfMemoryHandler([this] { outOfMemory(); });
  current_ = this;
}

Application::~Application() {
  if (current_ == this) current_ = nullptr;
  // The handler captures this, so it must be gone before the object is.
  Group::setOutOfMemoryHandler(nullptr);
  Group::collectGarbage();
}

void Application::initialize() {
  if (initialized_) return;
  initialized_ = true;
  // The lower right corner is exclusive: on an 80 x 25 screen the menu bar gets row 0, the desktop
  // rows 1 to 23 and the status line row 24.
  Rect r = getExtent();
  if (auto d = initDesktop(Rect(r.a.x, r.a.y + 1, r.b.x, r.b.y - 1))) desktop_ = insert(std::move(d));
  if (auto s = initStatusLine(Rect(r.a.x, r.b.y - 1, r.b.x, r.b.y))) statusLine_ = insert(std::move(s));
  if (auto m = initMenuBar(Rect(r.a.x, r.a.y, r.b.x, r.a.y + 1))) menuBar_ = insert(std::move(m));
  drawView();
}

std::unique_ptr<Desktop> Application::initDesktop(const Rect& r) { return std::make_unique<Desktop>(r); }

std::unique_ptr<MenuBar> Application::initMenuBar(const Rect& r) { return std::make_unique<MenuBar>(r, Menu{}); }

std::unique_ptr<StatusLine> Application::initStatusLine(const Rect& r) {
  StatusDef def;
  def.items = {statusItem("~Alt-X~ Exit", kbAltX, cmQuit), statusItem("", kbF10, cmMenu),
               statusItem("", kbAltF3, cmClose), statusItem("", kbF5, cmZoom),
               statusItem("", kbCtrlF5, cmResize), statusItem("", kbF6, cmNext),
               statusItem("", kbShiftF6, cmPrev)};
  return std::make_unique<StatusLine>(r, std::vector<StatusDef>{def});
}

Command Application::run() {
  initialize();
  setState(sfModal, true);
  Group::enterModal(this);
  Command result = execute();
  Group::leaveModal();
  setState(sfModal, false);
  redraw();
  return result;
}

void Application::putEvent(const Event& event) { pending_.push_back(event); }

void Application::endByTermination() {
  if (ending_) return;  // questions asked while winding up come back here
  ending_ = true;
  if (onTermination) onTermination();
  backend_->suspend();
  platform::endByNotedTermination();
}

void Application::getEvent(Event& event) {
  event = Event{};
  if (platform::notedTermination() != 0) endByTermination();
  bool typed = false;  // from the keyboard or the mouse, not put back by a view
  if (!pending_.empty()) {
    event = pending_.front();
    pending_.pop_front();
  } else {
    Group::collectGarbage();
    if (statusLine_ != nullptr) statusLine_->setContext(currentHelpCtx());
    // Reached only with no event put back, so several queued events share one repaint.
    if (View::redrawRequested()) redraw();
    if (!backend_->pollEvent(event, kPollMs)) {
      event = Event{};
      // A signal may have arrived during the poll; it is acted on before idle runs.
      if (platform::notedTermination() != 0) endByTermination();
      idle();
      // With the script used up no further event can end the loops, so they are aborted. The
      // screen is brought up to date first, because idle may have changed it.
      if (scripted_ != nullptr && scripted_->drained()) {
        if (statusLine_ != nullptr) statusLine_->setContext(currentHelpCtx());
        if (View::redrawRequested()) redraw();
        Group::abortModalLoops(true);
      }
      return;
    }
    typed = true;
  }

  if (event.what == evResize) {
    sizeNoticeDismissed_ = false;  // a size that is still too small says so again
    resizeScreen();
    event = Event{};
    return;
  }
  // Only fresh input is swallowed; events that views put back still pass. The Enter that dismisses
  // the notice is dropped too, so it does not press anything behind it.
  if (typed && sizeNoticeShown() && (event.what & (evKeyDown | evMouse)) != 0) {
    if (event.what == evKeyDown && event.key.keyCode == kbEnter) {
      sizeNoticeDismissed_ = true;
      redraw();
    }
    event = Event{};
    return;
  }
  // While a dialog or the menus run, the status line still turns its keys into
  // commands (F1 for help, Ctrl+F5 to move the dialog).
  View* top = topView();
  if (statusLine_ != nullptr && top != nullptr && top != this &&
      (event.what == evKeyDown || (event.what == evMouseDown && statusLine_->mouseInView(event.mouse.where)))) {
    statusLine_->setContext(currentHelpCtx());
    statusLine_->handleEvent(event);
    // The status line used up the event; if a command is now queued, it is handed out in this same
    // call rather than after an empty event.
    if (event.what == evNothing && !pending_.empty()) {
      event = pending_.front();
      pending_.pop_front();
    }
  }
}

void Application::idle() {
  if (statusLine_ != nullptr) statusLine_->setContext(currentHelpCtx());
  if (View::commandSetChanged()) {
    // Cleared before the broadcast, so a change made by a receiver is noticed at the next idle.
    View::clearCommandSetChanged();
    message(this, evBroadcast, cmCommandSetChanged);
    drawView();
  }
}

void Application::outOfMemory() { backend_->beep(); }

void Application::handleEvent(Event& event) {
  Group::handleEvent(event);
  if (event.what == evKeyDown) {
    char c = altCharOf(event.key.keyCode);
    if (c >= '1' && c <= '9' && desktop_ != nullptr) {
      // The window number travels as the pointer value itself: Alt+3 sends 3, not an address. The
      // key is consumed only if some view answered the broadcast.
      auto number = static_cast<std::intptr_t>(c - '0');
      if (message(desktop_, evBroadcast, cmSelectWindowNum, reinterpret_cast<void*>(number)) != nullptr)
        clearEvent(event);
    }
  } else if (event.what == evCommand) {
    switch (event.message.command) {
      case cmQuit:
        endModal(cmQuit);
        clearEvent(event);
        break;
      case cmTile:
        if (desktop_ != nullptr) desktop_->tile(desktop_->getExtent());
        clearEvent(event);
        break;
      case cmCascade:
        if (desktop_ != nullptr) desktop_->cascade(desktop_->getExtent());
        clearEvent(event);
        break;
      default:
        break;
    }
  }
}

Palette Application::getPalette() const {
  const std::string& p = palettes_[static_cast<std::size_t>(backend_->screenKind())];
  return Palette(p);
}

Command Application::executeDialog(Dialog& dialog, void* data) {
  if (data != nullptr) dialog.setData(data);
  Group* where = desktop_ != nullptr ? static_cast<Group*>(desktop_) : this;
  Command result = where->execView(dialog);
  // Any ending command except cmCancel copies the values back, not just a confirming one.
  if (result != cmCancel && data != nullptr) dialog.getData(data);
  return result;
}

Window* Application::insertWindow(std::unique_ptr<Window> window) {
  // A refused window is destroyed on return, as the parameter owns it. On success the desktop owns
  // it and the result is a plain pointer.
  if (!window || desktop_ == nullptr || !window->valid(cmValid)) return nullptr;
  return desktop_->insert(std::move(window));
}

HelpContext Application::currentHelpCtx() const {
  View* top = topView();
  if (top != nullptr && top != this) return top->getHelpCtx();
  return getHelpCtx();
}

void Application::redraw() {
  View::clearRedrawRequest();
  Point s = backend_->size();
  if (s.x != screen_.width() || s.y != screen_.height()) screen_.resize(s.x, s.y);
  paint(screen_, Point{0, 0});

  View* v = this;
  // Follows the current views down to the innermost one, whose cursor is the one to show; v stays
  // this when nothing is current.
  while (auto* g = dynamic_cast<Group*>(v)) {
    if (g->current() == nullptr) break;
    v = g->current();
  }
  bool show = v != this && v->getState(sfCursorVis) && v->visible();
  Point where = v->makeGlobal(v->cursor());
  // A cursor scrolled out of its view or lying under another view is hidden.
  if (show) show = v->getExtent().contains(v->cursor()) && uncovered(v, where);
  if (sizeNoticeShown()) {
    drawSizeNotice(screen_, backend_->visibleSize(), backend_->smallestSize(), mapColor(kAppBackground),
                   mapColor(kAppGrayDialog + 1), mapColor(kAppGrayDialog + 5));
    show = false;
  }
  backend_->setCursor(where, show, v->getState(sfCursorIns));
  backend_->flush(screen_);
}

bool Application::sizeNoticeShown() const {
  if (sizeNoticeDismissed_) return false;
  Point visible = backend_->visibleSize(), laidOut = backend_->size();
  // One short dimension is enough: a 70 x 30 terminal with an 80 x 25 layout shows the notice.
  return visible.x < laidOut.x || visible.y < laidOut.y;
}

void Application::resizeScreen() {
  Point s = backend_->size();
  screen_.resize(s.x, s.y);
  changeBounds(Rect(Point{0, 0}, s));
  redraw();
}

void Application::suspendScreen(const std::function<void()>& runOutside) {
  backend_->suspend();
  if (runOutside) runOutside();
  backend_->resume();
  redraw();
}

}  // namespace textui
