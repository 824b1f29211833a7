/*
 * Turns the bytes of a printer stream into a PDF file in three stages. prepare interprets the
 * stream and finds the fonts, drawIntoTemporary writes the pages to a temporary file in the target
 * directory, and a rename gives that file its final name. The two public render functions share
 * the first two stages and differ in the last: one replaces an existing file, the other counts up
 * to a free name. A failure travels as a status with its message, and the temporary file is
 * unlinked on the way out.
 */
#include "printing/render/stream_to_pdf.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "common/file_error.h"
#include "platform/clock.h"
#include "platform/cp437.h"
#include "platform/dos_names.h"
#include "printing/render/pdf_writer.h"
#include "printing/render/printer_fonts.h"
#include "printing/render/stream_interpreter.h"

namespace printing::render {
namespace {

using Status = RenderResult::Status;

// Bounds the numbering of the PDF as well as that of the kept stream: after "-999" the search ends
// as a failure.
constexpr int mostNamesTried = 999;

// The file stays empty and the page count 0; renderStreamIntoDirectory may later fill in the path
// of the kept stream.
RenderResult refused(Status status, std::string message) {
  RenderResult r;
  r.status = status;
  r.message = std::move(message);
  return r;
}

// "a.pdf" gives ".", "/a.pdf" gives "/" and "/home/x/a.pdf" gives "/home/x". The temporary file
// goes into this directory because a rename works only within one file system.
std::string parentOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

// Serves as the title of the PDF; a path without a slash is its own base name.
std::string baseNameOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Messages are CP437 while paths are host names, so a path has to pass through here before it is
// joined to a message.
std::string shown(const std::string& hostPath) { return platform::hostNameToCp437(hostPath); }

// Takes the errno value as an argument, so a caller can save it before a cleanup call changes it.
std::string errorText(int error, const std::string& path) {
  return common::fileErrorText(platform::dosErrorOfPath(error, path, platform::IoDirection::writing));
}

// Why the stream cannot be drawn with this driver (status rendered when it can).
RenderResult checked(const StreamReading& reading, std::size_t size) {
  // The order decides which message wins: a stream of another driver is reported as foreign even
  // if it also looks cut off.
  if (!reading.startsWithInit)
    return refused(Status::notThisDriver,
                   std::string("Die Druckdaten beginnen nicht mit dem Init-Code des Druckertreibers: "
                               "sie stammen von einem anderen Druckertreiber oder sind keine Druckdaten!"_cp));
  // Offsets count from 0 and the message from 1, so a foreign code at offset 0 is reported at byte
  // 1.
  if (reading.foreignCodes > 0)
    return refused(Status::notThisDriver,
                   std::string("Die Druckdaten enthalten Steuercodes, die der Druckertreiber nicht sendet ("_cp) +
                       reading.firstForeign + " bei Byte " + std::to_string(reading.firstForeignAt + 1) +
                       std::string("): sie stammen von einem anderen Druckertreiber!"_cp));
  // An offset inside the stream means a code was begun and not finished: 498 of 500 bytes is
  // reported as "ab Byte 499". An offset at the end falls through to the next test, the missing
  // reset code.
  if (reading.truncated && reading.truncatedAt < size)
    return refused(Status::truncated, std::string("Die Druckdaten sind unvollständig: sie enden mitten in "_cp) +
                                          "einem Steuercode (ab Byte " + std::to_string(reading.truncatedAt + 1) +
                                          ")!");
  if (reading.truncated)
    return refused(Status::truncated,
                   std::string("Die Druckdaten sind unvollständig: am Ende fehlt der Rücksetz-Code des "
                               "Druckertreibers!"_cp));
  // A fresh RenderResult says cannotWrite, so success has to be set explicitly.
  RenderResult ok;
  ok.status = Status::rendered;
  return ok;
}

// The stream read and checked, the fonts found: what can be drawn, or why not.
struct Prepared {
  // The fonts pointer may be used only when this status is rendered; prepare leaves it null in the
  // other cases.
  RenderResult result;
  StreamReading reading;
  PaperSize paper;
  const PrinterFonts* fonts = nullptr;
};

Prepared prepare(std::string_view stream, const PrinterDriver& driver, const RenderOptions& options) {
  Prepared p;
  p.paper = options.paper ? *options.paper : localePaper();
  if (stream.empty()) {
    p.result = refused(Status::nothingToPrint, "Die Druckdaten sind leer: es gibt nichts zu zeichnen!");
    return p;
  }
  // Height over 72 is the height in inches. At 842 points and 6 lines per inch this gives 70.17,
  // cut to 70 whole lines.
  const int defaultLines = static_cast<int>(p.paper.height * linesPerInch / 72.0);
  p.reading = interpretStream(stream, driver, defaultLines);
  // Without the check the findings in the reading are ignored and whatever was interpreted gets
  // drawn.
  if (options.checkStream) {
    p.result = checked(p.reading, stream.size());
    if (p.result.status != Status::rendered) return p;
  }
  p.result.status = Status::rendered;
  std::string why;
  p.fonts = PrinterFonts::find(why);
  if (p.fonts == nullptr) p.result = refused(Status::noFont, why);
  return p;
}

// A new file beside the names it will get, readable as the user's files are.
int createTemporary(const std::string& directory, std::string& path) {
  // mkostemp replaces the six X in place, so afterwards the path holds the real name that callers
  // rename or unlink.
  path = directory + "/.molvenda-pdf-XXXXXX";
  const int fd = ::mkostemp(path.data(), O_CLOEXEC);
  if (fd < 0) return -1;
  // mkostemp creates the file for its owner alone. The umask can be read only by setting it, hence
  // the 0 and the immediate restore; a mask of 022 then gives mode 0644.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, 0666 & ~mask);
  return fd;
}

// Draws into a temporary file in the directory; its path, or the message why not.
bool drawIntoTemporary(const Prepared& p, const std::string& directory, const std::string& title,
                       std::string& temporary, std::string& message) {
  // On true the caller owns the temporary file and must rename or unlink it; on false nothing is
  // left to remove.
  const int fd = createTemporary(directory, temporary);
  if (fd < 0) {
    message = std::string("Im Verzeichnis "_cp) + shown(directory) + " kann keine Datei angelegt werden: " +
              errorText(errno, temporary) + "!";
    return false;
  }
  // The first error is the one reported: later steps set it only while it is still 0, and the
  // descriptor is closed in either case.
  int error = writePdf(p.reading, p.paper, *p.fonts, fd, title);
  // The data must reach the disk before the rename, or a crash could leave the final name on an
  // incomplete file.
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0) return true;
  ::unlink(temporary.c_str());
  message = std::string("Die PDF-Datei kann nicht geschrieben werden: "_cp) + errorText(error, temporary) + "!";
  return false;
}

// Gives `from` the name `to` unless a file of that name is there. 0, or the errno value.
int renameWithoutReplacing(const std::string& from, const std::string& to) {
  // The kernel tests and renames in one step, so a file created by another process in the meantime
  // yields EEXIST instead of being overwritten.
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  // These two values mean that the flag or the call is not supported. The link that follows also
  // fails with EEXIST on a taken name, so callers see the same result either way.
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // A file system that cannot rename so: a second name, then the first one taken away.
  if (::link(from.c_str(), to.c_str()) != 0) return errno;
  ::unlink(from.c_str());
  return 0;
}

std::string twoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

std::string nameOfNow() {
  const platform::DateTime t = platform::now();
  return "ausdruck-" + std::to_string(t.year) + "-" + twoDigits(t.month) + "-" + twoDigits(t.day) + "-" +
         twoDigits(t.hour) + twoDigits(t.minute) + twoDigits(t.second);
}

// Number 1 adds nothing: "stem.pdf", then "stem-2.pdf", "stem-3.pdf".
std::string numbered(const std::string& stem, int n, const char* extension) {
  return stem + (n > 1 ? "-" + std::to_string(n) : std::string()) + extension;
}

// Keeps the stream in a new file "<stem>.prn" (numbered like the PDF); its path or empty.
std::string keepStream(std::string_view stream, const std::string& directory, const std::string& stem) {
  for (int n = 1; n <= mostNamesTried; ++n) {
    const std::string path = directory + "/" + numbered(stem, n, ".prn");
    // O_EXCL makes a taken name fail with EEXIST, which moves on to the next number; another error
    // ends the attempt with an empty path.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) return {};
    std::size_t done = 0;
    // write may take fewer bytes than offered, so the loop goes on from what is done. An
    // interrupted call is repeated; a real error leaves done short of the size, and the file is
    // then removed.
    while (done < stream.size()) {
      const ssize_t w = ::write(fd, stream.data() + done, stream.size() - done);
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) break;
      done += static_cast<std::size_t>(w);
    }
    const bool whole = done == stream.size() && ::close(fd) == 0;
    if (whole) return path;
    ::unlink(path.c_str());
    return {};
  }
  return {};
}

}  // namespace

