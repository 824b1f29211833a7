#include "storage/appointment_support.h"

#include <unistd.h>

#include <cstdio>
#include <string>

#include "common/file_services.h"
#include "platform/cp437.h"
#include "platform/dos_file.h"
#include "platform/dos_names.h"

namespace storage {

std::string workFileBeside(std::string_view beside) {
  std::string dir(beside.substr(0, beside.rfind('\\') + 1));
  static unsigned counter = 0;
  for (int attempt = 0; attempt < 1000; ++attempt) {
    char name[16];
    std::snprintf(name, sizeof name, "MV%06u.$$$", (static_cast<unsigned>(::getpid()) * 7919u + ++counter) % 1000000u);
    std::string candidate = dir + name;
    if (!platform::isExistingFile(candidate)) return candidate;
  }
  return {};
}

bool replaceFile(std::string_view from, std::string_view to) {
  std::string hostFrom, hostTo;
  if (platform::hostPathOf(from, hostFrom) == platform::dosOk && platform::hostPathOf(to, hostTo) == platform::dosOk &&
      std::rename(hostFrom.c_str(), hostTo.c_str()) == 0)
    return true;
  // Another file system: the old file goes first, then the copy moves in.
  if (platform::isExistingFile(to) && platform::deleteFile(to) != platform::dosOk) return false;
  return common::renameOrCopy(from, to);
}

void dropBackups(AppointmentFile& file) {
  if (!file.dataBackupName.empty()) common::deleteQuietly(file.dataBackupName);
  if (!file.indexBackupName.empty()) common::deleteQuietly(file.indexBackupName);
  file.dataBackupName.clear();
  file.indexBackupName.clear();
}

void matchIndexTime(const AppointmentFile& file) {
  // Both files get the time written, not only the index: a time read back can come
  // out shifted against the one written (a process that runs on a shifted clock, as
  // tests do), and the two then still agree.
  platform::FileTime t;
  if (platform::getFileTime(file.dataName, t) != platform::dosOk) return;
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
  std::string text = programText("Datei "_cp) + file.dataName + programText(" wird bereits von einem anderen Programm benutzt!"_cp);
  common::prompter().showMessage(common::MessageKind::error, text, common::buttonOK);
  return false;
}

}  // namespace

bool lockDataFile(AppointmentFile& file) { return lockOutcome(file, file.lock.acquire(file.dataName)); }

bool lockDataFileShared(AppointmentFile& file) { return lockOutcome(file, file.lock.acquireShared(file.dataName)); }

void showWait(int helpContext) {
  std::string text;
  if (storageHooks().hintText) text = storageHooks().hintText(helpContext);
  common::prompter().showWaitNotice(text);
}

void hideWait() { common::prompter().hideWaitNotice(); }

AppointmentFile*& fileWithOpenRecords() {
  static AppointmentFile* owner = nullptr;
  return owner;
}

StorageHooks& storageHooks() {
  static StorageHooks hooks;
  return hooks;
}

}  // namespace storage
