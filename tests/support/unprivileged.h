// Runs part of a test in a child process that has given up root, for checks that
// the superuser passes by privilege alone (files without read or write permission).
// The child prints its failed expectations as usual; they fail the test through its
// exit status. Run as an ordinary user, the part runs in the child all the same.
//
//     ::chmod(drive.hostRoot().c_str(), 0755);   // the child must reach the files
//     support::runUnprivileged([&] { EXPECT_FALSE(readable(...)); });
#pragma once

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <functional>

namespace support {

inline constexpr uid_t unprivilegedId = 65534;  // "nobody"

inline void runUnprivileged(const std::function<void()>& part) {
  std::fflush(nullptr);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0) << "cannot fork";
  if (child == 0) {
    if (::geteuid() == 0 &&
        (::setgroups(0, nullptr) != 0 || ::setgid(unprivilegedId) != 0 || ::setuid(unprivilegedId) != 0)) {
      std::fprintf(stderr, "cannot give up root\n");
      ::_exit(100);
    }
    part();
    std::fflush(nullptr);
    ::_exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << "the part run without root failed (wait status " << status << ", see its output above)";
}

}  // namespace support
