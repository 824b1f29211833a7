/*
 * Puts the time grid's questions into words and turns the chosen entry back into an answer code.
 * Each grid question builds its text and a list of label and answer pairs, then hands both to one
 * common helper, which adds the skip entry for batch callers and looks the answer up by index. The
 * overlap question talks to the prompter itself and changes a duration in memory. Nothing is
 * stored here: acting on an answer is left to the caller.
 */
#include "appointments/grid_dialogs.h"

#include <utility>
#include <vector>

#include "appointments/appointment_hooks.h"
#include "common/prompter.h"
#include "platform/cp437.h"

namespace appointments {

namespace {

using Entry = std::pair<std::string, GridAnswer>;

constexpr char lineBreak = '\r';
constexpr char centred = '\x03';

// The dialogs' sizes and help contexts.
constexpr common::ChoiceLayout offGridLayout{45, 11, hcOffGrid};
constexpr common::ChoiceLayout noneMovableLayout{40, 13, hcNoneMovable};
constexpr common::ChoiceLayout noTimeFreeLayout{46, 10, hcNoTimeFree};
constexpr common::ChoiceLayout confirmMoveLayout{50, 10, hcConfirmMove};
// "~J~a" at columns 20 to 33, "~A~bbruch" right beside it.
constexpr common::ChoiceLayout overlapLayout{70, 13, hcOverlap, true, 20};

// Labels and answers stay paired in one list, so the index that comes back selects the right
// answer even when a question leaves entries out.
GridAnswer ask(std::string_view title, const std::string& text, std::vector<Entry> entries, bool single,
               const common::ChoiceLayout& layout) {
  // The skip entry has to be added before the labels are copied, or the dialog would not show it.
  if (!single) entries.emplace_back(std::string("Ü~b~ergehen"_cp), GridAnswer::skip);
  std::vector<std::string> labels;
  for (const Entry& e : entries) labels.push_back(e.first);
  int chosen = common::prompter().chooseWithLayout(title, text, labels, layout);
  // A negative index or one past the list counts as cancelling, so that no caller has to deal with
  // it.
  if (chosen < 0 || static_cast<std::size_t>(chosen) >= entries.size()) return GridAnswer::cancel;
  return entries[static_cast<std::size_t>(chosen)].second;
}

std::string withTime(std::string_view label, GridTime t) {
  return std::string(label) + " (" + timeText(t) + ")";
}

GridTime timeOf(const storage::AppointmentKey& k) { return {k.hour, k.minute}; }

const std::string attention = std::string("Achtung"_cp);

}  // namespace

// The dots come on top of n: with n = 30 a longer text gives 33 characters, which matters for the
// dialog widths.
std::string clipped(const std::string& text, std::size_t n) {
  if (text.size() <= n) return text;
  return text.substr(0, n) + "...";
}

GridAnswer askOffGrid(const Appointment& a, const GridPosition& position, bool single) {
  std::string text = "Termin " + clipped(shownText(a), 30) + ":" + lineBreak + "Zeit nicht im Raster";
  if (position.place == GridPlace::tooEarly) text += std::string(" (zu früh)"_cp);
  if (position.place == GridPlace::tooLate) text += std::string(" (zu spät)"_cp);
  text += "!";
  std::vector<Entry> entries{{"~S~o eintragen", GridAnswer::storeAsIs}};
  const std::string earlier = "~V~orverlegen";
  const std::string later = std::string("~Z~urückverlegen"_cp);
  // Outside the grid both neighbours are the same bound, so only the direction back into the grid
  // is offered. In between both are: with a grid from 08:00 in steps of 30, the time 08:10 offers
  // 08:00 and 08:30.
  switch (position.place) {
    case GridPlace::tooEarly:
      entries.emplace_back(withTime(later, position.later), GridAnswer::later);
      break;
    case GridPlace::tooLate:
      entries.emplace_back(withTime(earlier, position.earlier), GridAnswer::earlier);
      break;
    default:
      entries.emplace_back(withTime(earlier, position.earlier), GridAnswer::earlier);
      entries.emplace_back(withTime(later, position.later), GridAnswer::later);
      break;
  }
  entries.emplace_back("~A~bbrechen", GridAnswer::cancel);
  return ask(attention, text, std::move(entries), single, offGridLayout);
}

GridAnswer askNoneMovable(const Appointment& a, const Appointment& b, const storage::AppointmentKey& at, bool single) {
  std::string text = "Termin am " + appointmentDateText(at.day) + " um " + timeText(timeOf(at)) + "h" + lineBreak +
                     "Kein Termin darf verschoben werden!" + lineBreak + "Alt: " + clipped(shownText(b), 25) +
                     lineBreak + "Neu: " + clipped(shownText(a), 25);
  return ask(attention, text,
             {{"~D~oppelt belegen", GridAnswer::doubleBook},
              {"~N~euen verschieben", GridAnswer::moveNew},
              {"~A~lten verschieben", GridAnswer::moveOld},
              {"Abb~r~echen", GridAnswer::cancel}},
             single, noneMovableLayout);
}

GridAnswer askNoTimeFree(const Appointment& a, const storage::AppointmentKey& at, bool single, bool offerDayChange) {
  std::string text = "Termin " + clipped(shownText(a), 30) + lineBreak + "am " + appointmentDateText(at.day) +
                     " um " + timeText(timeOf(at)) + ": kein Termin frei!";
  std::vector<Entry> entries{{"~D~oppelt belegen", GridAnswer::doubleBook}};
  // Double booking stays possible either way; only the day change depends on the caller.
  if (offerDayChange) entries.emplace_back("~T~ag wechseln", GridAnswer::changeDay);
  entries.emplace_back("~A~bbrechen", GridAnswer::cancel);
  return ask(attention, text, std::move(entries), single, noTimeFreeLayout);
}

GridAnswer askConfirmMove(const Appointment& p, const storage::AppointmentKey& to, bool single) {
  // The old time is read from p's own key, so the caller must leave that key alone until the move
  // is confirmed and pass the target separately.
  const storage::AppointmentKey& from = p.record.key;
  std::string text = "Soll Termin " + clipped(shownText(p), 30) + lineBreak + "vom " + appointmentDateText(from.day) +
                     ", " + timeText(timeOf(from)) + "h auf den " + lineBreak + "    " +
                     appointmentDateText(to.day) + ", " + timeText(timeOf(to)) + "h verlegt werden?";
  return ask(attention, text, {{"~J~a", GridAnswer::yes}, {"~A~bbrechen", GridAnswer::cancel}}, single,
             confirmMoveLayout);
}

// Changes only the duration of `first`, and only on "Ja"; the caller must store it afterwards.
// Example: first starts at 09:00 for 90 minutes and second at 10:00, so the text shows an end of
// 10:30 and "Ja" sets the duration to 60.
int askOverlap(Appointment& first, const Appointment& second) {
  GridTime start = timeOf(first.record.key);
  GridTime end = start;
  addMinutes(end, first.record.duration);  // the day carry does not matter here
  GridTime secondStart = timeOf(second.record.key);
  std::string text = "1.: " + shownText(first).substr(0, 60) + lineBreak + "von " + timeText(start) + "h bis " +
                     timeText(end) + "h" + lineBreak + centred +
                     std::string("überschneidet sich am "_cp) + appointmentDateText(first.record.key.day) + " mit" +
                     lineBreak + "2.: " + shownText(second).substr(0, 60) + lineBreak + "um " +
                     timeText(secondStart) + "h" + lineBreak + lineBreak + centred +
                     "Dauer des ersten Termins anpassen?";
  int chosen = common::prompter().chooseWithLayout(std::string("Terminüberschneidung!"_cp), text,
                                                   {"~J~a", "~A~bbruch"}, overlapLayout);
  // Index 0 is "Ja"; the other entry and a negative index both leave the duration as it was.
  if (chosen != 0) return overlapCancelled;
  // The difference has no sign, so this relies on `first` not starting after `second`.
  first.record.duration = static_cast<std::int16_t>(minutesBetween(start, secondStart));
  return overlapAdjusted;
}

}  // namespace appointments
