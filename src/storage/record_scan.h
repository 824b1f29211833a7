// One pass over every record of an appointment data file, read in large blocks: the
// index rebuild and the table of appointments announced ahead both derive their facts
// from the data file alone this way.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "storage/appointment_file.h"
#include "storage/appointment_record.h"

namespace storage {

// Called for each record after the header, in file order, with its number and its
// status field; `record` is the deciphered and repaired appointment (as readAppointment
// hands it out) of a record in use (status 0), nullptr for a deleted one.
using RecordVisitor = std::function<void(std::int32_t number, std::int32_t status, const AppointmentRecord* record)>;

// The data file must be open. False when a read failed and the file-error dialog was
// left (the visitor has then seen only part of the file).
bool scanRecords(AppointmentFile& file, const std::string& password, const RecordVisitor& visit);

}  // namespace storage
