/*
 * Holds the one help file and the number of the page shown before, as state shared by the whole
 * program. A page read runs from loadPage through helpAvailable to readWithRetry, which puts the
 * file-error dialog around HelpFile's own read.
 */
#include "help/help_system.h"

#include <memory>

#include "common/external_program.h"
#include "common/file_services.h"
#include "common/prompter.h"
#include "platform/cp437.h"

namespace help {

namespace {
unsigned previousPage = 0;
}  // namespace

HelpFile& helpFile() {
  static HelpFile file;
  return file;
}

bool openHelpFile() {
  std::string name = common::locateFile(helpFileName, {});
  return helpFile().open(name) == HelpFile::OpenResult::ok;
}

void closeHelpFile() { helpFile().close(); }

bool helpAvailable() {
  if (helpFile().isOpen()) return true;
  common::prompter().showMessage(common::MessageKind::error, "Zugriff auf MV4.HLP nicht möglich!"_cp,
                                 common::buttonOK);
  return false;
}

unsigned pageForContext(std::uint16_t context) { return helpFile().pageForContext(context); }

bool readWithRetry(const std::function<platform::DosError()>& read) {
  for (;;) {
    platform::DosError e = read();
    if (e == platform::dosOk) return true;
    if (e == platform::dosInvalidHandle) return false;  // nothing there to read
    // Giving up closes the file, so the next help command stops at helpAvailable with its message
    // instead of meeting the same read error again.
    if (common::prompter().reportFileError(helpFileName, e) != common::retryAnswer) {
      closeHelpFile();
      return false;
    }
  }
}

bool loadPage(unsigned page, PageText& out) {
  if (!helpAvailable()) return false;
  return readWithRetry([&] { return helpFile().readPage(page, out); });
}

unsigned previousHelpPage() { return previousPage; }
void setPreviousHelpPage(unsigned page) { previousPage = page; }

std::function<void()> installExternalProgramGuard() {
  // The name of the file that was open; empty when none was.
  auto name = std::make_shared<std::string>();
  // Both callbacks share one string, which lives as long as either of them does. An empty name
  // keeps the second from opening a file that was not open before.
  return common::addExternalProgramGuard(
      [name] {
        *name = helpFile().isOpen() ? helpFile().dosName() : std::string();
        closeHelpFile();
      },
      [name] {
        if (!name->empty()) helpFile().open(*name);
      });
}

}  // namespace help
