/*
 * Builds the help window from two scroll bars and a viewer, places it by the help file's bounds,
 * and stores it in and reads it from object streams. The constructor loads its page at once; a
 * failed read leaves the viewer without a page, and valid then refuses cmValid. Esc and F5 are
 * taken before Window sees the event, while modal endings and the search for the open help window
 * are handled after it.
 */
#include "help/help_window.h"

#include <algorithm>

#include "help/help_system.h"
#include "textui/application.h"
#include "textui/object_stream.h"
#include "textui/scroll_bar.h"

namespace help {

using namespace textui;

namespace {

// The colour group "Hilfe": frame passive, active, symbols, scroll bar, its symbols,
// text normal, highlighted, heading, cross reference, selected cross reference
// (entries 64 to 73).
constexpr char kHelpWindowPalette[] = "\x40\x41\x42\x43\x44\x45\x46\x47\x48\x49";

Point desktopSize() {
  Application* app = Application::current();
  if (app != nullptr && app->desktop() != nullptr) return app->desktop()->size();
  return Point{80, 23};
}

}  // namespace

Rect helpWindowBounds(Point desk, bool modal) {
  const HelpFileHeader& h = helpFile().header();
  int left = h.left, top = h.top;
  int width = h.right - h.left, height = h.bottom - h.top;
  if (width < 16 || height < 6) {  // no usable bounds in the file: a centred window
    // Four columns more than the text: two for the frame and two for the viewer's blank margins. A
    // line width of 76 gives 80, which starts at column 0 of an 80-column desktop.
    width = std::max(16, h.lineWidth + 4);
    height = 19;
    left = (desk.x - width) / 2;
    top = 1;
  }
  width = std::min(width, desk.x);
  height = std::min(height, desk.y);
  // The size is cut first, then the window is moved: left 10 with width 76 on 80 columns becomes
  // 4.
  left = std::clamp(left, 0, std::max(0, desk.x - width));
  top = std::clamp(top, 0, std::max(0, desk.y - height));
  // A modal window runs above the menu bar, in the application: one line lower
  // is the same place on the screen.
  if (modal) ++top;
  return Rect(left, top, left + width, top + height);
}

// Makes no bars or viewer, since the stream brings them; viewer_ stays null until the reader has
// found it.
HelpWindow::HelpWindow(Empty) : Window(Rect(0, 0, 16, 6), "Hilfe") {}

HelpWindow::HelpWindow(unsigned page, Mode mode)
    : Window(helpWindowBounds(desktopSize(), mode == Mode::modal), "Hilfe"), mode_(mode) {
  helpCtx = hcHelpOnHelp;
  const Point s = size();
  // The bars are made first because the viewer's constructor takes their pointers.
  auto* vBar = insert(std::make_unique<ScrollBar>(Rect(s.x - 1, 1, s.x, s.y - 1)));
  auto* hBar = insert(std::make_unique<ScrollBar>(Rect(1, s.y - 1, s.x - 1, s.y)));
  viewer_ = insert(std::make_unique<HelpViewer>(Rect(1, 1, s.x - 1, s.y - 1), hBar, vBar));
  viewer_->select();
  viewer_->showPage(page);
}

HelpWindow::~HelpWindow() {
  if (viewer_ != nullptr && viewer_->hasPage()) setPreviousHelpPage(viewer_->currentPage());
}

Palette HelpWindow::getPalette() const { return Palette(kHelpWindowPalette, 10); }

bool HelpWindow::showPage(unsigned page) { return viewer_ != nullptr && viewer_->showPage(page); }

bool HelpWindow::valid(Command command) {
  // Only cmValid asks for a page; other commands are judged by Window alone.
  if (command == cmValid) return viewer_ != nullptr && viewer_->hasPage() && Window::valid(command);
  return Window::valid(command);
}

void HelpWindow::handleEvent(Event& event) {
  if (event.what == evKeyDown) {
    switch (event.key.keyCode) {
      case kbEsc:
        // Cleared before closing, with a return straight after, so that nothing here touches the
        // window once close() has run.
        clearEvent(event);
        if (modal())
          endModal(cmCancel);
        else
          close();
        return;
      case kbF5:
        clearEvent(event);
        zoom();
        return;
      default:
        break;
    }
  }
  Window::handleEvent(event);
  // Either command ends a modal window with the same result, cmCancel.
  if (event.what == evCommand && modal() &&
      (event.message.command == cmCancel || event.message.command == cmOK)) {
    clearEvent(event);
    endModal(cmCancel);
  } else if (event.what == evBroadcast && event.message.command == cmFindHelpWindow && !modal()) {
    clearEvent(event);  // answered: this is the open help window
  }
}

bool isHelpWindow(const View* view) { return dynamic_cast<const HelpWindow*>(view) != nullptr; }

void registerHelpStreamKinds() {
  registerViewKind<HelpWindow>(
      helpWindowKind, [](const HelpWindow& w, ObjectWriter& out) { out.writeWindowFields(w); },
      [](ObjectReader& in) {
        auto w = std::unique_ptr<HelpWindow>(new HelpWindow(HelpWindow::Empty{}));
        in.readWindowFields(*w);
        w->helpCtx = hcHelpOnHelp;
        // The viewer comes back among the window's subviews, so it is looked up by its type.
        w->viewer_ = static_cast<HelpViewer*>(
            w->firstThat([](View& v) { return dynamic_cast<HelpViewer*>(&v) != nullptr; }));
        return w;
      });
  registerViewKind<HelpViewer>(
      helpViewerKind,
      [](const HelpViewer& v, ObjectWriter& out) {
        out.writeViewFields(v);
        out.writePeer(v.hScrollBar());
        out.writePeer(v.vScrollBar());
        std::array<std::uint8_t, pageHeaderSize> head{};
        encodePageHeader(v.page().header, head);
        out.stream().writeBytes(head.data(), head.size());
        // The field has 16 bits, so a larger buffer is stored as 65535; the reader ignores the
        // value.
        out.stream().writeU16(static_cast<std::uint16_t>(std::min<std::size_t>(v.page().buffer.size(), 0xFFFF)));
        out.stream().writeU16(static_cast<std::uint16_t>(v.currentPage()));
        out.stream().writeU8(static_cast<std::uint8_t>(v.selectedReference()));
      },
      [](ObjectReader& in) {
        auto v = std::make_unique<HelpViewer>(Rect(0, 0, 1, 1), nullptr, nullptr);
        in.readViewFields(*v);
        HelpViewer* raw = v.get();
        // Shared with both callbacks, so it outlives this function if they run later. The first
        // only keeps its bar; the second hands over both and so has to run after it.
        auto bars = std::make_shared<std::pair<ScrollBar*, ScrollBar*>>(nullptr, nullptr);
        in.readPeer([bars](View* h) { bars->first = dynamic_cast<ScrollBar*>(h); });
        in.readPeer([bars, raw](View* vb) { raw->setScrollBars(bars->first, dynamic_cast<ScrollBar*>(vb)); });
        // The page header and the buffer size are read over: the page is read again.
        std::array<std::uint8_t, pageHeaderSize> head{};
        in.stream().readBytes(head.data(), head.size());
        in.stream().readU16();
        unsigned page = in.stream().readU16();
        int selected = in.stream().readU8();
        // After a failed read the viewer keeps no page, and the window's valid refuses cmValid.
        // The bounds are already in place here, which restore needs to scroll to the selected
        // reference.
        if (in.stream().ok()) raw->restore(page, selected);
        return v;
      });
}

}  // namespace help
