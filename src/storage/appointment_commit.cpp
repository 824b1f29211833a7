// The save decision: keep the changes (the copy made at opening becomes the ".BAK"),
// or bring back the copies made at opening.
#include "common/file_services.h"
#include "storage/appointment_file.h"
#include "storage/appointment_support.h"

namespace storage {

namespace {

void deleteBoth(const AppointmentFile& file) {
  common::deleteQuietly(file.dataName);
  common::deleteQuietly(file.indexName);
}

void keepChanges(AppointmentFile& file) {
  if (!file.dataBackupName.empty()) {
    std::string bak = common::withExtension(file.dataName, ".BAK");
    common::deleteQuietly(bak);
    if (!common::renameOrCopy(file.dataBackupName, bak)) common::deleteQuietly(file.dataBackupName);
  }
  file.dataBackupName.clear();
  dropBackups(file);
}

void unchanged(AppointmentFile& file) {
  if (file.isNew) deleteBoth(file);
  dropBackups(file);
}

void finish(AppointmentFile& file) {
  file.committed = true;
  file.lock.release();
}

}  // namespace

void commitAppointmentFile(AppointmentFile& file, bool keep) {
  closeFiles(file);
  if (!file.changed) {
    unchanged(file);
  } else if (keep) {
    keepChanges(file);
  } else if (file.isNew || file.dataBackupName.empty()) {
    deleteBoth(file);
    dropBackups(file);
  } else {
    // Each copy replaces its file in one step, so that no moment is without both.
    // The copy is locked before it takes the data file's place, so that the file is
    // never without its lock while the copies are moved back (another program would
    // take them for the leftovers of a killed run). A copy that cannot be moved back
    // stays where it is rather than being lost.
    FileLock copyLock;
    copyLock.acquire(file.dataBackupName);
    if (!replaceFile(file.dataBackupName, file.dataName)) {
      file.dataBackupName.clear();
      if (!file.indexBackupName.empty()) file.indexBackupName.clear();
      return finish(file);
    }
    file.dataBackupName.clear();
    if (file.indexBackupName.empty() || !replaceFile(file.indexBackupName, file.indexName))
      common::deleteQuietly(file.indexName);  // rebuilt at the next opening
    dropBackups(file);
    finish(file);
    return;  // the copy's lock goes last
  }
  finish(file);
}

void commitWithoutQuestion(AppointmentFile& file) {
  closeFiles(file);
  if (file.changed)
    keepChanges(file);
  else
    unchanged(file);
  finish(file);
}

}  // namespace storage
