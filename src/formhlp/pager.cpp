#include "formhlp/pager.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "common/external_program.h"

extern char** environ;

namespace formhlp {

std::vector<std::vector<std::string>> pagerCandidates(const char* pagerVariable) {
  std::vector<std::vector<std::string>> out;
  if (pagerVariable != nullptr) {
    std::vector<std::string> words = common::splitProgramLine(pagerVariable);
    if (!words.empty()) out.push_back(std::move(words));
  }
  out.push_back({"less"});
  return out;
}

namespace {

// Starts the program with a pipe on its standard input; -1 when it cannot start.
pid_t startWithPipe(const std::vector<std::string>& words, int& writeEnd) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[0], STDIN_FILENO);
  std::vector<char*> argv;
  for (const std::string& w : words) argv.push_back(const_cast<char*>(w.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  int e = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[0]);
  if (e != 0) {
    ::close(fds[1]);
    return -1;
  }
  writeEnd = fds[1];
  return pid;
}

}  // namespace

bool showInPager(std::string_view text, const std::vector<std::vector<std::string>>& candidates) {
  // A pager quit early closes the pipe: the write fails instead of ending us.
  struct sigaction ignore {}, previous {};
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGPIPE, &ignore, &previous);
  bool shown = false;
  for (const auto& words : candidates) {
    if (words.empty()) continue;
    int out = -1;
    pid_t pid = startWithPipe(words, out);
    if (pid < 0) continue;
    std::size_t done = 0;
    while (done < text.size()) {
      ssize_t n = ::write(out, text.data() + done, text.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;  // the pager is gone
      done += static_cast<std::size_t>(n);
    }
    ::close(out);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // 127: the program was found but could not be run; try the next one.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 127) continue;
    shown = true;
    break;
  }
  ::sigaction(SIGPIPE, &previous, nullptr);
  return shown;
}

}  // namespace formhlp