RenderResult renderStreamToPdf(std::string_view stream, const PrinterDriver& driver, const std::string& pdfPath,
                               const RenderOptions& options) {
  Prepared p = prepare(stream, driver, options);
  if (p.result.status != Status::rendered) return p.result;
  std::string temporary, message;
  if (!drawIntoTemporary(p, parentOf(pdfPath), baseNameOf(pdfPath), temporary, message))
    return refused(Status::cannotWrite, message);
  // Replaces an existing file in one step, so a reader finds either the old PDF or the complete
  // new one.
  if (::rename(temporary.c_str(), pdfPath.c_str()) != 0) {
    // Saved first, because the unlink may change errno.
    const int error = errno;
    ::unlink(temporary.c_str());
    return refused(Status::cannotWrite, std::string("Die Datei "_cp) + shown(pdfPath) +
                                            " kann nicht geschrieben werden: " + errorText(error, pdfPath) + "!");
  }
  p.result.file = pdfPath;
  // A reading without pages still counts as one page.
  p.result.pages = static_cast<int>(std::max<std::size_t>(p.reading.pages.size(), 1));
  return p.result;
}

RenderResult renderStreamIntoDirectory(std::string_view stream, const PrinterDriver& driver,
                                       const std::string& directory, bool keepStreamOnFailure,
                                       const RenderOptions& options) {
  // Taken once, before the drawing, so that the PDF and a kept stream carry the same time.
  const std::string stem = nameOfNow();
  Prepared p = prepare(stream, driver, options);
  std::string temporary, message;
  if (p.result.status == Status::rendered && drawIntoTemporary(p, directory, stem + ".pdf", temporary, message)) {
    for (int n = 1; n <= mostNamesTried; ++n) {
      const std::string path = directory + "/" + numbered(stem, n, ".pdf");
      const int error = renameWithoutReplacing(temporary, path);
      // Only a taken name leads to another number; other errors end the loop with their own
      // message.
      if (error == EEXIST) continue;
      if (error == 0) {
        p.result.file = path;
        p.result.pages = static_cast<int>(std::max<std::size_t>(p.reading.pages.size(), 1));
        return p.result;
      }
      message = std::string("Die Datei "_cp) + shown(path) + " kann nicht angelegt werden: " +
                errorText(error, path) + "!";
      break;
    }
    // An empty message here means that the loop ran out of numbers without meeting another error.
    if (message.empty()) message = std::string("Im Verzeichnis "_cp) + shown(directory) + " sind alle Namen " + stem +
                                   "-... vergeben!";
    ::unlink(temporary.c_str());
    p.result = refused(Status::cannotWrite, message);
  } else if (p.result.status == Status::rendered) {
    p.result = refused(Status::cannotWrite, message);
  }
  // Only failures get this far, since success returns inside the loop. The file may now name the
  // kept stream, so callers must look at the status before taking it for a PDF.
  if (keepStreamOnFailure && !stream.empty()) {
    p.result.file = keepStream(stream, directory, stem);
    if (!p.result.file.empty())
      p.result.message += "\r" + std::string("Die Druckdaten stehen in der Datei "_cp) + shown(p.result.file);
  }
  return p.result;
}

// The lambda holds the driver by reference, so the driver must outlive the renderer. The paper is
// left unset and therefore comes from the locale.
JobRenderer pdfJobRenderer(const PrinterDriver& driver) {
  return [&driver](std::string_view stream, const std::string& directory, bool keepStream) {
    RenderOptions options;
    options.checkStream = false;
    const RenderResult r = renderStreamIntoDirectory(stream, driver, directory, keepStream, options);
    return RenderedJob{r.status == Status::rendered, r.file, r.message};
  };
}

}  // namespace printing::render
