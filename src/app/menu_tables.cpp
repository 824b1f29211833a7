/*
 * Holds the whole menu bar as plain data and builds it anew on each call. Small helpers create
 * command, submenu and separator entries, one function per menu puts them in display order, and
 * menuBarTable joins the menus for the bar. Nothing is carried out here: an entry only names a
 * command number, which the application object switches on or off and handles. The screen type
 * changes a single entry, in the options menu.
 */
#include "app/menu_tables.h"

#include "platform/cp437.h"

namespace app {

namespace {

using textui::KeyCode;
using Kind = MenuItemDef::Kind;

// Key hint and hot key are independent: the hint is only text, the key is what triggers the
// command. Change both together. Only views of the texts are stored, so they must outlive the
// table; the callers pass literals.
MenuItemDef item(std::string_view text, std::string_view hint, KeyCode key, CommandId cmd,
                 HelpContext ctx) {
  return MenuItemDef{Kind::command, text, hint, key, cmd, ctx, {}};
}
// Short form for entries without a key. It differs from the long form by its number of arguments,
// so the two cannot be confused.
MenuItemDef item(std::string_view text, CommandId cmd, HelpContext ctx) {
  return item(text, {}, textui::kbNoKey, cmd, ctx);
}
// The command is 0 because a submenu only opens its entries. The list comes by value and is moved
// into the result.
MenuItemDef submenu(std::string_view text, HelpContext ctx, std::vector<MenuItemDef> items) {
  return MenuItemDef{Kind::submenu, text, {}, textui::kbNoKey, 0, ctx, std::move(items)};
}
// Only the kind counts; toMenuItem looks at no other field of a separator.
MenuItemDef separator() { return MenuItemDef{Kind::separator, {}, {}, textui::kbNoKey, 0, 0, {}}; }

// The only menu here without any hot key, apart from the options menu. Calculator and ASCII table
// do something only once their window hooks are set or a handler is registered.
MenuDef systemMenu() {
  return {"~≡~"_cp, 1002,
          {item("~A~SCII-Tabelle"_cp, cmAsciiTable, 1010),
           item("~T~aschenrechner"_cp, cmCalculator, 1011),
           item("Ü~b~er Molvenda"_cp, cmAbout, 1012)}};
}

// The using directive inside the function gives access to the key names. Names from textui then
// act as if declared globally, so a command declared in app, such as cmChangeDir, hides one of the
// same name there.
MenuDef fileMenu() {
  using namespace textui;
  // Help contexts are written out for each entry and do not follow the display order: 1041 stands
  // between 1037 and 1033. A moved entry must keep its own number.
  return {"~D~atei"_cp, 1003,
          {item("~L~aden"_cp, "F3", kbF3, cmLoadFile, 1020),
           submenu("~Z~eitraum laden"_cp, 1021,
                   {item("~H~eute"_cp, cmLoadToday, 1022), item("~D~atum"_cp, cmLoadDate, 1023),
                    item("~A~b ..."_cp, cmLoadFrom, 1024), item("~B~is ..."_cp, cmLoadUntil, 1025),
                    item("~Z~eitraum"_cp, cmLoadPeriod, 1026)}),
           item("~T~ext laden"_cp, cmLoadByText, 1027),
           item("~N~eu"_cp, "F4", kbF4, cmNewFile, 1028),
           item("~S~peichern"_cp, "F2", kbF2, cmSaveFile, 1029),
           item("Speichern ~u~nter..."_cp, cmSaveFileAs, 1030),
           separator(),
           item("~I~mport"_cp, cmImport, 1031),
           item("~E~xport"_cp, cmExport, 1032),
           submenu("Liste ~k~opieren"_cp, 1035,
                   {item("~A~lle Einträge"_cp, cmCopyListAll, 1036),
                    item("~N~ur Markierte"_cp, cmCopyListMarked, 1037)}),
           item("Zeitraster p~r~üfen"_cp, cmCheckTimeGrid, 1041),
           item("~P~acken"_cp, cmPackFile, 1033),
           item("P~a~sswort"_cp, cmPassword, 1034),
           separator(),
           item("~V~erzeichnis wechseln"_cp, cmChangeDir, 1040),
           item("Betriebss~y~stem"_cp, cmDosShell, 1038),
           item("~B~eenden"_cp, "Alt-X", kbAltX, cmQuitNumber, 1039)}};
}

// "Bearbeiten" shows <Enter> as a hint but has kbNoKey, so the menu itself does not bind that key.
// The "Notizen" submenu shares context 1076 with its first entry. The three note commands start
// disabled, and the application leaves it to the list window to switch them on.
MenuDef appointmentMenu() {
  using namespace textui;
  return {"~T~ermine"_cp, 1004,
          {item("~B~earbeiten"_cp, "<Enter>", kbNoKey, cmEditAppointment, 1049),
           item("~D~atum"_cp, "Strg-D", kbCtrlD, cmEditDate, 1051),
           item("~U~hrzeit"_cp, "Strg-U", kbCtrlU, cmEditTime, 1052),
           item("~Z~eitraster"_cp, "Strg-Z", kbCtrlZ, cmEditTimeGrid, 1053),
           item("~S~onstiges"_cp, "Strg-S", kbCtrlS, cmEditOther, 1054),
           separator(),
           item("~E~infügen"_cp, "<Ins>", kbIns, cmInsertAppointment, 1055),
           item("~K~opieren"_cp, "Strg-K", kbCtrlK, cmCopyAppointment, 1056),
           submenu("~L~öschen"_cp, 1057,
                   {item("~Z~eile"_cp, "<Del>", kbDel, cmDeleteLine, 1058),
                    item("~M~arkierte"_cp, cmDeleteMarked, 1059),
                    item("~A~lle"_cp, cmDeleteAll, 1060)}),
           submenu("~M~arkieren"_cp, 1061,
                   {item("~Z~eile ändern"_cp, "Strg-M", kbCtrlM, cmToggleMark, 1062),
                    item("Alles ~m~arkieren"_cp, cmMarkAll, 1063),
                    item("~P~riorität markieren"_cp, cmMarkPriority, 1064),
                    item("~T~ext markieren"_cp, cmMarkText, 1065),
                    item("Alle ~e~ntfernen"_cp, cmUnmarkAll, 1066)}),
           separator(),
           item("~T~ext suchen"_cp, cmFindText, 1050),
           separator(),
           submenu("~N~otizen"_cp, 1076,
                   {item("~N~otiz bearbeiten"_cp, "Umschalt-F5", kbShiftF5, cmEditNote, 1076),
                    item("N~o~tiz löschen"_cp, cmDeleteNote, 1075),
                    item("Neue N~u~mmer"_cp, cmNewNoteNumber, 1077)}),
           separator(),
           submenu("Übe~r~sicht"_cp, 1072,
                   {item("~Z~eiten"_cp, "F8", kbF8, cmMonthTimes, 1074),
                    item("~A~nzahl"_cp, "Umschalt-F8", kbShiftF8, cmMonthCount, 1073)}),
           item("St~a~tus"_cp, cmFileStatus, 1070)}};
}

// The control keys do not always match the hot letters: Strg-M and Strg-D already belong to the
// appointment menu, so "Monatlich-Datum" has Strg-A and "Datum+Wochentag" has Strg-B. Across all
// menus no hot key is given twice; a new one must keep to that, or two commands would compete for
// the key.
MenuDef recurrenceMenu() {
  using namespace textui;
  return {"~W~iedervorlage"_cp, 1005,
          {item("~T~äglich"_cp, "Strg-T", kbCtrlT, cmRecurDaily, 1080),
           item("~M~onatlich-Datum"_cp, "Strg-A", kbCtrlA, cmRecurMonthlyDate, 1081),
           item("M~o~natlich-Wochentag"_cp, "Strg-O", kbCtrlO, cmRecurMonthlyWeekday, 1082),
           item("Mo~n~atlich-Woche"_cp, "Strg-N", kbCtrlN, cmRecurMonthlyWeek, 1083),
           item("~J~ährlich"_cp, "Strg-J", kbCtrlJ, cmRecurYearly, 1084),
           item("~W~öchentlich"_cp, "Strg-W", kbCtrlW, cmRecurWeekly, 1085),
           item("~D~atum+Wochentag"_cp, "Strg-B", kbCtrlB, cmRecurDateWeekday, 1086),
           item("~F~eiertag"_cp, "Strg-F", kbCtrlF, cmRecurHoliday, 1087),
           separator(),
           item("~L~öschen"_cp, cmRecurDelete, 1088),
           item("~V~orschau"_cp, "Strg-V", kbCtrlV, cmRecurPreview, 1089),
           submenu("~P~lanung"_cp, 1090,
                   {item("~D~atei"_cp, "Alt-F4", kbAltF4, cmPlanFile, 1091),
                    item("~M~arkierte"_cp, "Alt-F5", kbAltF5, cmPlanMarked, 1092),
                    item("~L~iste"_cp, "Alt-F6", kbAltF6, cmPlanList, 1093),
                    item("~Z~eile"_cp, "Alt-F7", kbAltF7, cmPlanLine, 1094)})}};
}

// Apart from the window list, these entries use the framework's own command numbers, declared
// beside the table, and handleOwnCommand has no case for them. "Überlappend" has a hot key but an
// empty hint, so its key works without being shown.
MenuDef windowMenu() {
  using namespace textui;
  return {"~F~enster"_cp, 1006,
          {item("~Ü~berlappend"_cp, {}, kbUUmlaut, cmCascadeNumber, 1100),
           item("~U~ntereinander"_cp, cmTileNumber, 1101),
           item("~B~ewegen"_cp, "Strg-F5", kbCtrlF5, cmResizeNumber, 1102),
           item("~Z~oom"_cp, "F5", kbF5, cmZoomNumber, 1103),
           separator(),
           item("~N~ächstes"_cp, "F6", kbF6, cmNextNumber, 1104),
           item("~V~origes"_cp, "Umschalt-F6", kbShiftF6, cmPrevNumber, 1105),
           item("~S~chließen"_cp, "Alt-F3", kbAltF3, cmCloseNumber, 1106),
           separator(),
           item("~L~iste"_cp, "Alt-0", kbAlt0, cmWindowList, 1107)}};
}

// Loading, removing, choosing, creating and both ways of saving are carried out by
// handleOwnCommand; the other entries are not among its cases. cmShowCalendar is also the default
// command of the right mouse button.
MenuDef calendarMenu() {
  using namespace textui;
  return {"~K~alender"_cp, 1007,
          {item("~L~aden"_cp, "Umschalt-F3", kbShiftF3, cmLoadCalendar, 1120),
           item("~E~ntfernen"_cp, cmRemoveCalendar, 1121),
           item("~W~ählen"_cp, "F7", kbF7, cmChooseCalendar, 1122),
           separator(),
           item("~A~nzeigen"_cp, "F9", kbF9, cmShowCalendar, 1123),
           item("~I~nfo-Fenster"_cp, "Strg-F9", kbCtrlF9, cmCalendarInfo, 1124),
           item("Neues ~D~atum"_cp, "Alt-F9", kbAltF9, cmCalendarNewDate, 1125),
           item("~B~erechnungen"_cp, "Umschalt-F9", kbShiftF9, cmCalendarCalculations, 1126),
           separator(),
           item("~N~eu"_cp, "Umschalt-F4", kbShiftF4, cmNewCalendar, 1127),
           submenu("Ände~r~n"_cp, 1128,
                   {item("~W~ochentage"_cp, cmEditWeekdays, 1129),
                    item("~M~onate"_cp, cmEditMonths, 1130),
                    item("Wochen~e~nde"_cp, cmEditWeekend, 1131),
                    item("~F~eiertage"_cp, cmEditHolidays, 1132)}),
           item("~S~peichern"_cp, "Umschalt-F2", kbShiftF2, cmSaveCalendar, 1133),
           item("Speichern ~u~nter"_cp, cmSaveCalendarAs, 1134)}};
}

// The quotation marks in two entries of the daily overview are ditto marks for the entry above, so
// each pair must stay together and in this order. "Termine" and its two entries use contexts 1067
// to 1069, apart from the 1140 to 1159 of the rest.
MenuDef printMenu() {
  using namespace textui;
  return {"D~r~ucken"_cp, 1008,
          {submenu("~J~ahreskalender"_cp, 1140,
                   {item("~D~rucken"_cp, cmPrintYearCalendar, 1141), separator(),
                    item("~L~ayout"_cp, cmYearLayout, 1142),
                    item("~W~ochen/Monate"_cp, cmYearWeeksMonths, 1143),
                    item("~F~eiertage"_cp, cmYearHolidays, 1144)}),
           submenu("~T~agesübersicht"_cp, 1145,
                   {item("~D~rucken"_cp, cmPrintDailyOverview, 1146), separator(),
                    item("~Z~eitraum"_cp, cmDailyPeriod, 1147),
                    item("~F~ormat"_cp, cmDailyFormat, 1148),
                    item("~L~ayout"_cp, cmDailyLayout, 1149),
                    item("~K~opf"_cp, cmDailyHead, 1150),
                    item("Kopf-~A~ttribute"_cp, cmDailyHeadAttributes, 1151),
                    item("~I~nfos 1. Kalender"_cp, cmDailyInfoFirst, 1152),
                    item("    \"   Att~r~ibute"_cp, cmDailyInfoFirstAttributes, 1153),
                    item("I~n~fos andere Kal."_cp, cmDailyInfoOther, 1154),
                    item("    \"   Attri~b~ute"_cp, cmDailyInfoOtherAttributes, 1155)}),
           submenu("T~e~rmine"_cp, 1067,
                   {item("~M~arkierte"_cp, cmPrintMarked, 1069),
                    item("~A~lle"_cp, "Strg-P", kbCtrlP, cmPrintAll, 1068)}),
           separator(),
           item("T~r~eiber"_cp, cmPrinterDriver, 1156),
           item("~A~nschluß"_cp, cmPrinterPort, 1157),
           separator(),
           item("Einstellungen ~l~aden"_cp, cmLoadPrintSettings, 1159),
           item("Einstellungen ~s~peichern"_cp, cmSavePrintSettings, 1158)}};
}

// Built in steps because one entry depends on the screen. A colour screen gives 2 + 1 + 9 = 12
// entries, separators included; a monochrome one gives 11.
MenuDef optionsMenu(bool monochrome) {
  MenuDef m{"~O~ptionen"_cp, 1009,
            {item("S~y~steminformationen"_cp, cmSystemInfo, 1170),
             item("~F~arbeinstellung"_cp, cmColours, 1171)}};
  // Has to be added at this point to stand third, after the colour settings. On a monochrome
  // screen the application also disables cmVideoMode, so leaving out the entry is not the only
  // barrier.
  if (!monochrome) m.items.push_back(item("~V~ideomodus"_cp, cmVideoMode, 1172));
  // The braces form an initializer list, whose elements are constant; push_back therefore copies
  // each entry instead of moving it.
  for (auto&& i : {item("~M~aus"_cp, cmMouse, 1169), item("S~t~atuszeile"_cp, cmStatusLine, 1168),
                   separator(), item("Oberfläche ~s~peichern"_cp, cmSaveDesktop, 1164),
                   item("Oberfläche ~l~aden"_cp, cmLoadDesktop, 1165), separator(),
                   item("~K~onfigurationsdatei"_cp, cmConfigFile, 1167),
                   item("~A~UTOEXEC anpassen"_cp, cmAutoexec, 1166),
                   item("~D~okumentation"_cp, cmDocumentation, 1173)})
    m.items.push_back(i);
  return m;
}

// The menu title and its first entry share context 1174. F1 gives the framework's help command,
// which getEvent catches and passes to dispatchHelp when help is available; the other entries have
// command numbers of their own.
MenuDef helpMenu() {
  using namespace textui;
  return {"~H~ilfe"_cp, 1174,
          {item("~H~ilfe"_cp, "F1", kbF1, cmHelpNumber, 1174),
           item("~Z~uvor angezeigte Seite"_cp, "Alt-F1", kbAltF1, cmHelpPrevious, 1179),
           separator(),
           item("~I~nhaltsverzeichnis"_cp, "Strg-F1", kbCtrlF1, cmHelpContents, 1175),
           item("S~t~ichwortverzeichnis"_cp, "Umschalt-F1", kbShiftF1, cmHelpIndex, 1176),
           separator(),
           item("~N~ächste Hilfeseite"_cp, "Alt-N", kbAltN, cmHelpNextPage, 1177),
           item("~V~orige Hilfeseite"_cp, "Alt-V", kbAltV, cmHelpPrevPage, 1178)}};
}

}  // namespace

// The order of this list is the order on the bar. Hot letters, the ones between "~" signs, differ
// among the nine titles and within each menu and submenu; a new entry needs a letter still free in
// its own list.
std::vector<MenuDef> menuBarTable(bool monochrome) {
  return {systemMenu(),   fileMenu(),  appointmentMenu(),      recurrenceMenu(), windowMenu(),
          calendarMenu(), printMenu(), optionsMenu(monochrome), helpMenu()};
}

}  // namespace app
