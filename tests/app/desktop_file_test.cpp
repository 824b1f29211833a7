// The desktop file with the program wired: a desktop of every window kind saved and
// loaded into a program started afresh; an empty desktop; loading over a list with
// unsaved changes; the save at quit; and damaged, foreign and outdated files.
#include "app/desktop_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <random>

#include "app/app_fixture.h"
#include "app/commands.h"
#include "app/subsystem_wiring.h"
#include "appointments/appointment_list_view.h"
#include "appointments/appointment_list_window.h"
#include "appointments/appointment_store.h"
#include "appointments/loaded_files.h"
#include "appointments/open_lists.h"
#include "appointments/today_list.h"
#include "calendar/name_list_window.h"
#include "calendar_views/calendar_events.h"
#include "calendar_views/calendar_window.h"
#include "calendar_views/date_calculation_window.h"
#include "calendar_views/month_overview_window.h"
#include "common/scripted_prompter.h"
#include "platform/clock.h"
#include "platform/cp437.h"
#include "platform/dos_file.h"
#include "platform/fault_injection.h"
#include "platform/program_files.h"
#include "support/host_files.h"
#include "textui/object_stream.h"

namespace app::testing {
namespace {

using namespace textui;

// What a window is after a round trip: where it stands, where it unzooms to, its
// number and its title.
struct Shown {
  std::string title;
  Rect bounds, zoom;
  int number;
  friend bool operator==(const Shown&, const Shown&) = default;
};

std::ostream& operator<<(std::ostream& os, const Shown& s) {
  return os << platform::cp437ToUtf8(s.title) << " " << s.bounds.a.x << "," << s.bounds.a.y << "-" << s.bounds.b.x
            << "," << s.bounds.b.y << " #" << s.number;
}

class DesktopFileTest : public AppFixture {
 protected:
  DesktopFileTest() { wire(); }
  ~DesktopFileTest() override { calendar_views::setLastChosenDate(calendar::noDate); }

  void wire() {
    StartupHooks hooks;
    wireSubsystems(*app, hooks);
  }
  // The program ends and starts again on a screen of that size.
  void restart(int width = 80, int height = 25) {
    app.reset();
    auto b = std::make_unique<HeadlessBackend>(width, height);
    backend = b.get();
    app = std::make_unique<MainApplication>(std::move(b));
    wire();
  }

  std::string desktopFile() const { return program.host("MV4.DSK"); }
  std::string fileName() const { return work.dos("PRIVAT.TQ7"); }
  calendar::CalendarDefinition& calendar() {
    if (app->calendars.mainCalendar() == nullptr) {
      std::filesystem::copy_file(std::string(MOLVENDA_PROGRAM_DIR) + "/DEUTSCH.CX3", work.host("DEUTSCH.CX3"),
                                 std::filesystem::copy_options::skip_existing);
      app->calendars.loadCalendarFile(work.dos("DEUTSCH.CX3"));
    }
    return *app->calendars.mainCalendar();
  }
  calendar::DayNumber day(int d) { return calendar().dateToDayNumber(d, 12, 2026); }

  // PRIVAT.TQ7 with five appointments in December 2026, saved, and its list window.
  storage::AppointmentFile& makeFile() {
    script.answer(common::cmYes);  // "Neue Datei anlegen?"
    appointments::openWholeFile(fileName());
    storage::AppointmentFile* file = appointments::loadedFiles().find(fileName());
    EXPECT_NE(file, nullptr);
    struct Entry {
      int day, hour, minute;
      const char* text;
    };
    for (const Entry& e : {Entry{3, 255, 255, "Wochenmarkt"}, Entry{10, 9, 0, "Teambesprechung"},
                           Entry{10, 14, 30, "Zahnarzt"}, Entry{11, 255, 255, "Geburtstag von Anna"},
                           Entry{24, 18, 0, "Bescherung"}}) {
      appointments::Appointment a = appointments::newAppointment(file);
      a.record.key.day = day(e.day);
      a.record.key.hour = static_cast<std::uint8_t>(e.hour);
      a.record.key.minute = static_cast<std::uint8_t>(e.minute);
      a.record.text = e.text;
      a.record.previewDays = 2;
      a.editState = appointments::esKeyChanged;
      EXPECT_TRUE(appointments::storeAppointment(a, *file));
    }
    appointments::saveFile(*file);
    return *file;
  }

