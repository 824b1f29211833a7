/*
 * Builds the status-line definitions and finds the one for a help context. statusLineTable puts
 * each definition together from fresh copies of the shared items, so an addition for one context
 * does not show up in another. statusDefFor then walks the table from the front, which makes the
 * order of the push_back calls the order of precedence.
 */
#include "app/status_tables.h"

#include "app/menu_tables.h"
#include "platform/cp437.h"

namespace app {

namespace {

using namespace textui;

// The arrows (CP437 24, 25, 27, 26) and the Enter sign (17, 196, 217).
const std::string arrows("↑↓←→"_cp);
const std::string enterSign("◄─┘"_cp);

std::vector<StatusItemDef> standardItems() {
  return {{"~Alt-X~ Exit", kbAltX, cmQuitNumber},
          {std::string("~F10~ Menü"_cp), kbF10, cmMenuNumber},
          {"~F1~ Hilfe", kbF1, cmHelpNumber}};
}

// Has no text to show but still ties Ctrl-F5 to the resize command.
StatusItemDef invisibleResize() { return {"", kbCtrlF5, cmResizeNumber}; }

}  // namespace

std::vector<StatusDef> statusLineTable() {
  std::vector<StatusDef> table;

  auto standard = standardItems();
  standard.push_back(invisibleResize());
  table.push_back({2, 1229, standard});

  table.push_back({hcHelpWindow, hcHelpWindow,
                   {{"~F1~ Hilfe zur Hilfe", kbF1, cmHelpNumber},
                    {std::string("~Alt-N~ Nächste Seite"_cp), kbAltN, cmHelpNextPage},
                    {"~Alt-V~ Vorige Seite", kbAltV, cmHelpPrevPage},
                    {std::string("~ESC~ schließen"_cp), kbEsc, cmCloseNumber},
                    invisibleResize()}});

  // These items carry no key and command 0: they only explain the keys.
  table.push_back({1, 1,
                   {{"~" + arrows + "~Bewegen", kbNoKey, 0},
                    {"~Umschalt-" + arrows + std::string("~ Größe ändern"_cp), kbNoKey, 0},
                    {"~Enter " + enterSign + "~ OK", kbNoKey, 0},
                    {"~ESC~ Abbruch", kbNoKey, 0}}});

  auto times = standardItems();
  times.push_back({std::string("~F8~ Monat ändern"_cp), kbF8, cmMonthTimes});
  times.push_back(invisibleResize());
  table.push_back({hcMonthTimes, hcMonthTimes, times});

  auto counts = standardItems();
  counts.push_back({std::string("~Umschalt-F8~ Monat ändern"_cp), kbShiftF8, cmMonthCount});
  counts.push_back(invisibleResize());
  table.push_back({hcMonthCount, hcMonthCount, counts});

  table.push_back({1300, 1699, {{"~F1~ Hilfe", kbF1, cmHelpNumber}, invisibleResize()}});
  return table;
}

// Both ends of a range count, so 1300 and 1699 match the last definition. The result points into
// the caller's table and is valid only while that table stays unchanged.
const StatusDef* statusDefFor(const std::vector<StatusDef>& table, HelpContext context) {
  for (const auto& def : table)
    if (context >= def.min && context <= def.max) return &def;
  return nullptr;
}

}  // namespace app
