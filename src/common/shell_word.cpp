/*
 * Scans the text once to decide on quoting, then returns it plain or wrapped.
 */
#include "common/shell_word.h"

namespace common {

std::string shellWord(std::string_view text) {
  auto plain = [](unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::string_view("_@+:,./-").find(static_cast<char>(c)) != std::string_view::npos;
  };
  // An empty text needs quotes, or the shell would see no word.
  bool quote = text.empty();
  for (char c : text) quote = quote || !plain(static_cast<unsigned char>(c));
  if (!quote) return std::string(text);
  std::string out = "'";
  // The quotes close, an escaped ' follows and they open again: it's gives 'it'\''s'.
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

}  // namespace common
