/*
 * Handles the files and locks around an appointment data file: it names the work files after it,
 * clears what an earlier run left, moves finished files into place and takes the lock. Storage
 * calls report through the global ioOk and ioStatus, which retryStorage reads after every attempt,
 * while the platform calls return a DOS code compared with dosOk. Two function-local statics hold
 * shared state: the file with open records and the hooks. clearLeftovers expects the exclusive
 * lock to be held already.
 */
#include "storage/appointment_support.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "common/file_services.h"
#include "platform/cp437.h"
#include "platform/dos_file.h"
#include "platform/dos_names.h"
#include "storage/appointment_record.h"

namespace storage {

std::string workFileName(const AppointmentFile& file, WorkFile kind) {
  switch (kind) {
    case WorkFile::dataCopy: return common::withExtension(file.dataName, ".$Q7");
    case WorkFile::indexCopy: return common::withExtension(file.dataName, ".$DX");
    case WorkFile::newIndex: return common::withExtension(file.dataName, ".$NX");
    case WorkFile::newData: return common::withExtension(file.dataName, ".$W7");
  }
  // Reached just for a value outside the enum; upgradeOlderFormat takes the empty name as failure.
  return {};
}

namespace {

// Compares the sizes first and then the bytes in blocks of 65536. A failed open, size query or
// read counts as different, so an unreadable pair is not mistaken for an equal one.
bool sameContents(std::string_view a, std::string_view b) {
  platform::DosFile fa, fb;
  std::uint64_t sa = 0, sb = 0;
  if (fa.open(a, platform::DosFile::Access::readOnly) != platform::dosOk ||
      fb.open(b, platform::DosFile::Access::readOnly) != platform::dosOk || fa.size(sa) != platform::dosOk ||
      fb.size(sb) != platform::dosOk || sa != sb)
    return false;
  std::vector<std::uint8_t> ba(1 << 16), bb(1 << 16);
  for (std::uint64_t at = 0; at < sa; at += ba.size()) {
    // The last block is cut to what remains: 100000 bytes are read as 65536 and then 34464.
    const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(ba.size(), sa - at));
    if (fa.readExactAt(at, ba.data(), n) != platform::dosOk || fb.readExactAt(at, bb.data(), n) != platform::dosOk ||
        !std::equal(ba.begin(), ba.begin() + static_cast<std::ptrdiff_t>(n), bb.begin()))
      return false;
  }
  return true;
}

}  // namespace

void clearLeftovers(AppointmentFile& file) {
  if (!platform::isExistingFile(file.dataName)) return;
  const std::string copy = workFileName(file, WorkFile::dataCopy);
  if (platform::isExistingFile(copy)) {
    // The order of the two tests matters: an equal copy is deleted without touching an existing
    // .BAK, and only a differing one is moved over it. After a successful move there is nothing
    // left to delete.
    if (sameContents(copy, file.dataName) || !replaceFile(copy, common::withExtension(file.dataName, ".BAK")))
      common::deleteQuietly(copy);
  }
  for (WorkFile kind : {WorkFile::indexCopy, WorkFile::newIndex, WorkFile::newData}) {
    const std::string name = workFileName(file, kind);
    if (platform::isExistingFile(name)) common::deleteQuietly(name);
  }
}

void notAnAppointmentFile(const AppointmentFile& file) {
  std::string text = "\x03" + file.dataName + programText(": keine MV4-Termindatei!"_cp);
  common::prompter().showMessage(common::MessageKind::error, text, common::buttonOK);
}

bool replaceFile(std::string_view from, std::string_view to) {
  // The qualified name calls the platform's function, not this one again.
  if (platform::replaceFile(from, to) == platform::dosOk) return true;
  // Another file system: the old file goes first, then the copy moves in.
  if (platform::isExistingFile(to) && platform::deleteFile(to) != platform::dosOk) return false;
  return common::renameOrCopy(from, to);
}

void dropBackups(AppointmentFile& file) {
  // An empty name means that there is no copy, so after the clearing below a second call deletes
  // nothing.
  if (!file.dataBackupName.empty()) common::deleteQuietly(file.dataBackupName);
  if (!file.indexBackupName.empty()) common::deleteQuietly(file.indexBackupName);
  file.dataBackupName.clear();
  file.indexBackupName.clear();
}

void matchIndexTime(const AppointmentFile& file) {
  if (file.index.writeFailed) return;
  // Both files get the time written, not only the index: a time read back can come
  // out shifted against the one written (a process that runs on a shifted clock, as
  // tests do), and the two then still agree.
  platform::FileTime t;
  if (platform::getFileTime(file.dataName, t) != platform::dosOk) return;
  // The index is stamped only after the data file took the time; otherwise the two stamps could be
  // set apart here.
  if (platform::setFileTime(file.dataName, t) == platform::dosOk) platform::setFileTime(file.indexName, t);
}

namespace {

bool lockOutcome(const AppointmentFile& file, FileLock::Result result) {
  switch (result) {
    case FileLock::Result::locked:
    case FileLock::Result::failed:  // a system without locks: go on as DOS did
      return true;
    case FileLock::Result::busy:
      break;
  }
  reportFileInUse(file);
  return false;
}

}  // namespace

void reportFileInUse(const AppointmentFile& file) {
  std::string text = programText("Datei "_cp) + file.dataName + programText(" wird bereits von einem anderen Programm benutzt!"_cp);
  common::prompter().showMessage(common::MessageKind::error, text, common::buttonOK);
}

bool lockDataFile(AppointmentFile& file) { return lockOutcome(file, file.lock.acquire(file.dataName)); }

bool lockDataFileShared(AppointmentFile& file) { return lockOutcome(file, file.lock.acquireShared(file.dataName)); }

bool openDataForWriting(AppointmentFile& file) {
  if (!retryStorage(file.dataName, [&] { openRecordFile(file.data, file.dataName, appointmentRecordSize); }))
    return false;
  file.data.file.guardWrites();
  return true;
}

void showWait(int helpContext) {
  std::string text;
  // The hook may be unset; the notice is then shown with an empty text.
  if (storageHooks().hintText) text = storageHooks().hintText(helpContext);
  common::prompter().showWaitNotice(text);
}

void hideWait() { common::prompter().hideWaitNotice(); }

AppointmentFile*& fileWithOpenRecords() {
  // Returned by reference, so callers can set the owner as well as read it; null means that no
  // file has its records open.
  static AppointmentFile* owner = nullptr;
  return owner;
}

StorageHooks& storageHooks() {
  static StorageHooks hooks;
  return hooks;
}

}  // namespace storage
