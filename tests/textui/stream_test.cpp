// Object streams: a window with a list box, its scroll bar, a label and a static
// text written to a file and read back into an equal window; the byte layout of the
// view fields; a program kind; damaged and missing files; collections that report
// "Listenfehler!".
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app_fixture.h"
#include "support/host_files.h"
#include "support/temp_drive.h"
#include "textui/collection.h"
#include "textui/label.h"
#include "textui/list_viewer.h"
#include "textui/object_stream.h"
#include "textui/scroll_bar.h"
#include "textui/static_text.h"

namespace textui::testing {
namespace {

using ::testing::ElementsAre;

struct Sample {
  std::unique_ptr<Window> window;
  ListBox* list;
  ScrollBar* bar;
  StaticText* text;
  Label* label;
};

Sample makeWindow() {
  Sample s;
  s.window = std::make_unique<Window>(Rect(3, 2, 33, 12), "Liste", 4);
  s.window->palette = WindowPalette::cyan;
  s.text = s.window->insert(std::make_unique<StaticText>(Rect(2, 1, 28, 2), std::string("Feiertage")));
  s.bar = s.window->insert(std::make_unique<ScrollBar>(Rect(27, 3, 28, 8)));
  s.list = s.window->insert(std::make_unique<ListBox>(Rect(2, 3, 27, 8), 1, s.bar));
  s.label = s.window->insert(std::make_unique<Label>(Rect(2, 2, 12, 3), std::string("~L~iste"), s.list));
  s.list->newList({"Neujahr", "Ostern", "Pfingsten", "Fronleichnam", "Allerheiligen", "Weihnachten", "Silvester"});
  s.list->focusItem(5);
  return s;
}

class StreamTest : public AppFixture {
 protected:
  StreamTest() : AppFixture(40, 16) {}
  support::TempDrive drive;
};

TEST_F(StreamTest, AWindowComesBackEqual) {
  Sample s = makeWindow();
  Window* original = app->insertWindow(std::move(s.window));
  s.list->focus();
  app->redraw();
  std::vector<std::string> before = rows(2, 13);
  const auto entries = s.list->list();  // the original goes before the copy is read
  {
    FileStream out(drive.dos("MV4.DSK"), FileStream::Mode::create);
    ObjectWriter writer(out);
    writer.writeView(original);
    writer.writeView(nullptr);
    ASSERT_TRUE(out.close());
  }
  app->desktop()->destroy(original);
  Group::collectGarbage();

  FileStream in(drive.dos("MV4.DSK"), FileStream::Mode::read);
  ObjectReader reader(in);
  std::unique_ptr<View> v = reader.readView();
  EXPECT_EQ(reader.readView(), nullptr);  // the end mark
  ASSERT_TRUE(in.ok());
  auto* w = dynamic_cast<Window*>(v.get());
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->getBounds(), Rect(3, 2, 33, 12));
  EXPECT_EQ(w->title, "Liste");
  EXPECT_EQ(w->number, 4);
  EXPECT_EQ(w->palette, WindowPalette::cyan);
  ASSERT_EQ(w->count(), 5u);  // its own frame and the four controls
  // Tab order: frame, text, bar, list, label.
  auto* text = dynamic_cast<StaticText*>(w->at(3));
  auto* bar = dynamic_cast<ScrollBar*>(w->at(2));
  auto* list = dynamic_cast<ListBox*>(w->at(1));
  auto* label = dynamic_cast<Label*>(w->at(0));
  ASSERT_TRUE(text && bar && list && label);
  EXPECT_EQ(text->getText(), "Feiertage");
  EXPECT_EQ(list->list(), entries);
  EXPECT_EQ(list->focused(), 5);
  EXPECT_EQ(list->vScrollBar(), bar);   // the peer reference points at the new bar
  EXPECT_EQ(label->link(), list);       // ... and forward, from the label
  EXPECT_EQ(bar->value(), 5);
  EXPECT_EQ(bar->maxValue(), 6);
  EXPECT_EQ(w->current(), list);        // the focus
  app->insertWindow(std::unique_ptr<Window>(static_cast<Window*>(v.release())));
  app->redraw();
  EXPECT_EQ(rows(2, 13), before);
}

// A window stored while zoomed comes back zoomed and unzooms to where it stood
// before, not to the size a freshly built window has; a damaged zoom rectangle
// leaves the window where it is.
TEST_F(StreamTest, AZoomedWindowUnzoomsToItsOldPlaceAfterReading) {
  struct Case {
    const char* what;
    bool damage;
    Rect afterUnzoom;
  };
  const Case cases[] = {
      {"zoom rectangle as stored", false, Rect(3, 2, 33, 12)},
      {"reversed zoom rectangle in a damaged file", true, Rect(0, 0, 40, 14)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Sample s = makeWindow();
    Window* original = app->insertWindow(std::move(s.window));
    original->zoom();
    ASSERT_TRUE(original->zoomed());
    MemoryStream out;
    ObjectWriter(out).writeView(original);
    ASSERT_TRUE(out.ok());
    app->desktop()->destroy(original);
    Group::collectGarbage();

    std::string bytes = out.bytes();
    // The zoom rectangle is the 4 words before the minimum size at the end.
    std::size_t zoomAt = bytes.size() - 12;
    ASSERT_EQ(static_cast<unsigned char>(bytes[zoomAt]), 3u);
    if (c.damage) {
      bytes[zoomAt] = 50;  // left edge right of the right one
    }
    MemoryStream in(bytes);
    std::unique_ptr<View> v = ObjectReader(in).readView();
    ASSERT_TRUE(in.ok());
    auto* w = app->insertWindow(std::unique_ptr<Window>(static_cast<Window*>(v.release())));
    EXPECT_TRUE(w->zoomed());
    w->zoom();
    EXPECT_EQ(w->getBounds(), c.afterUnzoom);
    app->desktop()->destroy(w);
    Group::collectGarbage();
  }
}

TEST_F(StreamTest, ViewFieldsAreLittleEndianFieldByField) {
  View v(Rect(1, 2, 11, 7));
  v.options = 0x0123;
  v.helpCtx = 1300;
  v.growMode = 0x0F;
  v.setCursor(3, 4);
  MemoryStream out;
  ObjectWriter(out).writeView(&v);
  const unsigned char expected[] = {
      0x01, 0x00,              // kind: View
      0x01, 0x00, 0x02, 0x00,  // origin
      0x0A, 0x00, 0x05, 0x00,  // size
      0x01, 0x00,              // state: visible
      0x23, 0x01,              // options
      0x11, 0x03,              // event mask: mouse down, key, command, broadcast
      0x0F,                    // grow mode
      0x14, 0x05,              // help context 1300
      0x03, 0x00, 0x04, 0x00,  // cursor
  };
  EXPECT_EQ(out.bytes(), std::string(reinterpret_cast<const char*>(expected), sizeof expected));
  MemoryStream in(out.bytes());
  std::unique_ptr<View> back = ObjectReader(in).readView();
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->getBounds(), v.getBounds());
  EXPECT_EQ(back->helpCtx, 1300);
  EXPECT_EQ(back->cursor(), (Point{3, 4}));
}

// A damaged event mask may change which keys and clicks a view takes, never whether
// it hears broadcasts: a list deaf to them would not say it still shows its file,
// and would go on using the file after it was freed.
TEST_F(StreamTest, AStoredEventMaskNeverMakesAViewDeafToBroadcasts) {
  View v(Rect(1, 2, 11, 7));
  MemoryStream out;
  ObjectWriter(out).writeView(&v);
  std::string bytes = out.bytes();
  bytes[14] = 0x11;  // mouse down and key, without command and broadcast
  bytes[15] = 0x00;
  MemoryStream in(bytes);
  std::unique_ptr<View> back = ObjectReader(in).readView();
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->eventMask, evMouseDown | evKeyDown | evBroadcast);
}

