/*
 * Carries the bytes of print jobs to the open device, to a caller's string, or into a stream that
 * is drawn as a PDF file when the job ends. Output passes through printText, which checks the job
 * state, Esc and the target before it hands anything on; printLine and restartLine only build
 * strings for it. startJob sets the state to running and finishJob back to none. In between
 * stopJob can make it failed or cancelled, and from then on printText refuses bytes until the job
 * is ended or a new one started.
 */
#include "printing/printer_channel.h"

#include <algorithm>

#include <sys/stat.h>
#include <unistd.h>

#include "common/prompter.h"
#include "platform/cp437.h"
#include "platform/dos_names.h"
#include "platform/user_directories.h"

namespace printing {
namespace {

void tell(common::MessageKind kind, const std::string& text) {
  common::prompter().showMessage(kind, text, common::buttonOK);
}

// Joins the words with blanks and keeps the result within 60 characters: a text of 75 is cut to 57
// and gets three dots.
std::string commandText(const platform::PrinterTarget& target) {
  std::string text;
  for (const std::string& word : target.command) text += (text.empty() ? "" : " ") + word;
  if (text.size() > 60) text = text.substr(0, 57) + "...";
  return text;
}

}  // namespace

bool PrinterChannel::openPrinterChannel(std::string_view name) {
  closePrinterChannel();
  DeviceMapping mapping = portMapping(name);
  const bool renders = !mapping.pdfDirectory.empty() && renderJob;
  if (mapping.kind == DeviceMapping::Kind::pdf) {
    // A PDF mapping has no device behind it, so without a renderer its bytes would have nowhere to
    // go.
    if (!renders) return false;
  } else if (mapping.kind != DeviceMapping::Kind::target || device_.open(mapping.target) != platform::dosOk) {
    device_.close();
    return false;
  }
  // Set only after the open succeeded, so that a failure leaves the cleared state of
  // closePrinterChannel.
  pdfOnly_ = mapping.kind == DeviceMapping::Kind::pdf;
  rendering_ = renders;
  mapping_ = std::move(mapping);
  name_ = std::string(name);
  return true;
}

void PrinterChannel::openPrinterChannelInto(std::string& bytes) {
  closePrinterChannel();
  captured_ = &bytes;
  capturedJobStart_ = bytes.size();
}

void PrinterChannel::closePrinterChannel() {
  device_.close();  // ends a job still running
  captured_ = nullptr;
  mapping_ = DeviceMapping{};
  name_.clear();
  pdfOnly_ = rendering_ = pdfReady_ = false;
  jobStream_.clear();
  if (jobState_ == JobState::running) jobState_ = JobState::failed;  // nothing more of it gets anywhere
}

// Ends the job early. A caller's string that held 500 bytes at the start of the job and 620 now
// shrinks to 500 again.
void PrinterChannel::stopJob(JobState why) {
  jobState_ = why;
  device_.abandonJob();
  if (captured_ != nullptr) captured_->resize(capturedJobStart_);
  jobStream_.clear();
}

// The directory the PDF files go to can take a new file.
platform::DosError PrinterChannel::preparePdfDirectory() const {
  if (mapping_.pdfInUserDataDirectory)
    return platform::ensureUserDirectory(platform::UserDirectory::data).empty() ? platform::dosPathNotFound
                                                                                : platform::dosOk;
  struct stat st {};
  if (::stat(mapping_.pdfDirectory.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return platform::dosPathNotFound;
  return ::access(mapping_.pdfDirectory.c_str(), W_OK | X_OK) == 0 ? platform::dosOk : platform::dosAccessDenied;
}

bool PrinterChannel::printText(std::string_view bytes) {
  if (jobState_ == JobState::failed || jobState_ == JobState::cancelled) return false;
  if (jobState_ == JobState::running && cancelRequested && cancelRequested()) {
    stopJob(JobState::cancelled);
    tell(common::MessageKind::information, std::string("\x03" "Druckvorgang abgebrochen!"_cp));
    return false;
  }
  // Comes after the state and Esc checks, so an empty write still returns false in a stopped job;
  // otherwise an empty driver code counts as sent.
  if (bytes.empty()) return true;
  if (!isOpen()) {
    if (jobState_ == JobState::running) {
      // The failed state makes later writes return at the top, so the message appears once per
      // job.
      stopJob(JobState::failed);
      tell(common::MessageKind::error, std::string("\x03" "Keine Druckausgabe mehr möglich!"_cp));
    }
    return false;
  }
  if (captured_ != nullptr) {
    captured_->append(bytes);
    return true;
  }
  if (rendering_) {
    if (!pdfReady_) {
      const std::string directory = platform::hostNameToCp437(mapping_.pdfDirectory);
      // Checked at the first bytes of a job and, once passed, not again until pdfReady_ is reset.
      if (common::withRetry(directory, [this] { return preparePdfDirectory(); }) != platform::dosOk) {
        if (jobState_ == JobState::running) stopJob(JobState::failed);
        return false;
      }
      pdfReady_ = true;
    }
    jobStream_.append(bytes);
    if (pdfOnly_) return true;
  }
  // The file-error dialog names the program of a command, else the port.
  const platform::PrinterTarget& target = device_.target();
  const std::string& shownName =
      target.kind == platform::PrinterTarget::Kind::command ? target.command.front() : name_;
  // Lives outside the retried function so that a retry goes on where the last attempt stopped:
  // with 40 of 100 bytes written, it sends the remaining 60 and repeats none.
  std::size_t done = 0;
  platform::DosError e = common::withRetry(shownName, [&] {
    std::size_t written = 0;
    platform::DosError result = device_.write(bytes.data() + done, bytes.size() - done, written);
    done += written;
    return result;
  });
  if (e == platform::dosOk) return true;
  if (jobState_ == JobState::running) stopJob(JobState::failed);
  return false;
}

bool PrinterChannel::printLine(std::string_view text) {
  // The line end and the blanks of the margin go out in one write: a job prints tens
  // of thousands of lines.
  std::string line(text);
  // With a margin of 3, "AB" goes out as "AB", CR, LF and three blanks, so the next text already
  // starts at the margin.
  line += "\r\n";
  line.append(static_cast<std::size_t>(leftMargin_), ' ');
  if (!printText(line)) return false;
  headJustPrinted = false;
  return true;
}

bool PrinterChannel::restartLine(int margin) {
  // A margin of 300 becomes 255 and one of -1 becomes 0; printLine uses the result from here on.
  leftMargin_ = std::clamp(margin, 0, 255);
  std::string text = "\r";
  text.append(static_cast<std::size_t>(leftMargin_), ' ');
  return printText(text);
}

void PrinterChannel::startJob() {
  if (jobState_ == JobState::running) finishJob();
  jobStream_.clear();
  pdfReady_ = false;
  if (captured_ != nullptr) capturedJobStart_ = captured_->size();
  jobStarted_ = true;
  jobState_ = JobState::running;
  headJustPrinted = false;
}

bool PrinterChannel::finishRendering(std::string_view stream) {
  const RenderedJob r = renderJob(stream, mapping_.pdfDirectory, pdfOnly_);
  // The default LPT1 keeps the bytes in its file, whatever became of the PDF.
  std::string kept;
  if (!pdfOnly_ && device_.form() == platform::PrinterDevice::Form::file)
    kept = std::string("\r\x03" "Die Druckdaten stehen in der Datei\r\x03"_cp) +
           platform::hostNameToCp437(device_.target().hostPath);
  if (r.ok) {
    tell(common::MessageKind::information,
         std::string("\x03" "Der Ausdruck steht in der Datei\r\x03"_cp) + platform::hostNameToCp437(r.file));
    return true;
  }
  tell(common::MessageKind::error, r.message + kept);
  return false;
}

bool PrinterChannel::finishJob() {
  const JobState state = jobState_;
  // Reset before the first return, so each way out leaves the channel ready for the next job.
  jobState_ = JobState::none;
  pdfReady_ = false;
  const std::string stream = std::move(jobStream_);
  jobStream_.clear();
  if (state == JobState::failed || state == JobState::cancelled) return false;
  if (captured_ != nullptr) return true;
  const bool printed = device_.inJob();
  platform::ProgramEnd end;
  device_.endJob(end);
  // Where the bytes went to a device as well, the drawing alone decides the result.
  if (rendering_ && !stream.empty()) return finishRendering(stream);
  if (!printed) return true;  // nothing was sent, nothing to say
  switch (device_.form()) {
    case platform::PrinterDevice::Form::file:
      tell(common::MessageKind::information,
           std::string("\x03" "Der Ausdruck steht in der Datei\r\x03"_cp) +
               platform::hostNameToCp437(device_.target().hostPath));
      return true;
    case platform::PrinterDevice::Form::command:
      // Tested first because the exit code tells something only about a program that ended.
      if (!end.ended) {
        tell(common::MessageKind::error, "\x03" "Der Druckbefehl " + commandText(device_.target()) +
                                             std::string(" endete nicht und wurde abgebrochen!"_cp));
        return false;
      }
      if (end.exitCode != 0) {
        std::string text = "\x03" "Der Druckbefehl " + commandText(device_.target()) + " endete mit Fehlercode " +
                           std::to_string(end.exitCode) + "!";
        if (!end.errorLine.empty()) text += "\r" + end.errorLine;
        tell(common::MessageKind::error, text);
        return false;
      }
      return true;
    default: return true;
  }
}

}  // namespace printing
