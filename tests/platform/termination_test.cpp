// SIGHUP, SIGTERM, SIGINT and SIGQUIT while a deferral lives: noted, the program goes
// on to its safe point and then ends by the signal itself. Each case runs in a child.
#include "platform/termination.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <poll.h>

#include <cerrno>
#include <functional>
#include <string>

namespace platform {
namespace {

// Runs `body` in a child; returns its wait status. `body` writes progress marks to fd.
int inChild(const std::function<void(int fd)>& body, std::string& marks) {
  int pipeFds[2];
  EXPECT_EQ(::pipe(pipeFds), 0);
  pid_t child = ::fork();
  if (child == 0) {
    ::close(pipeFds[0]);
    body(pipeFds[1]);
    ::_exit(0);
  }
  ::close(pipeFds[1]);
  char c = 0;
  while (::read(pipeFds[0], &c, 1) == 1) marks += c;
  ::close(pipeFds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  return status;
}

void mark(int fd, char c) { EXPECT_EQ(::write(fd, &c, 1), 1); }

TEST(Termination, SignalWaitsForTheLastDeferralAndThenEndsTheProgram) {
  for (int signal : {SIGHUP, SIGTERM, SIGINT, SIGQUIT}) {
    SCOPED_TRACE(signal);
    std::string marks;
    int status = inChild(
        [signal](int fd) {
          {
            TerminationDeferral outer;
            {
              TerminationDeferral inner;
              ::raise(signal);
              mark(fd, notedTermination() == signal ? 'n' : '?');
            }
            mark(fd, 'o');  // the outer one still defers
          }
          mark(fd, 'x');  // never reached
        },
        marks);
    EXPECT_EQ(marks, "no");
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), signal);
  }
}

TEST(Termination, WithoutADeferralTheSignalActsAsBefore) {
  std::string marks;
  int status = inChild(
      [](int fd) {
        { TerminationDeferral once; }  // installs the handler, defers nothing now
        ::raise(SIGTERM);
        mark(fd, 'x');
      },
      marks);
  EXPECT_EQ(marks, "");
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGTERM);

  // A signal ignored on purpose (nohup) stays ignored.
  marks.clear();
  status = inChild(
      [](int fd) {
        ::signal(SIGHUP, SIG_IGN);
        TerminationDeferral deferral;
        ::raise(SIGHUP);
        mark(fd, notedTermination() == 0 ? 'i' : '?');
      },
      marks);
  EXPECT_EQ(marks, "i");
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

TEST(Termination, WaitingForInputIsInterruptedSoThatTheProgramCanWindUp) {
  std::string marks;
  int status = inChild(
      [](int fd) {
        int never[2];
        if (::pipe(never) != 0) ::_exit(3);
        TerminationDeferral deferral;
        if (::fork() == 0) {
          ::usleep(100000);
          ::kill(::getppid(), SIGTERM);
          ::_exit(0);
        }
        pollfd p{never[0], POLLIN, 0};
        int r = ::poll(&p, 1, 10000);
        mark(fd, r < 0 && errno == EINTR && notedTermination() == SIGTERM ? 'w' : '?');
        endByNotedTermination();
        mark(fd, 'x');
      },
      marks);
  EXPECT_EQ(marks, "w");
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGTERM);
}

}  // namespace
}  // namespace platform
