// A view made of subviews: owns them in Z order, keeps the current (focused) one,
// routes events (focused events: pre-process views, the current view, post-process
// views; mouse events: the front view under the mouse; broadcasts: every view) and
// runs modal views.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "textui/view.h"

namespace textui {

class Group : public View {
 public:
  explicit Group(const Rect& bounds);
  ~Group() override;

  // Inserts in front of all subviews (or just in front of `target`), taking
  // ownership. A visible selectable view becomes current when nothing is current
  // yet or when it has ofTopSelect. Returns the inserted view.
  View* insert(std::unique_ptr<View> view);
  View* insertInFrontOf(std::unique_ptr<View> view, View* target);
  template <class T>
  T* insert(std::unique_ptr<T> view) {
    return static_cast<T*>(insert(std::unique_ptr<View>(std::move(view))));
  }
  // Takes a subview out and gives it back (nullptr for a view the group does not
  // own, e.g. one that execView inserted for the time of its run).
  std::unique_ptr<View> remove(View* view);
  // Removes a subview and deletes it once the current event is done, so a view may
  // close itself from its own handleEvent.
  void destroy(View* view);

  // Subviews from the front one to the back one.
  std::size_t count() const { return views_.size(); }
  View* at(std::size_t frontIndex) const { return views_[frontIndex].view; }
  void forEach(const std::function<void(View&)>& action) const;
  View* firstThat(const std::function<bool(View&)>& test) const;
  bool contains(const View* view) const;

  View* current() const { return current_; }
  void setCurrent(View* view);
  // Selects the next (or previous) selectable view in Tab order, which is the
  // order of insertion.
  void selectNext(bool forwards);
  bool focusNext(bool forwards);
  // The next view in Tab order after `from`, or nullptr.
  View* findNext(View* from, bool forwards) const;

  // Drawing is deferred while locked; the screen is composed once at unlock.
  void lock() { ++lockCount_; }
  void unlock();
  bool locked() const { return lockCount_ > 0; }

  // Runs `view` modally and returns the command that ended it. A view without an
  // owner is inserted for the time of the run (the caller keeps ownership).
  Command execView(View& view);
  Command execute() override;
  void endModal(Command command) override;
  Command endState() const { return endState_; }

  enum class Phase { focused, preProcess, postProcess };
  Phase phase() const { return phase_; }

  void handleEvent(Event& event) override;
  void draw() override;
  void changeBounds(const Rect& bounds) override;
  void setState(std::uint16_t flags, bool enable) override;
  HelpContext getHelpCtx() const override;
  bool valid(Command command) override;
  std::size_t dataSize() const override;
  void getData(void* record) const override;
  void setData(const void* record) override;

  // Views destroyed during an event are deleted here, outside any handler.
  static void collectGarbage();
  // Ends every running modal loop with cmCancel (used when scripted input runs out).
  static void abortModalLoops(bool abort);
  static bool modalLoopsAborted();
  // Called when handling an event runs out of memory (the application sets it).
  static void setOutOfMemoryHandler(std::function<void()> handler);
  static int modalDepth();
  // Marks a view as running its own modal loop (the menu bar while its menus are
  // open), so topView() names it.
  static void enterModal(View* view);
  static void leaveModal();

 private:
  friend class View;
  struct Slot {
    View* view;
    std::unique_ptr<View> owned;  // empty for a view inserted by execView
  };
  View* insertSlot(Slot slot, std::size_t frontIndex);
  std::size_t indexOf(const View* view) const;
  void resetCurrent();
  void currentHidden();
  void handleIn(View* view, Event& event);

  std::vector<Slot> views_;  // front first
  View* current_ = nullptr;
  int lockCount_ = 0;
  Command endState_ = 0;
  Phase phase_ = Phase::focused;
};

}  // namespace textui
