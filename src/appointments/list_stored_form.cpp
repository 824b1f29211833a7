/*
 * Turns the settings of an appointment list into a fixed-width byte form and back, and rebuilds
 * the list from them. The entries themselves are not stored: only the name of the file, the period
 * and the search pattern are, and restoring loads the matching entries again, so marks are lost.
 * Writing appends the fields in order while reading takes them from fixed offsets, so a change to
 * one side has to be made on the other as well. Numbers are stored with the low byte first.
 */
#include "appointments/list_stored_form.h"

#include <algorithm>

#include "appointments/appointment_store.h"
#include "appointments/loaded_files.h"
#include "platform/dos_file.h"

namespace appointments {

namespace {

constexpr std::size_t storedNameLength = 79;

void put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v & 0xFF));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void put32(std::vector<std::uint8_t>& out, std::int32_t value) {
  auto v = static_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF));
}

// Takes capacity + 1 bytes whatever the text: a length byte, the characters and zeros as filling.
// Longer text is cut without notice, and the capacity may not exceed 255 because the length has
// one byte.
void putString(std::vector<std::uint8_t>& out, const std::string& s, std::size_t capacity) {
  std::size_t n = std::min(s.size(), capacity);
  out.push_back(static_cast<std::uint8_t>(n));
  for (std::size_t i = 0; i < capacity; ++i) out.push_back(i < n ? static_cast<std::uint8_t>(s[i]) : 0);
}

// The readers do not check the range; readListFields tests the whole size once before using them.
std::uint16_t get16(std::span<const std::uint8_t> in, std::size_t at) {
  return static_cast<std::uint16_t>(in[at] | (in[at + 1] << 8));
}

std::int32_t get32(std::span<const std::uint8_t> in, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | in[at + static_cast<std::size_t>(i)];
  return static_cast<std::int32_t>(v);
}

std::string getString(std::span<const std::uint8_t> in, std::size_t at, std::size_t capacity) {
  // A damaged length byte is held to the field's capacity, so reading does not run into the next
  // field.
  std::size_t n = std::min<std::size_t>(in[at], capacity);
  return std::string(reinterpret_cast<const char*>(in.data() + at + 1), n);
}

}  // namespace

ListStoredForm ListStoredForm::of(const AppointmentList& list) {
  ListStoredForm f;
  f.capacity = list.capacity;
  f.growth = list.growth;
  f.textPattern = list.textPattern;
  f.fromDay = list.fromDay;
  f.toDay = list.toDay;
  f.ignoreCase = list.ignoreCase;
  f.withPreview = list.withPreview;
  f.previewDays = list.previewDays;
  f.withPast = list.withPast;
  if (list.file != nullptr) f.dataName = list.file->dataName;
  return f;
}

void writeListFields(const ListStoredForm& form, std::vector<std::uint8_t>& out) {
  put16(out, form.capacity);
  put16(out, form.growth);
  out.push_back(form.equalElements ? 1 : 0);
  putString(out, form.textPattern, 255);
  put32(out, form.fromDay);
  put32(out, form.toDay);
  out.push_back(form.ignoreCase ? 1 : 0);
  out.push_back(form.withPreview ? 1 : 0);
  // A negative number survives the unsigned form: -1 is written as 65535 and becomes -1 again
  // through the int16_t cast on reading.
  put16(out, static_cast<std::uint16_t>(form.previewDays));
  out.push_back(form.withPast ? 1 : 0);
  putString(out, form.dataName, storedNameLength);
}

std::optional<ListStoredForm> readListFields(std::span<const std::uint8_t> in) {
  if (in.size() < listStoredSize) return std::nullopt;
  ListStoredForm f;
  f.capacity = get16(in, 0);
  f.growth = get16(in, 2);
  f.equalElements = in[4] != 0;
  f.textPattern = getString(in, 5, 255);
  // The pattern field starts at 5 and takes 1 + 255 bytes, so the period begins at 261.
  f.fromDay = get32(in, 261);
  f.toDay = get32(in, 265);
  f.ignoreCase = in[269] != 0;
  f.withPreview = in[270] != 0;
  f.previewDays = static_cast<std::int16_t>(get16(in, 271));
  f.withPast = in[273] != 0;
  f.dataName = getString(in, 274, storedNameLength);
  return f;
}

bool restoreList(const ListStoredForm& form, AppointmentList& list) {
  // The list is emptied first, so after a failure it holds the restored settings but none of its
  // former entries.
  list.clear();
  list.capacity = form.capacity;
  list.growth = form.growth;
  list.withPreview = form.withPreview;
  list.previewDays = form.previewDays;
  list.withPast = form.withPast;
  // A name that fills the whole field may have been cut when it was stored (an
  // absolute name can be longer): it is taken only when it names a file that is
  // there, so that a cut name never asks to make a new, empty file.
  if (form.dataName.size() >= storedNameLength && loadedFiles().find(form.dataName) == nullptr &&
      !platform::isExistingFile(form.dataName))
    return false;
  list.file = loadedFiles().findOrOpenFile(form.dataName);
  if (list.file == nullptr) return false;
  // Period and pattern are handed over as arguments and not set above; the result of loading is
  // the result of the restore.
  return loadPeriod(list, form.fromDay, form.toDay, form.textPattern, form.ignoreCase);
}

}  // namespace appointments
