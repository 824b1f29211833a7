// The per-file settings block of an appointment file's header (time grid and the
// scrambled password) and the format signatures. The block's layout:
//
//   offset size field
//        0    1 confirmMode      0 every move, 1 only day changes, 2 never
//        1    1 defaultMayMove
//        2    1 shiftLater       1 later times, 0 earlier times
//        3    1 changeDayFirst
//        4    1 skipHolidays
//        5    1 reserved         2 in the initial settings
//        6    2 defaultPriority  unsigned, little-endian
//        8    2 gridStart        low byte minute, high byte hour
//       10    2 gridEnd          same encoding
//       12    1 gridStep         minutes, 0 = no grid
//       13   21 password         length byte and 20 characters, scrambled
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "storage/storage_status.h"

namespace storage {

inline constexpr std::size_t maxPasswordLength = 20;

struct FileSettings {
  std::uint8_t confirmMode = 0;
  std::uint8_t defaultMayMove = 1;
  std::uint8_t shiftLater = 1;
  std::uint8_t changeDayFirst = 0;
  std::uint8_t skipHolidays = 1;
  std::uint8_t reserved = 2;
  std::uint16_t defaultPriority = 0;
  std::uint16_t gridStart = 0;
  std::uint16_t gridEnd = 0;
  std::uint8_t gridStep = 0;
  std::string password;  // scrambled form, at most 20 bytes; empty = none

  friend bool operator==(const FileSettings&, const FileSettings&) = default;
};

// The settings of a program that has opened no file yet.
FileSettings initialSettings();

std::array<std::uint8_t, settingsBlockSize> encodeSettings(const FileSettings& settings);
// Reads a block; a password length above 20 is cut to 20.
FileSettings decodeSettings(std::span<const std::uint8_t, settingsBlockSize> block);

// The process-wide current settings: those of the file whose record files were opened
// last. Every header write stores them.
FileSettings currentSettings();
void setCurrentSettings(const FileSettings& settings);

// Format signatures: a length byte (32) and 32 characters.
using Signature = std::array<std::uint8_t, signatureSize>;
const Signature& currentFormatSignature();   // "Q7 Termindatei Format 2.00"
const Signature& olderFormatSignature();     // "Q7 Termindatei Format 1.00", 296-byte records

}  // namespace storage
