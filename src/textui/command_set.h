// The set of enabled commands. The commands 0-255 are switched on and off in groups
// and one by one, as sets; the commands from 256 on count as enabled unless one of
// them was switched off by itself (a command whose part is not there yet). The set
// operations work on 0-255 and leave those single switches alone.
#pragma once

#include <algorithm>
#include <bitset>
#include <initializer_list>
#include <vector>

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

  bool has(Command c) const {
    return c > 255 ? !std::binary_search(highOff_.begin(), highOff_.end(), c) : bits_.test(c);
  }
  void enable(Command c) {
    if (c <= 255) {
      bits_.set(c);
    } else if (auto it = std::lower_bound(highOff_.begin(), highOff_.end(), c); it != highOff_.end() && *it == c) {
      highOff_.erase(it);
    }
  }
  void disable(Command c) {
    if (c <= 255) {
      bits_.reset(c);
    } else if (auto it = std::lower_bound(highOff_.begin(), highOff_.end(), c); it == highOff_.end() || *it != c) {
      highOff_.insert(it, c);
    }
  }
  void enable(const CommandSet& s) { bits_ |= s.bits_; }
  void disable(const CommandSet& s) { bits_ &= ~s.bits_; }
  bool empty() const { return bits_.none(); }
  friend bool operator==(const CommandSet&, const CommandSet&) = default;

 private:
  std::bitset<256> bits_;
  std::vector<Command> highOff_;  // sorted: the commands from 256 on that are off
};

}  // namespace textui
