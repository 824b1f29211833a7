// libFuzzer target over what notes take from outside: the file an external editor
// wrote (both encodings), a note file's bytes and lines, and note file names. The input's first byte chooses the flags. Built only with clang
// and -DMOLVENDA_FUZZ=ON; not part of the test run.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "notes/external_editor.h"
#include "notes/note_file.h"

namespace {

// True when every LF of the text ends a CR LF pair, as note files have them.
bool onlyCrLf(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i)
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) return false;
  return true;
}

// True when the text's line ends are CR LF pairs only (no lone CR or LF).
bool cleanLines(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')) return false;
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const bool flag = (data[0] & 1) != 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);

  const std::string note = notes::fromEditorText(bytes, flag);
  if (!onlyCrLf(note)) __builtin_trap();
  const std::string file = notes::noteFileBytes(note);
  if (notes::noteTextOfBytes(file) != note) __builtin_trap();
  std::size_t lineBytes = 0;
  for (const std::string& line : notes::noteLines(notes::noteTextOfBytes(bytes))) lineBytes += line.size();
  if (lineBytes > bytes.size()) __builtin_trap();

  // A note in the editor's UTF-8 and back is the same note.
  const std::string text = notes::noteTextOfBytes(bytes);
  if (cleanLines(text)) {
    notes::EditorCopy copy = notes::toEditorText(text, true);
    if (notes::fromEditorText(copy.bytes, copy.dropFinalLineEnd) != text) __builtin_trap();
  }

  if (std::int32_t n = notes::noteNumberOfFileName(bytes); n != 0) {
    std::string upper(bytes);
    for (char& c : upper)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (n < 0 || notes::noteFileName(n, "") != upper) __builtin_trap();
  }
  return 0;
}
