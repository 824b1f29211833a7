// The appointment list window on the screen: line layout, the detail panel, marks,
// sideways scrolling of the text, and the marking and status commands.
#include <gtest/gtest.h>

#include "appointments/appointment_detail_panel.h"
#include "list_fixture.h"
#include "platform/cp437.h"
#include "recurrence/recurrence_rule.h"
#include "storage/record_file.h"

namespace appointments::testing_support {
namespace {

// Rows of the screen: menu bar 0, window frame 1, panel 2-5, list from 6.
constexpr int kPanel = 2, kFirstLine = 6;

// One appearance of the list line and the detail panel: the first three values shape the
// appointment and its file, the others are what the screen and the note command must then show.
struct PanelCase {
  const char* name;
  bool timed;
  bool grid;
  int noteNumber;
  const char* line;   // the list line
  const char* raster;  // panel line 1
  const char* move;    // panel line 2, with the marks of the bright colour
  bool deleteNoteOn;
};

class ListLayoutTest : public ListWindowTest, public ::testing::WithParamInterface<PanelCase> {};

// Stores one appointment whose date, text, priority, duration and preview are the same in both
// cases; only time, grid and note differ. The untimed case has the duration of 45 as well, but its
// panel line ends after the priority.
TEST_P(ListLayoutTest, LineAndPanelOfTheFocusedAppointment) {
  const PanelCase& c = GetParam();
  openFile(c.grid ? grid(8, 0, 18, 0, 30) : storage::initialSettings());
  // Hour -1 makes the entry untimed; the minute 30 is passed all the same and must not appear in
  // the line.
  Appointment a = make(day(24, 12, 1992), c.timed ? 9 : -1, 30, "Weihnachtsfeier", 5);
  a.record.duration = 45;
  a.record.noteNumber = c.noteNumber;
  a.record.previewDays = 3;
  a.record.previewInWorkingDays = 1;
  a.editState = esKeyChanged;
  ASSERT_TRUE(storeAppointment(a, *file));
  open();
  EXPECT_EQ(inside(kPanel), "Wiedervorlage: Keine Wiedervorlage");
  EXPECT_EQ(inside(kPanel + 1), c.raster);
  // The panel is as wide as the window; what lies beyond is cut.
  const std::string move = platform::cp437ToUtf8(detailLines(a, *file)[2]);
  EXPECT_EQ(move, c.move);
  // In CP437 one byte is one screen column, so the text can be cut by length. The tildes go first,
  // since they only switch the colour and take no column; then 78 columns remain inside the frame.
  std::string plain = platform::utf8ToCp437(c.move);
  std::erase(plain, '~');
  plain.resize(std::min<std::size_t>(plain.size(), 78));
  while (!plain.empty() && plain.back() == ' ') plain.pop_back();
  EXPECT_EQ(inside(kPanel + 2), platform::cp437ToUtf8(plain));
  // rfind with position 0 looks at the start of the row only, so this tests for a prefix and
  // leaves the rest of the heading open.
  EXPECT_EQ(inside(kPanel + 3).rfind("─Datum───────Zeit────", 0), 0u);
  EXPECT_EQ(inside(kFirstLine), c.line);
  EXPECT_EQ(textui::View::commandEnabled(170), c.deleteNoteOn);
  EXPECT_FALSE(textui::View::commandEnabled(171)) << "no note editor to open";
  // The hook is not called here; its mere presence makes command 171 available, and the state is
  // brought up to date when the panel is drawn.
  entryDialogHooks().editNote = [](const Appointment&, std::string_view) { return std::optional<std::int32_t>(); };
  inside(kPanel);  // drawn again
  EXPECT_TRUE(textui::View::commandEnabled(171));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ListLayoutTest,
    ::testing::Values(
        PanelCase{"TimedOnGridWithNote", true, true, 42, " 24.12. 1992, 09:30 Weihnachtsfeier",
                  "Raster: von 08:00 bis 18:00 alle  30 min   Priorität:   5    Dauer:  45 min",
                  "Verschieben ~      erlaubt~   Voranzeige: ~ 3~ Werktag(e)          ~Donnerstag~     Notiz: ~00000042~",
                  true},
        PanelCase{"UntimedWithoutGridOrNote", false, false, 0, " 24.12. 1992,       Weihnachtsfeier",
                  "Raster: nein                               Priorität:   5",
                  "Voranzeige: ~ 3~ Werktag(e)          ~Donnerstag~     Notiz: ~keine~", false}),
    [](const auto& p) { return std::string(p.param.name); });

// Without a focused appointment the panel stays blank and the note commands are switched off.
TEST_F(ListWindowTest, EmptyListShowsOnlyTheHeading) {
  openFile();
  open();
  EXPECT_EQ(inside(kPanel), "");
  EXPECT_EQ(inside(kPanel + 2), "");
  EXPECT_EQ(inside(kPanel + 3).rfind("─Datum───────Zeit────", 0), 0u);
  EXPECT_FALSE(textui::View::commandEnabled(171));
  EXPECT_FALSE(textui::View::commandEnabled(172));
}

TEST_F(ListWindowTest, DateColumnWithoutUsableCalendar) {
  // No main calendar: the day number right-aligned; day 0: blanks.
  calendars.removeCalendar(mainCal);
  // The column is 11 wide: four blanks and seven digits.
  EXPECT_EQ(listDateText(2448981), "    2448981");
  EXPECT_EQ(listDateText(0), std::string(11, ' '));
}

TEST_F(ListWindowTest, SpaceMarksTheLineAndMovesDown) {
  openFile();
  put(day(1, 3, 1993), 9, 0, "Erster");
  put(day(1, 3, 1993), 10, 0, "Zweiter");
  AppointmentListWindow* w = open();
  keys({textui::kbSpace});
  play();
  EXPECT_EQ(inside(kFirstLine), "  1. 3. 1993, 09:00√Erster");
  EXPECT_EQ(inside(kFirstLine + 1), "  1. 3. 1993, 10:00 Zweiter");
  EXPECT_EQ(w->listView()->focused(), 1);
  // The mark lives in the list only.
  EXPECT_TRUE(w->listView()->list()->at(0).marked);
}

TEST_F(ListWindowTest, ScrollingTheTextKeepsDateAndTime) {
  openFile();
  put(day(1, 3, 1993), 9, 0, "Weihnachtsfeier im Betrieb");
  put(day(2, 3, 1993), -1, 0, "0123456789abc");
  AppointmentListWindow* w = open();
  // Ten characters drop out at the left: "Weihnachts" goes and "feier im Betrieb" stays, and of
  // "0123456789abc" only "abc" is left.
  w->listView()->textScrollBar()->setValue(10);
  EXPECT_EQ(inside(kFirstLine), "  1. 3. 1993, 09:00 feier im Betrieb");
  EXPECT_EQ(inside(kFirstLine + 1), "  2. 3. 1993,       abc");
  // The bar runs from 0 to 255 less the width of the list.
  EXPECT_EQ(w->listView()->textScrollBar()->maxValue(), 255 - w->listView()->size().x);
  // A smaller window lets the text scroll further.
  w->locate(textui::Rect(0, 0, 60, 20));
  // 60 columns less two for the frame; the limit of the bar rises from 177 to 197.
  EXPECT_EQ(w->listView()->size().x, 58);
  EXPECT_EQ(w->listView()->textScrollBar()->maxValue(), 255 - 58);
}

// Priority 5 marks A and C. D has priority 3 and was marked by hand before, so it shows that the
// command adds marks and clears none.
TEST_F(ListWindowTest, MarkingByPriorityKeepsEarlierMarks) {
  openFile();
  put(day(1, 3, 1993), 9, 0, "A", 5);
  put(day(1, 3, 1993), 10, 0, "B", 3);
  put(day(1, 3, 1993), 11, 0, "C", 5);
  put(day(1, 3, 1993), 12, 0, "D", 3);
  AppointmentListWindow* w = open();
  AppointmentList& l = *w->listView()->list();
  l.at(3).marked = true;
  std::vector<std::string> shown;
  type("5");
  // The picture is queued between the typing and Enter, so it shows the dialog with the 5 in its
  // field. Rows 10 to 17 are taken, the end not included.
  snapshot(shown, 10, 18);
  keys({textui::kbEnter});
  command(w, 106);
  std::vector<bool> marks;
  for (std::size_t i = 0; i < l.size(); ++i) marks.push_back(l.at(i).marked);
  EXPECT_EQ(marks, (std::vector<bool>{true, false, true, true}));
  // 26 x 8, centred over the list (screen columns 1-78, rows 6-22).
  // 26 x 8, centred over the list (screen columns 1-78, rows 6-22).
  auto cut = [](const std::string& row) { return row.substr(29, 26 * 3); };  // "│" + 26 blanks
  // ASSERT, because the rows are indexed below. The dialog starts in row 10: (17 - 8) / 2 leaves
  // four rows free above it, counted from row 6.
  ASSERT_EQ(shown.size(), 8u);
  EXPECT_EQ(shown[0].substr(0, 29), "│" + std::string(26, ' '));
  // A frame character has three bytes, so 26 * 3 bytes are enough for 26 columns of any mix;
  // comparing the start only ignores what else was cut out with them.
  EXPECT_EQ(cut(shown[0]).rfind("╔═[■]══ Markieren ═══════╗", 0), 0u);
  EXPECT_EQ(cut(shown[2]).rfind("║  Priorität:   5        ║", 0), 0u);
  EXPECT_EQ(cut(shown[5]).rfind("║    Ok    ▄   Zurück  ▄ ║", 0), 0u);
  EXPECT_EQ(cut(shown[7]).rfind("╚════════════════════════╝", 0), 0u);
}

// The entry has priority 0 on purpose: a text wrongly read as 0, such as "abc", the empty one or
// 65536 wrapped to 16 bits, would mark it.
TEST_F(ListWindowTest, MarkingByPriorityRefusesWhatIsNoPriority) {
  openFile();
  put(day(1, 3, 1993), 9, 0, "A", 0);
  AppointmentListWindow* w = open();
  for (const char* typed : {"65536", "abc", "-1", ""}) {
    script.clear();
    type(typed);
    keys({textui::kbEnter});
    command(w, 106);
    EXPECT_EQ(messages(), std::vector<std::string>{std::string("\x03Ungültiger Wert!"_cp)}) << typed;
    EXPECT_FALSE(w->listView()->list()->at(0).marked) << typed;
  }
}

TEST_F(ListWindowTest, StatusCountsRecordsDeletedRecordsAndDays) {
  openFile();
  std::vector<std::int32_t> numbers;
  // The 13 entries go round 1 to 4 March, each at an hour of its own, so no two claim the same
  // time.
  for (int i = 0; i < 13; ++i) numbers.push_back(put(day(1 + i % 4, 3, 1993), 8 + i, 0, "T" + std::to_string(i)));
  for (int i = 0; i < 3; ++i) {
    Appointment a;
    ASSERT_TRUE(readStoredAppointment(*file, numbers[static_cast<std::size_t>(i)], a));
    // The first three are deleted; the ten left still cover all four days.
    a.editState = esDelete;
    ASSERT_TRUE(storeAppointment(a, *file));
  }
  AppointmentListWindow* w = open();
  ASSERT_EQ(storage::usedRecords(file->data), 10);
  std::vector<std::string> shown;
  // Snapshot and Enter are queued before the command, since the status box runs inside it and
  // waits for a key.
  snapshot(shown, 0, 25);
  keys({textui::kbEnter});
  command(w, 134);
  auto has = [&shown](const std::string& text) {
    for (const std::string& row : shown)
      if (row.find(text) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(has("Enthält 10 Datensätze und 3 gelöschte Sätze.")) << ::testing::PrintToString(shown);
  EXPECT_TRUE(has("Termindatei: 4368 Bytes; Indexdatei: "));
  EXPECT_TRUE(has("Liste enthält 10 Termine an 4 Tagen."));
  EXPECT_TRUE(has("Status:"));
}

// Counts days that have entries, not the span between them: 1, 2 and 5 March make three, although
// the list reaches over five days.
TEST_F(ListWindowTest, StatusDaysCountEachNewDate) {
  AppointmentList l;
  for (int d : {1, 1, 2, 5, 5, 5}) {
    Appointment a;
    a.record.key.day = day(d, 3, 1993);
    l.insert(a);
  }
  EXPECT_EQ(statusTexts(l, 6, 7, 1024)[2], std::string("Liste enthält 6 Termine an 3 Tagen."_cp));
  // The arguments 0 and 1 give 0 records and 0 deleted ones, so the second number is one above the
  // sum of the two.
  EXPECT_EQ(statusTexts(AppointmentList(), 0, 1, 0)[0], std::string("Enthält 0 Datensätze und 0 gelöschte Sätze."_cp));
}

}  // namespace
}  // namespace appointments::testing_support
