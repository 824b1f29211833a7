// The base of everything on the screen: a rectangle in its owner's coordinates with
// state, options, a help context, drawing through the owner's clipping into the one
// screen buffer, event handling, dialog data and palettes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "textui/command_set.h"
#include "textui/commands.h"
#include "textui/draw_buffer.h"
#include "textui/event.h"
#include "textui/geometry.h"
#include "textui/palette.h"
#include "textui/screen_buffer.h"

namespace textui {

class Group;

// State flags.
inline constexpr std::uint16_t sfVisible = 0x0001, sfCursorVis = 0x0002, sfCursorIns = 0x0004,
                               sfShadow = 0x0008, sfActive = 0x0010, sfSelected = 0x0020,
                               sfFocused = 0x0040, sfDragging = 0x0080, sfDisabled = 0x0100,
                               sfModal = 0x0200, sfDefault = 0x0400, sfExposed = 0x0800;
// Options.
inline constexpr std::uint16_t ofSelectable = 0x0001, ofTopSelect = 0x0002, ofFirstClick = 0x0004,
                               ofFramed = 0x0008, ofPreProcess = 0x0010, ofPostProcess = 0x0020,
                               ofTileable = 0x0080, ofCenterX = 0x0100, ofCenterY = 0x0200,
                               ofCentered = 0x0300, ofValidate = 0x0400;
// Grow modes: which edges follow the owner's lower right corner when it resizes.
inline constexpr std::uint8_t gfGrowLoX = 0x01, gfGrowLoY = 0x02, gfGrowHiX = 0x04, gfGrowHiY = 0x08,
                              gfGrowAll = 0x0F, gfGrowRel = 0x10;
// Drag modes for dragView.
inline constexpr std::uint8_t dmDragMove = 0x01, dmDragGrow = 0x02;

class View {
 public:
  explicit View(const Rect& bounds);
  virtual ~View();
  View(const View&) = delete;
  View& operator=(const View&) = delete;

  // Geometry. Bounds are in the owner's coordinates; the extent is (0,0)-size.
  Rect getBounds() const { return Rect(origin_, origin_ + size_); }
  Rect getExtent() const { return Rect(Point{0, 0}, size_); }
  Point origin() const { return origin_; }
  Point size() const { return size_; }
  void setBounds(const Rect& bounds);            // no redraw, no grow handling
  virtual void changeBounds(const Rect& bounds);  // groups move their subviews along
  void locate(Rect bounds);                       // applies the size limits first
  void moveTo(int x, int y) { locate(Rect(x, y, x + size_.x, y + size_.y)); }
  void growTo(int w, int h) { locate(Rect(origin_.x, origin_.y, origin_.x + w, origin_.y + h)); }
  virtual void sizeLimits(Point& min, Point& max) const;
  // New bounds after the owner's size changed by delta, following the grow mode.
  virtual void calcBounds(Rect& bounds, Point delta) const;
  Point makeGlobal(Point local) const;
  Point makeLocal(Point global) const;
  bool mouseInView(Point global) const;
  bool containsMouse(const Event& event) const;

  // State and options.
  std::uint16_t state() const { return state_; }
  bool getState(std::uint16_t mask) const { return (state_ & mask) == mask; }
  virtual void setState(std::uint16_t flags, bool enable);
  std::uint16_t options = 0;
  std::uint8_t growMode = 0;
  // The kinds of events the owner passes to this view. Mouse moves, releases and
  // auto-repeats are taken with mouseEvent() while tracking a press.
  std::uint16_t eventMask = evMouseDown | evKeyDown | evCommand | evBroadcast;
  HelpContext helpCtx = hcNoContext;
  virtual HelpContext getHelpCtx() const;

  void show() { setState(sfVisible, true); }
  void hide() { setState(sfVisible, false); }
  bool visible() const { return getState(sfVisible); }
  // Makes this view current in its owner (and brings it to the front when it has
  // ofTopSelect).
  void select();
  bool focus();
  void makeFirst();
  void putInFrontOf(View* target);

