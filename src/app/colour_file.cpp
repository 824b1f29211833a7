/*
 * Converts the colour and mouse settings to and from the fixed byte layout of MV4.COL, and reads
 * and writes that file with messages to the user. The encoder appends the fields in file order,
 * while the decoder picks them from computed offsets, so both must change together. Loading
 * decodes into a copy and hands it over only when the signature matched. Read and write errors go
 * through a dialog that can repeat the attempt.
 */
#include "app/colour_file.h"

#include <algorithm>

#include "common/prompter.h"
#include "platform/cp437.h"
#include "platform/dos_file.h"

namespace app {

namespace {

constexpr std::size_t kPaletteField = 1 + paletteEntries;
constexpr std::size_t kPalettesAt = colourSignatureSize;
constexpr std::size_t kDelayAt = kPalettesAt + 3 * kPaletteField;  // 445
constexpr std::size_t kSwapAt = kDelayAt + 2;
constexpr std::size_t kCommandAt = kSwapAt + 1;
constexpr std::size_t kReservedAt = kCommandAt + 2;
constexpr std::size_t kInfoLineAt = kReservedAt + 2;
// With 37 signature bytes and three palette fields of 136, the later fields start at 445, 447,
// 448, 450 and 452, which makes 453 bytes. A field added or resized stops the build here until
// colourFileSize agrees.
static_assert(kInfoLineAt + 1 == colourFileSize);

void put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v & 0xFF));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

// Low byte first: E9 03 gives 0x03E9, which is 1001. There is no range check, so the caller must
// know that at + 1 lies inside the data.
std::uint16_t get16(std::span<const std::uint8_t> in, std::size_t at) {
  return static_cast<std::uint16_t>(in[at] | (in[at + 1] << 8));
}

}  // namespace

std::vector<std::uint8_t> encodeColourFile(const ColourSettings& s) {
  std::vector<std::uint8_t> out;
  out.reserve(colourFileSize);
  out.push_back(static_cast<std::uint8_t>(colourSignature.size()));
  out.insert(out.end(), colourSignature.begin(), colourSignature.end());
  for (const std::string& palette : s.palettes) {
    out.push_back(static_cast<std::uint8_t>(paletteEntries));
    // Exactly 135 entries are written whatever the palette's length: missing ones become 0 and
    // surplus ones are dropped. Otherwise the fields behind it would leave their offsets.
    for (std::size_t i = 0; i < paletteEntries; ++i)
      out.push_back(i < palette.size() ? static_cast<std::uint8_t>(palette[i]) : 0);
  }
  put16(out, s.doubleClickTicks);
  out.push_back(s.swapButtons ? 1 : 0);
  put16(out, static_cast<std::uint16_t>(s.rightButtonCommand));
  put16(out, s.reserved);
  out.push_back(s.infoLine ? 1 : 0);
  return out;
}

ColourFileRead decodeColourFile(std::span<const std::uint8_t> in, ColourSettings& s) {
  if (in.size() < colourSignatureSize || in[0] != colourSignature.size() ||
      !std::equal(colourSignature.begin(), colourSignature.end(), in.begin() + 1))
    return ColourFileRead::badSignature;
  for (std::size_t p = 0; p < 3; ++p) {
    const std::size_t at = kPalettesAt + p * kPaletteField;
    if (in.size() <= at) return ColourFileRead::cutShort;
    std::string& palette = s.palettes[p];
    // Entries already there are kept, so those the file lacks retain the caller's colours.
    palette.resize(paletteEntries, '\0');
    // A length byte above 135 is capped, so the copy cannot run into the next field.
    const std::size_t stored = std::min<std::size_t>(in[at], paletteEntries);
    // Limits the copy to the bytes the file really has. A file of 100 bytes ends inside the first
    // palette at 37: 100 - 37 - 1 leaves 62 entries to take.
    const std::size_t present = std::min(stored, in.size() - at - 1);
    for (std::size_t i = 0; i < present; ++i) palette[i] = static_cast<char>(in[at + 1 + i]);
    if (in.size() < at + kPaletteField) return ColourFileRead::cutShort;
  }
  // Each check compares the size with the start of the following field, which is the end of the
  // one about to be read. A file of 446 bytes holds half the delay and stops here.
  if (in.size() < kSwapAt) return ColourFileRead::cutShort;
  s.doubleClickTicks = get16(in, kDelayAt);
  if (in.size() < kCommandAt) return ColourFileRead::cutShort;
  s.swapButtons = in[kSwapAt] != 0;
  if (in.size() < kReservedAt) return ColourFileRead::cutShort;
  s.rightButtonCommand = static_cast<std::int16_t>(get16(in, kCommandAt));
  if (in.size() < kInfoLineAt) return ColourFileRead::cutShort;
  s.reserved = get16(in, kReservedAt);
  if (in.size() < colourFileSize) return ColourFileRead::cutShort;
  s.infoLine = in[kInfoLineAt] != 0;
  return ColourFileRead::complete;
}

void loadColourFile(std::string_view dosName, ColourSettings& settings) {
  if (!platform::isExistingFile(dosName)) return;
  // Each attempt starts from a fresh copy of these values, so a retry does not build on what a
  // cut-short attempt already put into settings.
  const ColourSettings before = settings;
  for (;;) {
    std::vector<std::uint8_t> bytes;
    platform::DosError e = platform::readWholeFile(dosName, bytes);
    // The file can disappear after the check above; that counts as a missing file and gives no
    // message.
    if (e == platform::dosFileNotFound) return;
    if (e != platform::dosOk) {
      if (common::prompter().reportFileError(dosName, e) == common::retryAnswer) continue;
      return;
    }
    ColourSettings read = before;
    switch (decodeColourFile(bytes, read)) {
      case ColourFileRead::badSignature:
        common::prompter().showMessage(common::MessageKind::error,
                                       "\x03Ungültige Farbkonfigurationsdatei MV4.COL!"_cp, common::buttonOK);
        return;
      case ColourFileRead::complete:
        settings = read;
        return;
      case ColourFileRead::cutShort:
        // The fields read before the end stay; "retry" reads the file again.
        settings = read;
        if (common::prompter().reportFileError(dosName, platform::dosReadFault) != common::retryAnswer) return;
        // Leaves only the switch; the loop then reads the file again.
        break;
    }
  }
}

bool saveColourFile(std::string_view dosName, const ColourSettings& settings) {
  const std::vector<std::uint8_t> bytes = encodeColourFile(settings);
  // The bytes are encoded once, and a retry repeats just the writing.
  return common::withRetry(dosName, [&] { return platform::writeWholeFile(dosName, bytes); }) == platform::dosOk;
}

}  // namespace app