  // A change of the file that is not saved yet.
  void storeUnsaved(storage::AppointmentFile& file) {
    appointments::Appointment a = appointments::newAppointment(&file);
    a.record.key.day = day(12);
    a.record.text = "Ungespeichert";
    a.editState = appointments::esKeyChanged;
    ASSERT_TRUE(appointments::storeAppointment(a, file));
  }

  Window* open(std::unique_ptr<Window> w) { return app->openWindow(std::move(w)); }

  // One window of every kind the program stores, moved, resized and zoomed, the
// calculator with a sum begun, the character table on "A", a help page.
  void openEveryKind() {
    storage::AppointmentFile& file = makeFile();
    calendar::CalendarDefinition& cal = calendar();
    cal.setCurrentDate(10, 12, 2026);
    // A today list with three days of preview, made smaller, then zoomed.
    ASSERT_TRUE(appointments::openTodayList(fileName(), 3));
    auto* today = static_cast<Window*>(app->desktop()->current());
    today->locate(Rect(4, 2, 70, 18));
    today->zoom();
    ASSERT_TRUE(today->zoomed());
    // Number 3 comes free: a window closed before the desktop is saved.
    Window* gone = calendar::editWeekdayNames(cal, opener());
    ASSERT_EQ(gone->number, 3);
    auto* calendarWindow = calendar_views::openCalendarWindow(cal, {1, 1}, opener());
    calendarWindow->moveTo(22, 3);
    calendar_views::openCalendarInfoWindow(cal, opener());
    calendar_views::setLastChosenDate(day(1));
    calendar_views::openDateCalculationWindow(cal, opener())->moveTo(2, 9);
    Window* holidays = calendar::editHolidays(cal, opener());
    static_cast<calendar::NameListWindow*>(holidays)->list()->focusItemNum(4);
    holidays->moveTo(40, 2);
    for (auto kind : {calendar_views::OverviewKind::counts, calendar_views::OverviewKind::times}) {
      auto overview = std::make_unique<calendar_views::MonthOverviewWindow>(app->desktop()->getExtent(), file, kind);
      overview->showMonth(cal, 12, 2026);
      overview->dayList()->focusItemNum(9);
      Window* w = open(std::move(overview));
      w->locate(Rect(3, 1, 60, 21));
    }
    // The tools and the help, beyond the nine numbers: they have none.
    for (Command c : {cmCalculator, cmAsciiTable}) {
      Event e;
      e.what = evCommand;
      e.message.command = c;
      app->handleEvent(e);
      backend->pushText(c == cmCalculator ? "12+3" : "A");
      play();
    }
    ASSERT_NE(app->hooks.makeHelpWindow, nullptr);
    open(app->hooks.makeHelpWindow(hcDesktop));
    app->desktop()->destroy(gone);
    play();
  }
  calendar_views::WindowOpener opener() {
    return [this](std::unique_ptr<Window> w) { return open(std::move(w)); };
  }

  std::vector<Shown> windows() const {
    std::vector<Shown> out;
    for (View* v : app->desktop()->windows()) {
      auto* w = static_cast<Window*>(v);
      out.push_back({w->title, w->getBounds(), w->zoomRect(), w->number});
    }
    return out;
  }
  // Every window as it shows itself in front: brought forward from the back one to
  // the front one, which leaves them in their order.
  std::vector<std::vector<std::string>> eachWindowInFront() {
    std::vector<std::vector<std::string>> out;
    std::vector<View*> all = app->desktop()->windows();
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
      (*it)->select();
      app->redraw();
      Rect r = (*it)->getBounds();
      r.move(0, 1);  // the desktop starts below the menu bar
      out.push_back(backend->lines(r));
    }
    return out;
  }
  std::vector<std::string> listTexts(std::size_t frontIndex) const {
    std::vector<std::string> out;
    auto* view = appointments::listViewOf(app->desktop()->windows().at(frontIndex));
    if (view == nullptr) return out;
    for (std::size_t i = 0; i < view->list()->size(); ++i) out.push_back(view->list()->at(i).record.text);
    return out;
  }

