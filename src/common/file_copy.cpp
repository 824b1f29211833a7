// copyFile, renameOrCopy and prepareOverwrite: the file services that move data.
#include <sys/stat.h>

#include <memory>
#include <new>

#include "common/file_services.h"
#include "common/german_upper_case.h"
#include "common/out_of_memory.h"
#include "common/prompter.h"
#include "platform/cp437.h"
#include "platform/disk_space.h"
#include "platform/dos_names.h"
#include "platform/system_info.h"

namespace common {
namespace {

std::function<std::uint64_t()>& memorySource() {
  static std::function<std::uint64_t()> source;
  return source;
}

std::uint64_t freeMemory() { return memorySource() ? memorySource()() : platform::availableMemory(); }

// Copies every byte; false when the user gave up on a read or write error.
bool copyBytes(platform::DosFile& source, std::string_view from, platform::DosFile& target, std::string_view to,
               std::uint64_t size, unsigned char* buffer, std::size_t bufferSize) {
  std::uint64_t pos = 0;
  while (pos < size) {
    std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(bufferSize, size - pos));
    std::size_t got = 0;
    if (withRetry(from, [&] { return source.readAt(pos, buffer, want, &got); }) != platform::dosOk) return false;
    if (got == 0) break;  // the source became shorter while we copied
    if (withRetry(to, [&] { return target.writeAt(pos, buffer, got); }) != platform::dosOk) return false;
    pos += got;
  }
  return true;
}

}  // namespace

void setAvailableMemorySource(std::function<std::uint64_t()> source) { memorySource() = std::move(source); }

bool copyFile(std::string_view from, std::string_view to) {
  // Creating the target would empty a source that is the same file.
  std::string hostFrom, hostTo;
  if (platform::hostPathOf(from, hostFrom) == platform::dosOk && platform::hostPathOf(to, hostTo) == platform::dosOk &&
      hostFrom == hostTo)
    return false;
  platform::DosFile source;
  if (withRetry(from, [&] { return source.open(from, platform::DosFile::Access::readOnly); }) != platform::dosOk)
    return false;
  std::uint64_t size = 0;
  if (withRetry(from, [&] { return source.size(size); }) != platform::dosOk) return false;

  // The room is that of the file system that will hold the target.
  platform::DiskSpace space;
  if (platform::diskSpaceAt(to, space) == platform::dosOk && space.freeBytes < size / 512 * 512 + 1024) {
    prompter().showMessage(MessageKind::error, "Nicht genügend Platz zum Anlegen einer BAK-Datei!"_cp, buttonOK);
    return false;
  }

  // The same file under another name (a linked directory, a second drive over the
  // same place): creating the target would empty the source.
  struct stat sourceStat {}, targetStat {};
  if (::fstat(source.hostHandle(), &sourceStat) == 0 && ::stat(hostTo.c_str(), &targetStat) == 0 &&
      sourceStat.st_dev == targetStat.st_dev && sourceStat.st_ino == targetStat.st_ino)
    return false;

  platform::DosFile target;
  if (withRetry(to, [&] { return target.create(to); }) != platform::dosOk) return false;
  auto removeTarget = [&] {
    target.close();
    platform::deleteFile(to);  // an incomplete copy must not pass for the file
  };

  std::uint64_t memory = freeMemory();
  if (memory <= memoryReserve) {
    reportOutOfMemory();
    removeTarget();
    return false;
  }
  std::size_t bufferSize = static_cast<std::size_t>(std::min<std::uint64_t>(copyBufferSize, memory - memoryReserve));
  std::unique_ptr<unsigned char[]> buffer(new (std::nothrow) unsigned char[bufferSize]);
  if (!buffer) {
    reportOutOfMemory();
    removeTarget();
    return false;
  }

  if (!copyBytes(source, from, target, to, size, buffer.get(), bufferSize)) {
    removeTarget();
    return false;
  }
  platform::FileTime time;
  bool ok = source.getTime(time) == platform::dosOk;
  source.close();
  if (withRetry(to, [&] { return target.close(); }) != platform::dosOk) ok = false;
  if (ok) ok = withRetry(to, [&] { return platform::setFileTime(to, time); }) == platform::dosOk;
  if (!ok) platform::deleteFile(to);
  return ok;
}

bool renameOrCopy(std::string_view from, std::string_view to) {
  for (;;) {
    platform::DosError e = platform::renameFile(from, to);
    if (e == platform::dosOk) return true;
    if (e == platform::dosNotSameDevice) {
      if (!copyFile(from, to)) return false;
      withRetry(from, [&] { return platform::deleteFile(from); });
      return true;
    }
    if (prompter().reportFileError(from, e) != retryAnswer) return false;
  }
}

namespace {

enum class BackupName { free, ownName, blocked };

// The backup name of a file (<name>.BAK) with an older backup deleted. A .BAK file
// is its own backup name (ownName): keep nothing rather than delete the file itself.
BackupName freeBackupName(std::string_view name, std::string& backup) {
  backup = withExtension(name, ".BAK");
  if (absolutePath(backup) == absolutePath(name)) return BackupName::ownName;
  if (fileExists(backup) &&
      withRetry(backup, [&] { return platform::deleteFile(backup); }) != platform::dosOk)
    return BackupName::blocked;
  return BackupName::free;
}

}  // namespace

int prepareOverwrite(std::string_view name, bool ask) {
  if (!fileExists(name)) return cmOK;
  if (ask) {
    std::string question = "Datei ";
    question += name;
    question += " überschreiben?"_cp;
    if (prompter().showMessage(MessageKind::confirmation, question, buttonsYesNoCancel) != cmYes) return giveUpAnswer;
  }
  std::string backup;
  switch (freeBackupName(name, backup)) {
    case BackupName::ownName: return cmOK;
    case BackupName::blocked: return giveUpAnswer;
    case BackupName::free: break;
  }
  if (!renameOrCopy(name, backup)) return giveUpAnswer;
  return cmOK;
}

bool makeBackupCopy(std::string_view name) {
  std::string backup;
  switch (freeBackupName(name, backup)) {
    case BackupName::ownName: return true;
    case BackupName::blocked: return false;
    case BackupName::free: break;
  }
  return copyFile(name, backup);
}

}  // namespace common
