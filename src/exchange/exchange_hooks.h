// What import and export take from the layers around them. The application fills
// these in; empty ones behave as noted, so the logic runs without a screen.
#pragma once

#include <functional>
#include <optional>

#include "exchange/icalendar_format.h"

namespace exchange {

struct ExchangeHooks {
  // The period over which a series that has no rule of ours is expanded into copies.
  // None: such a series brings its first date only.
  std::function<std::optional<Period>()> askExpansionPeriod;
};

ExchangeHooks& exchangeHooks();

}  // namespace exchange
