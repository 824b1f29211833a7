/*
 * Runs the list dialogs and the program start behind the help commands. A command first fetches a
 * table through readTable, which deals with a missing help file, read errors and an empty table,
 * and then copies the names into a list whose indexes match the entries. The index chosen there
 * leads back to an entry and its page number, which goes to the caller's callback; a keyword with
 * several pages asks once more in between. The page commands keep no state of their own and rely
 * on the shared help file, while the documentation command only looks for a program and runs it.
 */
#include "help/help_commands.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "common/external_program.h"
#include "common/file_services.h"
#include "common/german_upper_case.h"
#include "common/prompter.h"
#include "help/help_system.h"
#include "platform/cp437.h"
#include "platform/environment.h"
#include "textui/application.h"
#include "textui/button.h"
#include "textui/cluster.h"
#include "textui/dialog.h"
#include "textui/list_viewer.h"
#include "textui/scroll_bar.h"
#include "textui/static_text.h"

namespace help {

using namespace textui;

namespace {

// A dialog of a list in which a double click or Space on an entry acts as "O~k~".
class ListChoiceDialog : public Dialog {
 public:
  ListChoiceDialog(const Rect& bounds, std::string dialogTitle) : Dialog(bounds, std::move(dialogTitle)) {
    options |= ofCentered;
  }
  void handleEvent(Event& event) override {
    // The base class goes first, so the views inside the dialog have handled the event before the
    // broadcast is looked at here.
    Dialog::handleEvent(event);
    if (event.what == evBroadcast && event.message.command == cmListItemSelected) {
      clearEvent(event);
      // Ends with the same command as the OK button, so chooseFromList needs no separate case for
      // a double click.
      endModal(cmOK);
    }
  }
};

// The keyword list: typing letters moves to the first keyword that starts with what
// was typed (compared upper-cased the German way); Backspace takes a letter back.
class KeywordList : public ListBox {
 public:
  using ListBox::ListBox;

  void handleEvent(Event& event) override {
    if (event.what == evKeyDown) {
      std::uint8_t c = event.key.charCode;
      // With nothing typed, Backspace is not taken here and goes on to ListBox.
      if (event.key.keyCode == kbBack && !typed_.empty()) {
        typed_.pop_back();
        // The shorter text is searched from the top again, so the focus may move back to an
        // earlier keyword. Once the last letter is gone, the empty text matches the first entry.
        seek();
        clearEvent(event);
        return;
      }
      // Space is left out because ListBox needs it to select the entry; it therefore ends the
      // typed word instead of extending it.
      if (c >= 32 && c != 127 && event.key.keyCode != kbSpace) {
        typed_.push_back(static_cast<char>(common::germanUpperCase(c)));
        // A letter that leads to no keyword is dropped again and the focus stays. With "DATEI" and
        // "DRUCKEN" in the list, "d", "x", "r" ends as "DR" on "DRUCKEN". The key counts as
        // handled either way.
        if (!seek()) typed_.pop_back();
        clearEvent(event);
        return;
      }
      // Another key, such as an arrow, ends the word, so the next letter starts a new search. An
      // event with neither character nor key code leaves the word as it is.
      if (c != 0 || event.key.keyCode != kbNoKey) typed_.clear();
    }
    ListBox::handleEvent(event);
  }

