/*
 * Stores trees of views in a stream and rebuilds them. A registry links each concrete type to a
 * kind number and a pair of functions; writeView puts the number first and readView uses it to
 * find the function that builds the view. Groups nest by calling these two again for their
 * subviews. Pointers between views of one group are stored as indexes and resolved once the whole
 * group is read. Each read function must take its fields in the order its write function put them,
 * and a failed stream makes readView return null.
 */
#include "textui/object_stream.h"

#include <algorithm>
#include <map>

#include "textui/dialog.h"
#include "textui/frame.h"
#include "textui/group.h"
#include "textui/label.h"
#include "textui/list_viewer.h"
#include "textui/scroll_bar.h"
#include "textui/static_text.h"
#include "textui/window.h"

namespace textui {

namespace {
// The same registrations under two keys: the writer starts from a view's type, the reader from the
// number in the stream.
struct Registry {
  std::map<std::type_index, ViewKind> byType;
  std::map<std::uint16_t, ViewKind> byKind;
};
// Built on first use, so a registration made during static initialisation finds it ready.
Registry& registry() {
  static Registry r;
  return r;
}
// A malicious or damaged file must not recurse without end or ask for huge lists.
constexpr int kMaxDepth = 16;
constexpr std::uint16_t kMaxSubviews = 1000;
constexpr int kMaxViewSize = 1024;

// The state bits a stored view keeps; focus and modality come from the new owner.
constexpr std::uint16_t kStoredState = sfVisible | sfCursorVis | sfCursorIns | sfShadow | sfDisabled;

// Subviews in Tab order (insertion order: from the back of the Z order).
std::vector<View*> subviews(const Group& g) {
  std::vector<View*> v;
  for (std::size_t i = g.count(); i-- > 0;) v.push_back(g.at(i));
  return v;
}

}  // namespace

// Registering a type or number again replaces that entry. The copy into byKind has to come first,
// since the second line moves kind away.
void registerViewKind(std::type_index type, ViewKind kind) {
  Registry& r = registry();
  r.byKind[kind.kind] = kind;
  r.byType.insert_or_assign(type, std::move(kind));
}

// The framework's own kinds are registered here, so a caller need only register its additional
// ones before using them.
ObjectWriter::ObjectWriter(Stream& stream) : stream_(stream) { registerFrameworkKinds(); }
ObjectReader::ObjectReader(Stream& stream) : stream_(stream) {
  registerFrameworkKinds();
  levels_.emplace_back();  // peers of a view read on its own point nowhere
}

// A null view is written as kindNone, which readView turns back into null. The lookup uses the
// exact dynamic type: a class derived from a registered one is still unknown and sets the stream's
// error, with no kind number written.
void ObjectWriter::writeView(const View* view) {
  if (view == nullptr) {
    stream_.writeU16(kindNone);
    return;
  }
  auto it = registry().byType.find(std::type_index(typeid(*view)));
  if (it == registry().byType.end()) {
    stream_.setError(StreamStatus::unknownKind);
    return;
  }
  stream_.writeU16(it->second.kind);
  it->second.write(*view, *this);
}

// Writes the view's position in the group being written, the innermost list in peers_. Null, a
// view outside that group, or a call with no group open gives -1, which reads back as null.
void ObjectWriter::writePeer(const View* view) {
  int index = -1;
  if (view != nullptr && !peers_.empty()) {
    const auto& list = peers_.back();
    for (std::size_t i = 0; i < list.size(); ++i)
      if (list[i] == view) index = static_cast<int>(i);
  }
  stream_.writeI16(static_cast<std::int16_t>(index));
}

// For a class derived from a group that keeps pointers to its own subviews. Call it after the
// group's fields, because readSubviewRef can resolve the index only once the subviews have been
// read.
void ObjectWriter::writeSubviewRef(const Group& g, const View* view) {
  const auto* window = dynamic_cast<const Window*>(&g);
  int index = -1, i = 0;
  for (View* v : subviews(g)) {
    // The frame takes no number, just as in writeGroupFields: with frame, A and B in the window, A
    // is 0 and B is 1.
    if (window != nullptr && v == window->frame()) continue;
    if (v == view) index = i;
    ++i;
  }
  stream_.writeI16(static_cast<std::int16_t>(view != nullptr ? index : -1));
}

// Stores position and size, not two corners, in 16 bits each. Of the state, only the bits in
// kStoredState go out.
void ObjectWriter::writeViewFields(const View& v) {
  Rect r = v.getBounds();
  stream_.writeI16(static_cast<std::int16_t>(r.a.x));
  stream_.writeI16(static_cast<std::int16_t>(r.a.y));
  stream_.writeI16(static_cast<std::int16_t>(r.width()));
  stream_.writeI16(static_cast<std::int16_t>(r.height()));
  stream_.writeU16(static_cast<std::uint16_t>(v.state() & kStoredState));
  stream_.writeU16(v.options);
  stream_.writeU16(v.eventMask);
  stream_.writeU8(v.growMode);
  stream_.writeU16(v.helpCtx);
  stream_.writeI16(static_cast<std::int16_t>(v.cursor().x));
  stream_.writeI16(static_cast<std::int16_t>(v.cursor().y));
}

void ObjectWriter::writeGroupFields(const Group& g) {
  writeViewFields(g);
  const auto* window = dynamic_cast<const Window*>(&g);
  std::vector<const View*> list;
  for (View* v : subviews(g))
    if (window == nullptr || v != window->frame()) list.push_back(v);
  // The full list is in place before the first subview is written, so a view can refer to a peer
  // that comes after it. The pop at the end brings back the outer group's list for the views that
  // follow there.
  peers_.push_back(list);
  stream_.writeU16(static_cast<std::uint16_t>(list.size()));
  int current = -1;
  for (std::size_t i = 0; i < list.size(); ++i) {
    writeView(list[i]);
    if (list[i] == g.current()) current = static_cast<int>(i);
  }
  stream_.writeI16(static_cast<std::int16_t>(current));
  peers_.pop_back();
}

// The group part goes first. The zoom rectangle is written as two corners, unlike the bounds.
void ObjectWriter::writeWindowFields(const Window& w) {
  writeGroupFields(w);
  stream_.writeString(w.title);
  stream_.writeI16(static_cast<std::int16_t>(w.number));
  stream_.writeU8(w.flags);
  stream_.writeU8(static_cast<std::uint8_t>(w.palette));
  Rect z = w.zoomRect();
  for (int c : {z.a.x, z.a.y, z.b.x, z.b.y}) stream_.writeI16(static_cast<std::int16_t>(c));
  stream_.writeI16(static_cast<std::int16_t>(w.minSize.x));
  stream_.writeI16(static_cast<std::int16_t>(w.minSize.y));
}

// The count has 16 bits, so items beyond 65535 are dropped; the loop uses the same limit to keep
// count and content in step.
void ObjectWriter::writeStrings(const std::vector<std::string>& items) {
  stream_.writeU16(static_cast<std::uint16_t>(std::min<std::size_t>(items.size(), 0xFFFF)));
  for (std::size_t i = 0; i < items.size() && i < 0xFFFF; ++i) stream_.writeString(items[i]);
}

std::unique_ptr<View> ObjectReader::readView() {
  std::uint16_t kind = stream_.readU16();
  // Tells a stored null from a failed read, as both return nullptr.
  endMark_ = stream_.ok() && kind == kindNone;
  if (!stream_.ok() || kind == kindNone) return nullptr;
  auto it = registry().byKind.find(kind);
  if (it == registry().byKind.end()) {
    stream_.setError(StreamStatus::unknownKind);
    return nullptr;
  }
  // The outermost call sees depth 0, so sixteen views may be nested and a seventeenth is refused.
  if (depth_ >= kMaxDepth) {
    stream_.setError(StreamStatus::badData);
    return nullptr;
  }
  std::unique_ptr<View> v;
  {
    struct Depth {  // also when building runs out of memory
      int& d;
      explicit Depth(int& depth) : d(++depth) {}
      ~Depth() { --d; }
    } inner(depth_);
    v = it->second.read(*this);
  }
  endMark_ = false;  // an inner object may have been an empty one
  if (depth_ == 0) {
    // Back at depth 0 the outermost view is complete. It had no group around it, so its own peer
    // references are set to null whatever index was stored. After an error they are dropped
    // uncalled, and the view is destroyed below.
    std::vector<Fixup> fixups = std::move(levels_.front().fixups);
    levels_.front().fixups.clear();
    if (stream_.ok())
      for (Fixup& f : fixups) f.set(nullptr);
  }
  if (!stream_.ok()) return nullptr;
  return v;
}

// The target may not have been read yet, so the setter waits with its index. If a label is subview
// 0 and its list is subview 1, the label stores 1 and the setter runs after both exist. Setters of
// one group run in the order they were read, which readListViewerFields relies on.
void ObjectReader::readPeer(std::function<void(View*)> set) {
  int index = stream_.readI16();
  levels_.back().fixups.push_back(Fixup{index, std::move(set)});
}

// Works for the group read last, and only until another group is read, as that replaces
// lastViews_. Another group, a failed stream or an index out of range gives null.
View* ObjectReader::readSubviewRef(const Group& g) {
  int index = stream_.readI16();
  if (!stream_.ok() || &g != lastGroup_ || index < 0 || index >= static_cast<int>(lastViews_.size())) return nullptr;
  return lastViews_[static_cast<std::size_t>(index)];
}

void ObjectReader::readViewFields(View& v) {
  // Declarators are evaluated one after another, so the reads come in this order; as arguments of
  // a single call their order would not be fixed.
  int x = stream_.readI16(), y = stream_.readI16(), w = stream_.readI16(), h = stream_.readI16();
  std::uint16_t state = stream_.readU16();
  v.options = stream_.readU16();
  // Whether a view hears the notices between windows is its kind's own: they tell
  // which window still shows a file and that a file was freed, and a view deaf to
  // them by a damaged mask would go on using a file freed under it.
  const std::uint16_t mask = stream_.readU16();
  v.eventMask = static_cast<std::uint16_t>((mask & ~evBroadcast) | (v.eventMask & evBroadcast));
  v.growMode = stream_.readU8();
  v.helpCtx = stream_.readU16();
  int cx = stream_.readI16(), cy = stream_.readI16();
  // No screen is that large: a view of such a size from a damaged file would spend
  // every redraw filling it.
  if (w < 0 || h < 0 || w > kMaxViewSize || h > kMaxViewSize) stream_.setError(StreamStatus::badData);
  // After an error the view keeps the bounds, state and cursor it was built with.
  if (!stream_.ok()) return;
  v.changeBounds(Rect(x, y, x + w, y + h));
  // The stored bits as they were, without what setState would do on a change.
  v.state_ = static_cast<std::uint16_t>((v.state_ & ~kStoredState) | (state & kStoredState));
  v.cursor_ = Point{cx, cy};
}

void ObjectReader::readGroupFields(Group& g) {
  readViewFields(g);
  std::uint16_t n = stream_.readU16();
  if (n > kMaxSubviews) stream_.setError(StreamStatus::badData);
  if (!stream_.ok()) return;
  // Opened after the group's own fields are read, so peers read from here on belong to the
  // subviews. Nested groups push and pop levels of their own.
  levels_.emplace_back();
  for (std::uint16_t i = 0; i < n && stream_.ok(); ++i) {
    std::unique_ptr<View> v = readView();
    View* raw = v.get();
    // A null entry takes its place too, otherwise the indexes of the views behind it would shift.
    levels_.back().views.push_back(raw);
    if (v) {
      // Inserted behind the ones read before, so the Tab order returns.
      g.insertInFrontOf(std::move(v), nullptr);
    }
  }
  int current = stream_.readI16();
  Level level = std::move(levels_.back());
  levels_.pop_back();
  // Set after the subviews are read, since groups among them have overwritten both fields on the
  // way.
  lastGroup_ = &g;
  lastViews_ = level.views;
  // Leaves the setters uncalled: some may hold pointers to subviews that were destroyed when their
  // reading failed.
  if (!stream_.ok()) return;
  // With three views, an index of -1 or 3 sets null. The current view is chosen after this, when
  // the links between the subviews are in place.
  for (Fixup& f : level.fixups)
    f.set(f.index >= 0 && f.index < static_cast<int>(level.views.size()) ? level.views[static_cast<std::size_t>(f.index)]
                                                                          : nullptr);
  if (current >= 0 && current < static_cast<int>(level.views.size()) && level.views[static_cast<std::size_t>(current)] != nullptr)
    g.setCurrent(level.views[static_cast<std::size_t>(current)]);
}

void ObjectReader::readWindowFields(Window& w) {
  readGroupFields(w);
  w.title = stream_.readString();
  w.number = stream_.readI16();
  w.flags = stream_.readU8();
  std::uint8_t palette = stream_.readU8();
  // An unknown palette number becomes blue, so the cast cannot produce a value outside the range 0
  // to 2.
  w.palette = palette <= 2 ? static_cast<WindowPalette>(palette) : WindowPalette::blue;
  Rect zoom;
  zoom.a.x = stream_.readI16();
  zoom.a.y = stream_.readI16();
  zoom.b.x = stream_.readI16();
  zoom.b.y = stream_.readI16();
  w.minSize.x = std::max(0, static_cast<int>(stream_.readI16()));
  w.minSize.y = std::max(0, static_cast<int>(stream_.readI16()));
  // A zoomed window unzooms to where it stood before; an empty or reversed
  // rectangle from a damaged file leaves the window's own bounds.
  w.setZoomRect(zoom.width() > 0 && zoom.height() > 0 ? zoom : w.getBounds());
}

// Stops at the first stream error and returns what it has, so the caller must check the stream
// before using the list.
std::vector<std::string> ObjectReader::readStrings() {
  std::uint16_t n = stream_.readU16();
  std::vector<std::string> items;
  for (std::uint16_t i = 0; i < n && stream_.ok(); ++i) items.push_back(stream_.readString());
  return items;
}

void ObjectWriter::writeListViewerFields(const ListViewer& v) {
  writeViewFields(v);
  writePeer(v.hScrollBar());
  writePeer(v.vScrollBar());
  for (int x : {v.numCols(), v.topItem(), v.focused(), v.range()}) stream_.writeI16(static_cast<std::int16_t>(x));
}

// Two setters are queued before the numbers are read. The first notes the horizontal bar, the
// second attaches both bars and then sets the focus. By then the range is known, also for a
// ListBox, which gets it from its items. A peer that is not a ScrollBar counts as none.
void ObjectReader::readListViewerFields(ListViewer& v) {
  readViewFields(v);
  // The list's own numbers; its scroll bars and focus are set once the group is read.
  struct ListState {
    ScrollBar* h = nullptr;
    int focused = 0;
  };
  ListViewer* raw = &v;
  // Shared by both setters, which run after this function has returned. The raw pointer stays good
  // as well, because moving the owning unique_ptr does not move the view.
  auto st = std::make_shared<ListState>();
  readPeer([st](View* h) { st->h = dynamic_cast<ScrollBar*>(h); });
  readPeer([st, raw](View* vb) {
    raw->setScrollBars(st->h, dynamic_cast<ScrollBar*>(vb));
    raw->focusItemNum(st->focused);
  });
  int cols = stream_.readI16();
  stream_.readI16();  // the top item follows from the focus
  st->focused = stream_.readI16();
  int range = stream_.readI16();
  if (cols < 1 || cols > 100) stream_.setError(StreamStatus::badData);
  if (!stream_.ok()) return;
  v.setNumCols(cols);
  v.setRange(std::max(0, range));
}

void ObjectWriter::writePlacement(const WindowPlacement& p) {
  for (const Rect& r : {p.bounds, p.zoom})
    for (int c : {r.a.x, r.a.y, r.b.x, r.b.y}) stream_.writeI16(static_cast<std::int16_t>(c));
  stream_.writeI16(static_cast<std::int16_t>(p.number));
}

// Takes the numbers unchecked; applyPlacement decides which of them are usable.
WindowPlacement ObjectReader::readPlacement() {
  WindowPlacement p;
  for (Rect* r : {&p.bounds, &p.zoom}) {
    r->a.x = stream_.readI16();
    r->a.y = stream_.readI16();
    r->b.x = stream_.readI16();
    r->b.y = stream_.readI16();
  }
  p.number = stream_.readI16();
  return p;
}

WindowPlacement placementOf(const Window& window) {
  return WindowPlacement{window.getBounds(), window.zoomRect(), window.number};
}

// The position is always taken over, the size only for a window that can grow and when it reaches
// minSize. Saved bounds from (10,5) to (50,20) put a fixed 30 x 10 window at (10,5) to (40,15).
void applyPlacement(Window& window, const WindowPlacement& p) {
  Point size = window.size();
  if ((window.flags & wfGrow) != 0 && p.bounds.width() >= window.minSize.x && p.bounds.height() >= window.minSize.y)
    size = Point{p.bounds.width(), p.bounds.height()};
  window.changeBounds(Rect(p.bounds.a, p.bounds.a + size));
  // An empty or reversed zoom rectangle falls back to the window's bounds, read after changeBounds
  // so that they are the new ones.
  window.setZoomRect(p.zoom.width() > 0 && p.zoom.height() > 0 ? p.zoom : window.getBounds());
  window.number = p.number;
}

// Registers the framework kinds itself, as it may be called before a reader or writer exists. Like
// writeView, it accepts only the exact type.
bool isRegisteredView(const View& view) {
  registerFrameworkKinds();
  return registry().byType.count(std::type_index(typeid(view))) != 0;
}

// Runs once; later calls return at the flag. Each reader below builds an empty view and fills it,
// in the same order as the writer beside it, so a change to one needs the same change in the
// other.
void registerFrameworkKinds() {
  static bool done = false;
  if (done) return;
  done = true;
  const Rect none(0, 0, 0, 0);
  registerViewKind<View>(
      kindView, [](const View& v, ObjectWriter& out) { out.writeViewFields(v); },
      [none](ObjectReader& in) {
        auto v = std::make_unique<View>(none);
        in.readViewFields(*v);
        return v;
      });
  registerViewKind<Frame>(
      kindFrame, [](const Frame& v, ObjectWriter& out) { out.writeViewFields(v); },
      [none](ObjectReader& in) {
        auto v = std::make_unique<Frame>(none);
        in.readViewFields(*v);
        return v;
      });
  registerViewKind<ScrollBar>(
      kindScrollBar,
      [](const ScrollBar& v, ObjectWriter& out) {
        out.writeViewFields(v);
        for (int x : {v.value(), v.minValue(), v.maxValue(), v.pageStep(), v.arrowStep()})
          out.stream().writeI32(x);
      },
      [](ObjectReader& in) {
        auto v = std::make_unique<ScrollBar>(Rect(0, 0, 1, 1));
        in.readViewFields(*v);
        // Read into variables first, because the evaluation order of arguments placed directly in
        // the setParams call would be unspecified.
        int value = in.stream().readI32(), min = in.stream().readI32(), max = in.stream().readI32();
        int pg = in.stream().readI32(), ar = in.stream().readI32();
        v->setParams(value, min, max, pg, ar);
        return v;
      });
  registerViewKind<Group>(
      kindGroup, [](const Group& v, ObjectWriter& out) { out.writeGroupFields(v); },
      [none](ObjectReader& in) {
        auto v = std::make_unique<Group>(none);
        in.readGroupFields(*v);
        return v;
      });
  registerViewKind<Window>(
      kindWindow, [](const Window& v, ObjectWriter& out) { out.writeWindowFields(v); },
      [](ObjectReader& in) {
        auto v = std::make_unique<Window>(Rect(0, 0, 16, 6), std::string(), wnNoNumber);
        in.readWindowFields(*v);
        return v;
      });
  registerViewKind<Dialog>(
      kindDialog, [](const Dialog& v, ObjectWriter& out) { out.writeWindowFields(v); },
      [](ObjectReader& in) {
        auto v = std::make_unique<Dialog>(Rect(0, 0, 16, 6), std::string());
        in.readWindowFields(*v);
        return v;
      });
  registerViewKind<StaticText>(
      kindStaticText,
      [](const StaticText& v, ObjectWriter& out) {
        out.writeViewFields(v);
        out.stream().writeText(v.getText());
      },
      [none](ObjectReader& in) {
        auto v = std::make_unique<StaticText>(none, std::string());
        in.readViewFields(*v);
        v->setText(in.stream().readText());
        return v;
      });
  registerViewKind<Label>(
      kindLabel,
      [](const Label& v, ObjectWriter& out) {
        out.writeViewFields(v);
        out.stream().writeText(v.getText());
        out.writePeer(v.link());
      },
      [none](ObjectReader& in) {
        auto v = std::make_unique<Label>(none, std::string(), nullptr);
        in.readViewFields(*v);
        v->setText(in.stream().readText());
        // The setter outlives v, which is moved out on return, so it captures the plain pointer.
        Label* raw = v.get();
        in.readPeer([raw](View* link) { raw->setLink(link); });
        return v;
      });
  registerViewKind<ListViewer>(
      kindListViewer, [](const ListViewer& v, ObjectWriter& out) { out.writeListViewerFields(v); },
      [none](ObjectReader& in) {
        auto v = std::make_unique<ListViewer>(none, 1, nullptr, nullptr);
        in.readListViewerFields(*v);
        return v;
      });
  registerViewKind<ListBox>(
      kindListBox,
      [](const ListBox& v, ObjectWriter& out) {
        out.writeListViewerFields(v);
        out.writeStrings(v.list());
      },
      [none](ObjectReader& in) {
        auto v = std::make_unique<ListBox>(none, 1, nullptr);
        in.readListViewerFields(*v);
        std::vector<std::string> items = in.readStrings();
        // The range the items give; the focus stored is set on it afterwards.
        if (in.stream().ok()) v->newList(std::move(items));
        return v;
      });
}

}  // namespace textui
