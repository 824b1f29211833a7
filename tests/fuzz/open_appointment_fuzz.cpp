// libFuzzer target over the opening of an appointment file: the input is split into
// a data file and an index file (the first two bytes give the data file's length),
// written to a temporary drive with equal file times, opened, listed, changed and
// discarded. Built only with clang and -DMOLVENDA_FUZZ=ON; not part of the test run.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "appointment_input.h"
#include "platform/dos_file.h"
#include "platform/dos_names.h"
#include "storage/appointment_file.h"
#include "storage/btree_index.h"
#include "storage/storage_status.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string name = writeAppointmentInput(data, size);
  if (name.empty()) return 0;
  const FuzzDrive& drive = appointmentFuzzDrive();
  storage::AppointmentFile file;
  if (storage::openAppointmentFile(file, name, false, false) && storage::ensureFilesOpen(file)) {
    file.index.depth = 0;
    std::int32_t ref = 0;
    std::string key;
    int steps = 0;
    for (storage::nextKey(file.index, ref, key); storage::resultOk && steps < 100000;
         storage::nextKey(file.index, ref, key), ++steps) {
      storage::AppointmentRecord r;
      storage::readAppointment(file, ref, r);
    }
    storage::AppointmentRecord r;
    r.key = {6, 2460000, 10, 0};
    std::int32_t n = 0;
    if (storage::addAppointmentRecord(file, n, r)) storage::addAppointmentKey(file, n, r.key);
    storage::commitAppointmentFile(file, false);
  }
  for (const auto& e : std::filesystem::directory_iterator(drive.host)) std::filesystem::remove(e.path());
  return 0;
}
