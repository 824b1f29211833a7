/*
 * Keeps one shared set of hooks, created on first call and changed through the returned reference.
 */
#include "exchange/exchange_hooks.h"

namespace exchange {

ExchangeHooks& exchangeHooks() {
  static ExchangeHooks hooks;
  return hooks;
}

}  // namespace exchange
