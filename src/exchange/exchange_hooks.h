// What import and export take from the layers around them. The application fills
// these in; empty ones behave as noted, so the logic runs without a screen.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "exchange/icalendar_format.h"

namespace exchange {

// The notes directory of one target file while an import runs.
class NoteTarget {
 public:
  virtual ~NoteTarget() = default;
  // Copies note `number` of the appointment file `sourceDataFile` under the first free
  // number of the target; that number, or 0 when the source has no such note or the
  // copy failed (reported).
  virtual std::int32_t copyFrom(std::string_view sourceDataFile, std::int32_t number) = 0;
  // A new note with the text (CP437, CR LF lines) under the first free number; 0 when
  // it could not be written (reported).
  virtual std::int32_t add(std::string_view text) = 0;
  // Removes a note made for an appointment that was not taken over after all.
  virtual void discard(std::int32_t number) = 0;
};

struct ExchangeHooks {
  // The notes of a target file (its data file name). None: notes are not copied or
  // made, and imported appointments have no note.
  std::function<std::unique_ptr<NoteTarget>(std::string_view targetDataFile)> openNotes;
  // The text of note `number` of an appointment file (CP437, CR LF lines; empty when
  // it has none). None: exported appointments carry no note.
  std::function<std::string(std::string_view dataFile, std::int32_t number)> noteText;
  // Copies every note of one appointment file into the notes directory of another
  // (a whole file exported). None: no notes are copied.
  std::function<void(std::string_view sourceDataFile, std::string_view targetDataFile)> copyAllNotes;
  // The period over which a series that has no rule of ours is expanded into copies.
  // None: such a series brings its first date only.
  std::function<std::optional<Period>()> askExpansionPeriod;
};

ExchangeHooks& exchangeHooks();

}  // namespace exchange
