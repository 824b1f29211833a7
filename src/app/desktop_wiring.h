// The desktop file, the colour file and their dialogs wired into the application:
// the stored window kinds, "Oberfläche ~s~peichern" / "~l~aden" and the save at quit,
// "~F~arbeinstellung", "~M~aus", "~V~ideomodus" and "S~t~atuszeile" with MV4.COL,
// which is read here, once, as the application starts.
#pragma once

namespace app {

class MainApplication;

void wireDesktopAndColours(MainApplication& application);

}  // namespace app