// A program view with a field of its own.
class Counter : public StaticText {
 public:
  using StaticText::StaticText;
  std::int32_t count = 0;
};

TEST_F(StreamTest, ProgramKindsStoreTheirOwnFields) {
  registerViewKind<Counter>(
      10008,
      [](const Counter& c, ObjectWriter& out) {
        out.writeViewFields(c);
        out.stream().writeText(c.getText());
        out.stream().writeI32(c.count);
      },
      [](ObjectReader& in) {
        auto c = std::make_unique<Counter>(Rect(0, 0, 0, 0), std::string());
        in.readViewFields(*c);
        c->setText(in.stream().readText());
        c->count = in.stream().readI32();
        return c;
      });
  Window w(Rect(0, 0, 20, 5), "Zähler", 1);
  auto* c = w.insert(std::make_unique<Counter>(Rect(1, 1, 10, 2), std::string("Tage")));
  c->count = -70000;
  MemoryStream s;
  ObjectWriter(s).writeView(&w);
  s.rewind();
  std::unique_ptr<View> back = ObjectReader(s).readView();
  ASSERT_NE(back, nullptr);
  auto* bw = static_cast<Window*>(back.get());
  auto* bc = dynamic_cast<Counter*>(bw->at(0));
  ASSERT_NE(bc, nullptr);
  EXPECT_EQ(bc->count, -70000);
  EXPECT_EQ(bc->getText(), "Tage");
}

