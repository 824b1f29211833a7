// The groups and items the colour dialog offers, each item with the entry of the
// application palette it edits; and the dialog on a copy of the palette in use.
#pragma once

#include <vector>

#include "textui/color_dialog.h"

namespace app {

class MainApplication;

// "Desktop", "Menüs", "Dialogfenster", "Termine", "T.- Übersicht", "Kalender",
// "Kalender-Info", "Kal.-Berchng.", "Kal. ändern", "Hilfe", "ASCII-Tabelle".
const std::vector<textui::ColorGroup>& programColourGroups();

// "~F~arbeinstellung": the dialog on a copy of the palette of the screen kind in
// use; unless it is cancelled the copy becomes the palette, the screen is redrawn
// and MV4.COL written.
void runColourDialog(MainApplication& application);

}  // namespace app
