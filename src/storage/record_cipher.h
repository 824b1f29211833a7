// The password scramble and the record cipher.
//
// A typed password (at most 20 characters) is stored scrambled: character i is
// combined by exclusive or with byte i of the 20-byte scramble table. The table is a
// setting (StorageSettings) whose built-in value every build shares, so that files stay
// readable; MV4_SCRAMBLE_TABLE (40 hex digits) overrides it for a site of its own.
//
// With a password set, bytes 4 ... 311 of every stored record are combined by
// exclusive or with the characters of the scrambled password, repeated cyclically;
// the status field (bytes 0 ... 3), the header and the index stay plain. Enciphering
// and deciphering are the same operation.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace storage {

inline constexpr std::size_t scrambleTableSize = 20;
using ScrambleTable = std::array<std::uint8_t, scrambleTableSize>;

struct StorageSettings {
  ScrambleTable scrambleTable = builtInScrambleTable();
  static ScrambleTable builtInScrambleTable();
};

// The process-wide settings: the built-in table unless MV4_SCRAMBLE_TABLE holds 40
// hexadecimal digits (read once), or a caller set others.
const StorageSettings& storageSettings();
void setStorageSettings(const StorageSettings& settings);

// Typed text to the stored form (cut to 20 characters); the same call unscrambles.
std::string scramblePassword(std::string_view text);

// Enciphers or deciphers one record in place with the scrambled password; an empty
// password leaves the record as it is.
void cipherRecord(std::span<std::uint8_t> record, std::string_view scrambledPassword);

}  // namespace storage
