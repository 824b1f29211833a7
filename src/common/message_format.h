// Filling the placeholders of a message text: "%s" (also "%S") a text, "%d" a number,
// "%%" a percent sign, with an optional width ("%5d", "%-10s", "%02d").
//     formatMessage("Datei %s ungültig!"_cp, {name})
// A placeholder without a parameter becomes empty; unknown ones stay as written.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace common {

class MessageArg {
 public:
  MessageArg(std::string_view text) : text_(text) {}
  MessageArg(const std::string& text) : text_(text) {}
  MessageArg(const char* text) : text_(text) {}
  MessageArg(long long number) : number_(number), isNumber_(true) {}
  MessageArg(long number) : MessageArg(static_cast<long long>(number)) {}
  MessageArg(int number) : MessageArg(static_cast<long long>(number)) {}
  MessageArg(unsigned number) : MessageArg(static_cast<long long>(number)) {}
  MessageArg(unsigned long number) : MessageArg(static_cast<long long>(number)) {}

  std::string asText() const { return isNumber_ ? std::to_string(number_) : std::string(text_); }

 private:
  std::string_view text_;
  long long number_ = 0;
  bool isNumber_ = false;
};

std::string formatMessage(std::string_view format, std::initializer_list<MessageArg> args);

}  // namespace common
