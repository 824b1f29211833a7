// A dialog's data record built and read field by field, in control order, in the
// forms the controls use: a string field (length byte and maxLen characters) for an
// input line, a 16-bit word for check boxes and radio buttons, the list and the
// focused index for a list box.
//
//     DataRecord rec;
//     rec.putString(name, 40).putWord(flags).putList(&items, 0);
//     if (app.executeDialog(dialog, rec.data()) != cmCancel) {
//       DataReader in(rec.data());
//       name = in.string(40); flags = in.word(); int focused = in.list().focused;
//     }
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "textui/list_viewer.h"

namespace textui {

class DataRecord {
 public:
  DataRecord& putString(std::string_view text, std::size_t maxLen) {
    std::size_t n = std::min(text.size(), maxLen);
    bytes_.push_back(static_cast<unsigned char>(n));
    bytes_.insert(bytes_.end(), text.begin(), text.begin() + static_cast<std::ptrdiff_t>(n));
    bytes_.insert(bytes_.end(), maxLen - n, 0);
    return *this;
  }
  DataRecord& putWord(std::uint16_t value) { return putRaw(&value, sizeof value); }
  DataRecord& putList(std::vector<std::string>* items, int focused) {
    ListBox::Data d;
    d.items = items;
    d.focused = focused;
    return putRaw(&d, sizeof d);
  }
  DataRecord& putRaw(const void* p, std::size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    bytes_.insert(bytes_.end(), b, b + n);
    return *this;
  }
  void* data() { return bytes_.data(); }
  std::size_t size() const { return bytes_.size(); }

 private:
  std::vector<unsigned char> bytes_;
};

class DataReader {
 public:
  explicit DataReader(const void* record) : p_(static_cast<const unsigned char*>(record)) {}
  std::string string(std::size_t maxLen) {
    std::size_t n = std::min<std::size_t>(p_[0], maxLen);
    std::string s(reinterpret_cast<const char*>(p_ + 1), n);
    p_ += maxLen + 1;
    return s;
  }
  std::uint16_t word() {
    std::uint16_t v;
    std::memcpy(&v, p_, sizeof v);
    p_ += sizeof v;
    return v;
  }
  ListBox::Data list() {
    ListBox::Data d;
    std::memcpy(&d, p_, sizeof d);
    p_ += sizeof d;
    return d;
  }
  void skip(std::size_t n) { p_ += n; }

 private:
  const unsigned char* p_;
};

}  // namespace textui
