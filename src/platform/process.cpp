#include "platform/process.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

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

}  // namespace

DosError runProgram(std::string_view program, const std::vector<std::string>& arguments,
                    const std::vector<std::string>* environment, int& exitCode) {
  exitCode = 0;
  std::string path;
  bool bare = program.find_first_of("\\/:") == std::string_view::npos;
  if (bare || program[0] == '/') {
    path = cp437ToHostName(program);  // a bare name or a host path
  } else if (DosError e = hostPathOf(program, path); e != dosOk) {
    return e;
  }
  std::vector<std::string> argv{path};
  for (const std::string& a : arguments) argv.push_back(cp437ToUtf8(a));
  std::vector<std::string> envp;
  if (environment != nullptr)
    for (const std::string& e : *environment) envp.push_back(cp437ToUtf8(e));
  std::vector<char*> argvPointers = pointersTo(argv);
  std::vector<char*> envPointers = pointersTo(envp);
  char** env = environment != nullptr ? envPointers.data() : environ;

  // The child reports a failed exec through a pipe that closes on a good one.
  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) return dosErrorOf(errno);
  // Like system(): while the child runs, Ctrl+C and Ctrl+\ typed at the terminal
  // are the child's business, not ours.
  struct sigaction ignore {}, oldInt {}, oldQuit {};
  ignore.sa_handler = SIG_IGN;
  ::sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGINT, &ignore, &oldInt);
  ::sigaction(SIGQUIT, &ignore, &oldQuit);
  auto restoreSignals = [&] {
    ::sigaction(SIGINT, &oldInt, nullptr);
    ::sigaction(SIGQUIT, &oldQuit, nullptr);
  };
  pid_t child = ::fork();
  if (child < 0) {
    int err = errno;
    restoreSignals();
    ::close(report[0]);
    ::close(report[1]);
    return dosErrorOf(err);
  }
  if (child == 0) {
    ::signal(SIGINT, SIG_DFL);
    ::signal(SIGQUIT, SIG_DFL);
    ::close(report[0]);
    if (bare)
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
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  restoreSignals();
  if (got == static_cast<ssize_t>(sizeof childErrno)) {
    return childErrno == ENOENT || childErrno == ENOTDIR ? dosFileNotFound : dosErrorOf(childErrno);
  }
  if (WIFEXITED(status)) exitCode = WEXITSTATUS(status);
  else if (WIFSIGNALED(status)) exitCode = 128 + WTERMSIG(status);
  return dosOk;
}

}  // namespace platform
