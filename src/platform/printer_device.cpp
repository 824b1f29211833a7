#include "platform/printer_device.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "platform/dos_names.h"
#include "platform/process.h"
#include "platform/user_directories.h"

namespace platform {
namespace {

int stallTimeoutMs = 30000;

// While it lives, a write to a pipe whose reader is gone fails with EPIPE instead of
// killing the process; a SIGPIPE raised meanwhile is taken off again.
class SigpipeBlocked {
 public:
  SigpipeBlocked() {
    sigset_t pipe;
    ::sigemptyset(&pipe);
    ::sigaddset(&pipe, SIGPIPE);
    ::pthread_sigmask(SIG_BLOCK, &pipe, &old_);
    sigset_t pending;
    ::sigpending(&pending);
    wasPending_ = ::sigismember(&pending, SIGPIPE) == 1;
  }
  SigpipeBlocked(const SigpipeBlocked&) = delete;
  SigpipeBlocked& operator=(const SigpipeBlocked&) = delete;
  ~SigpipeBlocked() {
    sigset_t pending;
    ::sigpending(&pending);
    if (!wasPending_ && ::sigismember(&pending, SIGPIPE) == 1) {
      sigset_t pipe;
      ::sigemptyset(&pipe);
      ::sigaddset(&pipe, SIGPIPE);
      const timespec now{};
      ::sigtimedwait(&pipe, nullptr, &now);
    }
    ::pthread_sigmask(SIG_SETMASK, &old_, nullptr);
  }

 private:
  sigset_t old_;
  bool wasPending_ = false;
};

std::string parentOf(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

void closeQuietly(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

// A terminal device (a serial port) passes every byte unchanged.
void makeRaw(int fd) {
  termios mode{};
  if (::isatty(fd) == 0 || ::tcgetattr(fd, &mode) != 0) return;
  ::cfmakeraw(&mode);
  ::tcsetattr(fd, TCSANOW, &mode);
}

std::string firstLineOf(int fd) {
  if (fd < 0 || ::lseek(fd, 0, SEEK_SET) != 0) return {};
  char buffer[512];
  ssize_t got = ::read(fd, buffer, sizeof buffer);
  if (got <= 0) return {};
  std::string line(buffer, static_cast<std::size_t>(got));
  line = line.substr(0, line.find('\n'));
  if (!line.empty() && line.back() == '\r') line.pop_back();
  line = hostNameToCp437(line);
  if (line.size() > 200) line.resize(200);
  return line;
}

}  // namespace

void setPrinterStallTimeout(int milliseconds) { stallTimeoutMs = milliseconds; }
int printerStallTimeout() { return stallTimeoutMs; }

PrinterDevice::~PrinterDevice() { close(); }

DosError PrinterDevice::open(const PrinterTarget& target) {
  close();
  if (target.kind == PrinterTarget::Kind::command) {
    if (target.command.empty() || target.command.front().empty()) return dosFileNotFound;
    target_ = target;
    form_ = Form::command;
    return dosOk;
  }
  const std::string& path = target.hostPath;
  if (path.empty()) return dosPathNotFound;
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return dosAccessDenied;
    // Never waits: a FIFO without a reader fails here (ENXIO) instead of blocking.
    int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return dosErrorOfPath(errno, path, IoDirection::writing);
    target_ = target;
    if (S_ISREG(st.st_mode)) {
      ::close(fd);  // looked at, not emptied: that waits for the first byte
      form_ = Form::file;
    } else {
      makeRaw(fd);
      fd_ = fd;
      form_ = Form::device;
    }
    return dosOk;
  }
  if (errno != ENOENT) return dosErrorOfPath(errno, path, IoDirection::writing);
  if (!target.inUserDataDirectory) {
    // A new file: its directory must be there and writable.
    const std::string dir = parentOf(path);
    struct stat dirStat {};
    if (::stat(dir.c_str(), &dirStat) != 0) return dosErrorOfPath(errno, dir);
    if (!S_ISDIR(dirStat.st_mode)) return dosPathNotFound;
    if (::access(dir.c_str(), W_OK | X_OK) != 0) return dosAccessDenied;
  }
  target_ = target;
  form_ = Form::file;
  return dosOk;
}

DosError PrinterDevice::openFileForJob() {
  if (fd_ >= 0) {
    // Still the file that took the earlier jobs? One moved away or deleted is made anew.
    struct stat named {}, held {};
    if (::stat(target_.hostPath.c_str(), &named) == 0 && ::fstat(fd_, &held) == 0 && named.st_dev == held.st_dev &&
        named.st_ino == held.st_ino) {
      off_t end = ::lseek(fd_, 0, SEEK_END);
      jobStart_ = end < 0 ? 0 : static_cast<std::uint64_t>(end);
      return dosOk;
    }
    closeQuietly(fd_);
  }
  if (target_.inUserDataDirectory && ensureUserDirectory(UserDirectory::data).empty()) return dosPathNotFound;
  int flags = O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY;
  if (!fileUsed_) flags |= O_TRUNC;  // the first job after the opening starts the file afresh
  int fd = ::open(target_.hostPath.c_str(), flags, 0666);
  if (fd < 0) return dosErrorOfPath(errno, target_.hostPath, IoDirection::writing);
  fd_ = fd;
  fileUsed_ = true;
  off_t end = ::lseek(fd_, 0, SEEK_END);
  jobStart_ = end < 0 ? 0 : static_cast<std::uint64_t>(end);
  return dosOk;
}

DosError PrinterDevice::startJob() {
  switch (form_) {
    case Form::none: return dosInvalidHandle;
    case Form::file:
      if (DosError e = openFileForJob(); e != dosOk) return e;
      break;
    case Form::device: break;
    case Form::command: {
      // What the program says on its standard error is kept for the message at the
      // end; its standard output would land on our screen, so it goes nowhere.
      errorFd_ = ::memfd_create("molvenda-printer-errors", MFD_CLOEXEC);
      int nothing = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
      StartedProgram started;
      std::vector<std::string> arguments(target_.command.begin() + 1, target_.command.end());
      DosError e = startProgramWithInput(target_.command.front(), arguments, nothing, errorFd_, started);
      closeQuietly(nothing);
      if (e != dosOk) {
        closeQuietly(errorFd_);
        return e;
      }
      pid_ = started.pid;
      fd_ = started.input;
      ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) | O_NONBLOCK);
      break;
    }
  }
  inJob_ = true;
  return dosOk;
}

