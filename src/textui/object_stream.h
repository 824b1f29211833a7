// Storing views and other objects in streams. Every stored object starts with its
// 16-bit kind (0: no object); a registry maps kinds to the functions that write an
// object's fields and build it again from a stream. The framework registers its own
// kinds (below 100); the program registers its kinds from 10001 on.
//
// Layout of the framework's objects, after the kind word (all little-endian):
//   View        origin x, y, size x, y (i16; a size above 1024 is refused as
//               damage); state, options, eventMask (u16; whether the view hears
//               broadcasts is its kind's, not the file's); growMode (u8);
//               helpCtx (u16); cursor x, y (i16)
//   Group       View; the subview count (u16); the subviews in Tab order (objects,
//               a window's own frame left out); the index of the current one (i16, -1)
//   Window      Group; title (string); number (i16); flags (u8); palette (u8);
//               zoom rectangle (4 x i16); minimum size (2 x i16)
//   Frame       View
//   ScrollBar   View; value, min, max, page step, arrow step (i32)
//   ListViewer  View; horizontal and vertical scroll bar (peers); columns, top item,
//               focused, range (i16)
//   ListBox     ListViewer; the items (a string collection)
//   StaticText  View; text (text)
//   Label       StaticText; the linked control (peer)
//   a string collection: count (u16), then the strings
// A peer is a reference to another view of the same group: its index among the
// group's subviews as written (i16, -1 for none); it may point forward. A group's
// reference to one of its own subviews, written after the group, is the same index.
//
// A window that builds its inner views itself stores only its placement:
//   WindowPlacement  bounds a.x, a.y, b.x, b.y; zoom rectangle a.x, a.y, b.x, b.y;
//                    number (9 x i16)
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "textui/stream.h"
#include "textui/view.h"

namespace textui {

class Group;
class ListViewer;
class Window;
class ObjectReader;
class ObjectWriter;

inline constexpr std::uint16_t kindNone = 0, kindView = 1, kindFrame = 2, kindScrollBar = 3,
                               kindGroup = 4, kindWindow = 5, kindDialog = 6, kindStaticText = 7,
                               kindLabel = 8, kindListViewer = 9, kindListBox = 10;

struct ViewKind {
  std::uint16_t kind;
  std::function<void(const View&, ObjectWriter&)> write;
  std::function<std::unique_ptr<View>(ObjectReader&)> read;
};

// Registers a view type (the exact dynamic type counts). Registering a kind again
// replaces it.
void registerViewKind(std::type_index type, ViewKind kind);
template <class T>
void registerViewKind(std::uint16_t kind, std::function<void(const T&, ObjectWriter&)> write,
                      std::function<std::unique_ptr<T>(ObjectReader&)> read) {
  registerViewKind(std::type_index(typeid(T)),
                   ViewKind{kind, [write](const View& v, ObjectWriter& out) { write(static_cast<const T&>(v), out); },
                            [read](ObjectReader& in) -> std::unique_ptr<View> { return read(in); }});
}
// The framework's kinds; called by every writer and reader, registers once.
void registerFrameworkKinds();
// True when the exact type of the view has a registered kind.
bool isRegisteredView(const View& view);

// Where a window stands, where it unzooms to, and its number.
struct WindowPlacement {
  Rect bounds;
  Rect zoom;
  int number = 0;
};
WindowPlacement placementOf(const Window& window);
// Moves the window to the stored place. The stored size is taken by a window that
// may be resized, within its least size; an empty or reversed zoom rectangle makes
// the window unzoom to where it stands.
void applyPlacement(Window& window, const WindowPlacement& placement);

class ObjectWriter {
 public:
  explicit ObjectWriter(Stream& stream);
  Stream& stream() { return stream_; }
  // The kind and the fields of a registered view (kind 0 for nullptr). An
  // unregistered type sets the stream's error and writes nothing.
  void writeView(const View* view);
  // A reference to a view of the group whose subviews are being written.
  void writePeer(const View* view);
  // A reference from a group to one of its own subviews, written after the group's
  // fields (i16: its index among the subviews as written, -1 for none).
  void writeSubviewRef(const Group& group, const View* view);

  // The field groups of the framework's classes, for program kinds built on them.
  void writeViewFields(const View& v);
  void writeGroupFields(const Group& g);
  void writeWindowFields(const Window& w);
  void writeListViewerFields(const ListViewer& v);
  void writePlacement(const WindowPlacement& p);
  void writeStrings(const std::vector<std::string>& items);

 private:
  Stream& stream_;
  std::vector<std::vector<const View*>> peers_;  // one list per group being written
};

class ObjectReader {
 public:
  explicit ObjectReader(Stream& stream);
  Stream& stream() { return stream_; }
  // The next object, built; nullptr for kind 0, on an error (see stream().ok()), or
  // when its kind read all its fields but could not build it (endMark() tells).
  std::unique_ptr<View> readView();
  // True when the last readView met the empty object (kind 0).
  bool endMark() const { return endMark_; }
  // A peer reference; the setter runs when the group's subviews are all read.
  void readPeer(std::function<void(View*)> set);
  // The subview a group refers to, read right after the group's fields; nullptr for
  // none or one that could not be built.
  View* readSubviewRef(const Group& group);

  void readViewFields(View& v);
  void readGroupFields(Group& g);
  void readWindowFields(Window& w);
  // The list's numbers; its scroll bars and its focus are set once the group around
  // it is read.
  void readListViewerFields(ListViewer& v);
  WindowPlacement readPlacement();
  std::vector<std::string> readStrings();

 private:
  struct Fixup {
    int index;
    std::function<void(View*)> set;
  };
  struct Level {
    std::vector<View*> views;
    std::vector<Fixup> fixups;
  };
  Stream& stream_;
  std::vector<Level> levels_;
  int depth_ = 0;
  bool endMark_ = false;
  // The group read last and its subviews as written (nullptr where one was not built).
  const Group* lastGroup_ = nullptr;
  std::vector<View*> lastViews_;
};

}  // namespace textui
