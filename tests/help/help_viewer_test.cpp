// The help viewer and the help windows on the headless screen: drawing with the
// colour roles, cross references by key and mouse, paging, the page shown before,
// the lists of contents and keywords, read errors, the desktop file form, and the
// help file let go while another program runs.
#include "help/help_viewer.h"

#include <gtest/gtest.h>

#include <memory>

#include "common/external_program.h"
#include "common/prompter.h"
#include "common/scripted_prompter.h"
#include "help/help_commands.h"
#include "help/help_system.h"
#include "help/help_window.h"
#include "help_test_files.h"
#include "platform/cp437.h"
#include "textui/application.h"
#include "textui/backend/headless_backend.h"
#include "textui/object_stream.h"
#include "textui/stream.h"

namespace help {
namespace {

using namespace textui;

// Runs the help viewer, its windows and the lists of contents and keywords on a headless screen of
// 80 by 25 cells. The fixture writes the small three-page help to a temporary drive, opens it as
// the shared help file and starts an application; tests then queue keys, clicks and actions on the
// backend and let play work through them. Questions to the user go to a scripted prompter, which
// records them and gives prepared answers. The help file and the page shown before are shared
// state outside the fixture, so they are set up anew for each test.
std::string utf8(std::string_view cp437) { return platform::cp437ToUtf8(cp437); }

class HelpViewerTest : public ::testing::Test {
 protected:
  // The file must be open before a help window is made, because a window loads its page at once.
  // The previous page is set to 0, meaning none, so that nothing is left over from an earlier
  // test.
  HelpViewerTest() {
    name = testing::writeHelpFile(drive, testing::bytesOf(testing::imageOf(testing::smallHelp)));
    EXPECT_EQ(helpFile().open(name), HelpFile::OpenResult::ok);
    setPreviousHelpPage(0);
    auto b = std::make_unique<HeadlessBackend>(80, 25);
    // The plain pointer is taken before the backend moves into the application, which owns it from
    // then on.
    backend = b.get();
    app = std::make_unique<Application>(std::move(b));
    app->initialize();
  }
  ~HelpViewerTest() override {
    // The application goes first, so its windows are gone before the help file is closed. The file
    // is closed here because the temporary drive is a member and is removed after this body.
    app.reset();
    closeHelpFile();
  }

  // The desktop owns the window. The pointer is good until the window is closed, for instance by
  // Esc.
  HelpWindow* open(unsigned page) {
    auto* w = app->insertWindow(std::make_unique<HelpWindow>(page, HelpWindow::Mode::desktop));
    return static_cast<HelpWindow*>(w);
  }
  // Works through the queued input in order and returns when it is used up. The redraw afterwards
  // makes the cells show the final state.
  void play() {
    app->run();
    app->redraw();
  }
  // The screen cell of column c (1-based) of line l of the page the viewer shows.
  Point cellOf(const HelpViewer& v, int line, int column) const {
    // One cell is added for the left margin, and the scroll offset is taken off. With the viewer
    // at x = 10 and scrolled by 2, column 4 is at 10 + 1 + 3 - 2 = 12.
    Point origin = v.makeGlobal(Point{0, 0});
    return Point{origin.x + 1 + (column - 1) - v.delta().x, origin.y + (line - 1) - v.delta().y};
  }
  std::uint8_t roleAttr(const HelpViewer& v, std::uint8_t role) const { return v.mapColor(role); }
  // The screen text of n cells from (x, y).
  std::string textAt(int x, int y, int n) const { return backend->lines(Rect(x, y, x + n, y + 1)).at(0); }

