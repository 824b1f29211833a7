// The input of the appointment-file fuzz targets as an appointment file on the fuzzing
// drive, which is the current directory: the first two bytes give the data file's
// length in units of 4 bytes, F.TQ7 takes that much of the rest and F.TDX what is left,
// and both get the same time (so that the index is not dismissed on its time alone).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz_drive.h"
#include "platform/dos_file.h"

inline const FuzzDrive& appointmentFuzzDrive() {
  static const FuzzDrive drive = [] {
    FuzzDrive d;
    std::filesystem::current_path(d.host);
    return d;
  }();
  return drive;
}

// The data file's DOS name; empty for an input too short.
inline std::string writeAppointmentInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return {};
  const FuzzDrive& drive = appointmentFuzzDrive();
  const std::size_t dataLength = std::min<std::size_t>(size - 2, (data[0] | data[1] << 8) * 4u);
  auto write = [](const std::string& path, const std::uint8_t* bytes, std::size_t n) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(n));
  };
  write(drive.host + "/F.TQ7", data + 2, dataLength);
  write(drive.host + "/F.TDX", data + 2 + dataLength, size - 2 - dataLength);
  const std::string name = drive.dos("F.TQ7");
  platform::FileTime t;
  platform::getFileTime(name, t);
  platform::setFileTime(drive.dos("F.TDX"), t);
  return name;
}
