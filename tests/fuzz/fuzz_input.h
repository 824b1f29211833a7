// Reading the parts of a fuzz input one after the other: bytes, little-endian words,
// names with a length byte, and holiday rules. Past its end the input reads as zeros,
// so every input makes some case.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "calendar/holiday_rule.h"

namespace fuzz {

class FuzzInput {
 public:
  FuzzInput(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
  std::int16_t word() { return static_cast<std::int16_t>(byte() | (byte() << 8)); }
  // A name: a length byte (taken modulo `longest` + 1), then the bytes that are there.
  std::string name(std::size_t longest = 255) {
    std::size_t length = byte() % (longest + 1);
    std::string s;
    while (length-- > 0 && at_ < size_) s += static_cast<char>(data_[at_++]);
    return s;
  }
  // A holiday rule of any kind, value, years, weekday and name.
  calendar::HolidayRule holidayRule(std::size_t longestName = 255) {
    calendar::HolidayRule r;
    r.rule.active = byte() & 1;
    r.rule.firstYear = word();
    r.rule.lastYear = word();
    r.rule.kind = "DWOAS?"[byte() % 6];
    r.rule.value = word();
    r.rule.weekday = byte();
    r.name = name(longestName);
    return r;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

}  // namespace fuzz
