// The per-user directories of the program on the host, after the XDG base directory
// rules: configuration in $XDG_CONFIG_HOME/molvenda (default ~/.config/molvenda),
// data (the user's own appointment files, calendars and printouts when no directory
// is named) in $XDG_DATA_HOME/molvenda (default ~/.local/share/molvenda), caches in
// $XDG_CACHE_HOME/molvenda (default ~/.cache/molvenda), state that outlives a run but
// is no document of the user's (which reminders were given) in
// $XDG_STATE_HOME/molvenda (default ~/.local/state/molvenda). A variable that is
// empty or not an absolute path is ignored, as the rules say.
//
// The results are host paths (these directories belong to the user's account, not
// to a DOS drive); empty when neither the variable nor HOME names an absolute path.
#pragma once

#include <string>

namespace platform {

enum class UserDirectory { config, data, cache, state };

// The directory itself, whether it exists or not.
std::string userDirectory(UserDirectory which);

// The directory, made with its missing parents (mode 0700 for the ones made) when
// it is not there. Empty when it cannot be named or made, or when something other
// than a directory stands in its place; then *hostErrno, when asked for, tells why
// (ENOTDIR for something else in the way, ENOENT when it cannot be named).
std::string ensureUserDirectory(UserDirectory which, int* hostErrno = nullptr);

}  // namespace platform
