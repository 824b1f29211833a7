// The text editor view: CP437 text with CR LF line ends in a gap buffer of at most
// bufSize bytes (65,520 by default); cursor keys, Shift to select, a clipboard
// shared by all editors of the program, insert and overwrite (Ins), auto-indent,
// tabs shown to the next multiple of 8, undo of the last change, scroll bars, a
// line and column indicator, find, replace with confirmation, replace all. Text
// that would pass the limit is refused with the out-of-memory message.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "textui/scroll_bar.h"
#include "textui/view.h"

namespace textui {

inline constexpr std::uint32_t kDefaultEditorBuffer = 65520;
inline constexpr int kTabWidth = 8;

// Search options (the word of the find and replace dialogs' records).
inline constexpr std::uint16_t efCaseSensitive = 0x0001, efWholeWordsOnly = 0x0002,
                               efPromptOnReplace = 0x0004, efReplaceAll = 0x0008,
                               efDoReplace = 0x0010;
inline constexpr std::size_t kFindLength = 80;

// The questions an editor asks; the default answers show the standard dialogs.
enum class EditorDialog { outOfMemory, searchFailed, find, replace, replacePrompt };
struct FindInfo {
  std::string find, replace;
  std::uint16_t options = 0;
};
// find / replace: info is a FindInfo* to edit; replacePrompt: info is the Point of
// the cursor on the screen. Returns the answer (cmOK, cmYes, cmNo, cmCancel).
using EditorDialogHook = std::function<Command(EditorDialog, void* info)>;
Command defaultEditorDialog(EditorDialog dialog, void* info);
// The find and replace dialogs; their data: the find text (and the new text) as
// string fields of kFindLength, then the options word.
class Dialog;
std::unique_ptr<Dialog> makeFindDialog();
std::unique_ptr<Dialog> makeReplaceDialog();

// The line and column of an editor ("line:column", a mark while modified), drawn in
// a window's frame line.
class Indicator : public View {
 public:
  explicit Indicator(const Rect& bounds);
  void setValue(Point location, bool modified);
  Point location() const { return location_; }
  bool modified() const { return modified_; }
  void draw() override;
  Palette getPalette() const override;

 private:
  Point location_{0, 0};
  bool modified_ = false;
};

class Editor : public View {
 public:
  Editor(const Rect& bounds, ScrollBar* hScrollBar, ScrollBar* vScrollBar, Indicator* indicator,
         std::uint32_t bufSize = kDefaultEditorBuffer);

  // The text. setText replaces it (false, and nothing changed, when it is longer
  // than the buffer); the two parts of the gap buffer, in order, make the text.
  bool setText(std::string_view text);
  std::string text() const;
  std::string_view part1() const;
  std::string_view part2() const;
  std::uint32_t bufLen() const { return bufLen_; }
  std::uint32_t bufSize() const { return bufSize_; }
  bool modified = false;

  // The cursor and the selection, as offsets into the text.
  std::uint32_t cursorPos() const { return cursor_; }
  std::uint32_t selStart() const { return selStart_; }
  std::uint32_t selEnd() const { return selEnd_; }
  std::string selectedText() const;
  void setSelect(std::uint32_t from, std::uint32_t to, bool cursorAtStart = false);
  // The cursor's line and column, from 0.
  Point cursorLocation() const;
  Point delta() const { return delta_; }

  // Replaces the selection by text (the cursor after it, or the new text selected);
  // false and nothing changed when the result would pass the buffer size.
  bool insertText(std::string_view text, bool selectText = false);
  void deleteSelect();
  bool undo();
  void cut();
  void copy();
  bool paste();
  static std::string& clipboard();

  bool autoIndent = true;
  bool overwrite() const;

  // Finding and replacing with the editor's own find and replace texts.
  FindInfo search;
  // One search from the cursor; true when found (the match selected).
  bool searchOnce(const FindInfo& info);
  // Finds (and replaces, as the options say) from the cursor, with the messages.
  void doSearchReplace();
  void find();
  void replace();

  static void setDialogHook(EditorDialogHook hook);
  static Command editorDialog(EditorDialog dialog, void* info);

  void draw() override;
  void handleEvent(Event& event) override;
  void setState(std::uint16_t flags, bool enable) override;
  void changeBounds(const Rect& bounds) override;
  Palette getPalette() const override;

 private:
  char at(std::uint32_t p) const { return p < gap_ ? buf_[p] : buf_[p + gapLen_]; }
  void moveGap(std::uint32_t p);
  bool replaceRange(std::uint32_t from, std::uint32_t to, std::string_view text, bool keepUndo);
  bool isLineEnd(std::uint32_t p) const { return p < bufLen_ && (at(p) == '\r' || at(p) == '\n'); }
  std::uint32_t lineStart(std::uint32_t p) const;
  std::uint32_t lineEnd(std::uint32_t p) const;
  std::uint32_t nextLine(std::uint32_t p) const;
  std::uint32_t prevLine(std::uint32_t p) const;
  std::uint32_t nextChar(std::uint32_t p) const;
  std::uint32_t prevChar(std::uint32_t p) const;
  std::uint32_t nextWord(std::uint32_t p) const;
  std::uint32_t prevWord(std::uint32_t p) const;
  std::uint32_t lineMove(std::uint32_t p, int count) const;
  std::uint32_t lineStartOf(int line) const;
  int lineCount() const;
  int longestLine() const;
  int charPos(std::uint32_t from, std::uint32_t to) const;
  std::uint32_t charPtr(std::uint32_t lineStartPtr, int column) const;
  void setCursorTo(std::uint32_t p, bool selecting);
  void trackCursor(bool centre = false);
  void update();
  std::uint32_t ptrAt(Point local) const;
  void newLine();
  bool handleKey(Event& event);

  std::vector<char> buf_;
  std::uint32_t bufSize_, bufLen_ = 0, gap_ = 0, gapLen_;
  std::uint32_t cursor_ = 0, selStart_ = 0, selEnd_ = 0, anchor_ = 0;
  Point delta_{0, 0};
  ScrollBar* hScrollBar_;
  ScrollBar* vScrollBar_;
  Indicator* indicator_;
  // The last change, for undo: the text it removed and the length it put in at pos.
  struct Undo {
    bool valid = false;
    std::uint32_t pos = 0, insertedLen = 0;
    std::string deleted;
  } undo_;
  bool updating_ = false;
};

}  // namespace textui
