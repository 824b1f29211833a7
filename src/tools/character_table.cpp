// Stored form in the desktop file, after each object's kind word (little-endian;
// "View fields" and "Window fields" are the framework's, see textui/object_stream.h):
//
//   Kind   Object                 Fields
//   10030  CharacterTableWindow   Window fields with the grid and the report line as
//                                 its subviews (its size must be 34 x 12)
//   10031  CharacterGrid          View fields; the character under the cursor (u8);
//                                 the report line (peer)
//   10032  CharacterReport        View fields; the character shown (u8)
#include "tools/character_table.h"

#include <algorithm>
#include <cstdio>

#include "platform/cp437.h"
#include "textui/object_stream.h"
#include "tools/tool_commands.h"

namespace tools {

using namespace textui;

namespace {

// Normal characters and the one under the cursor: the window's text and selection.
constexpr char kGridPalette[] = "\x06\x07";
constexpr char kReportPalette[] = "\x06";

}  // namespace

std::string characterReportText(std::uint8_t character) {
  // The text after the character is 23 long, 24 with its terminator.
  char numbers[32];
  std::snprintf(numbers, sizeof numbers, " Dezimal: %03d Hex: %02x  ", character, character);
  // The character is appended outside snprintf, because character 0 would end the formatted text
  // early. The whole comes to 8 + 1 + 23 = 32 characters, the width of the report line.
  return std::string("  Zei.: ") + static_cast<char>(character) + numbers;
}

CharacterReport::CharacterReport(const Rect& bounds) : View(bounds) {}

void CharacterReport::show(std::uint8_t character) {
  character_ = character;
  drawView();
}

void CharacterReport::draw() {
  std::string text = characterReportText(character_);
  // Pads with blanks or cuts to the view's width; a negative width counts as 0, as the cast would
  // make it huge.
  text.resize(static_cast<std::size_t>(std::max(0, size().x)), ' ');
  writeStr(0, 0, text, mapColor(1));
}

Palette CharacterReport::getPalette() const { return Palette(kReportPalette, 1); }

// The report is only remembered here, not updated; whoever builds the grid brings it up to date.
// It may be null while a grid is being loaded.
CharacterGrid::CharacterGrid(const Rect& bounds, CharacterReport* report) : View(bounds), report_(report) {
  options |= ofSelectable | ofFirstClick;
  eventMask |= evMouseMove;
  showCursor();
  setCursor(0, 0);
}

// Shows the current character at once, so a report attached after the cursor was placed does not
// lag behind.
void CharacterGrid::setReport(CharacterReport* report) {
  report_ = report;
  if (report_ != nullptr) report_->show(character());
}

// The one place that changes cursor_, so the cell, the screen cursor and the report stay in step.
// Clamping keeps character() within a byte: the last cell gives 7 * 32 + 31 = 255. It also lets
// callers pass cells outside the grid, such as a mouse position beyond the edge.
void CharacterGrid::moveCursor(Point cell) {
  cell.x = std::clamp(cell.x, 0, kColumns - 1);
  cell.y = std::clamp(cell.y, 0, kRows - 1);
  cursor_ = cell;
  setCursor(cell.x, cell.y);
  drawView();
  if (report_ != nullptr) report_->show(character());
}

// The inverse of character(): 65 goes to column 1, row 2, as 2 * 32 + 1 = 65.
void CharacterGrid::moveTo(std::uint8_t character) { moveCursor(Point{character % kColumns, character / kColumns}); }

void CharacterGrid::draw() {
  std::uint8_t normal = mapColor(1), cursor = mapColor(2);
  for (int y = 0; y < size().y; ++y) {
    DrawBuffer line(size().x);
    line.moveChar(0, ' ', normal, size().x);
    // Rows below the eighth stay blank; without this test row 8 would start at 256, which wraps to
    // character 0 in the cast.
    if (y < kRows)
      for (int x = 0; x < kColumns && x < size().x; ++x) {
        bool here = x == cursor_.x && y == cursor_.y;
        line.moveChar(x, static_cast<std::uint8_t>(y * kColumns + x), here ? cursor : normal, 1);
      }
    writeLine(0, y, size().x, 1, line);
  }
}

void CharacterGrid::handleEvent(Event& event) {
  View::handleEvent(event);
  if (event.what == evMouseDown) {
    // The tracking loop works on a copy, so the original event is still there to be cleared at the
    // end.
    Event e = event;
    // Moves once for the press itself, then again for each mouse move that mouseEvent delivers.
    do moveCursor(makeLocal(e.mouse.where));
    while (mouseEvent(e, evMouseMove));
    clearEvent(event);
  } else if (event.what == evKeyDown) {
    Point c = cursor_;
    switch (event.key.keyCode) {
      case kbLeft: c.x -= 1; break;
      case kbRight: c.x += 1; break;
      case kbUp: c.y -= 1; break;
      case kbDown: c.y += 1; break;
      case kbHome: c = {0, 0}; break;
      case kbEnd: c = {kColumns - 1, kRows - 1}; break;
      default:
        // Keys without a character (function keys, Alt combinations) stay the program's.
        if (event.key.charCode == 0 || (event.key.modifiers & kbAltMask) != 0) return;
        // Returns separately because the target is a character, not the cell in c that the arrow
        // keys, Home and End prepare.
        moveTo(event.key.charCode);
        clearEvent(event);
        return;
    }
    moveCursor(c);  // no wrap: a step over the edge stays at the edge
    clearEvent(event);
  }
}

Palette CharacterGrid::getPalette() const { return Palette(kGridPalette, 2); }

// Leaves grid_ and report_ null and inserts neither view, so the ones read from a stream do not
// end up beside a second pair.
CharacterTableWindow::CharacterTableWindow(ForLoading)
    : Window(Rect(0, 0, kWidth, kHeight), "ASCII-Tabelle") {
  setWindowFlags();
}

CharacterTableWindow::CharacterTableWindow(Point origin)
    : Window(Rect(origin.x, origin.y, origin.x + kWidth, origin.y + kHeight), "ASCII-Tabelle") {
  setWindowFlags();
  // The report comes first because the grid's constructor needs its pointer. Both are 32 columns
  // wide, which is the window's 34 less one frame column on each side.
  report_ = insert(std::make_unique<CharacterReport>(Rect(1, 10, 33, 11)));
  grid_ = insert(std::make_unique<CharacterGrid>(Rect(1, 1, 33, 9), report_));
  grid_->select();
  report_->show(grid_->character());
}

// Shared by both constructors; it takes back defaults that the Window constructor has just set.
void CharacterTableWindow::setWindowFlags() {
  flags = wfMove | wfClose;  // neither resizable nor zoomable
  growMode = 0;
  options = static_cast<std::uint16_t>(options & ~ofTileable);
}

bool CharacterTableWindow::adoptInnerViews() {
  grid_ = nullptr;
  report_ = nullptr;
  // The group also holds other views, such as the frame, for which both casts give null. If a kind
  // occurs twice, the last one is taken.
  for (std::size_t i = 0; i < count(); ++i) {
    if (auto* g = dynamic_cast<CharacterGrid*>(at(i))) grid_ = g;
    if (auto* r = dynamic_cast<CharacterReport*>(at(i))) report_ = r;
  }
  if (grid_ == nullptr || report_ == nullptr) return false;
  // Links the two again, whatever report the grid had before.
  grid_->setReport(report_);
  return true;
}

void CharacterTableWindow::handleEvent(Event& event) {
  Window::handleEvent(event);
  // Clearing the broadcast is this window's answer that a table is already there.
  if (event.what == evBroadcast && event.message.command == cmFindAsciiTable) clearEvent(event);
}

std::unique_ptr<Window> makeCharacterTableWindow(Point desktopSize) {
  // On an 80 x 23 desktop the origin is (23, 5). On one smaller than the window the difference is
  // negative and the origin stays at 0.
  Point origin{std::max(0, (desktopSize.x - CharacterTableWindow::kWidth) / 2),
               std::max(0, (desktopSize.y - CharacterTableWindow::kHeight) / 2)};
  return std::make_unique<CharacterTableWindow>(origin);
}

void registerCharacterTableKinds() {
  const Rect none(0, 0, 0, 0);
  registerViewKind<CharacterReport>(
      kindCharacterReport,
      [](const CharacterReport& r, ObjectWriter& out) {
        out.writeViewFields(r);
        out.stream().writeU8(r.character());
      },
      [none](ObjectReader& in) {
        auto r = std::make_unique<CharacterReport>(none);
        in.readViewFields(*r);
        r->show(in.stream().readU8());
        return r;
      });
  registerViewKind<CharacterGrid>(
      kindCharacterGrid,
      [](const CharacterGrid& g, ObjectWriter& out) {
        out.writeViewFields(g);
        out.stream().writeU8(g.character());
        // Written as a reference to a fellow view; the report itself is stored as a subview of the
        // window.
        out.writePeer(g.report());
      },
      [none](ObjectReader& in) {
        auto g = std::make_unique<CharacterGrid>(none, nullptr);
        in.readViewFields(*g);
        // report_ is still null here, so this only places the cursor; the report follows in
        // setReport.
        g->moveTo(in.stream().readU8());
        CharacterGrid* raw = g.get();
        // The callback keeps a plain pointer because g is moved out on return; the grid itself
        // stays at the same address. A peer of another type becomes null through the cast.
        in.readPeer([raw](View* report) { raw->setReport(dynamic_cast<CharacterReport*>(report)); });
        return g;
      });
  registerViewKind<CharacterTableWindow>(
      kindCharacterTableWindow, [](const CharacterTableWindow& w, ObjectWriter& out) { out.writeWindowFields(w); },
      [](ObjectReader& in) -> std::unique_ptr<CharacterTableWindow> {
        auto w = std::make_unique<CharacterTableWindow>(CharacterTableWindow::ForLoading{});
        in.readWindowFields(*w);
        if (!in.stream().ok()) return nullptr;
        w->title = "ASCII-Tabelle";
        bool sizeOk = w->size().x == CharacterTableWindow::kWidth && w->size().y == CharacterTableWindow::kHeight;
        // The size is tested first, so the inner views are adopted only in a window of the right
        // size. Either failure marks the stream as bad data and drops the window.
        if (!sizeOk || !w->adoptInnerViews()) {
          in.stream().setError(StreamStatus::badData);
          return nullptr;
        }
        // Set again after reading, so the window's abilities do not depend on the stored flags.
        w->flags = wfMove | wfClose;
        return w;
      });
}

}  // namespace tools
