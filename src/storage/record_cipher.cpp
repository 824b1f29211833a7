/*
 * Masks passwords and records by exclusive or. The scramble table lives in settings built on first
 * use; scramblePassword reads it on each call, while cipherRecord works only with the key its
 * caller passes.
 */
#include "storage/record_cipher.h"

#include <cstdlib>
#include <optional>

namespace storage {

ScrambleTable StorageSettings::builtInScrambleTable() {
  return {0xA7, 0x3C, 0x5E, 0x91, 0x1B, 0xD4, 0x68, 0x2F, 0xC3, 0x76,
          0x0D, 0xE9, 0x52, 0xB8, 0x44, 0x9A, 0x27, 0xF1, 0x6C, 0x85};
}

namespace {

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<ScrambleTable> tableFromEnvironment() {
  const char* text = std::getenv("MV4_SCRAMBLE_TABLE");
  if (text == nullptr) return std::nullopt;
  std::string_view s(text);
  if (s.size() != 2 * scrambleTableSize) return std::nullopt;
  ScrambleTable t{};
  for (std::size_t i = 0; i < scrambleTableSize; ++i) {
    int hi = hexDigit(s[2 * i]);
    int lo = hexDigit(s[2 * i + 1]);
    // One bad digit rejects the whole text, so the table is never a mix of given and built-in
    // bytes.
    if (hi < 0 || lo < 0) return std::nullopt;
    t[i] = static_cast<std::uint8_t>(hi * 16 + lo);
  }
  return t;
}

StorageSettings& settings() {
  static StorageSettings s = [] {
    StorageSettings initial;
    if (auto t = tableFromEnvironment()) initial.scrambleTable = *t;
    return initial;
  }();
  return s;
}

}  // namespace

const StorageSettings& storageSettings() { return settings(); }

void setStorageSettings(const StorageSettings& s) { settings() = s; }

// A character equal to its table byte becomes zero, so the result's length must come from the
// string, not from a terminator.
std::string scramblePassword(std::string_view text) {
  std::string out(text.substr(0, scrambleTableSize));
  const ScrambleTable& t = storageSettings().scrambleTable;
  for (std::size_t i = 0; i < out.size(); ++i)
    out[i] = static_cast<char>(static_cast<std::uint8_t>(out[i]) ^ t[i]);
  return out;
}

void cipherRecord(std::span<std::uint8_t> record, std::string_view password) {
  if (password.empty()) return;
  std::size_t p = 0;
  for (std::size_t i = 4; i < record.size(); ++i) {
    record[i] ^= static_cast<std::uint8_t>(password[p]);
    // With a key of three characters, bytes 4, 5 and 6 take characters 0, 1 and 2, and byte 7
    // starts again at 0.
    if (++p == password.size()) p = 0;
  }
}

}  // namespace storage
