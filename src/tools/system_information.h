// The dialog "Systeminformationen" (60 x 13, centred): the loaded appointment files
// and calendars, the memory of the machine and of the program, the swap space (where
// the program once showed expanded memory), the current drive's size and free space,
// and a few lines about machine, terminal, operating system, processor and locale.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/disk_space.h"
#include "platform/host_facts.h"
#include "textui/geometry.h"

namespace tools {

struct SystemInformation {
  std::size_t appointmentFiles = 0;
  std::size_t calendars = 0;
  platform::HostFacts host;
  std::uint64_t memoryAvailable = 0;  // what the program may still use
  char drive = 'C';
  bool diskKnown = false;
  platform::DiskSpace disk;
  // CP437, as the environment gives them.
  std::string terminal;  // $TERM
  textui::Point screenSize;
  std::string locale;  // LC_ALL, LC_CTYPE or LANG, the first one set
};

// The facts of this moment; the two counts come from the caller.
SystemInformation currentSystemInformation(std::size_t appointmentFiles, std::size_t calendars,
                                           textui::Point screenSize);

// A size in 9 columns: "  15,6 GB", "   512 B ".
std::string sizeText(std::uint64_t bytes);

// The dialog's text lines from its first inner line down (CP437), each at most
// kInformationLineWidth characters; the "O~k~" button stands to the right of the
// last one, which is shorter.
inline constexpr int kInformationLineWidth = 56;
std::vector<std::string> systemInformationLines(const SystemInformation& info);

// Runs the dialog.
void showSystemInformation(const SystemInformation& info);

}  // namespace tools
