/*
 * Implements the behaviour shared by the views: geometry, state, drawing, colours, events,
 * dragging and the program-wide command set. Positions, colours and events are resolved by walking
 * up the owner_ chain, so a view works in its own coordinates and colour numbers. Changes don't
 * draw at once: drawView() only raises a flag, and paint() later sets the shared drawing context,
 * calls draw() and restores the context. Changes of bounds that must respect the size limits go
 * through locate(), which reaches the virtual changeBounds() only when something differs.
 */
#include "textui/view.h"

#include <algorithm>
#include <climits>

#include "textui/application.h"
#include "textui/group.h"

namespace textui {

View::DrawContext View::context_;
// Starts as true so that the first screen is composed without a change to trigger it.
bool View::redrawRequested_ = true;

namespace {
CommandSet& commandSet() {
  static CommandSet set = CommandSet::all();
  return set;
}
bool& commandSetChangedFlag() {
  static bool changed = false;
  return changed;
}
}  // namespace

View::View(const Rect& bounds) { setBounds(bounds); }

View::~View() = default;

void View::setBounds(const Rect& bounds) {
  origin_ = bounds.a;
  size_ = bounds.b - bounds.a;
}

void View::changeBounds(const Rect& bounds) {
  setBounds(bounds);
  drawView();
}

void View::locate(Rect bounds) {
  Point min, max;
  sizeLimits(min, max);
  // The minimum wins when it exceeds the maximum, which also keeps std::clamp's rule that low is
  // not above high. With a minimum of 10 in an owner 8 wide, the width becomes 10. The upper left
  // corner stays and the lower right one gives way.
  bounds.b.x = bounds.a.x + std::clamp(bounds.width(), min.x, std::max(min.x, max.x));
  bounds.b.y = bounds.a.y + std::clamp(bounds.height(), min.y, std::max(min.y, max.y));
  if (bounds != getBounds()) changeBounds(bounds);
}

void View::sizeLimits(Point& min, Point& max) const {
  min = {0, 0};
  if (owner_ != nullptr)
    max = owner_->size();
  else
    max = {INT_MAX / 2, INT_MAX / 2};
}

// Expects the owner to have its new size already, since s is read from it and delta is the
// difference from the old one.
void View::calcBounds(Rect& bounds, Point delta) const {
  bounds = getBounds();
  Point s = owner_ != nullptr ? owner_->size() : Point{0, 0};
  auto grow = [&](int& i, int sz, int d) {
    // Here sz - d is the owner's old size, so the edge is scaled by new over old with rounding: an
    // edge at 40 in an owner grown from 80 to 100 gives (4000 + 40) / 80 = 50. An old size of 0
    // would divide by zero, so the edge then moves by d instead.
    if ((growMode & gfGrowRel) != 0 && sz != d)
      i = (i * sz + ((sz - d) >> 1)) / (sz - d);
    else
      i += d;
  };
  if ((growMode & gfGrowLoX) != 0) grow(bounds.a.x, s.x, delta.x);
  if ((growMode & gfGrowHiX) != 0) grow(bounds.b.x, s.x, delta.x);
  if ((growMode & gfGrowLoY) != 0) grow(bounds.a.y, s.y, delta.y);
  if ((growMode & gfGrowHiY) != 0) grow(bounds.b.y, s.y, delta.y);
  Point min, max;
  sizeLimits(min, max);
  bounds.b.x = bounds.a.x + std::clamp(bounds.width(), min.x, std::max(min.x, max.x));
  bounds.b.y = bounds.a.y + std::clamp(bounds.height(), min.y, std::max(min.y, max.y));
}

// The origin of the outermost view is added too, so the result is a screen position only if that
// origin is one. makeLocal() undoes exactly this sum.
Point View::makeGlobal(Point local) const {
  for (const View* v = this; v != nullptr; v = v->owner_) local = local + v->origin_;
  return local;
}

Point View::makeLocal(Point global) const {
  for (const View* v = this; v != nullptr; v = v->owner_) global = global - v->origin_;
  return global;
}

bool View::mouseInView(Point global) const { return getExtent().contains(makeLocal(global)); }

bool View::containsMouse(const Event& event) const {
  return visible() && mouseInView(event.mouse.where);
}

void View::setState(std::uint16_t flags, bool enable) {
  std::uint16_t before = state_;
  if (enable)
    state_ |= flags;
  else
    state_ = static_cast<std::uint16_t>(state_ & ~flags);
  // Without a change there is no broadcast and no redraw, so repeated calls cost nothing.
  if (state_ == before) return;
  // state_ is already updated here, so the owner sees this view as hidden when it is told that its
  // current view went away.
  if ((flags & sfVisible) != 0 && owner_ != nullptr && !enable && owner_->current() == this)
    owner_->currentHidden();
  if ((flags & sfFocused) != 0 && owner_ != nullptr)
    message(owner_, evBroadcast, enable ? cmReceivedFocus : cmReleasedFocus, this);
  drawView();
}

HelpContext View::getHelpCtx() const { return getState(sfDragging) ? hcDragging : helpCtx; }

void View::select() {
  if ((options & ofSelectable) == 0 || owner_ == nullptr) return;
  // Reordering comes first, so the view is already in front when the owner makes it current.
  if ((options & ofTopSelect) != 0) makeFirst();
  owner_->setCurrent(this);
}

bool View::focus() {
  if (owner_ == nullptr) return true;
  // Focus is taken from the outermost owner inwards; one refusal on the way stops it before this
  // view's siblings are touched.
  if (!owner_->focus()) return false;
  if (getState(sfSelected)) return true;
  View* cur = owner_->current();
  // The view about to lose the focus may refuse, for instance because its content isn't valid;
  // then nothing changes at this level.
  if (cur != nullptr && !cur->valid(cmReleasedFocus)) return false;
  select();
  return true;
}

void View::makeFirst() {
  if (owner_ != nullptr && owner_->count() > 0) putInFrontOf(owner_->at(0));
}

void View::putInFrontOf(View* target) {
  if (owner_ == nullptr || target == this) return;
  Group* g = owner_;
  std::size_t from = g->indexOf(this);
  Group::Slot slot = std::move(g->views_[from]);
  g->views_.erase(g->views_.begin() + static_cast<std::ptrdiff_t>(from));
  // Looked up after the erase, which shifts later views down by one. Moving A in front of C in A B
  // C D leaves B C D, where C has index 1, and gives B A C D. A null target, or one from another
  // group, puts the view last.
  std::size_t to = target != nullptr && g->contains(target) ? g->indexOf(target) : g->views_.size();
  g->views_.insert(g->views_.begin() + static_cast<std::ptrdiff_t>(to), std::move(slot));
  drawView();
}

void View::draw() {
  DrawBuffer line(size_.x);
  line.moveChar(0, ' ', mapColor(1), size_.x);
  writeLine(0, 0, size_.x, size_.y, line);
}

void View::drawView() { redrawRequested_ = true; }

void View::writeCells(int x, int y, const Cell* cells, int count) {
  ScreenBuffer* screen = context_.screen;
  // Set only while paint() runs, which is why writes outside draw() have no effect.
  if (screen == nullptr) return;
  int gy = context_.origin.y + y;
  if (gy < context_.clip.a.y || gy >= context_.clip.b.y) return;
  int gx = context_.origin.x + x;
  int from = std::max(gx, context_.clip.a.x);
  int to = std::min(gx + count, context_.clip.b.x);
  // cells starts at gx, not at the clip edge: with gx 10, a clip starting at 12 and 5 cells, cells
  // 2 to 4 land in columns 12 to 14.
  for (int cx = from; cx < to; ++cx) screen->at(cx, gy) = cells[cx - gx];
}

void View::writeChar(int x, int y, std::uint8_t ch, std::uint8_t attr, int count) {
  if (count <= 0) return;
  DrawBuffer b(count);
  b.moveChar(0, ch, attr, count);
  writeCells(x, y, b.data(), count);
}

void View::writeStr(int x, int y, std::string_view cp437, std::uint8_t attr) {
  DrawBuffer b(static_cast<int>(cp437.size()));
  b.moveStr(0, cp437, attr);
  writeCells(x, y, b.data(), b.width());
}

void View::writeCStr(int x, int y, std::string_view cp437, std::uint16_t attrs) {
  DrawBuffer b(cstrLen(cp437));
  b.moveCStr(0, cp437, attrs);
  writeCells(x, y, b.data(), b.width());
}

void View::writeLine(int x, int y, int w, int h, const DrawBuffer& line) {
  // Keeps writeCells() from reading past the end of the line buffer.
  w = std::min(w, line.width());
  for (int i = 0; i < h; ++i) writeCells(x, y + i, line.data(), w);
}

void View::paint(ScreenBuffer& screen, Point at) {
  // Saved and restored so that a paint() called from within another draw() leaves the outer one's
  // target and clip intact.
  DrawContext saved = context_;
  context_.screen = &screen;
  context_.origin = at;
  context_.clip = Rect(at, at + size_).intersect(Rect(0, 0, screen.width(), screen.height()));
  draw();
  context_ = saved;
}

// Colour numbers count from 1, and each palette's entry is the number looked up in the next
// owner's palette. Colour 2 may map to 5 here and 5 to 0x1F in the owner; with no further palette,
// 0x1F is the attribute. Views with an empty palette pass the number on unchanged, while a 0 or a
// number beyond the palette ends in kErrorAttr.
std::uint8_t View::mapColor(std::uint8_t color) const {
  if (color == 0) return kErrorAttr;
  for (const View* v = this; v != nullptr; v = v->owner_) {
    Palette p = v->getPalette();
    if (p.empty()) continue;
    if (color > p.size()) return kErrorAttr;
    color = static_cast<std::uint8_t>(p[color - 1]);
    if (color == 0) return kErrorAttr;
  }
  return color;
}

std::uint16_t View::getColor(std::uint16_t colors) const {
  std::uint16_t result = mapColor(static_cast<std::uint8_t>(colors & 0xFF));
  // A high byte of 0 means no highlight colour and stays 0, where mapColor() would turn it into
  // kErrorAttr.
  if ((colors >> 8) != 0) result = static_cast<std::uint16_t>(result | (mapColor(static_cast<std::uint8_t>(colors >> 8)) << 8));
  return result;
}

void View::handleEvent(Event& event) {
  if (event.what == evMouseDown && (options & ofSelectable) != 0 && !getState(sfSelected) &&
      !getState(sfDisabled)) {
    bool ok = focus();
    // A press that only selected the view is used up, unless ofFirstClick lets it also act. After
    // a refused focus it is cleared in either case, so an overriding handler that calls this first
    // must check the event afterwards.
    if (!ok || (options & ofFirstClick) == 0) clearEvent(event);
  }
}

// A view outside the tree (a modal view run on its own) still gets the
// application's events.
void View::getEvent(Event& event) {
  if (owner_ != nullptr) {
    owner_->getEvent(event);
  } else if (Application* app = Application::current(); app != nullptr && app != this) {
    app->getEvent(event);
  } else {
    event = Event{};
    // Loops waiting for input would otherwise spin on empty events; they test modalLoopsAborted()
    // to get out.
    Group::abortModalLoops(true);  // nothing can ever arrive
  }
}

void View::putEvent(const Event& event) {
  if (owner_ != nullptr) {
    owner_->putEvent(event);
  } else if (Application* app = Application::current(); app != nullptr && app != this) {
    app->putEvent(event);
  }
}

bool View::mouseEvent(Event& event, EventKind mask) {
  do {
    getEvent(event);
    // Tested before the event kind, because the empty event of an aborted loop matches no mask.
    if (Group::modalLoopsAborted()) return false;
  } while ((event.what & (mask | evMouseUp)) == 0);
  return event.what != evMouseUp;
}

void View::endModal(Command command) {
  // The request goes to the view whose modal loop runs; the test against this stops endless
  // recursion when that view has no override of its own.
  if (View* top = topView(); top != nullptr && top != this) top->endModal(command);
}

bool View::valid(Command) { return true; }

void View::moveGrow(Point p, Point s, const Rect& limits, Point minSize, Point maxSize, std::uint8_t mode) {
  s.x = std::clamp(s.x, minSize.x, std::max(minSize.x, maxSize.x));
  s.y = std::clamp(s.y, minSize.y, std::max(minSize.y, maxSize.y));
  if ((mode & dmDragGrow) != 0) {
    // The far corner stays inside the limits.
    s.x = std::min(s.x, std::max(minSize.x, limits.b.x - p.x));
    s.y = std::min(s.y, std::max(minSize.y, limits.b.y - p.y));
  }
  // The outer max makes the left limit win when the view is wider than the limits.
  p.x = std::max(limits.a.x, std::min(p.x, limits.b.x - s.x));
  p.y = std::max(limits.a.y, std::min(p.y, limits.b.y - s.y));
  locate(Rect(p, p + s));
}

void View::dragView(Event& event, std::uint8_t mode, const Rect& limits, Point minSize, Point maxSize) {
  setState(sfDragging, true);
  // Clears the dragging state on every way out, including the returns inside the key loop.
  struct Done {
    View* view;
    ~Done() { view->setState(sfDragging, false); }
  } done{this};
  if (event.what == evMouseDown) {
    if ((mode & dmDragMove) != 0) {
      // The distance from the mouse to the origin, kept for the whole drag so the view doesn't
      // jump to the pointer: origin 10 and a press at 13 give -3, so the mouse at 20 puts the
      // origin at 17.
      Point offset = origin_ - (owner_ != nullptr ? owner_->makeLocal(event.mouse.where) : event.mouse.where);
      while (mouseEvent(event, evMouseMove | evMouseAuto)) {
        Point m = owner_ != nullptr ? owner_->makeLocal(event.mouse.where) : event.mouse.where;
        moveGrow(m + offset, size_, limits, minSize, maxSize, dmDragMove);
      }
    } else {
      // Same idea for the size: it changes by as much as the mouse has moved since the press.
      Point offset = size_ - (owner_ != nullptr ? owner_->makeLocal(event.mouse.where) : event.mouse.where);
      while (mouseEvent(event, evMouseMove | evMouseAuto)) {
        Point m = owner_ != nullptr ? owner_->makeLocal(event.mouse.where) : event.mouse.where;
        moveGrow(origin_, m + offset, limits, minSize, maxSize, dmDragGrow);
      }
    }
  } else {
    // Keys change the view at once, so Esc needs the starting bounds to go back to.
    Rect saved = getBounds();
    for (;;) {
      getEvent(event);
      if (Group::modalLoopsAborted()) break;
      if (event.what != evKeyDown) continue;
      Point p = origin_, s = size_;
      bool grow = (event.key.modifiers & kbShiftMask) != 0;
      int step = 1;
      KeyCode k = event.key.keyCode;
      // Ctrl makes a step of 8 columns; folding these keys into the plain arrows lets the switch
      // handle both.
      if (k == kbCtrlLeft || k == kbCtrlRight) {
        step = 8;
        k = k == kbCtrlLeft ? kbLeft : kbRight;
      }
      int dx = 0, dy = 0;
      switch (k) {
        case kbLeft: dx = -step; break;
        case kbRight: dx = step; break;
        case kbUp: dy = -1; break;
        case kbDown: dy = 1; break;
        case kbHome: p.x = limits.a.x; break;
        case kbEnd: p.x = limits.b.x - s.x; break;
        case kbPgUp: p.y = limits.a.y; break;
        case kbPgDn: p.y = limits.b.y - s.y; break;
        case kbEnter: return;
        case kbEsc: locate(saved); return;
        // Continues the outer loop, so other keys are swallowed while dragging.
        default: continue;
      }
      if (grow && (mode & dmDragGrow) != 0) {
        moveGrow(p, Point{s.x + dx, s.y + dy}, limits, minSize, maxSize, dmDragGrow);
      } else if (!grow && (mode & dmDragMove) != 0) {
        moveGrow(Point{p.x + dx, p.y + dy}, s, limits, minSize, maxSize, dmDragMove);
      }
    }
  }
}

bool View::commandEnabled(Command command) { return commandSet().has(command); }

void View::enableCommand(Command command) {
  if (!commandSet().has(command)) {
    commandSet().enable(command);
    commandSetChangedFlag() = true;
  }
}

void View::disableCommand(Command command) {
  if (commandSet().has(command)) {
    commandSet().disable(command);
    commandSetChangedFlag() = true;
  }
}

void View::enableCommands(const CommandSet& commands) {
  // A bulk change may alter nothing, so the set is compared with a copy and the flag is raised
  // only for a real difference.
  CommandSet before = commandSet();
  commandSet().enable(commands);
  if (!(before == commandSet())) commandSetChangedFlag() = true;
}

void View::disableCommands(const CommandSet& commands) {
  CommandSet before = commandSet();
  commandSet().disable(commands);
  if (!(before == commandSet())) commandSetChangedFlag() = true;
}

void View::setCommands(const CommandSet& commands) {
  if (!(commands == commandSet())) {
    commandSet() = commands;
    commandSetChangedFlag() = true;
  }
}

CommandSet View::getCommands() { return commandSet(); }
bool View::commandSetChanged() { return commandSetChangedFlag(); }
void View::clearCommandSetChanged() { commandSetChangedFlag() = false; }

View* message(View* receiver, EventKind what, Command command, void* infoPtr) {
  if (receiver == nullptr) return nullptr;
  Event event;
  event.what = what;
  event.message.command = command;
  event.message.infoPtr = infoPtr;
  receiver->handleEvent(event);
  // A cleared event counts as answered, and infoPtr is then read as a View. Handlers should
  // therefore clear with clearEvent(), which passes the answering view along.
  if (event.what == evNothing) return static_cast<View*>(event.message.infoPtr);
  return nullptr;
}

}  // namespace textui
