// The temporary directory of one fuzzing run: its directory "drive", mapped as a DOS
// drive of its own, takes the inputs as real files with DOS names; beside it lie what
// the program keeps per user (a cache, a configuration), so that nothing outside the
// directory is touched.
//
// It is made at its first use under $TMPDIR (else /tmp) and removed when the run ends,
// however it ends: at the end of the time, an interrupt, a timeout, a crash, a kill.
// libFuzzer ends most runs with _Exit, which runs no destructors, so a small shell is
// started beside the run, in a process group of its own, that waits for the end of a
// pipe only the run holds and then removes the directory.
//
// The current directory is never changed for good: libFuzzer reads the corpus and
// writes what it finds by the (maybe relative) names on its command line, between
// inputs and when an input crashes.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/dos_names.h"

extern char** environ;

class FuzzWorkspace {
 public:
  // The run's workspace, made at the first call.
  static const FuzzWorkspace& get() {
    static const FuzzWorkspace workspace;
    return workspace;
  }

  // The drive's host directory.
  const std::string& host() const { return host_; }
  // A host path beside the drive, inside the run's directory.
  std::string beside(std::string_view name) const { return root_ + "/" + std::string(name); }
  char letter() const { return letter_; }
  // "D:\NAME" (a name with "\" inside names a file in a directory of the drive).
  std::string dos(std::string_view name) const { return std::string(1, letter_) + ":\\" + std::string(name); }
  std::string hostPath(std::string_view name) const { return host_ + "/" + std::string(name); }

  void write(std::string_view name, const std::uint8_t* bytes, std::size_t size) const {
    std::ofstream out(hostPath(name), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(size));
  }
  void write(std::string_view name, std::string_view bytes) const {
    write(name, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  }
  std::vector<std::uint8_t> read(std::string_view name) const {
    std::ifstream in(hostPath(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // The names in the drive's top directory.
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(host_, ec)) out.push_back(e.path().filename().string());
    return out;
  }
  // Everything on the drive removed, so that the next input starts from nothing. Entries the
  // program made read-only (a directory of 0500) are opened up first.
  void clear() const {
    std::error_code ec;
    for (const auto& e : std::filesystem::recursive_directory_iterator(host_, ec))
      if (e.is_directory(ec)) std::filesystem::permissions(e.path(), std::filesystem::perms::owner_all,
                                                           std::filesystem::perm_options::add, ec);
    for (const auto& e : std::filesystem::directory_iterator(host_, ec)) std::filesystem::remove_all(e.path(), ec);
  }

  // What lies in a directory beside the drive removed (a cache whose entries are
  // named after files that the next input makes anew).
  void clearBeside(std::string_view name) const {
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(beside(name), ec)) std::filesystem::remove_all(e.path(), ec);
  }

  FuzzWorkspace(const FuzzWorkspace&) = delete;
  FuzzWorkspace& operator=(const FuzzWorkspace&) = delete;

 private:
  FuzzWorkspace() {
    std::string pattern = (std::filesystem::temp_directory_path() / "molvenda-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) fail("cannot make a temporary directory");
    root_ = std::filesystem::canonical(pattern).string();
    removeAtTheEnd();
    host_ = root_ + "/drive";
    if (::mkdir(host_.c_str(), 0700) != 0) fail("cannot make the drive's directory");
    letter_ = platform::spareDriveLetter();
    if (letter_ == 0 || platform::mapDrive(letter_, host_) != platform::dosOk) fail("no spare drive letter");
  }

  [[noreturn]] static void fail(const char* what) {
    std::fprintf(stderr, "fuzz workspace: %s\n", what);
    std::abort();
  }

  // The shell holds the pipe's reading end as its input; the writing end, kept open
  // by this process alone (close-on-exec: no program started later inherits it), is
  // closed by the system at this process's end, which ends the shell's "cat".
  void removeAtTheEnd() const {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) fail("no pipe for the clean-up");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    std::string script = "trap '' INT TERM HUP QUIT; cat >/dev/null; chmod -R u+rwx -- \"$1\"; rm -rf -- \"$1\"";
    std::string shellName = "molvenda-fuzz-clean-up";
    std::string sh = "sh", dashC = "-c", dir = root_;
    char* argv[] = {sh.data(), dashC.data(), script.data(), shellName.data(), dir.data(), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, "/bin/sh", &actions, &attributes, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(fds[0]);
    if (spawned != 0) fail("cannot start the clean-up");
    // fds[1] stays open until the process ends.
  }

  std::string root_, host_;
  char letter_ = 0;
};

// For a target that must run inside the workspace (names in its input are relative to
// the current directory): the current directory while one input runs.
class InsideWorkspace {
 public:
  explicit InsideWorkspace(const std::string& hostDirectory) : previous_(::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (previous_ < 0 || ::chdir(hostDirectory.c_str()) != 0) std::abort();
  }
  ~InsideWorkspace() {
    if (::fchdir(previous_) != 0) std::abort();
    ::close(previous_);
  }
  InsideWorkspace(const InsideWorkspace&) = delete;
  InsideWorkspace& operator=(const InsideWorkspace&) = delete;

 private:
  int previous_;
};

// From LLVMFuzzerInitialize of a target that runs inside the workspace: an input that
// crashes or hangs is written where the run was started (libFuzzer writes it into the
// current directory, which is the workspace then), unless -artifact_prefix says where.
inline void keepArtifactsWhereStarted(int* argc, char*** argv) {
  for (int i = 1; i < *argc; ++i)
    if (std::string_view((*argv)[i]).starts_with("-artifact_prefix=")) return;
  static std::string prefix = "-artifact_prefix=" + std::filesystem::current_path().string() + "/";
  static std::vector<char*> args;
  args.assign(*argv, *argv + *argc);
  args.insert(args.begin() + 1, prefix.data());
  args.push_back(nullptr);
  *argc = static_cast<int>(args.size() - 1);
  *argv = args.data();
}
