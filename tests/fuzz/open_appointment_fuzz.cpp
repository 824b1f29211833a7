// libFuzzer target over the opening of an appointment file for changes, as the windows
// load one: the input (appointment_input.h) is opened and walked whole through its
// index; today's list is built after the automatic transfer of past recurring
// appointments to their next dates; the whole file is planned a month ahead; one
// appointment is added, one moved and one deleted; the file is packed (flag bit 2);
// and the changes are kept or discarded (flag bit 0). Whatever the bytes:
// - a walk hands out every record once, in key order, and ends;
// - discarding brings the data file back byte for byte as the opening left it;
// - a kept file opens again, with an index it trusts, and holds the appointment added;
// - nothing is left beside the file but its ".BAK".
// Built only with clang and -DMOLVENDA_FUZZ=ON; not part of the test run.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "appointment_input.h"
#include "appointments/appointment_store.h"
#include "appointments/expand_recurrence.h"
#include "appointments/today_list.h"
#include "storage/btree_index.h"

namespace {

using appointments::Appointment;

// Every record through the index from the first key on; nothing when a read failed.
std::optional<std::vector<Appointment>> walk(storage::AppointmentFile& file, AppointmentFuzzSession& session) {
  if (!storage::ensureFilesOpen(file)) return std::nullopt;
  std::vector<Appointment> out;
  std::set<std::int32_t> seen;
  std::string key, last;
  std::int32_t ref = 0;
  file.index.depth = 0;
  for (storage::nextKey(file.index, ref, key); storage::resultOk; storage::nextKey(file.index, ref, key)) {
    if (key < last || !seen.insert(ref).second) std::abort();  // out of order, or a record twice
    last = key;
    Appointment a;
    if (!appointments::readStoredAppointment(file, ref, a)) return std::nullopt;
    session.show(a);
    out.push_back(a);
  }
  if (!storage::ioOk) return std::nullopt;
  return out;
}

bool holds(const std::vector<Appointment>& all, const std::string& text) {
  for (const Appointment& a : all)
    if (a.record.text == text) return true;
  return false;
}

const std::string addedText = "Neu eingetragen";

// The changes of a session: the today list with the transfer, planning, an appointment
// added, one moved and one deleted, packing. True when the new one was stored.
bool change(storage::AppointmentFile& file, AppointmentFuzzSession& session, std::uint8_t flags,
            const std::vector<Appointment>& walked) {
  appointments::AppointmentList today;
  today.file = &file;
  appointments::loadTodayList(today, flags >> 3, true, false, (flags & 2) != 0);
  for (std::size_t i = 0; i < today.size(); ++i) session.show(today.at(i));

  appointments::appointmentHooks().askPlanUntil = [] { return std::optional(fuzzToday + 31); };
  appointments::planAppointments(walked);

  Appointment added = appointments::newAppointment(&file);
  added.record.key = {6, fuzzToday + 2, 9, 30};
  added.record.text = addedText;
  added.record.duration = 30;
  added.editState = appointments::esKeyChanged;
  const bool stored = appointments::storeAppointment(added, file);

  if (!walked.empty()) {
    Appointment moved;
    if (appointments::readStoredAppointment(file, walked.back().recordNumber, moved)) {
      moved.record.key.day = fuzzToday + 3;
      moved.editState = appointments::esKeyChanged;
      appointments::storeAppointment(moved, file);
    }
    Appointment gone;
    if (walked.size() > 1 && appointments::readStoredAppointment(file, walked.front().recordNumber, gone)) {
      gone.editState = appointments::esDelete;
      appointments::storeAppointment(gone, file);
    }
  }
  if (flags & 4) storage::packAppointmentFile(file);
  return stored;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static AppointmentFuzzSession session;
  const FuzzWorkspace& w = FuzzWorkspace::get();
  const AppointmentInput input = session.write(data, size);
  if (input.dataName.empty()) return 0;
  const bool keep = (input.flags & 1) != 0;

  bool opened = false, stored = false;
  std::vector<std::uint8_t> opening;  // the data file as the opening left it (converted, mended)
  {
    storage::AppointmentFile file;
    if (storage::openAppointmentFile(file, input.dataName, false, false)) {
      opened = true;
      opening = w.read("F.TQ7");
      if (std::optional<std::vector<Appointment>> walked = walk(file, session))
        stored = change(file, session, input.flags, *walked);
      storage::commitAppointmentFile(file, keep);
    }
  }

  for (const std::string& n : w.names())
    if (n != "F.TQ7" && n != "F.TDX" && n != "F.BAK") std::abort();  // a work file left behind
  if (opened && !keep && w.read("F.TQ7") != opening) std::abort();  // discarded, yet changed

  if (opened && keep && stored) {
    platform::FileTime dataTime, indexTime;
    platform::getFileTime(w.dos("F.TQ7"), dataTime);
    platform::getFileTime(w.dos("F.TDX"), indexTime);
    if (!(dataTime == indexTime)) std::abort();  // the index closed with the file would not be trusted
    storage::AppointmentFile again;
    if (!storage::openAppointmentFile(again, input.dataName, false, false)) std::abort();
    std::optional<std::vector<Appointment>> walked = walk(again, session);
    if (!walked || !holds(*walked, addedText)) std::abort();  // what was kept is not there
    storage::commitAppointmentFile(again, false);
  }
  session.clear();
  return 0;
}
