/*
 * Keeps subviews in a front-first list and passes drawing, events, state changes and data records
 * on to them. A modal run goes from execView to execute, which fetches events and hands them to
 * handleEvent, and from there through handleIn to the subviews until endModal stores a command.
 * The modal stack, the abort flag, the run depth and the list of views waiting for deletion are
 * shared by all groups. Handlers may change the list while it is being walked, so key, command and
 * broadcast routing works on snapshots and checks membership before each call.
 */
#include "textui/group.h"

#include <algorithm>
#include <cstdint>
#include <new>

namespace textui {

namespace {
// The shared objects are local statics, built on first use, so they work even when called during
// the construction of other static objects.
std::vector<View*>& modalStack() {
  static std::vector<View*> stack;
  return stack;
}
std::vector<std::unique_ptr<View>>& graveyard() {
  static std::vector<std::unique_ptr<View>> views;
  return views;
}
bool& abortFlag() {
  static bool flag = false;
  return flag;
}
std::function<void()>& outOfMemoryHandler() {
  static std::function<void()> handler;
  return handler;
}
int executeDepth = 0;
constexpr std::uint8_t kShadowAttr = 0x08;
}  // namespace

View* View::topView() { return modalStack().empty() ? nullptr : modalStack().back(); }

Group::Group(const Rect& bounds) : View(bounds) {
  eventMask = 0xFFFF;
  options |= ofSelectable;
}

// Each subview loses its owner before it is deleted, so its destructor cannot reach back into this
// half-destroyed group. A view inserted by execView is only detached, since its slot owns nothing.
Group::~Group() {
  current_ = nullptr;
  for (Slot& slot : views_) {
    slot.view->owner_ = nullptr;
    slot.owned.reset();
  }
  views_.clear();
}

View* Group::insert(std::unique_ptr<View> view) {
  if (!view) return nullptr;
  View* raw = view.get();
  return insertSlot(Slot{raw, std::move(view)}, 0);
}

View* Group::insertInFrontOf(std::unique_ptr<View> view, View* target) {
  if (!view) return nullptr;
  View* raw = view.get();
  // A target that is not in this group puts the view in front of all the others.
  std::size_t index = contains(target) ? indexOf(target) : 0;
  return insertSlot(Slot{raw, std::move(view)}, index);
}

View* Group::insertSlot(Slot slot, std::size_t frontIndex) {
  View* v = slot.view;
  // Centring happens once, at insertion: a view 40 wide in a group 80 wide gets x = 20. Later size
  // changes go through calcBounds instead.
  if ((v->options & ofCenterX) != 0) v->origin_.x = (size_.x - v->size_.x) / 2;
  if ((v->options & ofCenterY) != 0) v->origin_.y = (size_.y - v->size_.y) / 2;
  views_.insert(views_.begin() + static_cast<std::ptrdiff_t>(frontIndex), std::move(slot));
  v->owner_ = this;
  // This comes after the view is in the list and has its owner, because setCurrent sends it state
  // changes that may depend on both.
  if (v->visible() && (v->options & ofSelectable) != 0 && !v->getState(sfDisabled) &&
      (current_ == nullptr || (v->options & ofTopSelect) != 0))
    setCurrent(v);
  drawView();
  return v;
}

std::size_t Group::indexOf(const View* view) const {
  for (std::size_t i = 0; i < views_.size(); ++i)
    if (views_[i].view == view) return i;
  // The list size stands for "not found"; contains() and remove() rely on it.
  return views_.size();
}

bool Group::contains(const View* view) const { return view != nullptr && indexOf(view) < views_.size(); }

std::unique_ptr<View> Group::remove(View* view) {
  std::size_t i = indexOf(view);
  if (i == views_.size()) return nullptr;
  bool wasCurrent = current_ == view;
  // The view gives up focus and selection while it is still a member with an owner; the
  // replacement is chosen only after it has left the list, so it cannot be picked again.
  if (wasCurrent) setCurrent(nullptr);
  std::unique_ptr<View> owned = std::move(views_[i].owned);
  views_.erase(views_.begin() + static_cast<std::ptrdiff_t>(i));
  view->owner_ = nullptr;
  if (wasCurrent) resetCurrent();
  drawView();
  return owned;
}

void Group::destroy(View* view) {
  std::unique_ptr<View> owned = remove(view);
  // Only an owned view gets here; for one inserted by execView remove() returns nullptr and the
  // caller's object stays alive.
  if (owned) graveyard().push_back(std::move(owned));
}

void Group::collectGarbage() {
  // At a depth above 1 an outer loop is still inside a handler, perhaps one of a view waiting
  // here, so deletion waits until the nested runs have ended.
  if (executeDepth > 1) return;
  std::vector<std::unique_ptr<View>> dead;
  // The swap empties the shared list first, so a destructor that calls destroy() adds to a fresh
  // list and not to the one being cleared.
  dead.swap(graveyard());
  dead.clear();
}

void Group::abortModalLoops(bool abort) { abortFlag() = abort; }
bool Group::modalLoopsAborted() { return abortFlag(); }
void Group::setOutOfMemoryHandler(std::function<void()> handler) { outOfMemoryHandler() = std::move(handler); }
int Group::modalDepth() { return executeDepth; }
void Group::enterModal(View* view) { modalStack().push_back(view); }
void Group::leaveModal() {
  if (!modalStack().empty()) modalStack().pop_back();
}

void Group::resetCurrent() {
  // The front top-selected view (a window on the desktop), otherwise the first
  // selectable view in Tab order.
  auto selectable = [](const View* v) {
    return v->visible() && (v->options & ofSelectable) != 0 && !v->getState(sfDisabled);
  };
  View* found = nullptr;
  for (const Slot& s : views_)
    if (selectable(s.view) && (s.view->options & ofTopSelect) != 0) {
      found = s.view;
      break;
    }
  // Runs from the back of the list to the front, which is Tab order; the test of found skips it
  // when the first pass succeeded.
  for (std::size_t i = views_.size(); found == nullptr && i-- > 0;)
    if (selectable(views_[i].view)) found = views_[i].view;
  setCurrent(found);
}

// The current view was hidden: the focus goes to the next one in Tab order (a
// window to the front window), or nowhere when there is none.
void Group::currentHidden() {
  // Must be called only while there is a current view, as it is used without a test.
  View* hidden = current_;
  if ((hidden->options & ofTopSelect) != 0) {
    setCurrent(nullptr);
    resetCurrent();
    return;
  }
  View* next = findNext(hidden, true);
  setCurrent(next);
}

// Works on a snapshot, so the action may insert or remove views. Views removed meanwhile are
// skipped, and new ones are not visited.
void Group::forEach(const std::function<void(View&)>& action) const {
  std::vector<View*> snapshot;
  snapshot.reserve(views_.size());
  for (const Slot& s : views_) snapshot.push_back(s.view);
  for (View* v : snapshot)
    if (contains(v)) action(*v);
}

// Walks the live list, so the test must not insert or remove views.
View* Group::firstThat(const std::function<bool(View&)>& test) const {
  for (const Slot& s : views_)
    if (test(*s.view)) return s.view;
  return nullptr;
}

void Group::setCurrent(View* view) {
  if (current_ == view) return;
  // The lock merges the redraws caused by up to four state changes into one.
  lock();
  View* old = current_;
  // While the old view is told of its loss there is no current view, so a handler that asks sees
  // neither the old nor the new one. Focus is taken before selection and given after it, so a
  // focused view is also a selected one.
  current_ = nullptr;
  if (old != nullptr) {
    if (getState(sfFocused)) old->setState(sfFocused, false);
    old->setState(sfSelected, false);
  }
  current_ = view;
  if (view != nullptr) {
    view->setState(sfSelected, true);
    if (getState(sfFocused)) view->setState(sfFocused, true);
  }
  unlock();
}

View* Group::findNext(View* from, bool forwards) const {
  // Tab order is insertion order: from the back of the Z order to the front.
  std::size_t n = views_.size();
  if (n == 0) return nullptr;
  // Forwards means towards lower indices. With three views, going forwards from index 2 leads to
  // (2 + 3 - 1) % 3 = 1. Without a valid start the first step lands on the back view when going
  // forwards and on the front view when going backwards.
  std::size_t i = contains(from) ? indexOf(from) : (forwards ? 0 : n - 1);
  for (std::size_t k = 0; k < n; ++k) {
    i = forwards ? (i + n - 1) % n : (i + 1) % n;
    View* v = views_[i].view;
    // Back at the start after a full circle: no other view qualifies.
    if (v == from) break;
    if (v->visible() && (v->options & ofSelectable) != 0 && !v->getState(sfDisabled)) return v;
  }
  return nullptr;
}

void Group::selectNext(bool forwards) {
  if (View* v = findNext(current_, forwards); v != nullptr) v->select();
}

bool Group::focusNext(bool forwards) {
  View* v = findNext(current_, forwards);
  // Having nowhere to go counts as success; false means that the next view did not take the focus.
  return v == nullptr || v->focus();
}

void Group::unlock() {
  // Locks nest, and only the last unlock draws. An unlock without a lock does nothing.
  if (lockCount_ > 0 && --lockCount_ == 0) drawView();
}

Command Group::execView(View& view) {
  bool inserted = false;
  View* savedCurrent = current_;
  if (view.owner_ == nullptr) {
    insertSlot(Slot{&view, nullptr}, 0);
    inserted = true;
  }
  // A view that belongs to another group cannot be run here and ends at once with cmCancel.
  if (view.owner_ != this) return cmCancel;
  setCurrent(&view);
  // The flag makes the view's own endModal store the command, which is how its loop ends.
  view.setState(sfModal, true);
  modalStack().push_back(&view);
  // Puts everything back however the run ends.
  struct Restore {
    Group* group;
    View& view;
    View* savedCurrent;
    bool inserted;
    // Runs on an exception as well. Removing the view picks a new current view, so the saved one
    // is restored after that, and only if it is still a member, since it may have been destroyed
    // during the run.
    ~Restore() {
      modalStack().pop_back();
      view.setState(sfModal, false);
      if (inserted) group->remove(&view);
      if (group->contains(savedCurrent)) group->setCurrent(savedCurrent);
      group->drawView();
    }
  } restore{this, view, savedCurrent, inserted};
  return view.execute();
}

Command Group::execute() {
  // Only the outermost loop clears the flag; a nested one leaves it set so that every enclosing
  // loop ends too.
  if (executeDepth == 0) abortFlag() = false;
  ++executeDepth;
  struct Depth {
    ~Depth() { --executeDepth; }
  } depth;
  // The inner loop runs until a command is stored. If valid() refuses that command, the outer loop
  // resets it and goes on with events. An abort skips the question, so no view can hold it up.
  do {
    endState_ = 0;
    do {
      Event event;
      getEvent(event);
      if (abortFlag()) {
        endState_ = cmCancel;
        break;
      }
      try {
        handleEvent(event);
      } catch (const std::bad_alloc&) {
        // The failure costs just this event and the loop goes on; without a handler the event is
        // dropped silently.
        if (outOfMemoryHandler()) outOfMemoryHandler()();
      }
    } while (endState_ == 0);
  } while (!abortFlag() && !valid(endState_));
  return endState_;
}

void Group::endModal(Command command) {
  if (getState(sfModal))
    endState_ = command;
  else
    View::endModal(command);
}

void Group::handleIn(View* view, Event& event) {
  // The membership test comes before any use of the view, because pointers from a snapshot may
  // belong to views that an earlier handler removed.
  if (view == nullptr || event.what == evNothing || !contains(view)) return;
  // Hidden and disabled views take no keys, clicks or commands: a hidden button's
  // hot key must not press it. Broadcasts still reach them.
  if ((view->getState(sfDisabled) || !view->visible()) && (event.what & (evMouse | evKeyDown | evCommand)) != 0)
    return;
  if ((view->eventMask & event.what) == 0) return;
  view->handleEvent(event);
}

void Group::handleEvent(Event& event) {
  View::handleEvent(event);
  if (event.what == evNothing) return;
  if ((event.what & (evKeyDown | evCommand)) != 0) {
    std::vector<View*> snapshot;
    for (const Slot& s : views_) snapshot.push_back(s.view);
    phase_ = Phase::preProcess;
    for (View* v : snapshot)
      if ((v->options & ofPreProcess) != 0) handleIn(v, event);
    phase_ = Phase::focused;
    // current_ is read only now, so a view made current during pre-processing gets the event. Once
    // a handler clears the event, handleIn turns away the remaining views.
    handleIn(current_, event);
    phase_ = Phase::postProcess;
    for (View* v : snapshot)
      if ((v->options & ofPostProcess) != 0) handleIn(v, event);
    phase_ = Phase::focused;
  } else if ((event.what & evMouse) != 0) {
    for (const Slot& s : views_)
      if (s.view->containsMouse(event)) {
        handleIn(s.view, event);
        // Only the front view under the mouse is tried, even if it is disabled, so clicks do not
        // fall through. Leaving the loop here also matters because the handler may have changed
        // the list.
        break;
      }
  } else if ((event.what & evBroadcast) != 0) {
    std::vector<View*> snapshot;
    for (const Slot& s : views_) snapshot.push_back(s.view);
    for (View* v : snapshot) {
      if (event.what == evNothing) break;
      handleIn(v, event);
    }
  }
}

void Group::draw() {
  DrawContext saved = context_;
  // Back to front, so that nearer views paint over farther ones. For each subview context_ is
  // moved to its origin and clipped to its area within the group's clip; the group's own context
  // is put back at the end.
  for (std::size_t i = views_.size(); i-- > 0;) {
    View* v = views_[i].view;
    if (!v->visible()) continue;
    Point at = saved.origin + v->origin_;
    context_.screen = saved.screen;
    context_.origin = at;
    context_.clip = saved.clip.intersect(Rect(at, at + v->size_));
    if (!context_.clip.empty()) v->draw();
    if ((v->options & ofFramed) != 0 && saved.screen != nullptr) {
      // A single line around the view, one cell outside it, in the group's colour 1.
      std::uint8_t attr = mapColor(1);
      // A view at (5,3) of size 10 by 4 gets the frame (4,2)-(16,8), so its right edge is in
      // column 15. These cells lie outside the view and are therefore clipped against the group.
      Rect f(at.x - 1, at.y - 1, at.x + v->size_.x + 1, at.y + v->size_.y + 1);
      auto put = [&](int x, int y, std::uint8_t ch) {
        if (saved.clip.contains(Point{x, y})) saved.screen->at(x, y) = Cell{ch, attr};
      };
      for (int x = f.a.x + 1; x < f.b.x - 1; ++x) {
        put(x, f.a.y, 0xC4);
        put(x, f.b.y - 1, 0xC4);
      }
      for (int y = f.a.y + 1; y < f.b.y - 1; ++y) {
        put(f.a.x, y, 0xB3);
        put(f.b.x - 1, y, 0xB3);
      }
      put(f.a.x, f.a.y, 0xDA);
      put(f.b.x - 1, f.a.y, 0xBF);
      put(f.a.x, f.b.y - 1, 0xC0);
      put(f.b.x - 1, f.b.y - 1, 0xD9);
    }
    if (v->getState(sfShadow) && saved.screen != nullptr) {
      // The shadow is two columns wide at the right and one row high below. For a view at (10,5)
      // of size 20 by 6 it covers columns 30-31 in rows 6-11 and columns 12-29 in row 11. Only the
      // attribute changes, so the text beneath stays readable.
      Rect right = Rect(at.x + v->size_.x, at.y + 1, at.x + v->size_.x + 2, at.y + v->size_.y + 1).intersect(saved.clip);
      Rect below = Rect(at.x + 2, at.y + v->size_.y, at.x + v->size_.x, at.y + v->size_.y + 1).intersect(saved.clip);
      for (const Rect& r : {right, below})
        for (int y = r.a.y; y < r.b.y; ++y)
          for (int x = r.a.x; x < r.b.x; ++x) saved.screen->at(x, y).attr = kShadowAttr;
    }
  }
  context_ = saved;
}

void Group::changeBounds(const Rect& bounds) {
  // Taken before setBounds replaces the old size. A pure move gives a zero delta and leaves the
  // subviews alone, as their positions are relative to the group.
  Point delta = (bounds.b - bounds.a) - size_;
  setBounds(bounds);
  if (delta.x != 0 || delta.y != 0) {
    lock();
    forEach([&](View& v) {
      Rect r;
      v.calcBounds(r, delta);
      v.changeBounds(r);
    });
    unlock();
  }
  drawView();
}

void Group::setState(std::uint16_t flags, bool enable) {
  View::setState(flags, enable);
  if ((flags & (sfActive | sfDragging)) != 0) {
    lock();
    // Activation and dragging concern every subview, whereas focus goes to the current one alone;
    // other flags stay with the group.
    for (const Slot& s : views_) s.view->setState(static_cast<std::uint16_t>(flags & (sfActive | sfDragging)), enable);
    unlock();
  }
  if ((flags & sfFocused) != 0 && current_ != nullptr) current_->setState(sfFocused, enable);
}

HelpContext Group::getHelpCtx() const {
  if (getState(sfDragging)) return hcDragging;
  HelpContext h = current_ != nullptr ? current_->getHelpCtx() : hcNoContext;
  return h != hcNoContext ? h : View::getHelpCtx();
}

bool Group::valid(Command command) {
  // Leaving the focus asks just the current view, and only if it wants validation. Other commands
  // need the consent of all subviews, and the first refusal ends the search.
  if (command == cmReleasedFocus)
    return current_ == nullptr || (current_->options & ofValidate) == 0 || current_->valid(command);
  for (const Slot& s : views_)
    if (!s.view->valid(command)) return false;
  return true;
}

std::size_t Group::dataSize() const {
  std::size_t n = 0;
  for (const Slot& s : views_) n += s.view->dataSize();
  return n;
}

void Group::getData(void* record) const {
  auto* p = static_cast<unsigned char*>(record);
  // The fields follow each other without padding in insertion order, each taking its view's
  // dataSize(). setData walks the same way, so changing the order of insertion changes the record
  // layout.
  for (std::size_t i = views_.size(); i-- > 0;) {
    views_[i].view->getData(p);
    p += views_[i].view->dataSize();
  }
}

void Group::setData(const void* record) {
  const auto* p = static_cast<const unsigned char*>(record);
  for (std::size_t i = views_.size(); i-- > 0;) {
    views_[i].view->setData(p);
    p += views_[i].view->dataSize();
  }
}

}  // namespace textui
