// MV4.DSK, the desktop file: the open windows with what they show, saved on demand
// ("Oberfläche ~s~peichern", and at quit with DESKTOPAUTOSTORE) and loaded again
// ("Oberfläche ~l~aden", and at start with DESKTOPAUTOSTORE).
//
//   part       content
//   signature  a length byte 19, "Molvenda - DeskTop" and the character 26
//   windows    one stored object per window, from the front one to the back one:
//              its 16-bit kind, then what that kind stores (the desktop's
//              background is not stored)
//   end        the empty object: the kind 0
//
// The objects are the object streams' (textui/object_stream.h, where the
// framework's own layouts are); the program's kinds document theirs beside them:
//   10001-10003  calendar, calendar information and date-calculation windows
//                (calendar_views/calendar_view_kinds.h)
//   10011        the name-list windows of a calendar (calendar/name_list_kinds.h)
//   10024-10027  appointment list windows, their views and list
//                (appointments/list_window_kinds.h, list_stored_form.h)
//   10033        the month overviews (calendar_views/month_overview_kinds.h)
//   and every other registered kind: the help window (10028, 10029), the character
//   table (10030-10032) and the calculator (10040, 10041) register theirs.
// A window of a kind no one registered is not saved; the others are.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "textui/stream.h"
#include "textui/view.h"

namespace app {

class MainApplication;

inline constexpr char desktopSignature[] = "Molvenda - DeskTop\x1a";

// The windows, front first, as the file holds them; false on a stream error.
bool writeDesktop(textui::Stream& out, const std::vector<textui::View*>& windows);

enum class DesktopRead {
  complete,      // read up to the empty object
  badSignature,  // another file: nothing read
  broken         // an object could not be read: the ones before it were handed on
};
// Reads the objects in the file's order and hands each one built to `take`; an
// object its kind could not build (its calendar or file is gone) is left out and
// reading goes on with the next.
DesktopRead readDesktop(textui::Stream& in, const std::function<void(std::unique_ptr<textui::View>)>& take);

// Where the file is written (platform::settingsFileLocation; it is read from the same
// place, without making the per-user directory for it).
std::string desktopFileName();

// "Oberfläche ~s~peichern": writes the desktop's windows while the wait notice
// shows; the file is replaced whole, so a failed save keeps the one before.
void saveDesktop(MainApplication& application);
// "Oberfläche ~l~aden": closes every window (a window that refuses, such as a list
// whose changes the user keeps with "Zurück", ends it with the desktop as it is),
// then reads the file and puts its windows on the desktop behind each other in the
// stored order with their numbers; finally the windows hear that the desktop was
// loaded (cmDesktopLoaded). False when nothing was loaded.
bool loadDesktop(MainApplication& application);
// The reading part of loading, from a stream opened on the file `name`: the
// windows onto the desktop, the messages of a wrong signature and of an object that
// makes no sense, the notice cmDesktopLoaded.
DesktopRead placeDesktop(MainApplication& application, textui::Stream& in, std::string_view name);

}  // namespace app