  platform::ScopedClock clock{{2026, 12, 10, 8, 0, 0, 0}};
  common::ScriptedPrompter script;
  common::ScopedPrompter installed{script};
};

TEST_F(DesktopFileTest, EveryWindowKindComesBackInAProgramStartedAgain) {
  openEveryKind();
  const std::vector<Shown> before = windows();
  ASSERT_EQ(before.size(), 11u);
  EXPECT_EQ(before[0].number, 0) << "the help window came tenth";
  const std::vector<std::string> screen = backend->lines();
  const auto shownAlone = eachWindowInFront();
  ASSERT_EQ(windows(), before);
  const std::vector<std::string> wholeList = listTexts(10), todayList = listTexts(9);
  ASSERT_EQ(wholeList.size(), 5u);
  ASSERT_FALSE(todayList.empty());
  saveDesktop(*app);
  ASSERT_TRUE(std::filesystem::exists(desktopFile()));

  restart();
  calendar_views::setLastChosenDate(calendar::noDate);
  script.clear();
  ASSERT_TRUE(loadDesktop(*app));
  play();
  EXPECT_TRUE(script.questions().empty()) << script.questions()[0].text;
  EXPECT_EQ(windows(), before);
  EXPECT_EQ(backend->lines(), screen);
  const auto shownAloneAgain = eachWindowInFront();
  for (std::size_t i = 0; i < shownAlone.size(); ++i)
    EXPECT_EQ(shownAloneAgain[i], shownAlone[i]) << platform::cp437ToUtf8(before[before.size() - 1 - i].title);
  EXPECT_EQ(listTexts(10), wholeList);
  EXPECT_EQ(listTexts(9), todayList);
  EXPECT_EQ(app->calendars.size(), 1u) << "the calendar was loaded once for all its windows";
  EXPECT_EQ(app->calendars.mainCalendar()->currentDate(), day(10));
  EXPECT_EQ(calendar_views::lastChosenDate(), day(1));
  EXPECT_EQ(appointments::loadedFiles().size(), 1u) << "the file is shared by its windows";
  auto* today = appointments::listViewOf(app->desktop()->windows().at(9));
  ASSERT_NE(today, nullptr);
  EXPECT_TRUE(today->list()->withPreview);
  EXPECT_EQ(today->list()->previewDays, 3);

  // The zoomed list unzooms to where it stood; the window numbers go on from the free 3.
  auto* zoomed = static_cast<Window*>(app->desktop()->windows().at(9));
  EXPECT_TRUE(zoomed->zoomed());
  zoomed->zoom();
  EXPECT_EQ(zoomed->getBounds(), Rect(4, 2, 70, 18));
  EXPECT_EQ(open(std::make_unique<Window>(Rect(0, 0, 20, 6), "Neu"))->number, 3);
}

// The counters of a month overview follow the file as it is when the desktop is
// loaded, not as it was when it was saved.
TEST_F(DesktopFileTest, AMonthOverviewIsFilledFromTheFileAsItIsNow) {
  storage::AppointmentFile& file = makeFile();
  auto overview = std::make_unique<calendar_views::MonthOverviewWindow>(app->desktop()->getExtent(), file,
                                                                        calendar_views::OverviewKind::counts);
  overview->showMonth(calendar(), 12, 2026);
  open(std::move(overview));
  saveDesktop(*app);
  appointments::Appointment a = appointments::newAppointment(&file);
  a.record.key.day = day(10);
  a.record.text = "Nachtrag";
  a.editState = appointments::esKeyChanged;
  ASSERT_TRUE(appointments::storeAppointment(a, file));
  appointments::saveFile(file);

  restart();
  ASSERT_TRUE(loadDesktop(*app));
  play();
  auto* loaded = dynamic_cast<calendar_views::MonthOverviewWindow*>(app->desktop()->windows().at(0));
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->data().dayCount(10), 3);
  EXPECT_EQ(loaded->data().month(), 12);
  EXPECT_EQ(loaded->dayList()->lineText(10), "Do.,10.12. ■■■"_cp);
  EXPECT_EQ(app->calendars.size(), 0u) << "the month's days need no calendar";
}