  support::TempDrive drive;
  std::string name;
  common::ScriptedPrompter script;
  // Must follow script, to which it holds a reference: members are built in this order and
  // destroyed in reverse.
  common::ScopedPrompter installed{script};
  // Not owned, and no longer valid once the application is reset.
  HeadlessBackend* backend = nullptr;
  std::unique_ptr<Application> app;
};

TEST_F(HelpViewerTest, DrawsLinesWithMarginsHeadingsHighlightsAndReferences) {
  HelpWindow* w = open(1);
  ASSERT_NE(w, nullptr);
  app->redraw();
  const HelpViewer& v = *w->viewer();
  const PageText& page = v.page();
  const Point origin = v.makeGlobal(Point{0, 0});
  // One blank column on each side: the text starts in the viewer's second column.
  EXPECT_EQ(backend->cell(origin.x, origin.y).ch, ' ');
  EXPECT_EQ(textAt(origin.x + 1, origin.y, 11), "Erste Seite");

  const std::uint8_t normal = roleAttr(v, 1), highlighted = roleAttr(v, 2), heading = roleAttr(v, 3),
                     reference = roleAttr(v, 4), selected = roleAttr(v, 5);
  // The colours of the roles are those of the colour group "Hilfe" (entries 69-73).
  const std::string& palette = app->appPalette(ScreenKind::color);
  // Palette entries count from 1 and the string from 0, so entry 69 is at index 68, and role 5 is
  // at 68 + 4 = 72.
  EXPECT_EQ(normal, static_cast<std::uint8_t>(palette[68]));
  EXPECT_EQ(selected, static_cast<std::uint8_t>(palette[72]));
  // A heading line is in the heading colour across the row, margins included.
  EXPECT_EQ(backend->attr(origin.x, origin.y), heading);
  EXPECT_EQ(backend->attr(origin.x + v.size().x - 1, origin.y), heading);
  // The line after it is normal text.
  EXPECT_EQ(backend->attr(origin.x + 5, origin.y + 1), normal);

  const HighlightRange& h = page.header.highlights[0];
  Point hp = cellOf(v, h.line, h.column);
  // Checks each cell of the range and then the one after it, so a range drawn one cell too long or
  // too short is noticed.
  for (int i = 0; i < h.length; ++i) EXPECT_EQ(backend->attr(hp.x + i, hp.y), highlighted) << i;
  EXPECT_EQ(backend->attr(hp.x + h.length, hp.y), normal);

  ASSERT_EQ(v.referenceCount(), 2);
  // The first reference is selected as soon as a page is shown, without any key.
  EXPECT_EQ(v.selectedReference(), 1);
  const CrossReference& r1 = page.header.references[0];
  const CrossReference& r2 = page.header.references[1];
  EXPECT_EQ(backend->attr(cellOf(v, r1.line, r1.column).x, cellOf(v, r1.line, r1.column).y), selected);
  EXPECT_EQ(backend->attr(cellOf(v, r2.line, r2.column).x, cellOf(v, r2.line, r2.column).y), reference);
  // Rows below the last line of the page stay blank.
  EXPECT_EQ(textAt(origin.x, origin.y + v.size().y - 1, v.size().x), std::string(v.size().x, ' '));
}

TEST_F(HelpViewerTest, TabAndShiftTabCycleThroughTheReferences) {
  HelpWindow* w = open(1);
  std::vector<int> seen;
  // Queued between the keys, this records the selection as it is at that moment; after play just
  // the last one could be seen.
  auto note = [&] { seen.push_back(w->viewer()->selectedReference()); };
  backend->pushKey(kbTab);
  backend->pushAction(note);
  backend->pushKey(kbTab);  // after the last comes the first
  backend->pushAction(note);
  backend->pushKey(kbShiftTab);  // before the first comes the last
  backend->pushAction(note);
  play();
  // Starting from 1, Tab gives 2, the next wraps to 1, and Shift-Tab wraps back to 2.
  EXPECT_EQ(seen, (std::vector<int>{2, 1, 2}));
}

TEST_F(HelpViewerTest, EnterFollowsAReferenceAndAltF1GoesBackToThePageBefore) {
  HelpWindow* w = open(1);
  std::vector<unsigned> pages;
  auto note = [&] { pages.push_back(w->viewer()->currentPage()); };
  backend->pushKey(kbTab);
  backend->pushKey(kbEnter);  // the second reference: "dritte"
  backend->pushAction(note);
  backend->pushAction([&] { EXPECT_EQ(previousHelpPage(), 1u); });
  // Exchanges the page shown with the page before: after 3 with 1 remembered comes 1 with 3
  // remembered, so a second press returns to 3.
  backend->pushKey(kbAltF1);
  backend->pushAction(note);
  backend->pushKey(kbAltF1);  // and forth again
  backend->pushAction(note);
  play();
  EXPECT_EQ(pages, (std::vector<unsigned>{3, 1, 3}));
}

TEST_F(HelpViewerTest, OnAPageWithoutReferencesTabAndEnterDoNothing) {
  HelpWindow* w = open(3);
  ASSERT_EQ(w->viewer()->referenceCount(), 0);
  backend->pushKeys({kbTab, kbShiftTab, kbEnter});
  play();
  EXPECT_EQ(w->viewer()->currentPage(), 3u);
  // The fixture's 0 is still there, so a key that does nothing must not record a page either.
  EXPECT_EQ(previousHelpPage(), 0u) << "no page was shown";
}

TEST_F(HelpViewerTest, NextAndPreviousPageStopAtTheEnds) {
  HelpWindow* w = open(1);
  std::vector<unsigned> pages;
  auto note = [&] { pages.push_back(w->viewer()->currentPage()); };
  backend->pushKey(kbAltV);  // on page 1: stays
  backend->pushAction(note);
  backend->pushKey(kbAltN);
  backend->pushAction(note);
  backend->pushKey(kbAltN);
  backend->pushAction(note);
  backend->pushKey(kbAltN);  // on the last page: stays
  backend->pushAction(note);
  // Sent straight to the window, the command goes the same way as from a menu, and leads from page
  // 3 back to 2.
  backend->pushAction([&] { message(w, evCommand, cmHelpPrevPage); });  // the menu's command
  backend->pushAction(note);
  play();
  EXPECT_EQ(pages, (std::vector<unsigned>{1, 2, 3, 3, 2}));
}

TEST_F(HelpViewerTest, AClickSelectsAReferenceAndADoubleClickFollowsIt) {
  HelpWindow* w = open(1);
  app->redraw();
  const CrossReference r2 = w->viewer()->page().header.references[1];
  // One column into the reference, to show that a click need not hit its first character.
  const Point at = cellOf(*w->viewer(), r2.line, r2.column + 1);
  backend->pushClick(at);
  backend->pushAction([&] { EXPECT_EQ(w->viewer()->selectedReference(), 2); });
  // Keeps the first click apart from the next two. Without the pause it could form a double click
  // with the second one and follow the reference too early.
  backend->pushPause(1000);
  backend->pushClick(at);
  backend->pushClick(at);
  play();
  EXPECT_EQ(w->viewer()->currentPage(), 3u);
}

TEST_F(HelpViewerTest, ASelectedReferenceIsScrolledIntoView) {
  // A window too small for the page: four rows and a narrow text.
  HelpWindow* w = open(1);
  // Six rows less the frame leave four for text, so the second reference has to be scrolled to.
  w->locate(Rect(2, 1, 30, 7));
  HelpViewer& v = *w->viewer();
  ASSERT_EQ(v.size().y, 4);
  backend->pushKey(kbTab);
  play();
  const CrossReference& r = v.page().header.references[1];
  // The two margin columns show no text, so they do not count as visible width.
  const int rows = v.size().y, columns = v.size().x - 2;
  EXPECT_GE(r.line - 1, v.delta().y);
  EXPECT_LT(r.line - 1, v.delta().y + rows);
  EXPECT_GE(r.column - 1, v.delta().x);
  // The end of the reference is exclusive and may equal the right edge, hence "less or equal" here
  // and "less" for the row.
  EXPECT_LE(r.column - 1 + r.length, v.delta().x + columns);
  EXPECT_EQ(w->viewer()->vScrollBar()->value(), v.delta().y) << "the scroll bars follow";
  EXPECT_EQ(w->viewer()->hScrollBar()->value(), v.delta().x);
  // The reference is drawn where it now stands.
  Point at = cellOf(v, r.line, r.column);
  EXPECT_EQ(backend->attr(at.x, at.y), v.mapColor(5));
}

TEST_F(HelpViewerTest, ScrollingToTheRightClipsTextAndRanges) {
  HelpWindow* w = open(1);
  w->locate(Rect(2, 1, 40, 20));
  HelpViewer& v = *w->viewer();
  backend->pushKey(kbRight);
  backend->pushKey(kbRight);
  play();
  ASSERT_EQ(v.delta().x, 2);
  const Point origin = v.makeGlobal(Point{0, 0});
  // "Erste Seite" has lost "Er": one blank of margin, the nine characters "ste Seite" and two
  // blanks fill the 12 cells. The margin itself does not scroll.
  EXPECT_EQ(textAt(origin.x, origin.y, 12), " ste Seite  ") << "two columns scrolled out, margin kept";
  // The right margin keeps the normal colour even where a range runs on.
  for (int row = 0; row < v.size().y; ++row) {
    std::uint8_t a = backend->attr(origin.x + v.size().x - 1, origin.y + row);
    // A heading colours its row across both margins, so its colour is allowed here as well; those
    // of highlights and references are not.
    EXPECT_TRUE(a == v.mapColor(1) || a == v.mapColor(3)) << row;
  }
}

TEST_F(HelpViewerTest, EscClosesTheWindowAndItsPageBecomesThePreviousPage) {
  ASSERT_NE(open(2), nullptr);
  backend->pushKey(kbEsc);
  play();
  EXPECT_EQ(app->desktop()->windows().size(), 0u);
  EXPECT_EQ(previousHelpPage(), 2u);
}

TEST_F(HelpViewerTest, ADesktopWindowAnswersTheQuestionForTheHelpWindowAModalOneDoesNot) {
  HelpWindow* w = open(1);
  // A message returns the view that answered it, so this finds an open help window through the
  // desktop without knowing where it is.
  EXPECT_EQ(message(app->desktop(), evBroadcast, cmFindHelpWindow), w);
  // Never put on the desktop; the broadcast is sent to it directly, and the silence comes from its
  // mode.
  HelpWindow modal(1, HelpWindow::Mode::modal);
  EXPECT_EQ(message(&modal, evBroadcast, cmFindHelpWindow), nullptr);
  // One line lower than the desktop window: the same place above the menu bar.
  EXPECT_EQ(modal.getBounds().a.y, w->getBounds().a.y + 1);
}

TEST_F(HelpViewerTest, WithoutTheHelpFileEveryCommandSaysSo) {
  closeHelpFile();
  EXPECT_FALSE(helpAvailable());
  PageText page;
  EXPECT_FALSE(loadPage(1, page));
  // An empty function will do, since no page can be chosen.
  showContents({});
  showKeywordIndex({});
  HelpWindow w(1, HelpWindow::Mode::desktop);
  EXPECT_FALSE(w.valid(cmValid)) << "a window without a page is not put on the desktop";
  // Five is the total for all the steps above, so a step that gives its message twice would fail
  // here too. The fixture closes the file once more at the end, so closing must be harmless when
  // it is already closed.
  ASSERT_EQ(script.questions().size(), 5u);
  for (const auto& q : script.questions()) EXPECT_EQ(utf8(q.text), "Zugriff auf MV4.HLP nicht möglich!");
}

TEST_F(HelpViewerTest, AReadErrorAsksToRetryAndGivingUpClosesTheFile) {
  HelpWindow* w = open(1);
  // The file shrinks under the program: page 3 can no longer be read.
  const std::size_t end = static_cast<std::size_t>(helpFile().header().pageOffset(3)) + 10;
  support::writeHostFile(drive.host("MV4.HLP"), support::readHostFile(drive.host("MV4.HLP")).substr(0, end));
  // The first failure is answered with another try, which fails as well, and the second with
  // giving up.
  script.answer(common::retryAnswer).answer(common::giveUpAnswer);
  // This key still succeeds and shows page 2; the next one runs into the missing page.
  backend->pushKey(kbAltN);
  backend->pushKey(kbAltN);
  play();
  EXPECT_EQ(w->viewer()->currentPage(), 2u) << "the page that could not be read is not shown";
  ASSERT_GE(script.questions().size(), 2u);
  EXPECT_EQ(script.questions()[0].type, common::Question::Type::fileError);
  EXPECT_EQ(script.questions()[0].fileName, "MV4.HLP");
  EXPECT_FALSE(helpFile().isOpen());
}

TEST_F(HelpViewerTest, TheContentsShowTheChosenEntrysPage) {
  std::vector<unsigned> shown;
  // The keys are queued before the call because the list runs its own loop and returns when it is
  // closed, so play is not needed. Page 3 has no contents entry; Down moves to the second and last
  // one.
  backend->pushKey(kbDown);
  backend->pushKey(kbEnter);
  showContents([&](unsigned page) { shown.push_back(page); });
  EXPECT_EQ(shown, (std::vector<unsigned>{2}));
}

TEST_F(HelpViewerTest, TheIndexFindsAKeywordByTypingAndAsksForThePageOfSeveral) {
  std::vector<unsigned> shown;
  std::vector<std::string> screens;
  // Lower case letters find "Feiertag", and three of them are enough.
  backend->pushText("fei");
  backend->pushKey(kbEnter);
  // Keeps the screen while the choice of page is open, as it is gone by the time the call returns.
  backend->pushAction([&] { screens = backend->lines(); });
  backend->pushKey(kbDown);
  backend->pushKey(kbEnter);
  showKeywordIndex([&](unsigned page) { shown.push_back(page); });
  EXPECT_EQ(shown, (std::vector<unsigned>{2}));
  std::string all;
  // The rows are joined so that the texts can be looked for without fixing where the dialog
  // stands.
  for (const auto& s : screens) all += s + "\n";
  EXPECT_NE(all.find("Gewünschte Seite:"), std::string::npos) << all;
  EXPECT_NE(all.find("Stichwort : Feiertag"), std::string::npos);
  EXPECT_NE(all.find("001 Erste Seite"), std::string::npos);
  EXPECT_NE(all.find("002 Zweite Seite"), std::string::npos);
}

TEST_F(HelpViewerTest, AKeywordWithoutASecondPageGoesStraightToItsPage) {
  KeywordEntry k{"Ende", {}};
  k.pages[0] = 3;
  // No key has been queued yet, so this must return without asking.
  EXPECT_EQ(choosePageOfKeyword(k), 3u);
  std::vector<unsigned> shown;
  backend->pushText("en");
  backend->pushKey(kbEnter);
  showKeywordIndex([&](unsigned page) { shown.push_back(page); });
  EXPECT_EQ(shown, (std::vector<unsigned>{3}));
}

TEST_F(HelpViewerTest, EmptyTablesAreReported) {
  HelpFileImage image = testing::imageOf(testing::smallHelp);
  // The pages stay, so the file still opens; only the two tables are empty.
  image.contents.clear();
  image.keywords.clear();
  closeHelpFile();
  // A second name on the same drive; the shared help file has to be closed before it can be opened
  // on another file.
  ASSERT_EQ(helpFile().open(testing::writeHelpFile(drive, testing::bytesOf(image), "LEER.HLP")), HelpFile::OpenResult::ok);
  showContents({});
  showKeywordIndex({});
  ASSERT_EQ(script.questions().size(), 2u);
  EXPECT_EQ(utf8(script.questions()[0].text), "\x03Kein Inhaltsverzeichnis vorhanden!");
  EXPECT_EQ(utf8(script.questions()[1].text), "\x03Kein Stichwortverzeichnis vorhanden!");
}

TEST_F(HelpViewerTest, TheDesktopFileKeepsThePageAndReadsItAgain) {
  // The stream needs to know the kinds before a window can be written or read.
  registerHelpStreamKinds();
  HelpWindow* w = open(1);
  // Moves on from the first reference to the second, which leads to page 3, so the page saved is
  // not the one the window was opened with.
  w->viewer()->selectReference(+1);
  w->viewer()->followReference();  // page 3
  MemoryStream stream;
  ObjectWriter(stream).writeView(w);
  ASSERT_TRUE(stream.ok());
  stream.rewind();
  std::unique_ptr<View> back = ObjectReader(stream).readView();
  ASSERT_TRUE(stream.ok());
  // The stream gives back a plain View, so the cast also checks that the right kind of object was
  // made.
  auto* restored = dynamic_cast<HelpWindow*>(back.get());
  ASSERT_NE(restored, nullptr);
  ASSERT_NE(restored->viewer(), nullptr);
  EXPECT_EQ(restored->viewer()->currentPage(), 3u);
  EXPECT_EQ(restored->viewer()->page().line(1), "Dritte Seite");
  EXPECT_EQ(restored->getBounds(), w->getBounds());
  EXPECT_EQ(restored->helpCtx, hcHelpOnHelp);
  EXPECT_TRUE(restored->valid(cmValid));
  EXPECT_EQ(message(restored, evBroadcast, cmFindHelpWindow), restored);

  // Without the help file the window is read but refuses to be put on the desktop.
  closeHelpFile();
  // The same bytes are read a second time. The window can be built without the help file, but its
  // page text cannot, which shows that the stream keeps only the page and not its contents.
  stream.rewind();
  std::unique_ptr<View> orphan = ObjectReader(stream).readView();
  ASSERT_NE(dynamic_cast<HelpWindow*>(orphan.get()), nullptr);
  EXPECT_FALSE(orphan->valid(cmValid));
}

TEST_F(HelpViewerTest, TheHelpFileIsLetGoWhileAnotherProgramRuns) {
  auto removeGuard = installExternalProgramGuard();
  // Starts as true, so the test also fails if the probe is never called.
  bool openWhileRunning = true;
  // Added after the guard of the help file, the probe looks when that guard has already run.
  auto removeProbe = common::addExternalProgramGuard([&] { openWhileRunning = helpFile().isOpen(); }, {});
  common::runExternalProgram("/bin/true", {}, nullptr, false);
  // The probe holds a reference to a local variable, so it must be removed before this test ends.
  removeProbe();
  removeGuard();
  EXPECT_FALSE(openWhileRunning);
  EXPECT_TRUE(helpFile().isOpen()) << "opened again afterwards";
  EXPECT_EQ(helpFile().pageCount(), 3u);
}

}  // namespace
}  // namespace help
