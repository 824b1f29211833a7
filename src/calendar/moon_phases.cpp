// New and full moons of a month from mean lunations and the correction tables.
#include <cstdint>
#include <cstdlib>

#include "calendar/calendar_definition.h"
#include "calendar/moon_tables.h"

namespace calendar {

namespace {

int roundedTenth(int units) {  // halves away from zero
  return units >= 0 ? (units + 5) / 10 : -((-units + 5) / 10);
}

// Whole mean lunations from one epoch to another (their hundredths of a day apart
// divided by the mean synodic month of 2953.0589 hundredths).
int lunationsBetween(int from, int to) {
  const moon::LunationEpoch& a = moon::lunationEpochs[static_cast<std::size_t>(from)];
  const moon::LunationEpoch& b = moon::lunationEpochs[static_cast<std::size_t>(to)];
  std::int64_t hundredths = (static_cast<std::int64_t>(b.day) - a.day) * 100 + b.fraction - a.fraction;
  return static_cast<int>((hundredths * 10000 + 29530589 / 2) / 29530589);
}

std::string twoDigits(int v) {
  std::string s = std::to_string(v);
  return s.size() < 2 ? "0" + s : s;
}

}  // namespace

void CalendarDefinition::moonPhases(int month, int year, MoonPhases& phases) const {
  using namespace moon;
  phases = MoonPhases{};
  DayNumber j = dateToDayNumber(1, month, year);

  int e = 0;  // index of the first epoch on or after j, then one back
  while (e < epochCount && lunationEpochs[static_cast<std::size_t>(e)].day < j) ++e;
  --e;
  if (e < 0) return;
  int s = 0;
  while (s < stepCount &&
         lunationEpochs[static_cast<std::size_t>(e)].day + lunationSteps[static_cast<std::size_t>(s)].days < j)
    ++s;
  if (s > 0) --s;

  auto fill = [&](MoonPhase& phase, DayNumber day, int fraction) {
    while (fraction < 0) {
      fraction += 100;
      --day;
    }
    while (fraction >= 100) {
      fraction -= 100;
      ++day;
    }
    if (!isValidDayNumber(day)) return;
    dayNumberToDate(day, phase.day, phase.month, phase.year);
    int minutes = fraction * 1440 / 100;
    phase.hour = minutes / 60;
    phase.minute = minutes % 60;
  };

  for (int k = 0; k < 3; ++k) {
    if (e >= epochCount) return;  // beyond the tables: the rest stays empty
    const LunationEpoch& ep = lunationEpochs[static_cast<std::size_t>(e)];
    const LunationStep& st = lunationSteps[static_cast<std::size_t>(s)];
    int moonIndex = roundedTenth(ep.moonAnomaly + st.moonAnomaly) % 40;
    int sunIndex = roundedTenth(ep.sunAnomaly + st.sunAnomaly) % 40;
    auto mi = static_cast<std::size_t>(moonIndex);
    auto si = static_cast<std::size_t>(sunIndex);
    DayNumber day = ep.day + st.days;
    int base = ep.fraction + st.hundredths;
    fill(phases[static_cast<std::size_t>(k)], day, base + newMoonLunar[mi] + newMoonSolar[si]);
    fill(phases[static_cast<std::size_t>(k + 3)], day + fullMoonDays[mi],
         base + fullMoonLunar[mi] + fullMoonSolar[si]);
    if (++s == stepCount) {
      // The steps end 359 lunations after epoch e. The next lunation is counted from
      // epoch e + 1, which lies fewer lunations after e (223 or 357-359): going on
      // with its first step would repeat lunations.
      ++e;
      if (e >= epochCount) return;
      s = stepCount - lunationsBetween(e - 1, e);
    }
  }
}

std::string CalendarDefinition::moonPhaseText(int month, MoonPhaseKind which,
                                              const MoonPhases& phases) const {
  std::string text;
  std::size_t first = which == MoonPhaseKind::newMoon ? 0 : 3;
  for (std::size_t i = first; i < first + 3; ++i) {
    const MoonPhase& p = phases[i];
    if (p.month != month || p.day == 0) continue;
    if (!text.empty()) text += ", ";
    text += dateText(p.day, p.month, p.year) + ", " + twoDigits(p.hour) + ":" + twoDigits(p.minute);
  }
  return text;
}

}  // namespace calendar
