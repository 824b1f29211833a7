// Appointment storage: adding 100,000 appointments with their keys, rebuilding the
// index of a 100,000-record file, walking all keys in order, and a findKey whose
// pages are cached.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <random>
#include <string>

#include "../support/bench_drive.h"
#include "common/prompter.h"
#include "platform/dos_names.h"
#include "storage/appointment_file.h"
#include "storage/btree_index.h"
#include "storage/file_settings.h"
#include "storage/storage_status.h"

namespace {

using namespace storage;

// Times the storage calls on appointments drawn from a fixed seed. fill writes such a file record
// by record, and BM_AddAppointments times just that on ADD.TQ7. The other benchmarks share
// FULL.TQ7 and its index FULL.TDX, which filledFile makes on its first call only; each calls it
// before its timed loop, so it can also run alone. All files lie on the one drive that drive()
// returns.
constexpr int appointments = 100000;

// One drive for the whole run, the current directory on it.
BenchDrive& drive() {
  static BenchDrive d;
  static const bool entered = [] {
    std::error_code ec;
    std::filesystem::current_path(d.host(), ec);
    return !ec;
  }();
  (void)entered;
  return d;
}

// Draws day, hour and quarter hour in that order, since a braced list is evaluated from left to
// right. 3,651 days, 15 hours and 4 quarters allow 219,060 keys, so 100,000 draws contain many
// equal ones and the index has to hold duplicates.
AppointmentRecord randomAppointment(std::mt19937& rng, int i) {
  AppointmentRecord r;
  r.key = {6, 2459000 + std::uniform_int_distribution<int>(0, 3650)(rng),
           static_cast<std::uint8_t>(std::uniform_int_distribution<int>(6, 20)(rng)),
           static_cast<std::uint8_t>(std::uniform_int_distribution<int>(0, 3)(rng) * 15)};
  r.text = "Termin Nummer " + std::to_string(i);
  r.duration = 30;
  return r;
}

// Fills a new file with 100,000 random appointments.
void fill(const std::string& name) {
  AppointmentFile f;
  std::filesystem::remove(drive().host() + "/" + name);
  openAppointmentFile(f, drive().dos(name), false, false);
  std::mt19937 rng(42);
  for (int i = 0; i < appointments; ++i) {
    AppointmentRecord r = randomAppointment(rng, i);
    std::int32_t n = 0;
    // The record goes in first, because the key is entered together with the record's number n.
    addAppointmentRecord(f, n, r);
    addAppointmentKey(f, n, r.key);
  }
  commitAppointmentFile(f, true);
}

const std::string& filledFile() {
  static const std::string name = [] {
    fill("FULL.TQ7");
    return std::string("FULL.TQ7");
  }();
  return name;
}

void BM_AddAppointments(benchmark::State& state) {
  for (auto _ : state) fill("ADD.TQ7");
  state.SetItemsProcessed(state.iterations() * appointments);
}
BENCHMARK(BM_AddAppointments)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RebuildIndex(benchmark::State& state) {
  AppointmentFile f;
  // Only the two names are set; f is not opened before rebuildIndex gets it.
  f.dataName = drive().dos(filledFile());
  f.indexName = drive().dos("FULL.TDX");
  for (auto _ : state) {
    if (!rebuildIndex(f)) state.SkipWithError("rebuild failed");
  }
  state.SetItemsProcessed(state.iterations() * appointments);
}
BENCHMARK(BM_RebuildIndex)->Unit(benchmark::kMillisecond)->Iterations(5);

// Opening a properly closed 100,000-record file: index check and the two copies.
void BM_OpenFile(benchmark::State& state) {
  filledFile();
  for (auto _ : state) {
    AppointmentFile f;
    if (!openAppointmentFile(f, drive().dos(filledFile()), false, false)) state.SkipWithError("open failed");
    commitAppointmentFile(f, true);
  }
}
BENCHMARK(BM_OpenFile)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_WalkAllKeys(benchmark::State& state) {
  filledFile();
  IndexFile index;
  openIndex(index, drive().dos("FULL.TDX"), 6, true);
  std::int64_t seen = 0;
  for (auto _ : state) {
    // Puts the walk back to the first key for each iteration. The end shows in the shared
    // resultOk, so nothing may change it between nextKey and the loop's test. Equal keys count
    // singly: two iterations must see 200,000.
    index.depth = 0;
    std::int32_t ref = 0;
    std::string key;
    for (nextKey(index, ref, key); resultOk; nextKey(index, ref, key)) ++seen;
  }
  if (seen != state.iterations() * appointments) state.SkipWithError("walk missed keys");
  state.SetItemsProcessed(seen);
}
BENCHMARK(BM_WalkAllKeys)->Unit(benchmark::kMillisecond);

void BM_FindKeyCached(benchmark::State& state) {
  filledFile();
  IndexFile index;
  openIndex(index, drive().dos("FULL.TDX"), 6, true);
  std::string probe = AppointmentKey{6, 2460000, 12, 0}.indexKey();
  std::int32_t ref = 0;
  for (auto _ : state) {
    // A fresh copy for each search, so whatever findKey does to key cannot alter the next one.
    std::string key = probe;
    findKey(index, ref, key);
    benchmark::DoNotOptimize(ref);
  }
}
BENCHMARK(BM_FindKeyCached);

void BM_FindKeyRandom(benchmark::State& state) {
  filledFile();
  IndexFile index;
  openIndex(index, drive().dos("FULL.TDX"), 6, true);
  std::mt19937 rng(7);
  std::int32_t ref = 0;
  for (auto _ : state) {
    // Drawing the day and building the key are part of the measured time. Not every day has an
    // appointment at 12:00 and ref is not checked, so hits and misses mix.
    std::string key = AppointmentKey{6, 2459000 + std::uniform_int_distribution<int>(0, 3650)(rng), 12, 0}.indexKey();
    findKey(index, ref, key);
    benchmark::DoNotOptimize(ref);
  }
}
BENCHMARK(BM_FindKeyRandom);

}  // namespace

BENCHMARK_MAIN();
