#include "platform/process.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <functional>

#include "platform/cp437.h"
#include "platform/dos_names.h"

extern char** environ;

namespace platform {
namespace {

std::vector<char*> pointersTo(std::vector<std::string>& strings) {
  std::vector<char*> out;
  for (std::string& s : strings) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

// Resolves the program and its argument vector the one way every caller shares: a
// bare name along the host PATH, a host path as it stands, anything else a DOS name.
struct Invocation {
  std::string path;
  bool bare = false;
  std::vector<std::string> argv, envp;
  bool ownEnvironment = false;
};

DosError invocationOf(std::string_view program, const std::vector<std::string>& arguments,
                      const std::vector<std::string>* environment, Invocation& out) {
  out.bare = program.find_first_of("\\/:") == std::string_view::npos;
  if (program.empty()) return dosFileNotFound;
  if (out.bare || program[0] == '/') {
    out.path = cp437ToHostName(program);  // a bare name or a host path
  } else if (DosError e = hostPathOf(program, out.path); e != dosOk) {
    return e;
  }
  out.argv = {out.path};
  for (const std::string& a : arguments) out.argv.push_back(cp437ToUtf8(a));
  out.ownEnvironment = environment != nullptr;
  if (environment != nullptr)
    for (const std::string& e : *environment) out.envp.push_back(cp437ToUtf8(e));
  return dosOk;
}

// Forks and executes; `inChild` runs in the child before the exec. The child reports a
// failed exec through a pipe that closes on a good one, so the result says whether
// the program started.
DosError spawn(Invocation& call, const std::function<void()>& inChild, pid_t& child) {
  std::vector<char*> argvPointers = pointersTo(call.argv);
  std::vector<char*> envPointers = pointersTo(call.envp);
  char** env = call.ownEnvironment ? envPointers.data() : environ;
  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) return dosErrorOf(errno);
  child = ::fork();
  if (child < 0) {
    int err = errno;
    ::close(report[0]);
    ::close(report[1]);
    return dosErrorOf(err);
  }
  if (child == 0) {
    ::close(report[0]);
    if (inChild) inChild();
    if (call.bare)
      ::execvpe(argvPointers[0], argvPointers.data(), env);
    else
      ::execve(argvPointers[0], argvPointers.data(), env);
    int err = errno;
    ssize_t ignored = ::write(report[1], &err, sizeof err);
    (void)ignored;
    ::_exit(127);
  }
  ::close(report[1]);
  int childErrno = 0;
  ssize_t got;
  do got = ::read(report[0], &childErrno, sizeof childErrno);
  while (got < 0 && errno == EINTR);
  ::close(report[0]);
  if (got != static_cast<ssize_t>(sizeof childErrno)) return dosOk;
  while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
  }
  child = -1;
  return childErrno == ENOENT || childErrno == ENOTDIR ? dosFileNotFound : dosErrorOf(childErrno);
}

int exitCodeOf(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return 0;
}

// In a child about to run another program: every signal at its default and unblocked.
void defaultSignals() {
  for (int s : {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGPIPE, SIGCHLD}) ::signal(s, SIG_DFL);
  sigset_t none;
  ::sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
}

using SteadyClock = std::chrono::steady_clock;

// Reaps the child once it has ended, waiting no later than `until` (sleeping on a
// process descriptor where the system has them, else in short steps). True when it
// ended; status is its wait status.
bool reapBy(pid_t child, SteadyClock::time_point until, int& status) {
  const int descriptor = static_cast<int>(::syscall(SYS_pidfd_open, child, 0));
  bool ended = false;
  for (;;) {
    const pid_t got = ::waitpid(child, &status, WNOHANG);
    if (got == child || (got < 0 && errno != EINTR)) {
      ended = true;
      break;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - SteadyClock::now()).count();
    if (left <= 0) break;
    if (descriptor >= 0) {
      pollfd p{descriptor, POLLIN, 0};
      ::poll(&p, 1, static_cast<int>(std::min<long long>(left, 60'000)));
    } else {
      ::usleep(2000);
    }
  }
  if (descriptor >= 0) ::close(descriptor);
  return ended;
}

}  // namespace

DosError runProgramWithTimeLimit(std::string_view program, const std::vector<std::string>& arguments, int limitMs,
                                 int& exitCode, bool& timedOut) {
  exitCode = 0;
  timedOut = false;
  Invocation call;
  if (DosError e = invocationOf(program, arguments, nullptr, call); e != dosOk) return e;
  pid_t child = -1;
  DosError e = spawn(call, [] {
    ::setpgid(0, 0);
    if (const int input = ::open("/dev/null", O_RDONLY); input >= 0) {
      ::dup2(input, 0);
      if (input != 0) ::close(input);
    }
    defaultSignals();
  }, child);
  if (e != dosOk) return e;
  ::setpgid(child, child);  // also here, so that the group is there before it is signalled
  int status = 0;
  if (!reapBy(child, SteadyClock::now() + std::chrono::milliseconds(std::max(limitMs, 0)), status)) {
    timedOut = true;
    ::kill(-child, SIGTERM);
    if (!reapBy(child, SteadyClock::now() + std::chrono::seconds(1), status)) {
      ::kill(-child, SIGKILL);
      while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
      }
    }
    ::kill(-child, SIGKILL);  // what it started and left behind in its group
  }
  exitCode = exitCodeOf(status);
  return dosOk;
}

DosError runProgram(std::string_view program, const std::vector<std::string>& arguments,
                    const std::vector<std::string>* environment, int& exitCode) {
  exitCode = 0;
  Invocation call;
  if (DosError e = invocationOf(program, arguments, environment, call); e != dosOk) return e;
  // Like system(): while the child runs, Ctrl+C and Ctrl+\ typed at the terminal
  // are the child's business, not ours.
  struct sigaction ignore {}, oldInt {}, oldQuit {};
  ignore.sa_handler = SIG_IGN;
  ::sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGINT, &ignore, &oldInt);
  ::sigaction(SIGQUIT, &ignore, &oldQuit);
  pid_t child = -1;
  DosError e = spawn(call, [] {
    ::signal(SIGINT, SIG_DFL);
    ::signal(SIGQUIT, SIG_DFL);
  }, child);
  int status = 0;
  if (e == dosOk)
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  ::sigaction(SIGINT, &oldInt, nullptr);
  ::sigaction(SIGQUIT, &oldQuit, nullptr);
  if (e != dosOk) return e;
  exitCode = exitCodeOf(status);
  return dosOk;
}

DosError startProgramWithInput(std::string_view program, const std::vector<std::string>& arguments,
                               int outputFd, int errorFd, StartedProgram& started) {
  started = StartedProgram{};
  Invocation call;
  if (DosError e = invocationOf(program, arguments, nullptr, call); e != dosOk) return e;
  int input[2];
  if (::pipe2(input, O_CLOEXEC) != 0) return dosErrorOf(errno);
  pid_t child = -1;
  DosError e = spawn(call, [&] {
    // The program gets the pipe as its standard input, with every signal unblocked
    // and at its default, whatever the caller blocks or ignores around its writes.
    ::dup2(input[0], 0);
    if (outputFd >= 0) ::dup2(outputFd, 1);
    if (errorFd >= 0) ::dup2(errorFd, 2);
    ::signal(SIGPIPE, SIG_DFL);
    sigset_t none;
    ::sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
  }, child);
  ::close(input[0]);
  if (e != dosOk) {
    ::close(input[1]);
    return e;
  }
  started.pid = child;
  started.input = input[1];
  return dosOk;
}

bool waitForProgram(int pid, int timeoutMs, int& exitCode) {
  exitCode = 0;
  using Clock = std::chrono::steady_clock;
  const Clock::time_point until = Clock::now() + std::chrono::milliseconds(timeoutMs);
  int status = 0;
  for (;;) {
    pid_t got = ::waitpid(pid, &status, WNOHANG);
    if (got == pid) {
      exitCode = exitCodeOf(status);
      return true;
    }
    if (got < 0 && errno != EINTR) return true;  // not ours to wait for (any more)
    if (Clock::now() >= until) break;
    ::usleep(2000);
  }
  // It did not end in time: asked to stop, then made to.
  ::kill(pid, SIGTERM);
  const Clock::time_point grace = Clock::now() + std::chrono::seconds(1);
  bool reaped = false;
  while (!reaped && Clock::now() < grace) {
    pid_t got = ::waitpid(pid, &status, WNOHANG);
    if (got == pid || (got < 0 && errno != EINTR))
      reaped = true;
    else
      ::usleep(2000);
  }
  if (!reaped) {
    ::kill(pid, SIGKILL);
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }
  exitCode = exitCodeOf(status);
  return false;
}

}  // namespace platform
