/*
 * Counts the fault points passed and decides at each one whether the call goes ahead, fails or
 * ends the process. Arming starts a fresh state that every point then updates, and the verdict
 * tells the caller how much to write and which error to report. The state is one per process and
 * has no lock.
 */
#include "platform/fault_injection.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>

namespace platform::faults {

namespace {

struct State {
  Plan plan;
  std::uint64_t passed = 0;
  bool fired = false;
  // Outlives the point that set it, so later calls that need room fail until the plan is disarmed
  // or another is armed.
  bool diskFull = false;
  std::vector<Point> log;
};

State& state() {
  static State s;
  return s;
}

bool needsRoom(Step step, bool grows) {
  return step == Step::create || (step == Step::write && grows) || step == Step::makeDirectory;
}

Verdict diskFullAt(Step step, std::size_t bytes, bool halfWritten) {
  Verdict v;
  v.error = ENOSPC;
  v.bytes = halfWritten && step == Step::write ? bytes / 2 : 0;
  return v;
}

}  // namespace

std::string_view nameOf(Step step) {
  switch (step) {
    case Step::create: return "create";
    case Step::write: return "write";
    case Step::truncate: return "truncate";
    case Step::sync: return "sync";
    case Step::setTime: return "setTime";
    case Step::rename: return "rename";
    case Step::remove: return "remove";
    case Step::makeDirectory: return "makeDirectory";
  }
  return "?";
}

void arm(const Plan& plan) {
  State& s = state();
  // Clears the count, log and full disk of an earlier plan, so points count from 1 again.
  s = State{};
  s.plan = plan;
  detail::isArmed = true;
}

void disarm() {
  detail::isArmed = false;
  state().diskFull = false;
}

bool armed() { return detail::isArmed; }

std::uint64_t pointsPassed() { return state().passed; }

const std::vector<Point>& log() { return state().log; }

bool fired() { return state().fired; }

namespace detail {

void killNow() {
  ::kill(::getpid(), SIGKILL);
  for (;;) ::pause();  // SIGKILL cannot be caught: it ends the process before this returns
}

Verdict reached(Step step, std::string_view path, std::size_t bytes, std::string_view target, bool grows) {
  State& s = state();
  ++s.passed;
  if (s.plan.keepLog) s.log.push_back(Point{step, std::string(path), std::string(target), bytes, grows});
  // The count is already at least 1 here, so a plan with point 0 never fires.
  if (s.passed != s.plan.at) {
    if (s.diskFull && needsRoom(step, grows)) return diskFullAt(step, bytes, false);
    return {};
  }
  s.fired = true;
  // A write of one byte has no half to write and is treated like any other call.
  const bool halfWrite = step == Step::write && bytes > 1;
  Verdict v;
  switch (s.plan.outcome) {
    case Outcome::none: break;
    // killNow does not return, so control cannot run on into the next case.
    case Outcome::kill: killNow();
    case Outcome::killHalfWritten:
      if (!halfWrite) killNow();
      // Of 5 bytes the caller writes 2 and then ends the process itself, as the verdict asks.
      v.bytes = bytes / 2;
      v.kill = true;
      break;
    case Outcome::writeFault: v.error = EIO; v.bytes = 0; break;
    case Outcome::diskFull:
      s.diskFull = true;
      v = diskFullAt(step, bytes, false);
      break;
    case Outcome::diskFullHalfWritten:
      s.diskFull = true;
      v = diskFullAt(step, bytes, true);
      break;
  }
  return v;
}

}  // namespace detail

}  // namespace platform::faults
