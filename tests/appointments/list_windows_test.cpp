// Several list windows on one file stay consistent through the broadcasts; the text
// filter of a list; new files and the file dialog that names them; the save question
// only when the last window closes.
#include <gtest/gtest.h>

#include <fstream>

#include "appointments/loaded_files.h"
#include "list_fixture.h"
#include "platform/cp437.h"
#include "platform/dos_file.h"
#include "textui/file_dialog.h"

namespace appointments::testing_support {
namespace {

using textui::kbEnter;
using textui::kbEsc;

TEST_F(ListWindowTest, TwoWindowsOfOneFileFollowEachOther) {
  openFile();
  put(day(1, 3, 1993), 9, 0, "A");
  put(day(1, 3, 1993), 10, 0, "B");
  put(day(5, 3, 1993), 9, 0, "C");
  AppointmentListWindow* whole = open();
  AppointmentListWindow* first = open(day(1, 3, 1993), day(1, 3, 1993));
  ASSERT_TRUE(first->listView()->isActive());

  // Deleting the focused line in one window removes it from the other too.
  command(first, 139);
  EXPECT_EQ(texts(*first->listView()), (std::vector<std::string>{"B"}));
  EXPECT_EQ(texts(*whole->listView()), (std::vector<std::string>{"B", "C"}));
  EXPECT_EQ(first->listView()->range(), 1);
  EXPECT_EQ(whole->listView()->range(), 2);

  // Inserting, in the whole-file window, an appointment outside the other's period:
  // it shows only where it was inserted, focused there.
  whole->select();
  ASSERT_TRUE(whole->listView()->isActive());
  mainCal->setCurrentDayNumber(day(7, 3, 1993));
  type("Neu");
  keys({kbEnter});
  command(whole, 137);
  EXPECT_EQ(texts(*whole->listView()), (std::vector<std::string>{"B", "C", "Neu"}));
  EXPECT_EQ(whole->listView()->focused(), 2);
  EXPECT_EQ(texts(*first->listView()), (std::vector<std::string>{"B"}));

  // The window where the change is made shows it even outside its period.
  first->select();
  type("Auch hier");
  keys({kbEnter});
  command(first, 137);
  EXPECT_EQ(texts(*first->listView()), (std::vector<std::string>{"B", "Auch hier"}));
  EXPECT_EQ(texts(*whole->listView()), (std::vector<std::string>{"B", "C", "Auch hier", "Neu"}));
  EXPECT_EQ(contents().size(), 4u);
}

TEST_F(ListWindowTest, DeletingMarkedAndAllEntries) {
  openFile();
  for (const char* t : {"A", "B", "C", "D"}) put(day(1, 3, 1993), 9, 0, t);
  AppointmentListWindow* w = open();
  AppointmentList& l = *w->listView()->list();
  l.at(0).marked = l.at(2).marked = l.at(3).marked = true;
  command(w, 140);
  EXPECT_EQ(texts(*w->listView()), (std::vector<std::string>{"B"}));
  EXPECT_EQ(contents(), (std::vector<std::string>{"01.03.1993 09:00 B"}));
  command(w, 141);
  EXPECT_TRUE(l.empty());
  EXPECT_TRUE(contents().empty());
  EXPECT_EQ(w->listView()->range(), 0);
}

TEST_F(ListWindowTest, FindTextFiltersTheListAndLaterArrivals) {
  openFile();
  put(day(1, 3, 1993), 9, 0, "Zahnarzt");
  put(day(2, 3, 1993), 9, 0, "Friseur");
  AppointmentListWindow* filtered = open();
  type("Fri#");
  keys({kbEnter});
  command(filtered, 128);
  EXPECT_EQ(texts(*filtered->listView()), (std::vector<std::string>{"Friseur"}));
  type("nichts");
  keys({kbEnter});
  command(filtered, 128);
  EXPECT_TRUE(filtered->listView()->list()->empty());
  EXPECT_EQ(contents().size(), 2u);  // the file is untouched

  // With another window in front, only matching new entries arrive.
  open();
  put(day(3, 3, 1993), 9, 0, "nichts");
  put(day(3, 3, 1993), 10, 0, "etwas");
  EXPECT_EQ(texts(*filtered->listView()), (std::vector<std::string>{"nichts"}));
}

TEST_F(ListWindowTest, NewFilesTakeTheFirstFreeNumber) {
  for (const char* n : {"NEU0000.TQ7", "NEU0002.TQ7"}) std::ofstream(drive.host(n)) << "x";
  createNewFile();  // NEU0001
  ASSERT_EQ(loadedFiles().size(), 1u);
  const std::string first = loadedFiles().files()[0]->dataName;
  EXPECT_EQ(first, drive.dos("NEU0001.TQ7"));
  // Gone from the disk but still loaded: the number stays taken.
  platform::deleteFile(first);
  createNewFile();
  ASSERT_EQ(loadedFiles().size(), 2u);
  EXPECT_EQ(loadedFiles().files()[1]->dataName, drive.dos("NEU0003.TQ7"));
  EXPECT_TRUE(script.questions().empty());  // no question whether to create it
  ASSERT_EQ(app->desktop()->windows().size(), 2u);
  EXPECT_EQ(dynamic_cast<textui::Window*>(app->desktop()->windows()[0])->title, drive.dos("NEU0003.TQ7"));
}

TEST_F(ListWindowTest, OnlyTheLastWindowOfAChangedFileAsks) {
  openFile();
  put(day(1, 3, 1993), 9, 0, "Alt");
  file.reset();
  openWholeFile(name);
  openWholeFile(name);
  ASSERT_EQ(app->desktop()->windows().size(), 2u);
  ASSERT_EQ(loadedFiles().size(), 1u);  // shared
  storage::AppointmentFile* shared = loadedFiles().files()[0].get();
  Appointment a = newAppointment(shared);
  a.record.key.day = day(2, 3, 1993);
  a.record.text = "Neu";
  a.editState = esKeyChanged;
  ASSERT_TRUE(storeAppointment(a, *shared));
  ASSERT_TRUE(shared->changed);

  auto window = [this](std::size_t i) { return dynamic_cast<textui::Window*>(app->desktop()->windows()[i]); };
  window(0)->close();
  textui::Group::collectGarbage();
  EXPECT_TRUE(script.questions().empty());
  EXPECT_EQ(loadedFiles().size(), 1u);

  // "Zurück" keeps the last window open.
  script.answer(common::cmCancel);
  window(0)->close();
  ASSERT_EQ(app->desktop()->windows().size(), 1u);
  ASSERT_EQ(script.questions().size(), 1u);
  EXPECT_EQ(script.questions()[0].text, "\x03" "Änderungen in "_cp.data() + name + " speichern?");

  script.answer(common::cmNo);
  window(0)->close();
  textui::Group::collectGarbage();
  EXPECT_EQ(app->desktop()->windows().size(), 0u);
  EXPECT_EQ(loadedFiles().size(), 0u);
  EXPECT_EQ(script.questions().size(), 2u);
  // Discarded: the file is as it was opened.
  openFile();
  EXPECT_EQ(contents(), (std::vector<std::string>{"01.03.1993 09:00 Alt"}));
}

// "~J~a" to the save question of a new file: the file dialog names it, with the
// appointment files of the directory to choose from.
TEST_F(ListWindowTest, NewFileSavedOnClosingGetsItsNameInTheFileDialog) {
  std::ofstream(drive.host("ALT.TQ7")) << "x";
  createNewFile();
  ASSERT_EQ(loadedFiles().size(), 1u);
  storage::AppointmentFile* created = loadedFiles().files()[0].get();
  ASSERT_EQ(created->dataName, drive.dos("NEU0000.TQ7"));
  Appointment a = newAppointment(created);
  a.record.key.day = day(2, 3, 1993);
  a.record.text = "Neu";
  a.editState = esKeyChanged;
  ASSERT_TRUE(storeAppointment(a, *created));

  script.answer(common::cmYes);  // save the changes
  std::vector<std::string> screen;
  std::string title, wildCard;
  std::vector<std::string> listed;
  backend->pushAction([&] {
    auto* d = dynamic_cast<textui::FileDialog*>(textui::View::topView());
    ASSERT_NE(d, nullptr) << "no file dialog";
    title = d->title;
    wildCard = d->wildCard();
    for (const auto& f : d->fileList()->entries()) listed.push_back(textui::FileList::displayName(f));
  });
  snapshot(screen, 0, 25);
  type("TERMINE");
  keys({kbEnter});
  dynamic_cast<textui::Window*>(app->desktop()->windows()[0])->close();
  textui::Group::collectGarbage();

  EXPECT_EQ(title, "Speichern unter...");
  EXPECT_EQ(wildCard, "*.TQ7");
  EXPECT_NE(std::find(listed.begin(), listed.end(), "ALT.TQ7"), listed.end());
  bool label = false;
  for (const std::string& row : screen) label = label || row.find("║  Name ") != std::string::npos;
  EXPECT_TRUE(label) << "the input label \"~N~ame\"" << ::testing::PrintToString(screen);
  EXPECT_TRUE(app->desktop()->windows().empty());
  EXPECT_TRUE(platform::isExistingFile(drive.dos("TERMINE.TQ7")));
  EXPECT_FALSE(platform::isExistingFile(drive.dos("NEU0000.TQ7")));
}

}  // namespace
}  // namespace appointments::testing_support
