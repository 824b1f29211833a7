// libFuzzer target over the reading of an appointment file as the shell reads it
// (--today, --list): the input (appointment_input.h) is opened for reading and walked
// whole, from a day in the middle and backwards; today's list is built twice (the
// first time makes the preview table of the fact cache, the second reads it) with or
// without the past (flag bit 1) and the preview days of flag bits 3 to 7; the whole
// file is listed with a text pattern; every appointment is shown with its placeholders
// filled, its recurrence described and its next dates. Each read goes through
// readThroughSoundIndex. Whatever the bytes: the data file is never written, no copy
// or work file is left beside it, a walk read whole hands out no record twice, and
// both today lists are the same. Built only with clang and -DMOLVENDA_FUZZ=ON; not
// part of the test run.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "appointment_input.h"
#include "appointments/appointment_store.h"
#include "appointments/today_list.h"
#include "common/search_pattern.h"
#include "storage/btree_index.h"

namespace {

// One walk: from `key` forwards (or backwards), every record read.
bool walk(storage::AppointmentFile& file, std::string key, bool backwards) {
  if (!storage::ensureFilesOpen(file)) return false;
  std::set<std::int32_t> seen;
  std::int32_t ref = 0;
  if (backwards) {
    file.index.depth = 0;
    storage::previousKey(file.index, ref, key);
  } else {
    storage::searchKey(file.index, ref, key);
  }
  while (storage::resultOk) {
    storage::AppointmentRecord r;
    if (!storage::readAppointment(file, ref, r)) return false;
    if (!seen.insert(ref).second) std::abort();  // a record handed out twice in a walk read whole
    if (backwards)
      storage::previousKey(file.index, ref, key);
    else
      storage::nextKey(file.index, ref, key);
  }
  return storage::ioOk;
}

// A list as "record number: text" lines, for comparing two readings.
std::vector<std::string> lines(const appointments::AppointmentList& list, AppointmentFuzzSession& session) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < list.size(); ++i) {
    session.show(list.at(i));
    out.push_back(std::to_string(list.at(i).recordNumber) + ": " + list.at(i).record.text);
  }
  return out;
}

struct TodayList {
  bool whole = false;
  std::vector<std::string> lines;
};

TodayList todayList(storage::AppointmentFile& file, AppointmentFuzzSession& session, std::uint8_t flags) {
  appointments::AppointmentList list;
  list.file = &file;
  TodayList out;
  out.whole = storage::readThroughSoundIndex(file, [&] {
    list.clear();
    return appointments::loadTodayList(list, flags >> 3, false, false, (flags & 2) != 0);
  });
  out.lines = lines(list, session);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static AppointmentFuzzSession session;
  const FuzzWorkspace& w = FuzzWorkspace::get();
  const AppointmentInput input = session.write(data, size);
  if (input.dataName.empty()) return 0;
  {
    storage::AppointmentFile file;
    if (storage::openAppointmentFileForReading(file, input.dataName, false)) {
      const std::string middle = storage::AppointmentKey::dayStart(fuzzToday).indexKey();
      for (int n = 0; n < 3; ++n)
        storage::readThroughSoundIndex(file, [&] { return walk(file, n == 1 ? middle : std::string(), n == 2); });

      const TodayList first = todayList(file, session, input.flags);
      const TodayList second = todayList(file, session, input.flags);
      if (first.whole && second.whole && first.lines != second.lines) std::abort();  // the cache's list differs

      appointments::AppointmentList all;
      all.file = &file;
      const std::string pattern = common::compilePattern("*e*", true);
      storage::readThroughSoundIndex(file, [&] {
        all.clear();
        return appointments::loadPeriod(all, 1, appointments::openEndDay - 1, pattern, true);
      });
      (void)lines(all, session);
    }
  }
  if (w.read("F.TQ7") != input.data) std::abort();  // a reader wrote the data file
  for (const std::string& n : w.names())
    if (n != "F.TQ7" && n != "F.TDX") std::abort();  // a copy or work file left behind
  session.clear();
  return 0;
}