TEST_F(DesktopFileTest, AnEmptyDesktopIsTheSignatureAndTheEndMark) {
  saveDesktop(*app);
  EXPECT_EQ(support::readHostFile(desktopFile()), std::string("\x13Molvenda - DeskTop\x1a\0\0", 22));
  openEveryKind();
  script.clear();
  EXPECT_TRUE(loadDesktop(*app));
  EXPECT_TRUE(app->desktop()->windows().empty());
  EXPECT_EQ(app->windowRegistry().windows().size(), 0u);
  EXPECT_EQ(appointments::loadedFiles().size(), 0u) << "the closed lists let go of their file";
  EXPECT_TRUE(script.questions().empty());
}

// A program killed (SIGKILL) at every change of the disk while it saves its desktop:
// MV4.DSK is afterwards the desktop saved before or the new one, whole, and loads;
// nothing else is left but the whole-file writer's temporary MV4.DSK.~mv, which the
// next save writes over and renames.
TEST_F(DesktopFileTest, KilledWhileTheDesktopIsSavedTheFileIsTheOldOrTheNewOne) {
  namespace faults = platform::faults;
  saveDesktop(*app);  // an empty desktop
  const std::string previous = support::readHostFile(desktopFile());
  calendar_views::openCalendarWindow(calendar(), {1, 1}, opener())->moveTo(22, 3);
  play();
  std::set<std::string> allowed{"MV4.DSK", "MV4.DSK.~mv"};
  for (const auto& e : std::filesystem::directory_iterator(program.hostRoot())) allowed.insert(e.path().filename());
  // Saves in a child with the plan armed; the changes it made when it ran through.
  auto saveInChild = [&](const faults::Plan& plan, int& status) {
    int fds[2];
    EXPECT_EQ(::pipe(fds), 0);
    const pid_t child = ::fork();
    if (child == 0) {
      faults::arm(plan);
      saveDesktop(*app);
      const std::uint64_t n = faults::pointsPassed();
      ::_exit(::write(fds[1], &n, sizeof n) == static_cast<ssize_t>(sizeof n) ? 0 : 2);
    }
    ::close(fds[1]);
    std::uint64_t n = 0;
    if (::read(fds[0], &n, sizeof n) != static_cast<ssize_t>(sizeof n)) n = 0;
    ::close(fds[0]);
    ::waitpid(child, &status, 0);
    return n;
  };
  int status = 0;
  const std::uint64_t changes = saveInChild({}, status);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  ASSERT_GT(changes, 0u);
  const std::string next = support::readHostFile(desktopFile());
  ASSERT_NE(next, previous);
  for (std::uint64_t at = 1; at <= changes; ++at) {
    for (faults::Outcome kill : {faults::Outcome::kill, faults::Outcome::killHalfWritten}) {
      SCOPED_TRACE("killed at change " + std::to_string(at) + (kill == faults::Outcome::kill ? "" : ", half written"));
      std::filesystem::remove(desktopFile() + ".~mv");
      support::writeHostFile(desktopFile(), previous);
      saveInChild({.at = at, .outcome = kill}, status);
      ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
      const std::string found = support::readHostFile(desktopFile());
      EXPECT_TRUE(found == previous || found == next) << "MV4.DSK is whole";
      for (const auto& e : std::filesystem::directory_iterator(program.hostRoot()))
        EXPECT_TRUE(allowed.count(e.path().filename())) << "left behind: " << e.path();
      if (HasFailure()) return;
    }
  }
  script.clear();
  EXPECT_TRUE(loadDesktop(*app)) << "the file a killed save left loads";
  EXPECT_TRUE(script.questions().empty());
}