DosError PrinterDevice::write(const char* data, std::size_t size, std::size_t& written) {
  written = 0;
  if (form_ == Form::none) return dosInvalidHandle;
  if (size == 0) return dosOk;  // nothing to print starts nothing
  if (!inJob_)
    if (DosError e = startJob(); e != dosOk) return e;
  SigpipeBlocked guard;
  while (written < size) {
    ssize_t n = ::write(fd_, data + written, size - written);
    if (n > 0) {
      written += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd p{fd_, POLLOUT, 0};
      int ready = ::poll(&p, 1, stallTimeoutMs);
      if (ready == 0) return dosDeviceWriteFault;  // it takes nothing
      if (ready < 0 && errno != EINTR) return dosErrorOf(errno, IoDirection::writing);
      continue;  // writable, or an error the next write reports
    }
    if (n < 0 && errno == EPIPE) return dosDeviceWriteFault;  // the program ended
    return n < 0 ? dosErrorOf(errno, IoDirection::writing) : dosWriteFault;
  }
  return dosOk;
}

void PrinterDevice::stopProgram(bool gently, ProgramEnd& end) {
  if (!gently && pid_ > 0) ::kill(pid_, SIGTERM);
  closeQuietly(fd_);  // the end of its input
  if (pid_ > 0) end.ended = waitForProgram(pid_, gently ? stallTimeoutMs : 1000, end.exitCode);
  pid_ = -1;
  end.errorLine = firstLineOf(errorFd_);
  closeQuietly(errorFd_);
}

void PrinterDevice::endJob(ProgramEnd& end) {
  end = ProgramEnd{};
  if (!inJob_) return;
  inJob_ = false;
  if (form_ == Form::command) stopProgram(true, end);
}

void PrinterDevice::abandonJob() {
  if (!inJob_) return;
  inJob_ = false;
  if (form_ == Form::command) {
    ProgramEnd ignored;
    stopProgram(false, ignored);
  } else if (form_ == Form::file && fd_ >= 0) {
    // The file keeps the whole jobs before this one, not a piece of it.
    if (::ftruncate(fd_, static_cast<off_t>(jobStart_)) == 0) ::lseek(fd_, static_cast<off_t>(jobStart_), SEEK_SET);
  }
}

void PrinterDevice::close() {
  if (inJob_) {
    ProgramEnd ignored;
    endJob(ignored);
  }
  closeQuietly(fd_);
  closeQuietly(errorFd_);
  form_ = Form::none;
  fileUsed_ = false;
  jobStart_ = 0;
  target_ = PrinterTarget{};
}

}  // namespace platform
