#include "reminders/reminder_watcher.h"

#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/signalfd.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <set>

#include "common/file_error.h"
#include "platform/cp437.h"
#include "platform/dos_file.h"
#include "platform/dos_names.h"

namespace reminders {

namespace {

std::string directoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

// The name without directory and extension, in upper case: the data file and its
// index share it.
std::string stemOf(std::string_view name) {
  if (const std::size_t slash = name.rfind('/'); slash != std::string_view::npos) name.remove_prefix(slash + 1);
  if (const std::size_t dot = name.rfind('.'); dot != std::string_view::npos && dot > 0) name = name.substr(0, dot);
  std::string stem(name);
  for (char& c : stem)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return stem;
}

std::string errorText(int error) { return common::fileErrorText(platform::dosErrorOf(error)); }

// Closes a descriptor at the end of a scope.
struct Descriptor {
  int fd = -1;
  explicit Descriptor(int f) : fd(f) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

// SIGTERM and SIGINT blocked while the watcher waits (they arrive on its signal
// descriptor), the mask before restored afterwards.
struct BlockedSignals {
  sigset_t before{};
  sigset_t set{};
  BlockedSignals() {
    ::sigemptyset(&set);
    ::sigaddset(&set, SIGTERM);
    ::sigaddset(&set, SIGINT);
    ::sigprocmask(SIG_BLOCK, &set, &before);
  }
  BlockedSignals(const BlockedSignals&) = delete;
  BlockedSignals& operator=(const BlockedSignals&) = delete;
  ~BlockedSignals() { ::sigprocmask(SIG_SETMASK, &before, nullptr); }
};

constexpr Instant backstop = 60 * 60;    // seconds: the longest sleep without a look at the clock
constexpr int settleMs = 100;            // a change of the files is read when they have been quiet so long

}  // namespace

ReminderWatcher::ReminderWatcher(const Clock& clock, const calendar::CalendarSet& calendars, WatcherSettings settings)
    : clock_(clock), calendars_(calendars), settings_(std::move(settings)) {}

void ReminderWatcher::reportOnce(const std::string& key, const std::string& message) {
  if (reported_.contains(key)) return;
  reported_[key] = true;
  if (settings_.report) settings_.report(message);
}

int ReminderWatcher::readFiles() {
  changed_ = false;
  forgetLocalTimes();  // the zone may have changed since
  int unread = 0;
  for (const std::string& file : settings_.files) {
    std::vector<WatchedAppointment> appointments;
    if (settings_.read && settings_.read(file, appointments))
      read_[file] = std::move(appointments);
    else
      ++unread;
  }
  std::vector<WatchedAppointment> all;
  for (const auto& [file, appointments] : read_) all.insert(all.end(), appointments.begin(), appointments.end());
  plan_.set(std::move(all), settings_.plan);
  return unread;
}

void ReminderWatcher::loadState() {
  if (settings_.statePath.empty()) return;
  switch (loadStateFile(settings_.statePath, state_)) {
    case StateFileResult::read:
    case StateFileResult::absent:
      clearReport("state-read");
      break;
    case StateFileResult::damaged:
      rewrite_ = true;  // written anew, whole, at the end of this turn
      if (settings_.report)
        settings_.report(std::string("Datei ") + settings_.statePath +
                         std::string(": beschädigt, die unlesbaren Einträge werden verworfen!"_cp));
      break;
    case StateFileResult::unreadable:
      reportOnce("state-read", std::string("Datei ") + settings_.statePath + ": " + errorText(errno) + "!");
      break;
  }
}

void ReminderWatcher::saveState() {
  if (settings_.statePath.empty()) return;
  if (saveStateFile(settings_.statePath, state_)) {
    clearReport("state-write");
    return;
  }
  reportOnce("state-write", std::string("Datei ") + settings_.statePath + ": " + errorText(errno) +
                                std::string("! Die gegebenen Erinnerungen werden nur bis zum Ende gemerkt."_cp));
}

TurnResult ReminderWatcher::turn() {
  const calendar::DayNumber today = localDay(clock_.now());
  if (today != readOnDay_) changed_ = true;
  readOnDay_ = today;
  const int unread = changed_ ? readFiles() : 0;
  loadState();  // what another watcher on the same state gave meanwhile
  const Instant now = clock_.now();
  const std::size_t before = state_.size();
  state_.prune(now);
  const bool pruned = state_.size() != before;
  const DueNow due = plan_.takeDue(now, state_);
  // Entered before it is given: a reminder is rather lost to a crash (and reported
  // by the command) than given twice.
  if (pruned || rewrite_ || !due.given.empty() || due.skipped > 0) saveState();
  rewrite_ = false;
  if (due.skipped > 0 && settings_.report)
    settings_.report(std::to_string(due.skipped) +
                     (due.skipped == 1 ? std::string(" Erinnerung war älter als einen Tag und wurde übergangen."_cp)
                                       : std::string(" Erinnerungen waren älter als einen Tag und wurden übergangen."_cp)));
  for (const GivenReminder& g : due.given) {
    const ReminderFacts facts{plan_.appointment(g.reminder), g, now, calendars_};
    if (settings_.give) settings_.give(facts);
  }
  return {static_cast<int>(due.given.size()), due.skipped, unread};
}

std::optional<Instant> ReminderWatcher::nextDue() const {
  const Instant now = clock_.now();
  const Instant tomorrow = dayStart(localDay(now) + 1);
  const std::optional<Instant> next = plan_.nextDue(now, state_);
  return next && *next < tomorrow ? *next : tomorrow;
}

int ReminderWatcher::run() {
  BlockedSignals blocked;
  Descriptor signals(::signalfd(-1, &blocked.set, SFD_CLOEXEC | SFD_NONBLOCK));
  Descriptor changes(::inotify_init1(IN_CLOEXEC | IN_NONBLOCK));
  Descriptor timer(::timerfd_create(CLOCK_REALTIME, TFD_CLOEXEC | TFD_NONBLOCK));
  if (signals.fd < 0 || changes.fd < 0 || timer.fd < 0) {
    if (settings_.report) settings_.report(std::string("Warten nicht möglich: "_cp) + std::strerror(errno));
    return 2;
  }
  std::set<std::string> stems;
  std::set<std::string> directories;
  for (const std::string& file : settings_.files) {
    stems.insert(stemOf(file));
    directories.insert(directoryOf(file));
  }
  for (const std::string& directory : directories) {
    // IN_MODIFY too: the full-screen program keeps its files open while it runs and
    // writes into them, so no close tells of an appointment entered there.
    constexpr std::uint32_t events =
        IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_CREATE | IN_DELETE;
    if (::inotify_add_watch(changes.fd, directory.c_str(), events) < 0 && settings_.report)
      settings_.report(std::string("Verzeichnis ") + directory + ": " + errorText(errno) +
                       std::string("! Änderungen darin werden nicht bemerkt."_cp));
  }
  // The system's time zone is changed by replacing /etc/localtime; added to what /etc
  // is watched for should a watched file live there.
  const int zoneWatch = ::inotify_add_watch(changes.fd, "/etc", IN_CREATE | IN_MOVED_TO | IN_DELETE | IN_MASK_ADD);

  bool settling = false;  // a change seen, read when the files are quiet
  for (;;) {
    if (!settling) turn();
    const Instant now = clock_.now();
    const std::optional<Instant> next = nextDue();
    // The timer on the wall clock: a jump of the clock cancels it and wakes the watcher.
    itimerspec at{};
    at.it_value.tv_sec = static_cast<time_t>(next ? *next : now + backstop);
    ::timerfd_settime(timer.fd, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &at, nullptr);
    // The poll's own limit, from the same clock: a backstop should the timer not fire.
    Instant wait = std::clamp<Instant>((next ? *next - now : backstop) + 1, 1, backstop);
    int timeoutMs = settling ? settleMs : static_cast<int>(wait * 1000);

    pollfd fds[3] = {{signals.fd, POLLIN, 0}, {changes.fd, POLLIN, 0}, {timer.fd, POLLIN, 0}};
    const int ready = ::poll(fds, 3, timeoutMs);
    if (ready < 0 && errno != EINTR) {
      if (settings_.report) settings_.report(std::string("Warten nicht möglich: "_cp) + std::strerror(errno));
      return 2;
    }
    if (ready > 0 && (fds[0].revents & POLLIN)) {
      signalfd_siginfo info{};
      if (::read(signals.fd, &info, sizeof info) == static_cast<ssize_t>(sizeof info)) return 0;
    }
    if (ready > 0 && (fds[2].revents & POLLIN)) {
      // Due, or ECANCELED when the clock jumped: either way the next turn looks afresh.
      // A jump may come with a new time zone: the plan is made again.
      std::uint64_t expirations = 0;
      if (::read(timer.fd, &expirations, sizeof expirations) < 0 && errno == ECANCELED) filesChanged();
    }
    bool seen = false;
    if (ready > 0 && (fds[1].revents & POLLIN)) {
      alignas(inotify_event) char buffer[16384];
      for (;;) {
        const ssize_t got = ::read(changes.fd, buffer, sizeof buffer);
        if (got <= 0) break;
        for (ssize_t offset = 0; offset < got;) {
          const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
          if (event->len > 0 && stems.contains(stemOf(event->name))) seen = true;
          if (event->len > 0 && event->wd == zoneWatch && std::strcmp(event->name, "localtime") == 0) seen = true;
          if (event->mask & IN_Q_OVERFLOW) seen = true;
          offset += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
      }
    }
    // A change is read once the files have been quiet for a moment: the program
    // writes the data file and its index one after the other.
    if (seen) filesChanged();
    settling = seen;
  }
}

}  // namespace reminders