// Loading first closes every window; a list with unsaved changes asks its question,
// and "Zurück" keeps the desktop as it is and reads nothing.
TEST_F(DesktopFileTest, AnUnsavedListAsksFirstAndZurueckKeepsTheDesktop) {
  saveDesktop(*app);  // an empty desktop to load
  storage::AppointmentFile& file = makeFile();
  storeUnsaved(file);
  calendar_views::openCalendarWindow(calendar(), {1, 1}, opener());  // in front of the list
  play();
  const std::vector<Shown> before = windows();

  script.clear();
  script.answer(common::cmCancel);
  EXPECT_FALSE(loadDesktop(*app));
  ASSERT_EQ(script.questions().size(), 1u);
  EXPECT_EQ(script.questions()[0].text, std::string("\x03" "Änderungen in "_cp) + fileName() + " speichern?");
  // The calendar window in front agreed and is gone; the list stays with its change.
  ASSERT_EQ(windows().size(), 1u);
  EXPECT_EQ(windows()[0], before[1]);
  EXPECT_EQ(listTexts(0).size(), 6u);

  script.clear();
  script.answer(common::cmNo);  // the change is rolled back, the desktop loads
  EXPECT_TRUE(loadDesktop(*app));
  EXPECT_TRUE(app->desktop()->windows().empty());
}

// With DESKTOPAUTOSTORE quitting writes the file before any window closes, also when
// a window then refuses and the program goes on.
TEST_F(DesktopFileTest, QuittingSavesTheDesktopFirst) {
  app->config.desktopAutoStore = true;
  storage::AppointmentFile& file = makeFile();
  storeUnsaved(file);
  script.clear();
  script.answer(common::cmCancel);  // the list keeps its changes
  EXPECT_FALSE(app->quitHandling());
  ASSERT_EQ(windows().size(), 1u);
  const std::string saved = support::readHostFile(desktopFile());
  EXPECT_NE(saved.find(fileName()), std::string::npos) << "the list is in the file";

  script.answer(common::cmYes);
  EXPECT_TRUE(app->quitHandling());
  restart();
  ASSERT_TRUE(loadDesktop(*app));
  ASSERT_EQ(windows().size(), 1u);
  EXPECT_EQ(listTexts(0).size(), 6u) << "saved at the second quit";
}

TEST_F(DesktopFileTest, AMissingOrForeignFileIsReportedAndTheDesktopStaysEmpty) {
  struct Case {
    const char* what;
    std::string bytes;  // empty: no file
    std::string message;
  };
  const std::string name = platform::settingsFileLocation("MV4.DSK");
  const Case cases[] = {
      {"no file", "", "\x03" "Datei " + name + " nicht gefunden!"},
      {"another signature", std::string("\x13Molvenda - DeskTip\x1a\0\0", 22), "\x03" "Datei " + name + std::string(" ungültig!"_cp)},
      {"another file kind", "MV4 - Farb- und Mauskonfiguration^z1" + std::string(400, '\x70'),
       "\x03" "Datei " + name + std::string(" ungültig!"_cp)},
      {"shorter than the signature", "\x13Molv", "\x03" "Datei " + name + std::string(" ungültig!"_cp)},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(desktopFile());
    if (!c.bytes.empty()) support::writeHostFile(desktopFile(), c.bytes);
    calendar_views::openCalendarWindow(calendar(), {1, 1}, opener());
    script.clear();
    EXPECT_FALSE(loadDesktop(*app)) << c.what;
    EXPECT_TRUE(app->desktop()->windows().empty()) << c.what;
    ASSERT_EQ(script.questions().size(), 1u) << c.what;
    EXPECT_EQ(script.questions()[0].kind, common::MessageKind::error) << c.what;
    EXPECT_EQ(script.questions()[0].text, c.message) << c.what;
  }
}

