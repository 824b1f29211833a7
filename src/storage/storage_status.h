// Process-wide state of the storage layer: the three status values that every
// record-file and index operation sets, the layer's own status codes, the shared
// work buffer, and the two areas (format signature, file-settings block) that are
// copied into every header written.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace storage {

// The layer's own status codes (DOS and run-time codes keep their numbers).
inline constexpr std::uint16_t statusReadNothing = 100;    // read beyond the end of the file
inline constexpr std::uint16_t statusWriteNothing = 101;   // disk full
inline constexpr std::uint16_t statusRecordTooLarge = 1000;
inline constexpr std::uint16_t statusRecordTooSmall = 1001;
inline constexpr std::uint16_t statusKeyTooLong = 1002;
inline constexpr std::uint16_t statusRecordSizeMismatch = 1003;
inline constexpr std::uint16_t statusPageSizeMismatch = 1004;
inline constexpr std::uint16_t statusOutOfMemory = 1005;
// An index page that cannot belong to a sound tree: an item count above 92, a child
// outside the file, a path deeper than any real tree. The index must be rebuilt.
inline constexpr std::uint16_t statusIndexDamaged = 1006;
// A record number outside the file was given to a write or a delete; nothing done.
inline constexpr std::uint16_t statusBadRecordNumber = 1007;
// A reader found the index it walks at odds with itself or with the data file
// (IndexFile::WalkCheck): it builds one of its own and reads again. Never a question:
// retryStorage gives up at once.
inline constexpr std::uint16_t statusIndexInconsistent = 1008;

inline constexpr std::size_t minRecordSize = 14;
inline constexpr std::size_t maxRecordSize = 312;
inline constexpr std::size_t workBufferSize = 1394;
inline constexpr std::size_t signatureSize = 33;     // length byte and 32 characters
inline constexpr std::size_t settingsBlockSize = 34;

// 0 = no error, otherwise a DOS code or one of the codes above.
extern std::uint16_t ioStatus;
// True exactly when ioStatus is 0.
extern bool ioOk;
// Outcome of the last operation as the caller sees it.
extern bool resultOk;

// Sets ioStatus and recomputes ioOk.
void setIoStatus(int code);

// The shared work buffer for headers and freed records.
std::array<std::uint8_t, workBufferSize>& workBuffer();

// The format signature and the settings block that every header write stores.
// They start as the current appointment-file signature and the initial settings.
std::array<std::uint8_t, signatureSize>& currentSignatureArea();
std::array<std::uint8_t, settingsBlockSize>& currentSettingsArea();

// Allocates the page cache and the work buffer once; sets resultOk true and ioStatus 0,
// or ioStatus 1005 when the memory cannot be had. Safe to call again.
void initStorage();
bool storageInitialized();

}  // namespace storage
