/*
 * Converts settings between the struct the program works with and the fixed byte block of a file
 * header, and builds the two format signatures. The current settings are held as an encoded block,
 * so reading them decodes a fresh copy, and a change to that copy counts only once the whole
 * struct is set back.
 */
#include "storage/file_settings.h"

#include <algorithm>

#include "storage/byte_codec.h"

namespace storage {

namespace {

// Blanks fill up to index 31 and index 32 is set last, so at most 31 characters of text survive.
// The 26 characters of the current signature are followed by five blanks.
Signature makeSignature(std::string_view text) {
  Signature s{};
  s[0] = 32;
  std::size_t i = 0;
  for (; i < text.size() && i < 32; ++i) s[1 + i] = static_cast<std::uint8_t>(text[i]);
  for (; i < 31; ++i) s[1 + i] = ' ';
  s[32] = 26;
  return s;
}

}  // namespace

FileSettings initialSettings() { return FileSettings{}; }

std::array<std::uint8_t, settingsBlockSize> encodeSettings(const FileSettings& s) {
  std::array<std::uint8_t, settingsBlockSize> b{};
  b[0] = s.confirmMode;
  b[1] = s.defaultMayMove;
  b[2] = s.shiftLater;
  b[3] = s.changeDayFirst;
  b[4] = s.skipHolidays;
  b[5] = s.reserved;
  putU16(b, 6, s.defaultPriority);
  // Low byte first puts the minute before the hour: 08:30 is 0x081E, stored as 30, 8.
  putU16(b, 8, s.gridStart);
  putU16(b, 10, s.gridEnd);
  b[12] = s.gridStep;
  putString(b, 13, s.password, maxPasswordLength);
  return b;
}

FileSettings decodeSettings(std::span<const std::uint8_t, settingsBlockSize> b) {
  FileSettings s;
  s.confirmMode = b[0];
  s.defaultMayMove = b[1];
  s.shiftLater = b[2];
  s.changeDayFirst = b[3];
  s.skipHolidays = b[4];
  s.reserved = b[5];
  s.defaultPriority = getU16(b, 6);
  s.gridStart = getU16(b, 8);
  s.gridEnd = getU16(b, 10);
  s.gridStep = b[12];
  s.password = getString(b, 13, maxPasswordLength);
  return s;
}

FileSettings currentSettings() {
  const auto& area = currentSettingsArea();
  return decodeSettings(std::span<const std::uint8_t, settingsBlockSize>(area));
}

void setCurrentSettings(const FileSettings& settings) {
  currentSettingsArea() = encodeSettings(settings);
}

const Signature& currentFormatSignature() {
  static const Signature s = makeSignature("Q7 Termindatei Format 2.00");
  return s;
}

const Signature& olderFormatSignature() {
  static const Signature s = makeSignature("Q7 Termindatei Format 1.00");
  return s;
}

}  // namespace storage
