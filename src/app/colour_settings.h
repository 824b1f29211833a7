// The settings MV4.COL keeps, as the running program has them: the three palettes,
// the mouse (double-click delay, button swap, right-button command) and the info
// line; taken from the file at start and put into force, written after every change.
#pragma once

#include <string>

#include "app/colour_file.h"

namespace app {

class MainApplication;

// Where MV4.COL is written (platform::settingsFileLocation; it is read from the same
// place, without making the per-user directory for it).
std::string colourFileName();

ColourSettings colourSettingsOf(const MainApplication& application);
// Puts the settings into force: palettes, mouse, right button (a command other than
// the five the mouse dialog offers counts as none), info line; redraws the screen.
void applyColourSettings(MainApplication& application, const ColourSettings& settings);

// At start: the file's settings over the built-in ones.
void loadColourSettings(MainApplication& application);
// After a change in the colour, mouse or "Statuszeile" dialog.
void saveColourSettings(MainApplication& application);

// The right-button commands the mouse dialog offers, in its order: none,
// "Datei-Laden", "Datei-Heute", "Kalender-Laden", "Kal.-Anzeigen".
inline constexpr int rightButtonChoices[] = {0, 1001, 123, 1005, 117};

}  // namespace app
