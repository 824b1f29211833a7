// The first start of the program for a user: no MV4.CFG in any of its places and no
// per-user configuration directory yet (a program installed from a package cannot
// put anything into the user's home). One question offers what a new user needs:
//
//   $XDG_CONFIG_HOME/molvenda/MV4.CFG   the configuration editor's layout, loading
//                                       the German calendar DEUTSCH and showing
//                                       today's appointments of PRIVAT at every
//                                       start ("TermineHeute=PRIVAT+": the program
//                                       starts also when nothing is due)
//   $XDG_DATA_HOME/molvenda/PRIVAT.TQ7  an empty appointment file with its index;
//                                       one that is there already is kept
//
// The configuration directory is made last: it marks the first start as over, so a
// failure on the way (the program's own message; start-up goes on with the
// defaults) leaves the question for the next start, where an appointment file made
// by then is kept. "Nein" makes the empty configuration directory, so that the
// question is not asked again; the defaults apply.
#pragma once

#include <string>

#include "app/config_editor_file.h"

namespace app {

// The configuration the first start writes (the configuration editor's layout).
ConfigEditorState firstStartConfiguration();

// Asks, when this is the first start, and makes the files when the user agrees.
// The DOS name of the appointment file made (or kept), to be shown as a whole at
// this start; empty when nothing was made.
std::string offerFirstStart();

}  // namespace app