// A file cut anywhere gives the windows stored before the cut and the file-error
// dialog; random bytes after the signature never crash and leave a desktop of sane
// windows.
TEST_F(DesktopFileTest, CutAndRandomFilesGiveTheWindowsBeforeTheDamage) {
  openEveryKind();
  saveDesktop(*app);
  const std::string whole = support::readHostFile(desktopFile());
  const std::vector<Shown> stored = windows();
  std::mt19937 rng(22);
  for (std::size_t cut = 20; cut < whole.size(); cut += 1 + rng() % 61) {
    support::writeHostFile(desktopFile(), whole.substr(0, cut));
    script.clear();
    loadDesktop(*app);
    // What came back are stored windows, in their stored order (a list that could
    // not be read whole takes the overviews of its file with it when it lets go
    // of the file).
    std::size_t next = 0;
    for (const Shown& w : windows()) {
      while (next < stored.size() && !(stored[next] == w)) ++next;
      EXPECT_LT(next, stored.size()) << "at " << cut << ": " << w;
    }
    ASSERT_FALSE(script.questions().empty()) << cut;
    EXPECT_EQ(script.questions().back().type, common::Question::Type::fileError) << cut;
    EXPECT_EQ(script.questions().back().fileName, platform::settingsFileLocation("MV4.DSK")) << cut;
  }
  for (int round = 0; round < 40; ++round) {
    std::string bytes = whole.substr(0, 20);
    const std::size_t n = rng() % 600;
    // Damage the stored objects at a few places, or follow the signature with noise.
    std::string rest = round % 2 == 0 ? whole.substr(20) : std::string(n, '\0');
    for (std::size_t i = 0; i < (round % 2 == 0 ? 4 : rest.size()); ++i)
      rest[rng() % std::max<std::size_t>(1, rest.size())] = static_cast<char>(rng());
    support::writeHostFile(desktopFile(), bytes + rest);
    script.clear();
    loadDesktop(*app);
    play();
    for (View* v : app->desktop()->windows()) {
      const Rect r = v->getBounds();
      EXPECT_TRUE(r.a.x >= 0 && r.a.y >= 0 && r.b.x <= 80 && r.b.y <= app->desktop()->size().y) << round;
    }
  }
}

// The list's file is gone: its window is left out (the question whether to make the
// file anew answered "no"), the windows around it come back.
TEST_F(DesktopFileTest, AListWhoseFileIsGoneIsLeftOut) {
  storage::AppointmentFile& file = makeFile();
  (void)file;
  calendar_views::openCalendarWindow(calendar(), {1, 1}, opener());
  calendar_views::openCalendarInfoWindow(calendar(), opener());
  saveDesktop(*app);
  restart();
  std::filesystem::remove(work.host("PRIVAT.TQ7"));
  std::filesystem::remove(work.host("PRIVAT.TDX"));
  script.clear();
  script.answer(common::cmNo);  // "Neue Datei anlegen?"
  EXPECT_TRUE(loadDesktop(*app));
  ASSERT_EQ(script.questions().size(), 1u);
  EXPECT_NE(script.questions()[0].text.find("Neue Datei anlegen?"), std::string::npos);
  ASSERT_EQ(windows().size(), 2u);
  EXPECT_TRUE(calendar_views::isCalendarInfoWindow(app->desktop()->windows()[0]));
  EXPECT_TRUE(calendar_views::isCalendarWindow(app->desktop()->windows()[1]));
  EXPECT_FALSE(std::filesystem::exists(work.host("PRIVAT.TQ7")));
  EXPECT_EQ(appointments::loadedFiles().size(), 0u);
}

