// libFuzzer target over the shell's reading of an appointment file: the input is
// made an appointment file as for open_appointment_fuzz (appointment_input.h), opened for
// reading and walked whole, from a day in the middle and backwards, each walk through
// readThroughSoundIndex. Whatever the bytes, the data file is never written, no copy
// is left beside it, and a walk read whole hands out no record twice. Built only with
// clang and -DMOLVENDA_FUZZ=ON; not part of the test run.
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "appointment_input.h"
#include "platform/dos_file.h"
#include "platform/dos_names.h"
#include "storage/appointment_file.h"
#include "storage/btree_index.h"
#include "storage/storage_status.h"

namespace {

std::vector<std::uint8_t> read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One walk: from `key` forwards (or backwards), every record read.
bool walk(storage::AppointmentFile& file, std::string key, bool backwards) {
  if (!storage::ensureFilesOpen(file)) return false;
  std::set<std::int32_t> seen;
  std::int32_t ref = 0;
  int steps = 0;
  if (backwards) {
    file.index.depth = 0;
    storage::previousKey(file.index, ref, key);
  } else {
    storage::searchKey(file.index, ref, key);
  }
  while (storage::resultOk && steps++ < 200000) {
    storage::AppointmentRecord r;
    if (!storage::readAppointment(file, ref, r)) return false;
    if (!seen.insert(ref).second) ::abort();  // a record handed out twice in a walk read whole
    if (backwards)
      storage::previousKey(file.index, ref, key);
    else
      storage::nextKey(file.index, ref, key);
  }
  return storage::ioOk;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string name = writeAppointmentInput(data, size);
  if (name.empty()) return 0;
  const FuzzDrive& drive = appointmentFuzzDrive();
  const std::string dataHost = drive.host + "/F.TQ7";
  const std::vector<std::uint8_t> before = read(dataHost);
  {
    storage::AppointmentFile file;
    if (storage::openAppointmentFileForReading(file, name, false)) {
      const std::string middle = storage::AppointmentKey::dayStart(2460000).indexKey();
      for (int w = 0; w < 3; ++w)
        storage::readThroughSoundIndex(file, [&] { return walk(file, w == 1 ? middle : std::string(), w == 2); });
    }
  }
  if (read(dataHost) != before) ::abort();  // a reader wrote the data file
  for (const auto& e : std::filesystem::directory_iterator(drive.host)) {
    const std::string n = e.path().filename().string();
    if (n != "F.TQ7" && n != "F.TDX") ::abort();  // a copy or work file left behind
    std::filesystem::remove(e.path());
  }
  return 0;
}
