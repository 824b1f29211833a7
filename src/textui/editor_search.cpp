// Finding and replacing in the editor, and the editor's standard dialogs: "Suchen"
// (47 x 12), "Ersetzen" (47 x 16), the question "Ersetzen?" (40 x 7 at the top of
// the desktop, or at its bottom when the cursor is in the upper half), "Text nicht
// gefunden!" and the out-of-memory message.
#include <algorithm>

#include "platform/cp437.h"
#include "platform/upper_case.h"
#include "textui/application.h"
#include "textui/button.h"
#include "textui/cluster.h"
#include "textui/dialog_data.h"
#include "textui/editor.h"
#include "textui/history.h"
#include "textui/input_line.h"
#include "textui/label.h"
#include "textui/message_dialog.h"

namespace textui {

namespace {
// The hook lives in a function so that it is built at the first call, even when that comes from
// the start-up code of another source file.
EditorDialogHook& hook() {
  static EditorDialogHook h = defaultEditorDialog;
  return h;
}
// Every byte from 0x80 counts as part of a word. That covers the umlauts of CP437, but also its
// line-drawing characters.
bool isWordChar(unsigned char u) {
  return (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u == '_' || u >= 0x80;
}
// Both dialogs use the same list for the text to find, so what was sought in one is offered in the
// other.
constexpr std::uint8_t kFindHistory = 10, kReplaceHistory = 11;

// Puts the label in row y and the field with its history button in row y + 1. The line is inserted
// first because the label and the history are given a pointer to it.
void addInput(Dialog& d, int y, std::string_view label, std::uint8_t history) {
  auto* line = d.insert(std::make_unique<InputLine>(Rect(3, y + 1, 41, y + 2), kFindLength));
  d.insert(std::make_unique<Label>(Rect(2, y, 3 + cstrLen(label), y + 1), std::string(label), line));
  d.insert(std::make_unique<History>(Rect(41, y + 1, 44, y + 2), line, history));
}

void addButtons(Dialog& d, int y) {
  d.insert(std::make_unique<Button>(Rect(12, y, 22, y + 2), std::string("O~K~"), cmOK, bfDefault));
  d.insert(std::make_unique<Button>(Rect(25, y, 36, y + 2), std::string("Abbruch"), cmCancel, bfNormal));
}
}  // namespace

std::unique_ptr<Dialog> makeFindDialog() {
  auto d = std::make_unique<Dialog>(Rect(0, 0, 47, 12), "Suchen");
  d->options |= ofCentered;
  addInput(*d, 2, "Zu suchender ~T~ext", kFindHistory);
  // The two boxes stand for the two low option bits, which defaultEditorDialog passes with the
  // mask 3.
  d->insert(std::make_unique<CheckBoxes>(
      Rect(3, 5, 44, 7), std::vector<std::string>{std::string("~G~roß-/Kleinschreibung unterscheiden"_cp),
                                                 std::string("~N~ur ganze Wörter"_cp)}));
  addButtons(*d, 9);
  return d;
}

std::unique_ptr<Dialog> makeReplaceDialog() {
  auto d = std::make_unique<Dialog>(Rect(0, 0, 47, 16), "Ersetzen");
  d->options |= ofCentered;
  addInput(*d, 2, "Zu ersetzender ~T~ext", kFindHistory);
  // The order of the controls, find text, new text, boxes, is the order in which
  // defaultEditorDialog writes and reads the data record. Change both together.
  addInput(*d, 5, "~N~euer Text", kReplaceHistory);
  d->insert(std::make_unique<CheckBoxes>(
      Rect(3, 8, 44, 12), std::vector<std::string>{std::string("~G~roß/-Kleinschreibung unterscheiden"_cp),
                                                  std::string("~N~ur ganze Wörter"_cp),
                                                  std::string("~B~estätigen"_cp), std::string("~A~lles ersetzen")}));
  addButtons(*d, 13);
  return d;
}

// What info points to depends on the dialog: a FindInfo for find and replace, which must not be
// null, and a Point in screen coordinates or null for replacePrompt. The messages ignore it. After
// cmCancel the FindInfo is unchanged.
Command defaultEditorDialog(EditorDialog dialog, void* info) {
  switch (dialog) {
    case EditorDialog::outOfMemory:
      return messageDialog("Achtung",
                           "Die Kapazität des Hauptspeichers reicht für diese Operation nicht aus!"_cp, mbOK);
    case EditorDialog::searchFailed:
      return messageDialog("Achtung", "Text nicht gefunden!", mbOK);
    case EditorDialog::find: {
      auto* f = static_cast<FindInfo*>(info);
      auto d = makeFindDialog();
      DataRecord rec;
      // The dialog has just two boxes, so the other option bits are left out: options 0x0D goes in
      // as 1. After OK the options hold these two bits and nothing else.
      rec.putString(f->find, kFindLength).putWord(static_cast<std::uint16_t>(f->options & 3));
      Command c = runDialog(*d, rec.data());
      if (c != cmCancel) {
        DataReader in(rec.data());
        f->find = in.string(kFindLength);
        f->options = static_cast<std::uint16_t>((in.word() & 3));
      }
      return c;
    }
    case EditorDialog::replace: {
      auto* f = static_cast<FindInfo*>(info);
      auto d = makeReplaceDialog();
      DataRecord rec;
      rec.putString(f->find, kFindLength).putString(f->replace, kFindLength).putWord(static_cast<std::uint16_t>(f->options & 0x0F));
      Command c = runDialog(*d, rec.data());
      if (c != cmCancel) {
        // The fields must be read in the order they were put, since the record has no names for
        // them.
        DataReader in(rec.data());
        f->find = in.string(kFindLength);
        f->replace = in.string(kFindLength);
        f->options = static_cast<std::uint16_t>(in.word() & 0x0F);
      }
      return c;
    }
    case EditorDialog::replacePrompt: {
      Application* app = Application::current();
      // Without a desktop nobody can be asked, and cmCancel makes doSearchReplace stop instead of
      // replacing unasked.
      if (app == nullptr || app->desktop() == nullptr) return cmCancel;
      Point cursor = info != nullptr ? *static_cast<Point*>(info) : Point{0, 0};
      Rect desk = app->desktop()->getBounds();
      int x = (desk.width() - 40) / 2;
      Point local = app->desktop()->makeLocal(cursor);
      // The question keeps to the half without the cursor, so the found text stays visible. On a
      // desktop 23 rows high, a cursor in row 5 puts it at row 16, and one in row 15 puts it at
      // row 0.
      int y = local.y < desk.height() / 2 ? desk.height() - 7 : 0;
      // The first byte is joined on separately because E is a hex digit: written as one literal,
      // "\x03E" would be read as a single escape.
      std::string text = std::string(1, '\x03') + "Ersetzen?";
      return messageDialogAt(Rect(x, y, x + 40, y + 7), std::string("Bestätigen"_cp), text, mbYes | mbNo | mbCancel);
    }
  }
  return cmCancel;
}

// An empty hook brings back the default dialogs, so editorDialog always has something to call.
void Editor::setDialogHook(EditorDialogHook h) { hook() = h ? std::move(h) : EditorDialogHook(defaultEditorDialog); }

Command Editor::editorDialog(EditorDialog dialog, void* info) { return hook()(dialog, info); }

// Looks from cursor_ to the end of the text, without wrapping round, and selects the first match.
// An empty pattern finds nothing. When it returns false, cursor and selection are as before.
bool Editor::searchOnce(const FindInfo& info) {
  const std::string& pattern = info.find;
  if (pattern.empty()) return false;
  bool caseSensitive = (info.options & efCaseSensitive) != 0;
  auto fold = [&](char c) {
    // Goes through unsigned char, as CP437 characters above 0x7F could otherwise be negative.
    auto u = static_cast<unsigned char>(c);
    return caseSensitive ? u : platform::upperCaseChar(u);
  };
  std::uint32_t n = static_cast<std::uint32_t>(pattern.size());
  // The last start tried is bufLen_ - n: in 10 bytes a pattern of 3 is tried up to offset 7. A
  // pattern longer than the text never enters the loop.
  for (std::uint32_t p = cursor_; p + n <= bufLen_; ++p) {
    std::uint32_t i = 0;
    while (i < n && fold(at(p + i)) == fold(pattern[i])) ++i;
    if (i < n) continue;
    if ((info.options & efWholeWordsOnly) != 0) {
      // The start and the end of the text count as word borders, so a match there needs no
      // character beside it.
      bool before = p > 0 && isWordChar(static_cast<unsigned char>(at(p - 1)));
      bool after = p + n < bufLen_ && isWordChar(static_cast<unsigned char>(at(p + n)));
      if (before || after) continue;
    }
    setSelect(p, p + n);
    trackCursor(true);
    update();
    return true;
  }
  return false;
}

// Runs the search kept in search: once for a find or a single replace, or until nothing more is
// found for "replace all". cmSearchAgain comes here directly, without a dialog.
void Editor::doSearchReplace() {
  bool replacing = (search.options & efDoReplace) != 0;
  bool all = replacing && (search.options & efReplaceAll) != 0;
  bool first = true;
  for (;;) {
    if (!searchOnce(search)) {
      if (first || !all) {
        // The message appears when the very first search fails. Running out of matches later is
        // the normal end of "replace all" and stays silent.
        if (first) editorDialog(EditorDialog::searchFailed, nullptr);
      }
      return;
    }
    first = false;
    if (!replacing) return;
    Command answer = cmYes;
    if ((search.options & efPromptOnReplace) != 0) {
      // The prompt is placed on the desktop and not in the editor, so the cursor is handed over in
      // screen coordinates.
      Point where = makeGlobal(cursor());
      answer = editorDialog(EditorDialog::replacePrompt, &where);
    }
    // Cancel ends the whole run; replacements already made stay in the text.
    if (answer == cmCancel) return;
    if (answer == cmYes) {
      // searchOnce left the match selected, and the insertion takes the place of that selection.
      // If insertText fails, the run stops here.
      if (!insertText(search.replace)) return;
    } else {
      setCursorTo(selEnd_, false);  // skip this one
    }
    // Without "replace all" one match is the end, even when the answer was no.
    if (!all) return;
  }
}

void Editor::find() {
  // The dialog works on a copy, so a cancelled one leaves the last search as it was for
  // cmSearchAgain.
  FindInfo f = search;
  if (editorDialog(EditorDialog::find, &f) == cmCancel) return;
  search.find = f.find;
  // Taking over the fields one by one keeps the old replacement text. Without efDoReplace the next
  // cmSearchAgain just searches.
  search.options = static_cast<std::uint16_t>(f.options & ~efDoReplace);
  doSearchReplace();
}

void Editor::replace() {
  FindInfo f = search;
  if (editorDialog(EditorDialog::replace, &f) == cmCancel) return;
  search = f;
  // Marks the stored search as a replacement, so cmSearchAgain repeats it as one until find()
  // takes the mark away.
  search.options |= efDoReplace;
  doSearchReplace();
}

}  // namespace textui
