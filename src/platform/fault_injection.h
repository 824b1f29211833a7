// Fault points of the file layer, for tests of what a crash or a failing disk leaves
// behind.
//
// Every call of the file layer that changes what is on disk passes a fault point
// before it acts: a file made (or emptied as it is made), a write, a cut, a sync, a
// time stamp set, a file renamed or deleted, a directory made. (Files that live in
// memory only pass none.) The points are counted from 1 in the order they are passed.
// A test arms a plan, normally in a child process: at the n-th point the process
// kills itself with SIGKILL, or the call fails the way a failing disk makes it fail.
// A full disk stays full: from that point on every call that needs room (a file
// made, a write that makes its file longer, a directory made) fails too, until the
// plan is disarmed (the user made room); writing over bytes a file has needs none. Unarmed, a point costs the test of a flag that is never set.
//
//     platform::faults::arm({.at = 12, .outcome = platform::faults::Outcome::diskFull});
//     ... run the code under test ...
//     platform::faults::disarm();
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace platform::faults {

enum class Step : std::uint8_t { create, write, truncate, sync, setTime, rename, remove, makeDirectory };

// "create", "write", ...: for test output.
std::string_view nameOf(Step step);

enum class Outcome : std::uint8_t {
  none,                 // the points are only counted (and logged when asked)
  kill,                 // SIGKILL before the call does anything
  killHalfWritten,      // a write writes half of its bytes, then SIGKILL; any other call: kill
  writeFault,           // this one call fails with EIO and does nothing
  diskFull,             // the call fails with ENOSPC and does nothing; the disk stays full
  diskFullHalfWritten,  // a write writes half of its bytes, then fails with ENOSPC;
                        // any other call: diskFull; the disk stays full
};

struct Plan {
  std::uint64_t at = 0;  // the point, counted from 1; 0: none
  Outcome outcome = Outcome::none;
  bool keepLog = false;  // remember every point passed (log())
};

struct Point {
  Step step = Step::write;
  std::string path;    // the file's name as the call has it (DOS name; host path of a temporary file)
  std::string target;  // a rename's new name
  std::size_t bytes = 0;  // a write's length
  bool grows = true;      // a write that makes its file longer
};

void arm(const Plan& plan);
// Every call acts normally again; the count and the log stay for inspection.
void disarm();
bool armed();
// The points passed since the plan was armed.
std::uint64_t pointsPassed();
const std::vector<Point>& log();
// True once the plan's fault has happened (the n-th point was reached).
bool fired();

// What the call at a fault point does: write `bytes` of its bytes at most (all when
// not less than its length), then fail with the host error `error` (0: none), or,
// with `kill`, end the process by SIGKILL once they are written.
struct Verdict {
  std::size_t bytes = std::numeric_limits<std::size_t>::max();
  int error = 0;
  bool kill = false;
  bool acts() const { return error == 0 && !kill && bytes == std::numeric_limits<std::size_t>::max(); }
};

namespace detail {
inline constinit bool isArmed = false;
Verdict reached(Step step, std::string_view path, std::size_t bytes, std::string_view target, bool grows);
// Ends the process by SIGKILL.
[[noreturn]] void killNow();
}  // namespace detail

// The fault point the file layer passes before a call that changes the disk.
inline Verdict at(Step step, std::string_view path, std::size_t bytes = 0, std::string_view target = {},
                  bool grows = true) {
  if (!detail::isArmed) [[likely]]
    return {};
  return detail::reached(step, path, bytes, target, grows);
}

}  // namespace platform::faults
