// The program's lists: an ordered collection that reports a bad index or a full
// list through the list-error hook (by default the message "Listenfehler!" with
// "O~K~") instead of ending the program, and goes on with a harmless result.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "textui/object_stream.h"

namespace textui {

enum class ListError { index, capacity };
void setListErrorHook(std::function<void(ListError)> hook);
void reportListError(ListError error);

// The most entries a collection takes (as the 16-bit lists of the DOS program).
inline constexpr std::size_t kMaxCollectionSize = 16380;

template <class T>
class Collection {
 public:
  std::size_t count() const { return items_.size(); }
  bool empty() const { return items_.empty(); }

  // A bad index reports the error and gives a default-made entry.
  T& at(std::size_t index) {
    if (index < items_.size()) return items_[index];
    reportListError(ListError::index);
    spare_ = T{};
    return spare_;
  }
  const T& at(std::size_t index) const { return const_cast<Collection*>(this)->at(index); }

  bool insert(T item) { return atInsert(items_.size(), std::move(item)); }
  bool atInsert(std::size_t index, T item) {
    if (index > items_.size()) {
      reportListError(ListError::index);
      return false;
    }
    if (items_.size() >= kMaxCollectionSize) {
      reportListError(ListError::capacity);
      return false;
    }
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(index), std::move(item));
    return true;
  }
  bool atRemove(std::size_t index) {
    if (index >= items_.size()) {
      reportListError(ListError::index);
      return false;
    }
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
    return true;
  }
  void clear() { items_.clear(); }
  const std::vector<T>& items() const { return items_; }

 private:
  std::vector<T> items_;
  T spare_{};
};

// A collection of texts, stored as a count and the strings.
class StringCollection : public Collection<std::string> {
 public:
  void write(Stream& s) const;
  // Reads into this collection (replacing it); false on a stream error.
  bool read(Stream& s);
};

}  // namespace textui
