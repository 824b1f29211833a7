/*
 * Answers the program's questions at once, with a refusal or an acknowledgement, so that a batch
 * run does not stop. The exception is a secret: askText() passes it to a reader, by default one
 * that talks to the controlling terminal. While that runs, a session object owns the terminal and
 * its echo setting, and a termination signal is noted and acted on later.
 */
#include "batch/batch_prompter.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "app/command_line.h"
#include "common/file_error.h"
#include "platform/cp437.h"
#include "platform/termination.h"

namespace batch {

namespace {

// Closes the terminal and gives its echo back, whatever way the reading ends.
class TerminalSession {
 public:
  // /dev/tty is the terminal itself, so a password can be typed even when standard input and
  // output are redirected. O_CLOEXEC keeps the descriptor out of programs started meanwhile.
  TerminalSession() : fd_(::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC)) {
    if (fd_ < 0) return;
    if (::tcgetattr(fd_, &saved_) == 0) {
      termios quiet = saved_;
      quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
      // In canonical mode the terminal handles the erase keys itself and hands over whole lines.
      quiet.c_lflag |= ICANON;
      // Set just when the change took effect, so the destructor never writes back settings that
      // were not read.
      restore_ = ::tcsetattr(fd_, TCSAFLUSH, &quiet) == 0;
    }
  }
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;
  ~TerminalSession() {
    if (fd_ < 0) return;
    if (restore_) ::tcsetattr(fd_, TCSAFLUSH, &saved_);
    ::close(fd_);
  }
  int fd() const { return fd_; }
  void write(const std::string& text) const {
    std::size_t done = 0;
    while (done < text.size()) {
      // write() may take a part of the text, so the rest is sent in further rounds; an error gives
      // up quietly.
      ssize_t n = ::write(fd_, text.data() + done, text.size() - done);
      if (n <= 0) return;
      done += static_cast<std::size_t>(n);
    }
  }

 private:
  int fd_;
  termios saved_{};
  bool restore_ = false;
};

}  // namespace

std::optional<std::string> readSecretFromTerminal(std::string_view label) {
  // Ctrl+C (or a hang-up) while the echo is off: the reading ends, the echo comes
  // back, and only then does the signal end the program (the deferral goes after
  // the session).
  platform::TerminationDeferral untilEchoIsBack;
  TerminalSession tty;
  if (tty.fd() < 0) return std::nullopt;
  tty.write((app::consoleIsUtf8() ? platform::cp437ToUtf8(label) : std::string(label)) + " ");
  std::string typed;
  char c = 0;
  bool ended = false;
  for (;;) {
    pollfd wait{tty.fd(), POLLIN, 0};
    // EINTR is let through so that the next line can tell a termination from another signal.
    if (::poll(&wait, 1, -1) < 0 && errno != EINTR) break;
    if (platform::notedTermination() != 0) break;
    ssize_t n = ::read(tty.fd(), &c, 1);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    if (c == '\n' || c == '\r') {
      ended = true;
      break;
    }
    // Further bytes are still read up to the line end but dropped.
    if (typed.size() < 1024) typed += c;
  }
  // With the echo off, the Enter key did not move the cursor to a new line.
  tty.write("\n");
  if (platform::notedTermination() != 0) return std::nullopt;
  // Enter alone is an empty password, while end of input before any byte is no answer. Text cut
  // off by end of input is accepted.
  if (!ended && typed.empty()) return std::nullopt;
  return platform::looksLikeUtf8(typed) ? platform::utf8ToCp437(typed) : typed;
}

int BatchPrompter::showMessage(common::MessageKind, std::string_view text, unsigned buttons) {
  // A question is answered "no" without a word; the caller reports what follows.
  if ((buttons & common::buttonYes) != 0) return (buttons & common::buttonNo) != 0 ? common::cmNo : common::cmCancel;
  // Only messages shown here are counted; questions answered above are not.
  output_.message(text);
  ++reported_;
  return (buttons & common::buttonOK) != 0 ? common::cmOK : common::cmCancel;
}

int BatchPrompter::choose(std::string_view, std::string_view, const std::vector<std::string>&) {
  return common::choiceCancelled;
}

std::optional<std::string> BatchPrompter::askText(std::string_view, std::string_view label, std::string_view,
                                                  std::size_t maxLength, bool secret) {
  if (!secret) return std::nullopt;
  std::optional<std::string> typed = readSecret_ ? readSecret_(label) : std::nullopt;
  if (!typed && platform::notedTermination() != 0) return std::nullopt;  // interrupted: ends after the files
  if (!typed) {
    // The message appears once, but reported_ grows with each password that could not be had.
    if (!passwordUnavailable_) output_.message("Passwort eingeben: kein Terminal!"_cp);
    passwordUnavailable_ = true;
    ++reported_;
    return std::nullopt;
  }
  // The limit counts CP437 bytes, after the conversion; a longer text is cut without a message.
  if (typed->size() > maxLength) typed->resize(maxLength);
  return typed;
}

int BatchPrompter::reportFileError(std::string_view fileName, platform::DosError code) {
  output_.message(std::string("Datei "_cp) + std::string(fileName) + ": " + common::fileErrorText(code) + "!");
  ++reported_;
  return common::giveUpAnswer;
}

}  // namespace batch