 private:
  // Focuses the first item that starts with typed_ and tells whether there was one. The items are
  // upper-cased for the comparison because typed_ already holds upper-cased letters. As
  // readKeywords sorts by the same upper-casing, the first match is the top of its group.
  bool seek() {
    const auto& items = list();
    for (std::size_t i = 0; i < items.size(); ++i)
      if (common::germanUpperCase(items[i]).rfind(typed_, 0) == 0) {
        focusItemNum(static_cast<int>(i));
        drawView();
        return true;
      }
    // Reached when no item matched; an empty word can get here only with an empty list.
    return typed_.empty();
  }
  std::string typed_;
};

Command runDialog(Dialog& dialog, void* data) {
  Application* app = Application::current();
  // Without a running application the dialog counts as cancelled, so callers need no case of their
  // own for it.
  return app != nullptr ? app->executeDialog(dialog, data) : cmCancel;
}

void inform(std::string_view text) {
  common::prompter().showMessage(common::MessageKind::information, text, common::buttonOK);
}

// The heading of a page (its first line that holds text), for the page choice.
std::string pageTitle(unsigned page) {
  PageText text;
  // A page that cannot be read gives an empty title; the page choice then shows just its number.
  if (helpFile().readPage(page, text) != platform::dosOk) return {};
  for (int n = 1; n <= text.lineCount; ++n) {
    std::string_view line = text.line(n);
    std::size_t first = line.find_first_not_of(' ');
    if (first != std::string_view::npos) return std::string(line.substr(first));
  }
  return {};
}

// Pads to three digits, so 7 gives "007". The remainder keeps the text at three digits at most,
// since 3 - s.size() is unsigned and would wrap for a longer one; page 1007 therefore shows as
// "007".
std::string threeDigits(unsigned page) {
  std::string s = std::to_string(page % 1000);
  return std::string(3 - s.size(), '0') + s;
}

// Reads a table of the help file (with the file-error dialog); an empty one gives
// its information. False when there is nothing to choose from.
template <class Entry>
bool readTable(platform::DosError (HelpFile::*read)(std::vector<Entry>&), std::vector<Entry>& entries,
               std::string_view whenEmpty) {
  // The member pointer selects the table to read, so both lists share the same order of checks:
  // help available, table read, table not empty. Because the readers drop entries without a valid
  // page, a table made up of such entries counts as empty too.
  if (!helpAvailable()) return false;
  if (!readWithRetry([&] { return (helpFile().*read)(entries); })) return false;
  if (entries.empty()) {
    inform(whenEmpty);
    return false;
  }
  return true;
}

// Adds "O~k~" and "~Z~urück" centred on the bottom lines, runs the dialog on the
// items and gives the index chosen, or -1.
int chooseFromList(Dialog& dialog, ListBox& list, std::vector<std::string>& items) {
  // 29 is two buttons of 12 columns with a gap of 5. A dialog 60 wide gives left = 15, with
  // buttons at 15 to 27 and 32 to 44. The fixed rows 12 to 14 suit dialogs of height 15, which
  // both callers use.
  const int left = (dialog.size().x - 29) / 2;
  dialog.insert(okButton(Rect(left, 12, left + 12, 14)));
  dialog.insert(backButton(Rect(left + 17, 12, left + 29, 14)));
  // Gives the focus to the list rather than to a button, so that typed letters reach it at once.
  list.select();
  // Carries the items into the list and the focused index back out; the choice starts at the first
  // item.
  ListBox::Data data{&items, 0};
  if (runDialog(dialog, &data) != cmOK) return -1;
  // Callers use the result as an index into their entries without a further check, so anything
  // outside the items becomes -1.
  if (data.focused < 0 || static_cast<std::size_t>(data.focused) >= items.size()) return -1;
  return data.focused;
}

}  // namespace

void showContents(const ShowInDesktopWindow& show) {
  std::vector<ContentsEntry> entries;
  if (!readTable(&HelpFile::readContents, entries, "\x03Kein Inhaltsverzeichnis vorhanden!"_cp)) return;
  // Must stay in the order of the entries, because the index chosen in the list is used for both.
  std::vector<std::string> titles;
  titles.reserve(entries.size());
  for (const ContentsEntry& e : entries) titles.push_back(e.title);

  ListChoiceDialog dialog(Rect(0, 0, 60, 15), std::string("Hilfe - Inhaltsverzeichnis"));
  auto* bar = dialog.insert(std::make_unique<ScrollBar>(Rect(56, 2, 57, 11)));
  auto* list = dialog.insert(std::make_unique<ListBox>(Rect(3, 2, 56, 11), 1, bar));
  int chosen = chooseFromList(dialog, *list, titles);
  // The callback may be empty, and calling an empty std::function throws.
  if (chosen >= 0 && show) show(entries[static_cast<std::size_t>(chosen)].page);
}

unsigned choosePageOfKeyword(const KeywordEntry& keyword) {
  // Works only because readKeywords moves the valid pages to the front: a 0 in the second place
  // means there is a single page, and no question is needed.
  if (keyword.pages[1] == 0) return keyword.pages[0];
  std::vector<unsigned> pages;
  for (std::uint16_t p : keyword.pages)
    if (p != 0) pages.push_back(p);
  std::vector<std::string> items;
  for (unsigned p : pages) {
    std::string title = pageTitle(p);
    // Limits an item to 32 characters (three digits, a space and 28 of the title), which bounds
    // the width of the dialog computed below.
    if (title.size() > 28) title = title.substr(0, 28);
    items.push_back(threeDigits(p) + " " + title);
  }
  // Up to 10 pages stand in one column, and the division rounds up: 12 pages give 10 rows and (12
  // + 9) / 10 = 2 columns.
  const int rows = static_cast<int>(std::min<std::size_t>(pages.size(), 10));
  const int columns = static_cast<int>((pages.size() + 9) / 10);
  int itemWidth = 0;
  for (const std::string& s : items) itemWidth = std::max(itemWidth, static_cast<int>(s.size()));
  // Each column gets 6 cells beyond the longest item for the button mark and spacing. Two columns
  // of 32 characters need 76 cells and a dialog 80 wide; one such column needs 38, so the minimum
  // of 44 applies.
  const int clusterWidth = columns * (itemWidth + 6);
  const int width = std::max(44, clusterWidth + 4);
  // The 9 extra rows hold the frame, the keyword line, the gaps and the buttons. With 3 pages the
  // height is 12: choices in rows 4 to 6, buttons from row 8.
  const int height = rows + 9;

  Dialog dialog(Rect(0, 0, width, height), std::string("Gewünschte Seite:"_cp));
  dialog.options |= ofCentered;
  dialog.insert(std::make_unique<StaticText>(Rect(2, 2, width - 2, 3), "Stichwort : " + keyword.keyword));
  auto* choice = dialog.insert(std::make_unique<RadioButtons>(Rect(2, 4, 2 + clusterWidth, 4 + rows), items));
  const int left = (width - 26) / 2;
  dialog.insert(okButton(Rect(left, height - 4, left + 12, height - 2)));
  dialog.insert(backButton(Rect(left + 14, height - 4, left + 26, height - 2)));
  choice->select();
  // Preselects the first page and receives the number of the button picked.
  std::uint16_t chosen = 0;
  // 0 can stand for "no page" because page numbers start at 1.
  if (runDialog(dialog, &chosen) != cmOK || chosen >= pages.size()) return 0;
  return pages[chosen];
}

void showKeywordIndex(const ShowInDesktopWindow& show) {
  std::vector<KeywordEntry> entries;
  if (!readTable(&HelpFile::readKeywords, entries, "\x03Kein Stichwortverzeichnis vorhanden!"_cp)) return;
  std::vector<std::string> words;
  words.reserve(entries.size());
  for (const KeywordEntry& e : entries) words.push_back(e.keyword);

  ListChoiceDialog dialog(Rect(0, 0, 74, 15), std::string("Hilfe - Stichwortverzeichnis"));
  auto* vBar = dialog.insert(std::make_unique<ScrollBar>(Rect(71, 2, 72, 10)));
  auto* hBar = dialog.insert(std::make_unique<ScrollBar>(Rect(3, 10, 71, 11)));
  auto* list = dialog.insert(std::make_unique<KeywordList>(Rect(3, 2, 71, 10), 2, vBar));
  // The constructor took only the vertical bar; this adds the horizontal one.
  list->setScrollBars(hBar, vBar);
  int chosen = chooseFromList(dialog, *list, words);
  if (chosen < 0) return;
  unsigned page = choosePageOfKeyword(entries[static_cast<std::size_t>(chosen)]);
  if (page != 0 && show) show(page);
}

void showPreviousPage(const ShowInDesktopWindow& show) {
  if (!helpAvailable()) return;
  unsigned page = previousHelpPage();
  // A remembered page outside the present file, 0 included, falls back to page 1.
  if (page < 1 || page > helpFile().pageCount()) page = 1;
  if (show) show(page);
}

std::string locateFormatter() {
  std::vector<std::string> dirs{common::programDirectory()};
  for (std::string& d : platform::dosPathDirectories()) dirs.push_back(std::move(d));
  // Takes a copy of each directory, as a separator may be appended. The first directory that holds
  // the file wins, so the program directory goes before PATH.
  for (std::string dir : dirs) {
    // Must come before back(), which is undefined on an empty string.
    if (dir.empty()) continue;
    // "C:\BIN" becomes "C:\BIN\", while "C:" stays as it is and gives "C:formhlp".
    if (dir.back() != '\\' && dir.back() != ':') dir += '\\';
    std::string candidate = dir + std::string(formatterName);
    if (platform::isExistingFile(candidate)) return common::absolutePath(candidate);
  }
  return {};
}

void runDocumentation() {
  std::string program = locateFormatter();
  if (program.empty()) {
    common::prompter().showMessage(common::MessageKind::error,
                                   "\x03" "Datei " + std::string(formatterName) + " nicht gefunden!",
                                   common::buttonOK);
    return;
  }
  common::ExternalProgramResult result = common::runExternalProgram(program, {"v"});
  // The exit code is looked at only when the program was really started.
  if (result.started() && result.exitCode != 0)
    common::prompter().showMessage(common::MessageKind::error, "\x03" "Fehler bei der Formatierung!"_cp,
                                   common::buttonOK);
}

}  // namespace help
