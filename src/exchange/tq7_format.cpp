/*
 * Reads an appointment file held in memory and hands its records to the sink one by one. The
 * signature settles the record size, on which all later offsets depend, and the password from the
 * header must be confirmed before any record is deciphered.
 */
#include "exchange/tq7_format.h"

#include <array>
#include <cstring>

#include "storage/appointment_record.h"
#include "storage/file_settings.h"
#include "storage/record_cipher.h"
#include "storage/record_file.h"

namespace exchange {

namespace {

std::string recordFault(std::size_t record) {
  // The literal is split because a hex escape takes in every hex digit that follows, and the F and
  // e of "Fehler" are such digits.
  return "\x03" "Fehler in Termindatei, Satz " + std::to_string(record) + "!";
}

}  // namespace

ReadOutcome readAppointmentRecords(std::string_view bytes, const PasswordCheck& askPassword, bool& passwordRefused,
                                   const ImportSink& sink) {
  ReadOutcome outcome;
  passwordRefused = false;
  const auto* b = reinterpret_cast<const std::uint8_t*>(bytes.data());
  std::size_t recordSize = 0;
  auto hasSignature = [&](const storage::Signature& s) {
    return bytes.size() >= storage::headerSignatureOffset + s.size() &&
           std::memcmp(b + storage::headerSignatureOffset, s.data(), s.size()) == 0;
  };
  if (hasSignature(storage::currentFormatSignature()))
    recordSize = storage::appointmentRecordSize;
  else if (hasSignature(storage::olderFormatSignature()))
    recordSize = storage::olderRecordSize;
  if (recordSize == 0 || bytes.size() < recordSize) {
    outcome.faults.push_back(recordFault(0));
    return outcome;
  }
  std::array<std::uint8_t, storage::settingsBlockSize> block{};
  std::memcpy(block.data(), b + storage::headerSettingsOffset, block.size());
  const std::string password = storage::decodeSettings(block).password;
  // Without a callback, a protected file counts as refused.
  if (!password.empty() && !(askPassword && askPassword(password))) {
    passwordRefused = true;
    return outcome;
  }
  const std::size_t records = bytes.size() / recordSize;
  // Starts at 1 because record 0 is the header. 1000 bytes at 312 each make 3 whole records, so 1
  // and 2 are read, and the 64 bytes left over are reported below as record 3.
  for (std::size_t n = 1; n < records; ++n) {
    storage::RecordBytes raw{};
    // A record of the older format is shorter, and the rest of raw stays zero.
    std::memcpy(raw.data(), b + n * recordSize, recordSize);
    // The status bytes are not enciphered, so they can be tested first.
    if (raw[0] != 0 || raw[1] != 0 || raw[2] != 0 || raw[3] != 0) continue;  // deleted
    storage::cipherRecord(std::span<std::uint8_t>(raw.data(), recordSize), password);
    ImportedAppointment a;
    a.record = storage::decodeAppointment(raw);
    storage::repairAppointment(a.record);
    if (recordSize != storage::appointmentRecordSize) a.record.noteNumber = 0;
    if (!sink(a)) {
      outcome.stoppedBySink = true;
      return outcome;
    }
  }
  if (bytes.size() % recordSize != 0) outcome.faults.push_back(recordFault(records));
  return outcome;
}

}  // namespace exchange
