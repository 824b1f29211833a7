/*
 * Builds the table that links each colour name in the colour dialog to an entry of the application
 * palette, and runs the dialog with it. Groups for windows are put together from a common run of
 * frame entries and the items particular to that window. The dialog's result replaces the palette
 * of the current screen kind, after which the screen is redrawn and the settings file written.
 * Entry numbers run from 1 to 135, so they count from one and must match the palette layout the
 * views use.
 */
#include "app/colour_groups.h"

#include "app/colour_settings.h"
#include "app/commands.h"
#include "app/main_application.h"
#include "platform/cp437.h"

namespace app {

using textui::ColorGroup;
using textui::ColorItem;

namespace {

ColorItem item(std::string_view name, std::uint8_t entry) { return ColorItem{std::string(name), entry}; }

// The window parts every window group has first: frame passive and active, frame
// symbols, then (for the groups that have them) scroll bar and its symbols.
std::vector<ColorItem> frameItems(std::uint8_t first, bool withScrollBar) {
  // The parts take consecutive entries from first on: for 8 these are 8, 9 and 10, and with a
  // scroll bar also 11 and 12. A window whose palette block has another order cannot use this
  // helper.
  std::vector<ColorItem> items{item("Rahmen passiv", first), item("Rahmen aktiv", static_cast<std::uint8_t>(first + 1)),
                               item("Rahmen Symbole", static_cast<std::uint8_t>(first + 2))};
  if (withScrollBar) {
    items.push_back(item("Rollbalken", static_cast<std::uint8_t>(first + 3)));
    items.push_back(item("Rollb. Symbole", static_cast<std::uint8_t>(first + 4)));
  }
  return items;
}

// Both lists come by value, so the frame items can be extended and moved into the group. The frame
// items stay in front of the window's own.
ColorGroup group(std::string_view name, std::vector<ColorItem> first, std::vector<ColorItem> more) {
  first.insert(first.end(), more.begin(), more.end());
  return ColorGroup{std::string(name), std::move(first)};
}

std::vector<ColorGroup> makeGroups() {
  std::vector<ColorGroup> g;
  g.push_back({"Desktop", {item("Farbe", 1)}});
  g.push_back({std::string("Menüs"_cp),
               {item("Normal", 2), item("Inaktiv", 3), item("Hotkey", 4), item("Selektiert", 5),
                item("Selektiert inaktiv", 6), item("Hotkey selektiert", 7)}});
  // The numbers are not continuous: 44 and 56 belong to this block but have no item, so the dialog
  // does not offer them.
  g.push_back({"Dialogfenster",
               {item("Rahmen/Hintergrund", 33), item("Rahmen Symbole", 34), item("Rollbalken", 35),
                item("Rollb. Symbole", 36), item("Hinweise", 37), item("Beschriftung norm.", 38),
                item("Beschriftg.selekt.", 39), item("Beschriftg.Hotkey", 40), item("Schalter normal", 41),
                item("Schalter eingest.", 42), item("Schalter selekt.", 43), item("Schalter Hotkey", 45),
                item("Schalter Schatten", 46), item("Schaltfeld normal", 47), item("Schaltfeld selekt.", 48),
                item("Schaltfeld Hotkey", 49), item("Eingabe normal", 50), item("Eingabe selektiert", 51),
                item("Eingabe Symbole", 52), item("History Pfeilsybol", 53), item("History Fenster", 54),
                item("History Rollbalken", 55), item("Liste normal", 57), item("Liste fokussiert", 58),
                item("Liste selektiert", 59), item("Liste Trennzeichen", 60), item("Infofeld", 61)}});
  // The frame takes 8 to 12 and the text 13 and 14, but the two information colours lie far off at
  // 124 and 125. A group therefore need not be one unbroken range.
  g.push_back(group("Termine", frameItems(8, true),
                    {item("Text normal", 13), item("Text selektiert", 14), item("Informationen", 124),
                     item("Infos hell", 125)}));
  g.push_back(group("T.- Übersicht"_cp, frameItems(126, true),
                    {item("Text", 131), item("Spaltenmarkierung", 132), item("Daten", 134),
                     item("Zählung/Zeiten"_cp, 135)}));
  g.push_back(group("Kalender", frameItems(93, true),
                    {item("Feiertage", 98), item("Monat + Jahr", 99), item("Schaltfeld", 101),
                     item("Wochentage", 102), item("Ziffer", 103), item("Cursor", 104), item("Kennung", 105)}));
  // Without a scroll bar the frame ends at 108. The text still starts at 111, because 109 and 110,
  // where the scroll bar colours would be, are passed over and not reused.
  g.push_back(group("Kalender-Info", frameItems(106, false),
                    {item("Text normal", 111), item("Text hervorgehoben", 112), item("Schaltfeld", 114)}));
  g.push_back(group("Kal.-Berchng.", frameItems(115, false), {item("Text", 120), item("Schaltfeld", 123)}));
  g.push_back(group("Kal. ändern"_cp, frameItems(74, true),
                    {item("Beschriftung norm.", 79), item("Beschriftg.selekt.", 80), item("Beschriftg.Hotkey", 81),
                     item("Schalter normal", 82), item("Schalter eingest.", 83), item("Schalter selekt.", 84),
                     item("Schalter Hotkey", 85), item("Schalter Schatten", 86), item("Liste normal", 89),
                     item("Liste fokussiert", 90), item("Liste selektiert", 91)}));
  g.push_back(group("Hilfe", frameItems(64, true),
                    {item("Text normal", 69), item("Text hervorgehoben", 70), item("Überschrift"_cp, 71),
                     item("Verweis normal", 72), item("Verweis selektiert", 73)}));
  // The same gap as in the other groups without a scroll bar: the frame takes 24 to 26, and the
  // text is 29.
  g.push_back(group("ASCII-Tabelle", frameItems(24, false), {item("Text", 29)}));
  return g;
}

}  // namespace

const std::vector<ColorGroup>& programColourGroups() {
  // Built at the first call and kept until the program ends, so callers may hold on to the
  // returned reference.
  static const std::vector<ColorGroup> groups = makeGroups();
  return groups;
}

void runColourDialog(MainApplication& application) {
  // Fetched once, so the palette that is edited and the palette that is replaced are the same one.
  const textui::ScreenKind kind = application.screenKind();
  std::optional<std::string> edited = textui::colorDialog(application.appPalette(kind), programColourGroups(), hcColourDialog);
  // An empty result means the dialog was cancelled; the palette and the file then stay untouched.
  if (!edited) return;
  application.appPalette(kind) = *edited;
  application.drawView();
  application.redraw();
  // Must follow the assignment, since saving collects the palettes from the application. It writes
  // all three, not just the edited one.
  saveColourSettings(application);
}

}  // namespace app