TEST_F(StreamTest, UnregisteredTypesAndUnknownKindsStopWithAnError) {
  class Stranger : public View {
   public:
    using View::View;
  };
  Stranger x(Rect(0, 0, 1, 1));
  MemoryStream out;
  ObjectWriter(out).writeView(&x);
  EXPECT_EQ(out.status(), StreamStatus::unknownKind);
  EXPECT_TRUE(out.bytes().empty());

  MemoryStream in(std::string("\x39\x30", 2));  // kind 12345
  EXPECT_EQ(ObjectReader(in).readView(), nullptr);
  EXPECT_EQ(in.status(), StreamStatus::unknownKind);
}

TEST_F(StreamTest, DamagedFilesAreReportedWithTheirNameAndNeverCrash) {
  Sample s = makeWindow();
  MemoryStream whole;
  ObjectWriter(whole).writeView(s.window.get());
  std::vector<std::pair<std::string, platform::DosError>> reports;
  setStreamErrorHook([&](std::string_view name, platform::DosError code) {
    reports.emplace_back(std::string(name), code);
    return false;
  });
  // Cut at every length: the read stops with an error, never with a crash.
  for (std::size_t cut = 0; cut < whole.bytes().size(); cut += 7) {
    support::writeHostFile(drive.host("CUT.DSK"), whole.bytes().substr(0, cut));
    FileStream in(drive.dos("CUT.DSK"), FileStream::Mode::read);
    EXPECT_EQ(ObjectReader(in).readView(), nullptr) << cut;
    EXPECT_FALSE(in.ok()) << cut;
  }
  ASSERT_FALSE(reports.empty());
  EXPECT_EQ(reports.back(), std::make_pair(drive.dos("CUT.DSK"), platform::dosReadFault));

  // A subview count no file of ours has (after the kind and the 21 bytes of view fields).
  std::string bytes = whole.bytes();
  bytes[2 + 21] = '\xFF';
  bytes[2 + 22] = '\xFF';
  MemoryStream hostile(bytes);
  EXPECT_EQ(ObjectReader(hostile).readView(), nullptr);
  EXPECT_EQ(hostile.status(), StreamStatus::badData);

  reports.clear();
  FileStream missing(drive.dos("FEHLT.DSK"), FileStream::Mode::read);
  EXPECT_EQ(missing.status(), StreamStatus::openError);
  EXPECT_THAT(reports, ElementsAre(std::make_pair(drive.dos("FEHLT.DSK"), platform::dosFileNotFound)));
  setStreamErrorHook(nullptr);
}

TEST_F(StreamTest, RetryRepeatsTheFailedOpen) {
  int asked = 0;
  setStreamErrorHook([&](std::string_view, platform::DosError) {
    // The file appears before the second try.
    if (++asked == 1) support::writeHostFile(drive.host("SPAET.DSK"), std::string("\x00\x00", 2));
    return true;
  });
  FileStream in(drive.dos("SPAET.DSK"), FileStream::Mode::read);
  EXPECT_TRUE(in.ok());
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(ObjectReader(in).readView(), nullptr);
  EXPECT_TRUE(in.ok());
  setStreamErrorHook(nullptr);
}

TEST_F(StreamTest, CollectionsReportListErrorsAndGoOn) {
  std::vector<ListError> errors;
  setListErrorHook([&](ListError e) { errors.push_back(e); });
  StringCollection c;
  c.insert("eins");
  EXPECT_EQ(c.at(0), "eins");
  EXPECT_EQ(c.at(5), "");
  EXPECT_FALSE(c.atRemove(3));
  EXPECT_FALSE(c.atInsert(9, "x"));
  for (std::size_t i = c.count(); i < kMaxCollectionSize; ++i) c.insert("x");
  EXPECT_FALSE(c.insert("zu viel"));
  EXPECT_EQ(c.count(), kMaxCollectionSize);
  EXPECT_THAT(errors, ElementsAre(ListError::index, ListError::index, ListError::index, ListError::capacity));
  setListErrorHook(nullptr);

  // Without a hook the message shows on the screen.
  std::string shown;
  backend->pushAction([&] {
    for (const std::string& l : backend->lines()) shown += l;
  });
  backend->pushKey(kbEnter);
  StringCollection empty;
  empty.at(0);
  EXPECT_THAT(shown, ::testing::HasSubstr("Listenfehler!"));

  MemoryStream s;
  c.write(s);
  s.rewind();
  StringCollection back;
  EXPECT_TRUE(back.read(s));
  EXPECT_EQ(back.items(), c.items());
}

}  // namespace
}  // namespace textui::testing
