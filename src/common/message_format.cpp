/*
 * Builds the output in one pass over the format, copying plain characters and taking the next
 * argument for each placeholder. Arguments are used strictly in order, and surplus ones are
 * ignored.
 */
#include "common/message_format.h"

#include <vector>

namespace common {

std::string formatMessage(std::string_view format, std::initializer_list<MessageArg> args) {
  std::vector<MessageArg> params(args);
  std::size_t nextParam = 0;
  std::string out;
  std::size_t i = 0;
  while (i < format.size()) {
    char c = format[i];
    if (c != '%') {
      out += c;
      ++i;
      continue;
    }
    std::size_t j = i + 1;
    if (j < format.size() && format[j] == '%') {
      out += '%';
      i = j + 1;
      continue;
    }
    bool left = false, zero = false;
    if (j < format.size() && format[j] == '-') left = true, ++j;
    if (j < format.size() && format[j] == '0') zero = true, ++j;
    std::size_t width = 0;
    // The limit is tested before each digit, so "%300d" still gives a width of 300.
    while (j < format.size() && format[j] >= '0' && format[j] <= '9' && width < 255)
      width = width * 10 + static_cast<std::size_t>(format[j++] - '0');
    if (j >= format.size() || (format[j] != 's' && format[j] != 'S' && format[j] != 'd')) {
      out += format.substr(i, j - i);  // not a placeholder of ours
      // Scanning resumes at the character that did not fit, so in "%5%d" the "%5" is copied and
      // "%d" is still filled.
      i = j;
      continue;
    }
    // A missing argument is still padded: "%3s" then gives three spaces.
    std::string value = nextParam < params.size() ? params[nextParam].asText() : std::string();
    ++nextParam;
    if (value.size() < width) {
      std::size_t pad = width - value.size();
      // Zeros go behind a minus sign: -5 with "%04d" becomes -005.
      if (left)
        value.append(pad, ' ');
      else if (zero && format[j] == 'd' && !value.empty() && value[0] == '-')
        value.insert(1, pad, '0');
      else
        value.insert(0, pad, zero && format[j] == 'd' ? '0' : ' ');
    }
    out += value;
    i = j + 1;
  }
  return out;
}

}  // namespace common
