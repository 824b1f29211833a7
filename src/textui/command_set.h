// A set of the switchable commands 0-255; commands from 256 on are never in it and
// always count as enabled.
#pragma once

#include <bitset>
#include <initializer_list>

#include "textui/commands.h"

namespace textui {

class CommandSet {
 public:
  CommandSet() = default;
  CommandSet(std::initializer_list<Command> commands) {
    for (Command c : commands) enable(c);
  }
  static CommandSet all() {
    CommandSet s;
    s.bits_.set();
    return s;
  }

  bool has(Command c) const { return c > 255 || bits_.test(c); }
  void enable(Command c) {
    if (c <= 255) bits_.set(c);
  }
  void disable(Command c) {
    if (c <= 255) bits_.reset(c);
  }
  void enable(const CommandSet& s) { bits_ |= s.bits_; }
  void disable(const CommandSet& s) { bits_ &= ~s.bits_; }
  bool empty() const { return bits_.none(); }
  friend bool operator==(const CommandSet&, const CommandSet&) = default;

 private:
  std::bitset<256> bits_;
};

}  // namespace textui
