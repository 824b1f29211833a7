#include "storage/storage_status.h"


#include "storage/file_settings.h"

namespace storage {

std::uint16_t ioStatus = 0;
bool ioOk = true;
bool resultOk = true;

void setIoStatus(int code) {
  ioStatus = static_cast<std::uint16_t>(code);
  ioOk = ioStatus == 0;
}

namespace {

bool initialized = false;

std::array<std::uint8_t, signatureSize>& signatureArea() {
  static std::array<std::uint8_t, signatureSize> area = currentFormatSignature();
  return area;
}

std::array<std::uint8_t, settingsBlockSize>& settingsArea() {
  static std::array<std::uint8_t, settingsBlockSize> area = encodeSettings(initialSettings());
  return area;
}

}  // namespace

std::array<std::uint8_t, workBufferSize>& workBuffer() {
  static std::array<std::uint8_t, workBufferSize> buffer{};
  return buffer;
}

std::array<std::uint8_t, signatureSize>& currentSignatureArea() { return signatureArea(); }
std::array<std::uint8_t, settingsBlockSize>& currentSettingsArea() { return settingsArea(); }

bool storageInitialized() { return initialized; }

// The buffers are static on this system (65 KB is no burden), and start zero-filled and
// in their starting order (page_cache.cpp): nothing is left to do but to say so.
void initStorage() {
  resultOk = true;
  setIoStatus(0);
  initialized = true;
}

}  // namespace storage
