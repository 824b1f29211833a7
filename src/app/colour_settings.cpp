/*
 * Moves the colour, mouse and info line settings between the running application and the record
 * stored in MV4.COL. Loading first takes a snapshot of the application, lets the file overwrite
 * what it holds and then applies the result. Saving takes a new snapshot, so a change must already
 * be in the application before it is saved.
 */
#include "app/colour_settings.h"

#include <algorithm>

#include "app/main_application.h"
#include "platform/program_files.h"
#include "textui/backend/mouse_clicks.h"
#include "textui/palette.h"

namespace app {

using textui::ScreenKind;

namespace {
// The order is that of the palettes in the file; an index here is also the index into
// ColourSettings::palettes.
constexpr ScreenKind kKinds[3] = {ScreenKind::color, ScreenKind::blackWhite, ScreenKind::monochrome};
}  // namespace

std::string colourFileName() { return platform::settingsFileLocation("MV4.COL"); }

ColourSettings colourSettingsOf(const MainApplication& application) {
  ColourSettings s;
  for (std::size_t i = 0; i < 3; ++i) s.palettes[i] = application.appPalette(kKinds[i]);
  s.doubleClickTicks = static_cast<std::uint16_t>(application.mouse.doubleClickTicks);
  s.swapButtons = application.mouse.swapButtons;
  s.rightButtonCommand = static_cast<std::int16_t>(application.rightButtonCommand);
  s.reserved = application.mouse.reserved;
  s.infoLine = application.infoLineOn();
  return s;
}

void applyColourSettings(MainApplication& application, const ColourSettings& s) {
  for (std::size_t i = 0; i < 3; ++i) {
    std::string palette = s.palettes[i];
    // Entries a short palette lacks keep the built-in colours.
    const std::string builtIn = textui::builtInAppPalette(kKinds[i]);
    // A palette of 100 entries gets the built-in ones from index 100 on; the resize below then
    // fixes the length.
    if (palette.size() < builtIn.size()) palette += builtIn.substr(palette.size());
    palette.resize(textui::kAppPaletteSize);
    application.appPalette(kKinds[i]) = std::move(palette);
  }
  // The file may hold any 16-bit value: 0 becomes 1 and 500 becomes 20. The delay set below uses
  // the limited value.
  application.mouse.doubleClickTicks = std::clamp<int>(s.doubleClickTicks, minDoubleClickTicks, maxDoubleClickTicks);
  application.mouse.swapButtons = s.swapButtons;
  application.mouse.reserved = s.reserved;
  application.setDoubleClickDelay(textui::MouseClicks::ticksToMs(application.mouse.doubleClickTicks));
  application.backend().setMouseButtonsSwapped(s.swapButtons);
  const bool offered = std::find(std::begin(rightButtonChoices), std::end(rightButtonChoices), s.rightButtonCommand) !=
                       std::end(rightButtonChoices);
  application.rightButtonCommand = offered ? s.rightButtonCommand : 0;
  // The info line is switched only when its state really differs.
  if (s.infoLine != application.infoLineOn()) application.setInfoLine(s.infoLine);
  application.drawView();
  application.redraw();
}

void loadColourSettings(MainApplication& application) {
  ColourSettings s = colourSettingsOf(application);
  loadColourFile(platform::settingsFileToRead("MV4.COL"), s);
  // Also runs when no file was read; the snapshot's own values are then applied, with the same
  // limits.
  applyColourSettings(application, s);
}

void saveColourSettings(MainApplication& application) {
  saveColourFile(colourFileName(), colourSettingsOf(application));
}

}  // namespace app
