// The watcher over a file of 100,000 appointments: its CPU time over a whole day
// (the file read, every reminder of the day given, the state written after each
// wake), and how soon a file replaced under it is noticed (from the rename to the
// reminder of an appointment only the new file holds).
#include <benchmark/benchmark.h>

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "../support/bench_drive.h"
#include "appointments/appointment.h"
#include "appointments/appointment_store.h"
#include "calendar/calendar_set.h"
#include "platform/dos_names.h"
#include "reminders/reminder_source.h"
#include "reminders/reminder_watcher.h"
#include "storage/appointment_file.h"
#include "storage/storage_status.h"

namespace {

using reminders::Instant;

class BenchClock final : public reminders::Clock {
 public:
  Instant now() const override { return t.load(); }
  std::atomic<Instant> t{0};
};

// One drive for the whole run.
BenchDrive& drive() {
  static BenchDrive d;
  static const bool ready = [] {
    storage::initStorage();
    storage::setCurrentSettings(storage::initialSettings());
    return true;
  }();
  (void)ready;
  return d;
}

// `count` appointments from `first` on, `perDay` a day at times spread over it, and
// one more at `extraAt` (a moment) when it is not 0.
void makeFile(const std::string& base, calendar::DayNumber first, int count, int perDay, Instant extraAt = 0) {
  storage::AppointmentFile file;
  if (!storage::openAppointmentFile(file, drive().dos(base + ".TQ7"), false, false) || !storage::ensureFilesOpen(file))
    std::abort();
  for (int i = 0; i < count; ++i) {
    appointments::Appointment a = appointments::newAppointment(&file);
    const int minute = (i % perDay) * (24 * 60 / perDay) + 7;
    a.record.key = {6, first + i / perDay, static_cast<std::uint8_t>(minute / 60), static_cast<std::uint8_t>(minute % 60)};
    a.record.text = "Termin " + std::to_string(i) + " um %ZEIT";
    if (i % 8 == 0) a.record.previewDays = static_cast<std::int16_t>(1 + i % 5);
    a.editState = appointments::esKeyChanged;
    if (!appointments::storeAppointment(a, file)) std::abort();
  }
  if (extraAt != 0) {
    const std::time_t t = static_cast<std::time_t>(extraAt);
    std::tm local{};
    ::localtime_r(&t, &local);
    appointments::Appointment a = appointments::newAppointment(&file);
    a.record.key = {6, reminders::localDay(extraAt), static_cast<std::uint8_t>(local.tm_hour),
                    static_cast<std::uint8_t>(local.tm_min)};
    a.record.text = base;
    a.editState = appointments::esKeyChanged;
    if (!appointments::storeAppointment(a, file)) std::abort();
  }
  file.changed = true;
  storage::commitWithoutQuestion(file);
}

const calendar::DayNumber firstDay = 2461100;  // March 2026

reminders::WatcherSettings settingsFor(const std::string& base, const reminders::Clock& clock, std::atomic<int>& given) {
  reminders::WatcherSettings s;
  reminders::WatchedFile file{drive().dos(base + ".TQ7"), drive().host() + "/" + base + ".TQ7"};
  s.files = {file.hostPath};
  s.plan.leads = {60, 10};
  s.statePath = drive().host() + "/state/" + base + ".state";
  static const calendar::CalendarSet noCalendars;
  s.read = [file, &clock](const std::string&, std::vector<reminders::WatchedAppointment>& into) {
    return reminders::readWatchedFile(file, reminders::localDay(clock.now()), noCalendars, into);
  };
  s.give = [&given](const reminders::ReminderFacts& f) {
    benchmark::DoNotOptimize(reminders::expandArgument("%TERMIN %VOR", f));
    ++given;
  };
  s.report = [](const std::string& m) { std::fprintf(stderr, "%s\n", m.c_str()); };
  return s;
}

// 100,000 appointments, 100 a day over 1,000 days; the day simulated is the tenth.
void BM_WatcherOverADay(benchmark::State& state) {
  static const bool made = (makeFile("GROSS", firstDay, 100'000, 100), true);
  (void)made;
  calendar::CalendarSet calendars;
  for (auto _ : state) {
    std::filesystem::remove_all(drive().host() + "/state");
    BenchClock clock;
    std::atomic<int> given{0};
    const Instant start = reminders::dayStart(firstDay + 10);
    const Instant end = reminders::dayStart(firstDay + 11);
    clock.t = start;
    reminders::ReminderWatcher w(clock, calendars, settingsFor("GROSS", clock, given));
    int wakes = 0;
    for (;;) {
      w.turn();
      ++wakes;
      const auto next = w.nextDue();
      if (!next || *next >= end) break;
      clock.t = *next;
    }
    state.counters["wakes"] = wakes;
    state.counters["reminders"] = given.load();
  }
}
BENCHMARK(BM_WatcherOverADay)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->Iterations(3);

// The watcher sleeping in its poll on the system clock; the file is replaced by one
// that also holds an appointment five minutes ahead (due at once with the lead of
// ten minutes), and the time until that reminder is given is measured.
void BM_ChangeNoticed(benchmark::State& state) {
  constexpr int rounds = 10;
  const reminders::SystemClock system;
  const calendar::DayNumber tomorrow = reminders::localDay(system.now()) + 1;
  static const bool made = [&] {
    makeFile("KLEIN", tomorrow, 50, 5);
    for (int r = 0; r < rounds; ++r) makeFile("NEU" + std::to_string(r), tomorrow, 50, 5, system.now() + 5 * 60);
    return true;
  }();
  (void)made;
  calendar::CalendarSet calendars;
  std::atomic<int> given{0};
  reminders::ReminderWatcher w(system, calendars, settingsFor("KLEIN", system, given));
  std::atomic<bool> started{false};
  pthread_t watcherThread{};
  std::thread thread([&] {
    watcherThread = ::pthread_self();
    started = true;
    w.run();
  });
  while (!started) std::this_thread::yield();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  int r = 0;
  for (auto _ : state) {
    const int before = given.load();
    const std::string from = drive().host() + "/NEU" + std::to_string(r % rounds);
    const std::string to = drive().host() + "/KLEIN";
    std::filesystem::copy_file(from + ".TQ7", to + ".NEW", std::filesystem::copy_options::overwrite_existing);
    std::filesystem::copy_file(from + ".TDX", to + ".TDN", std::filesystem::copy_options::overwrite_existing);
    const auto began = std::chrono::steady_clock::now();
    std::filesystem::rename(to + ".TDN", to + ".TDX");
    std::filesystem::rename(to + ".NEW", to + ".TQ7");
    while (given.load() == before) std::this_thread::sleep_for(std::chrono::microseconds(200));
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count());
    ++r;
  }
  ::pthread_kill(watcherThread, SIGTERM);
  thread.join();
}
BENCHMARK(BM_ChangeNoticed)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
