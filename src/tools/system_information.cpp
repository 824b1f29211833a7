/*
 * Collects facts about the machine, the program and the current drive and shows them as text lines
 * of fixed width in a dialog. currentSystemInformation takes the snapshot, systemInformationLines
 * formats it without asking for any facts again, and showSystemInformation gives each line a row
 * of its own. Columns are counted in bytes, which fits only because the text is CP437 with one
 * byte per character; host texts in UTF-8 are therefore converted before they are cut.
 */
#include "tools/system_information.h"

#include <memory>

#include "platform/cp437.h"
#include "platform/dos_names.h"
#include "platform/environment.h"
#include "platform/system_info.h"
#include "textui/button.h"
#include "textui/dialog.h"
#include "textui/message_dialog.h"
#include "textui/static_text.h"
#include "tools/tool_commands.h"

namespace tools {

using namespace textui;

namespace {

constexpr char kLine = '\xCD';  // ═
// The last line leaves room for the button.
constexpr std::size_t kLastLineWidth = 43;

// Cuts by bytes, so the text must already be CP437; in UTF-8 the cut could split a character.
std::string cut(std::string text, std::size_t width) {
  if (text.size() > width) text.resize(width);
  return text;
}

// A label and a size, or blanks of the same width when nothing is known.
std::string labelled(std::string_view label, std::uint64_t bytes, bool known = true) {
  // The 9 is the width of sizeText's result and must change along with it, or the columns shift.
  return known ? std::string(label) + sizeText(bytes) : std::string(label.size() + 9, ' ');
}

// Puts `part` into `line` from column `at`.
void place(std::string& line, std::size_t at, std::string_view part) {
  // Fills a gap with blanks: a part placed at 20 in a row of 18 characters gets two in front. Text
  // already at that place is overwritten, not moved.
  if (line.size() < at + part.size()) line.resize(at + part.size(), ' ');
  line.replace(at, part.size(), part);
}

}  // namespace

std::string sizeText(std::uint64_t bytes) {
  static const char* const units[] = {"KB", "MB", "GB", "TB", "PB", "EB"};
  if (bytes < 1024) {
    std::string n = std::to_string(bytes);
    // A number below 1024 has at most four digits, so the subtraction can't wrap. The blank after
    // "B" makes it as wide as "KB".
    return std::string(6 - n.size(), ' ') + n + " B ";
  }
  int unit = 0;
  long double value = static_cast<long double>(bytes) / 1024;
  // The limit keeps `unit` inside the table. The largest 64-bit size is about 16 EB, so the last
  // unit is enough.
  while (value >= 1024 && unit < 5) {
    value /= 1024;
    ++unit;
  }
  // One decimal, with the German decimal comma (not the locale's).
  auto tenths = static_cast<std::uint64_t>(value * 10 + 0.5L);
  // Rounding comes after the choice of the unit: 1048575 bytes are 1023.999 KB, giving 10240
  // tenths and "1024,0 KB" rather than "1,0 MB".
  std::string n = std::to_string(tenths / 10) + "," + std::to_string(tenths % 10);
  // "1024,0" is the longest number possible, six characters, so the result keeps its 9 columns.
  return std::string(n.size() < 6 ? 6 - n.size() : 0, ' ') + n + " " + units[unit];
}

SystemInformation currentSystemInformation(std::size_t appointmentFiles, std::size_t calendars, Point screenSize) {
  SystemInformation info;
  info.appointmentFiles = appointmentFiles;
  info.calendars = calendars;
  info.host = platform::hostFacts();
  info.memoryAvailable = platform::availableMemory();
  info.drive = platform::currentDrive();
  // The disk figures count only when the query succeeds; otherwise their column stays blank.
  info.diskKnown = platform::diskSpaceOfDrive(info.drive, info.disk) == platform::dosOk;
  info.terminal = platform::environmentVariable("TERM").value_or("");
  info.screenSize = screenSize;
  // The order is the precedence of the locale variables in POSIX, where an empty one counts as
  // unset too.
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"})
    if (auto v = platform::environmentVariable(name); v && !v->empty()) {
      info.locale = *v;
      break;
    }
  if (info.locale.empty()) info.locale = "C";
  return info;
}

std::vector<std::string> systemInformationLines(const SystemInformation& info) {
  auto cp = [](const std::string& utf8) { return platform::utf8ToCp437(utf8); };
  std::vector<std::string> lines;
  lines.push_back(std::to_string(info.appointmentFiles) + " geladene Termindateien");
  lines.push_back(std::to_string(info.calendars) + " geladene Kalendarien");

  std::string heading(kInformationLineWidth, kLine);
  place(heading, 2, " Arbeitsspeicher ");
  place(heading, 21, " Auslagerung ");
  // The part is 13 characters long and ends at column 54, so the heading keeps its 56.
  place(heading, 41, std::string(" Laufwerk ") + info.drive + ": ");
  lines.push_back(heading);

  const platform::HostFacts& h = info.host;
  bool swap = h.swapTotal > 0;  // the middle column only when there is swap space
  std::string rows[3];
  // The columns start at 0, 20 and 40. The first two take 9 + 9 = 18 characters, leaving two
  // blanks between; the third takes 7 + 9 = 16 and ends exactly at 56.
  place(rows[0], 0, labelled("Gesamt  :", h.memoryTotal));
  place(rows[1], 0, labelled("Frei    :", info.memoryAvailable));
  place(rows[2], 0, labelled("Molvenda:", h.residentBytes));
  place(rows[0], 20, labelled("Gesamt  :", h.swapTotal, swap));
  place(rows[1], 20, labelled("Frei    :", h.swapFree, swap));
  place(rows[2], 20, labelled("Molvenda:", h.swappedBytes, swap));
  place(rows[0], 40, labelled("Gesamt:", info.disk.totalBytes, info.diskKnown));
  place(rows[1], 40, labelled("Frei  :", info.disk.freeBytes, info.diskKnown));
  for (std::string& r : rows) {
    while (!r.empty() && r.back() == ' ') r.pop_back();
    lines.push_back(r);
  }

  std::string terminal = info.terminal.empty() ? std::string("unbekannt") : info.terminal;
  lines.push_back(cut("Rechnertyp: " + cp(h.machine) + "  Terminal: " + terminal + ", " +
                          std::to_string(info.screenSize.x) + " x " + std::to_string(info.screenSize.y),
                      kInformationLineWidth));
  std::string system = cp(h.operatingSystem);
  // The kernel is left out when it would only repeat the system's name.
  if (!h.kernel.empty() && h.kernel != h.operatingSystem) system += "   " + cp(h.kernel);
  lines.push_back(cut(system, kInformationLineWidth));
  std::string processor = "Prozessor: ";
  // A count of 0 means the number is unknown, and only the name is shown.
  if (h.processorCount > 0) processor += std::to_string(h.processorCount) + " x ";
  processor += cp(h.processor);
  lines.push_back(cut(processor, kInformationLineWidth));
  // From column 2 of the dialog, 43 characters reach to column 44; the button starts at 46. This
  // is the tenth line and so shares row 10 with it.
  lines.push_back(cut("Sprache: " + info.locale, kLastLineWidth));
  return lines;
}

void showSystemInformation(const SystemInformation& info) {
  Dialog dialog(Rect(0, 0, 60, 13), "Systeminformationen");
  dialog.options |= ofCentered;
  std::vector<std::string> lines = systemInformationLines(info);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    int y = 1 + static_cast<int>(i);
    dialog.insert(std::make_unique<StaticText>(Rect(2, y, 2 + kInformationLineWidth, y + 1), lines[i]));
  }
  auto ok = okButton(Rect(46, 10, 56, 12));
  ok->helpCtx = hcSystemInformationOk;
  // The help context has to be set before this, as the move leaves `ok` empty.
  dialog.insert(std::move(ok))->select();
  runDialog(dialog);
}

}  // namespace tools
