// Notes on a temporary drive: the first free number in a notes directory of N notes
// (one look at the directory), numbers taken in a row as an import takes them, and
// reading and writing a note as big as the editor holds.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <vector>

#include "notes/note_file.h"
#include "notes/orphan_notes.h"
#include "../support/bench_drive.h"

namespace {

// A notes directory with the notes 1 ... n.
std::string makeNotes(const BenchDrive& drive, int n) {
  std::filesystem::create_directories(drive.host() + "/PRIVAT");
  for (int i = 1; i <= n; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "/PRIVAT/%08d.NTZ", i);
    std::ofstream(drive.host() + name, std::ios::binary) << "Notiz\x1A";
  }
  return drive.dos("PRIVAT\\");
}

void BM_FirstFreeNoteNumber(benchmark::State& state) {
  BenchDrive drive;
  const std::string dir = makeNotes(drive, static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(notes::firstFreeNoteNumber(dir));
}
BENCHMARK(BM_FirstFreeNoteNumber)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// 1000 numbers in a row from a directory of 10,000 notes.
void BM_TakeThousandFreeNumbers(benchmark::State& state) {
  BenchDrive drive;
  const std::string dir = makeNotes(drive, 10000);
  for (auto _ : state) {
    notes::FreeNoteNumbers free(dir);
    for (int i = 0; i < 1000; ++i) benchmark::DoNotOptimize(free.take());
  }
}
BENCHMARK(BM_TakeThousandFreeNumbers)->Unit(benchmark::kMillisecond);

void BM_ReadFullNote(benchmark::State& state) {
  BenchDrive drive;
  makeNotes(drive, 0);
  std::ofstream(drive.host() + "/PRIVAT/00000001.NTZ", std::ios::binary) << std::string(65520, 'x') << '\x1A';
  const std::string name = drive.dos("PRIVAT\\00000001.NTZ");
  std::string text;
  for (auto _ : state) benchmark::DoNotOptimize(notes::readNoteFile(name, 65520, false, text));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 65521);
}
BENCHMARK(BM_ReadFullNote)->Unit(benchmark::kMicrosecond);

// Written whole through a temporary file that is flushed to the disk and renamed.
void BM_WriteFullNote(benchmark::State& state) {
  BenchDrive drive;
  makeNotes(drive, 0);
  const std::string name = drive.dos("PRIVAT\\00000001.NTZ");
  const std::string text(65520, 'x');
  for (auto _ : state) benchmark::DoNotOptimize(notes::writeNoteFile(name, text));
}
BENCHMARK(BM_WriteFullNote)->Unit(benchmark::kMicrosecond);

// Half of 2,000 notes unused: the directory is made again outside the timing.
void BM_DeleteOrphanNotes(benchmark::State& state) {
  BenchDrive drive;
  std::vector<std::int32_t> used;
  for (int i = 2; i <= 2000; i += 2) used.push_back(i);
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove_all(drive.host() + "/PRIVAT");
    makeNotes(drive, 2000);
    state.ResumeTiming();
    benchmark::DoNotOptimize(notes::deleteOrphanNotes(std::span<const std::int32_t>(used), drive.dos("PRIVAT.TQ7")));
  }
}
BENCHMARK(BM_DeleteOrphanNotes)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
