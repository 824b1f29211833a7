/*
 * Tells the kind of an import file by testing its first 100 bytes against one format after
 * another, the first match deciding. The tests at fixed offsets work on a zero-filled copy, so a
 * short file fails them instead of being read past its end. The iCalendar test looks at the text
 * itself, because leading blank lines shift its start.
 */
#include "exchange/import_kind.h"

#include <array>
#include <cctype>
#include <cstring>

#include "exchange/exchange_dates.h"
#include "platform/cp437.h"
#include "storage/file_settings.h"
#include "storage/record_file.h"

namespace exchange {

namespace {

constexpr std::size_t probeSize = 100;

bool signatureAt(const std::array<unsigned char, probeSize>& b, const storage::Signature& s) {
  return std::memcmp(b.data() + storage::headerSignatureOffset, s.data(), s.size()) == 0;
}

bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }

bool beginsWithCalendar(std::string_view text) {
  if (text.starts_with(platform::utf8ByteOrderMark)) text.remove_prefix(platform::utf8ByteOrderMark.size());
  while (!text.empty() && (text.front() == '\r' || text.front() == '\n' || text.front() == ' ')) text.remove_prefix(1);
  constexpr std::string_view begin = "BEGIN:VCALENDAR";
  if (text.size() < begin.size()) return false;
  for (std::size_t i = 0; i < begin.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(text[i])) != begin[i]) return false;
  return true;
}

}  // namespace

ImportKind detectImportKind(std::string_view firstBytes) {
  std::array<unsigned char, probeSize> b{};
  std::memcpy(b.data(), firstBytes.data(), std::min(firstBytes.size(), probeSize));
  if (signatureAt(b, storage::currentFormatSignature())) return ImportKind::appointmentFile;
  if (signatureAt(b, storage::olderFormatSignature())) return ImportKind::olderAppointmentFile;
  constexpr std::string_view earlier = "MOLVENDA V ";
  if (std::memcmp(b.data() + 1, earlier.data(), earlier.size()) == 0) {
    const char* version = reinterpret_cast<const char*>(b.data() + 1 + earlier.size());
    // Compared as text over three characters: "3.3" is refused, "3.4" and "4.0" pass.
    if (std::string_view(version, 3) >= "3.4") return ImportKind::earlierVersion;
  }
  // One leading byte proves little, so the date after it must be valid too: bytes 124, 3, 7 are 7
  // March 2024.
  if ((b[0] == 3 || b[0] == 131 || b[0] == 139) && dayOfDate(b[3], b[2], 1900 + b[1]) != 0)
    return ImportKind::dbase;
  // A comma-separated text, also after the byte-order mark an editor may have put before it.
  const std::size_t at = std::memcmp(b.data(), platform::utf8ByteOrderMark.data(), platform::utf8ByteOrderMark.size()) == 0 ? platform::utf8ByteOrderMark.size() : 0;
  bool digits = true;
  // After a three-byte mark the digits are bytes 3 to 10, the comma is byte 11 and the quote byte
  // 12.
  for (std::size_t i = at; i < at + 8; ++i) digits = digits && isDigit(b[i]);
  if (digits && b[at + 8] == ',' && b[at + 9] == '"') return ImportKind::commaSeparated;
  if (beginsWithCalendar(firstBytes.substr(0, probeSize))) return ImportKind::icalendar;
  return ImportKind::unknown;
}

}  // namespace exchange
