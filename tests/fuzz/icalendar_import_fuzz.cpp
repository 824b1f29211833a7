// libFuzzer target over the iCalendar reader: series are expanded over one year at
// most; what it reads, written again, reads back.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "exchange/icalendar_format.h"
#include "exchange_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The static initialiser sets the zone once per process, before the first read, so results do
  // not follow the machine's own setting.
  static const int zone = setenv("TZ", "Europe/Berlin", 1);
  (void)zone;
  std::vector<exchange::ImportedAppointment> kept, again;
  exchange::IcsReadOptions options;
  // A fixed period, not one taken from today's date, lets a saved input expand the same way in a
  // later run.
  options.expansionPeriod = [] { return std::optional<exchange::Period>(exchange::Period{2460311, 2460676}); };
  options.maxCopiesPerSeries = 500;
  exchange::readIcalendar(std::string_view(reinterpret_cast<const char*>(data), size), options,
                          exchange_fuzz::keeping(kept));
  exchange::IcsWriter writer("Europe/Berlin", 0);
  for (const exchange::ImportedAppointment& a : kept) {
    exchange::IcsEvent e;
    e.record = a.record;
    e.summary = a.record.text;
    e.note = a.noteText.value_or("");
    writer.add(e);
  }
  exchange::ReadOutcome o = exchange::readIcalendar(writer.finish(), options, exchange_fuzz::keeping(again));
  // Only success and the number of appointments are compared, not their fields; with nothing kept,
  // the calendar written without events must still read without failure.
  if (o.failed() || again.size() != kept.size()) std::abort();
  return 0;
}