// A desktop saved on a larger screen: every window comes whole onto the smaller one,
// in the same order and with its number.
TEST_F(DesktopFileTest, WindowsFromALargerScreenFitOntoTheDesktop) {
  restart(132, 50);
  makeFile();
  Window* calendarWindow = calendar_views::openCalendarWindow(calendar(), {1, 1}, opener());
  calendarWindow->moveTo(70, 28);
  play();
  const std::vector<Shown> large = windows();
  ASSERT_EQ(large[1].bounds, Rect(0, 0, 132, 47)) << "the list spans the large desktop";
  saveDesktop(*app);

  restart(80, 25);
  ASSERT_TRUE(loadDesktop(*app));
  play();
  const Point desk = app->desktop()->size();
  ASSERT_EQ(windows().size(), 2u);
  EXPECT_EQ(windows()[1].bounds, Rect(0, 0, desk.x, desk.y));
  EXPECT_EQ(windows()[0].bounds, Rect(desk.x - 54, desk.y - 18, desk.x, desk.y)) << "moved in, its size kept";
  for (std::size_t i = 0; i < 2; ++i) EXPECT_EQ(windows()[i].number, large[i].number);
  EXPECT_EQ(listTexts(1).size(), 5u);
}

// An object of a kind no one knows ends reading with the file-error dialog; the
// windows before it stay, and nothing after it is read.
TEST_F(DesktopFileTest, AnUnknownObjectKindEndsReadingThere) {
  calendar_views::openCalendarWindow(calendar(), {1, 1}, opener());
  calendar_views::openCalendarInfoWindow(calendar(), opener());
  MemoryStream bytes;
  bytes.writeString(desktopSignature);
  ObjectWriter writer(bytes);
  writer.writeView(app->desktop()->windows()[1]);  // the calendar window
  bytes.writeU16(12345);                           // a kind of another build
  bytes.writeBytes("\x01\x02\x03\x04", 4);
  writer.writeView(app->desktop()->windows()[0]);
  writer.writeView(nullptr);
  support::writeHostFile(desktopFile(), bytes.bytes());
  script.clear();
  EXPECT_TRUE(loadDesktop(*app));
  ASSERT_EQ(windows().size(), 1u);
  EXPECT_TRUE(calendar_views::isCalendarWindow(app->desktop()->windows()[0]));
  ASSERT_EQ(script.questions().size(), 1u);
  EXPECT_EQ(script.questions()[0].type, common::Question::Type::fileError);
  EXPECT_EQ(script.questions()[0].code, platform::dosReadFault);
}

// A window of a kind that no one registered is not saved; the others are.
TEST_F(DesktopFileTest, WindowsOfKindsNotRegisteredAreLeftOut) {
  class Unknown : public Window {
   public:
    Unknown() : Window(Rect(1, 1, 30, 10), "Fremd") {}
  };
  calendar_views::openCalendarWindow(calendar(), {1, 1}, opener());
  open(std::make_unique<Unknown>());
  ASSERT_FALSE(isRegisteredView(*app->desktop()->windows()[0]));
  saveDesktop(*app);
  restart();
  script.clear();
  ASSERT_TRUE(loadDesktop(*app));
  ASSERT_EQ(windows().size(), 1u);
  EXPECT_TRUE(calendar_views::isCalendarWindow(app->desktop()->windows()[0]));
  EXPECT_TRUE(script.questions().empty());
}

// "Oberfläche ~s~peichern" and "~l~aden" from the menu.
TEST_F(DesktopFileTest, TheOptionsMenuSavesAndLoads) {
  calendar_views::openCalendarWindow(calendar(), {1, 1}, opener())->moveTo(10, 2);
  backend->pushKey(kbAltO);
  backend->pushText("s");
  play();
  ASSERT_TRUE(std::filesystem::exists(desktopFile()));
  app->desktop()->destroy(app->desktop()->windows()[0]);
  backend->pushKey(kbAltO);
  backend->pushText("l");
  play();
  ASSERT_EQ(windows().size(), 1u);
  EXPECT_EQ(windows()[0].bounds.a, (Point{10, 2}));
}

}  // namespace
}  // namespace app::testing
