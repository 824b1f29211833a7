// The appointment list windows in the desktop file: the window with its inner views
// and the list, each object with its own kind.
//
//   kind   object                  after the kind word
//   10024  AppointmentDetailPanel  view fields (textui/object_stream.h); its list
//                                  view (peer)
//   10025  AppointmentListView     list viewer fields; the active flag (u8); the
//                                  text scroll bar and the detail panel (peers);
//                                  its list: the kind 10027 and the list's 354
//                                  bytes (list_stored_form.h)
//   10026  AppointmentListWindow   window fields (with the inner views); its list
//                                  view (a reference to its own subview)
//
// Reading the list finds or opens its file by name and loads the stored period
// again, a today list its preview and past appointments too. A file that cannot be
// had leaves the window not valid, so the desktop drops it and reads on.
#pragma once

#include <cstdint>

namespace appointments {

inline constexpr std::uint16_t kindDetailPanel = 10024, kindListView = 10025, kindListWindow = 10026;

void registerListWindowKinds();

}  // namespace appointments