  // The text cursor, in local coordinates. It shows while the view is focused and
  // has sfCursorVis; sfCursorIns gives the thin cursor of insert mode, without it
  // the cursor is the block of overwrite mode.
  void setCursor(int x, int y) { cursor_ = {x, y}; }
  Point cursor() const { return cursor_; }
  void showCursor() { setState(sfCursorVis, true); }
  void hideCursor() { setState(sfCursorVis, false); }
  void insertCursor() { setState(sfCursorIns, true); }
  void blockCursor() { setState(sfCursorIns, false); }

  // Drawing. draw() is called while the screen is composed; the write operations
  // work in local coordinates, are clipped to the view and its owners, and do
  // nothing outside draw(). drawView() asks for the screen to be composed again.
  virtual void draw();
  void drawView();
  void writeChar(int x, int y, std::uint8_t ch, std::uint8_t attr, int count = 1);
  void writeStr(int x, int y, std::string_view cp437, std::uint8_t attr);
  void writeCStr(int x, int y, std::string_view cp437, std::uint16_t attrs);
  void writeLine(int x, int y, int w, int h, const DrawBuffer& line);  // the same line h times
  void writeCells(int x, int y, const Cell* cells, int count);
  // Paints this view (and its subviews) into a buffer, with this view's top left
  // corner at `at`. The application uses it for the whole screen; tests may use it.
  void paint(ScreenBuffer& screen, Point at);
  static bool redrawRequested() { return redrawRequested_; }
  static void clearRedrawRequest() { redrawRequested_ = false; }

  // Colours: a number of this view's palette, mapped through the owners.
  virtual Palette getPalette() const { return {}; }
  std::uint8_t mapColor(std::uint8_t color) const;
  // Low byte: colour number of the normal text; high byte: of the highlighted text.
  std::uint16_t getColor(std::uint16_t colors) const;

  // Events.
  virtual void handleEvent(Event& event);
  virtual void getEvent(Event& event);
  virtual void putEvent(const Event& event);
  void clearEvent(Event& event) { event.clear(this); }
  // Waits for the next mouse event of a kind in mask; false when the button was
  // released (or the input ended). For tracking drags.
  bool mouseEvent(Event& event, EventKind mask);

  // Modal execution: a modal view runs until endModal; the group's execView
  // returns the ending command.
  virtual Command execute() { return cmCancel; }
  virtual void endModal(Command command);
  virtual bool valid(Command command);

  // Dialog data records: each view with data owns dataSize() bytes of the record,
  // in Tab order.
  virtual std::size_t dataSize() const { return 0; }
  virtual void getData(void* record) const { (void)record; }
  virtual void setData(const void* record) { (void)record; }

  // Moves or resizes with the mouse (event is the mouse press) or the keyboard
  // (arrows move, Shift+arrows resize, Enter keeps, Esc goes back), within limits.
  void dragView(Event& event, std::uint8_t mode, const Rect& limits, Point minSize, Point maxSize);

  Group* owner() const { return owner_; }
  // The view whose modal loop runs at the moment.
  static View* topView();

  // The switchable commands (one set for the whole program).
  static bool commandEnabled(Command command);
  static void enableCommand(Command command);
  static void disableCommand(Command command);
  static void enableCommands(const CommandSet& commands);
  static void disableCommands(const CommandSet& commands);
  static void setCommands(const CommandSet& commands);
  static CommandSet getCommands();
  static bool commandSetChanged();
  static void clearCommandSetChanged();

 protected:
  friend class Group;
  friend class ObjectReader;  // sets a stored view's state without its side effects
  Group* owner_ = nullptr;
  Point origin_;
  Point size_;
  Point cursor_;
  std::uint16_t state_ = sfVisible;

  // The drawing target while draw() runs.
  struct DrawContext {
    ScreenBuffer* screen = nullptr;
    Rect clip;     // global coordinates
    Point origin;  // global position of the view being drawn
  };
  static DrawContext context_;
  static bool redrawRequested_;

 private:
  void moveGrow(Point p, Point s, const Rect& limits, Point minSize, Point maxSize, std::uint8_t mode);
};

// Sends an event to a view and returns the view that answered it (cleared it), or
// nullptr when none did.
View* message(View* receiver, EventKind what, Command command, void* infoPtr = nullptr);

}  // namespace textui
