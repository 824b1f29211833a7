/*
 * Sends list errors to one replaceable handler and stores string lists as a count followed by the
 * strings.
 */
#include "textui/collection.h"

#include "textui/message_dialog.h"

namespace textui {

namespace {
// Created on first use, so a hook can be set even during static initialisation.
std::function<void(ListError)>& hook() {
  static std::function<void(ListError)> h;
  return h;
}
}  // namespace

void setListErrorHook(std::function<void(ListError)> h) { hook() = std::move(h); }

void reportListError(ListError error) {
  if (hook()) {
    hook()(error);
    return;
  }
  messageDialog("Achtung", "Listenfehler!", mbOK);
}

void StringCollection::write(Stream& s) const {
  // The cast loses nothing, since kMaxCollectionSize fits in 16 bits.
  s.writeU16(static_cast<std::uint16_t>(count()));
  for (const std::string& item : items()) s.writeString(item);
}

bool StringCollection::read(Stream& s) {
  clear();
  std::uint16_t n = s.readU16();
  for (std::uint16_t i = 0; i < n && s.ok(); ++i) {
    std::string item = s.readString();
    if (s.ok() && !insert(std::move(item))) break;
  }
  return s.ok();
}

}  // namespace textui
