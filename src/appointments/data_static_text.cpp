/*
 * Moves the text to and from its fixed-size field in the dialog's data record.
 */
#include "appointments/data_static_text.h"

#include <algorithm>
#include <cstring>

namespace appointments {

void DataStaticText::getData(void* record) const {
  auto* p = static_cast<unsigned char*>(record);
  // A text of 300 characters is cut to 255; a shorter one is filled up with zeros.
  std::size_t n = std::min(text_.size(), maxLength);
  p[0] = static_cast<unsigned char>(n);
  std::memcpy(p + 1, text_.data(), n);
  std::memset(p + 1 + n, 0, maxLength - n);
}

void DataStaticText::setData(const void* record) {
  const auto* p = static_cast<const unsigned char*>(record);
  setText(std::string(reinterpret_cast<const char*>(p + 1), std::min<std::size_t>(p[0], maxLength)));
}

}  // namespace appointments
