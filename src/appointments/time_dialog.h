// The time dialog "Zeit eingeben:" of the change-time command.
#pragma once

#include <cstdint>

#include "textui/commands.h"

namespace appointments {

inline constexpr textui::HelpContext hcTimeInput = 1338, hcTimeClear = 1339;

// Asks for a time, starting with `time` (hour * 256 + minute; the field starts empty
// from 65280 on). "O~k~" gives the typed time (noTimeValue for an empty field),
// "~L~öschen" gives noTimeValue, "~Z~urück" gives `time` unchanged. A text that is
// not a time shows "Ungültige Zeitangabe!" and the dialog stays open. The caller
// changes the appointment when the result differs from what it passed.
std::uint16_t askTime(std::uint16_t time);

}  // namespace appointments
