/*
 * Lets the user edit the print settings of the year calendar and the daily overview in dialogs.
 * Apart from the period, which goes to askPeriod, an edit function builds a local SettingsForm,
 * ties its controls to fields of the settings it was given and returns the result of run(). Those
 * settings must stay in place until then, because the controls work on references and pointers
 * into them. Check boxes that mix bits and flags pass through a 16-bit word in which bit i stands
 * for box i.
 */
#include "printing/print_settings_dialogs.h"

#include <functional>
#include <vector>

#include "calendar_views/date_picker.h"
#include "platform/cp437.h"
#include "printing/settings_form.h"

namespace printing {
namespace {

using textui::Point;

// Check boxes that show the bits of an item field mixed with flags of their own:
// each box is an item bit (0..7), or one of the flag fields (set, or inverted).
struct InfoBox {
  // An inverted flag serves a box worded as the opposite of its field: a tick is stored as 0.
  enum class Kind { itemBit, flag, invertedFlag };
  Kind kind;
  int bit = 0;                   // itemBit
  std::uint8_t* flag = nullptr;  // flag, invertedFlag
};

// The label items[i] belongs to boxes[i], so both lists need the same length and order, and no
// more than the 16 boxes a word can hold. The lambdas copy the box list but refer to itemField and
// the flag fields themselves, which have to outlive the form.
void infoChecks(SettingsForm& form, Point at, std::string label, std::vector<std::string> items,
                std::uint8_t& itemField, std::vector<InfoBox> boxes) {
  // Collects the boxes into the word. For the main calendar's date line, itemField 18 has bits 1
  // and 4 set; they belong to boxes 2 and 5, so with the month flag at 0 the word is 4 + 32 = 36.
  auto get = [&itemField, boxes] {
    std::uint16_t word = 0;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      const InfoBox& b = boxes[i];
      // The shift binds tighter than the &, so this tests the single bit. A flag field counts as
      // set at any value other than 0.
      bool on = b.kind == InfoBox::Kind::itemBit ? (itemField >> b.bit & 1) != 0
                : b.kind == InfoBox::Kind::flag  ? *b.flag != 0
                                                 : *b.flag == 0;
      if (on) word |= static_cast<std::uint16_t>(1u << i);
    }
    return word;
  };
  // The reverse of get. Bits of itemField that no box names keep their value, since the field is
  // changed bit by bit and not rebuilt.
  auto set = [&itemField, boxes](std::uint16_t word) {
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      const InfoBox& b = boxes[i];
      const bool on = (word >> i & 1) != 0;
      // For a flag, the comparison gives the value to store: a ticked plain flag becomes 1, a
      // ticked inverted flag 0 and an unticked inverted flag 1. A flag field thus ends up as
      // exactly 0 or 1.
      if (b.kind == InfoBox::Kind::itemBit)
        itemField = static_cast<std::uint8_t>(on ? itemField | (1u << b.bit) : itemField & ~(1u << b.bit));
      else
        *b.flag = (b.kind == InfoBox::Kind::flag) == on ? 1 : 0;
    }
  };
  form.checks(at, std::move(label), std::move(items), get, set);
}

// The bit must be 0 to 7, as the item fields are single bytes.
InfoBox item(int bit) { return {InfoBox::Kind::itemBit, bit, nullptr}; }
InfoBox flag(std::uint8_t& field) { return {InfoBox::Kind::flag, 0, &field}; }
InfoBox invertedFlag(std::uint8_t& field) { return {InfoBox::Kind::invertedFlag, 0, &field}; }

// The radio buttons of the holiday choices, shared by the year calendar and the date lines.
std::vector<std::string> holidayChoices() { return {"A~l~le", "~N~ur Aktive", "K~e~ine"}; }

}  // namespace

bool editYearLayout(PrintSettings& s) {
  SettingsForm form(42, 14, "Jahreskalender");
  form.helpCtx = hcYearLayout;
  // In the radio groups the position of a button is the stored value, as with 0 for Elite and 1
  // for Pica below; reordering the texts would change what saved settings mean.
  form.radio({2, 2}, "~R~ahmen", {"~N~ein", "~J~a"}, s.yearFrame);
  form.radio({15, 2}, std::string("~Q~ualität"_cp), {"~D~raft", "N~L~Q"}, s.yearNlq);
  form.radio({28, 2}, "~S~chrift", {"~E~lite", "~P~ica"}, s.yearPica);
  form.number({2, 5}, "Zeilen pro ~B~latt:", 21, 3, s.yearLinesPerPage, 0, "Zeilen/Seite");
  form.text({2, 7}, "Rand:");
  form.number({4, 8}, "l~i~nks:", 12, 2, s.yearLeftMargin, 0, "Linker Rand", "Zeichen");
  form.number({4, 9}, "~o~ben:", 12, 2, s.yearTopMargin, 0, "Oberer Rand", "Zeilen");
  form.number({4, 10}, "~u~nten:", 12, 2, s.yearBottomMargin, 0, "Unterer Rand", "Zeilen", false);
  form.buttons({29, 8}, {29, 10});
  return form.run();
}

bool editYearWeeksMonths(PrintSettings& s) {
  SettingsForm form(64, 15, "Jahreskalender");
  form.helpCtx = hcYearWeeksMonths;
  form.radio({2, 2}, "W~o~chennummern", {"~N~ein", "~J~a"}, s.yearWeekNumbers);
  // The field holds 0 for three months and 1 for four, not the number of months.
  form.radio({20, 2}, "~A~nordnung", {"~3~ Monate nebeneinander", "~4~ Monate nebeneinander"}, s.yearFourMonths);
  form.attributes({2, 6}, "~W~ochennummern", 4, s.yearWeekNumberAttr);
  form.attributes({22, 6}, "Wochen~t~age", 4, s.yearWeekdayAttr);
  form.attributes({42, 6}, "~M~onate", 4, s.yearMonthAttr);
  form.buttons({18, 11}, {34, 11});
  return form.run();
}

bool editYearHolidays(PrintSettings& s) {
  SettingsForm form(54, 20, "Jahreskalender");
  form.helpCtx = hcYearHolidays;
  // The choices run 0 all, 1 only active, 2 none, the same for the year calendar and the date
  // lines, which is why one list can serve both.
  form.radio({2, 2}, "Feier~t~age:", holidayChoices(), s.yearHolidays);
  form.radio({19, 2}, "~F~eiertage", {"~1~-spaltig", "~2~-spaltig"}, s.yearHolidayColumns);
  form.number({36, 2}, "Lee~r~zeilen:", 48, 2, s.yearHolidayBlankLines, 0, "Leerzeilen");
  // Holidays have two attributes, one for the day within the calendar and one for the list below
  // it, so a change here leaves the list as it was.
  form.attributes({2, 7}, "~i~m Kalender", 4, s.yearHolidayAttr);
  form.attributes({22, 7}, "~u~nterm Kalender", 4, s.yearHolidayListAttr);
  form.attributes({2, 13}, "S~a~mstage", 4, s.yearSaturdayAttr);
  form.attributes({22, 13}, "S~o~nntage", 4, s.yearSundayAttr);
  form.buttons({42, 9}, {42, 12});
  return form.run();
}

// Edits the period on copies, so that false leaves both settings untouched.
bool editDailyPeriod(PrintSettings& s, calendar::DayNumber currentDay) {
  // A stored 0 stands for the current day and is replaced by it before the dialog opens. The two
  // ends are treated separately: with from 0 and to set, only from starts at currentDay.
  calendar::DayNumber from = s.overviewFrom != 0 ? s.overviewFrom : currentDay;
  calendar::DayNumber to = s.overviewTo != 0 ? s.overviewTo : currentDay;
  if (!calendar_views::askPeriod(from, to)) return false;
  // From here on the period is fixed: an end that was 0 and followed the current day now holds the
  // day number that was confirmed.
  s.overviewFrom = from;
  s.overviewTo = to;
  return true;
}

bool editDailyFormat(PrintSettings& s) {
  SettingsForm form(64, 14, std::string("Tagesübersicht - Format"_cp));
  form.helpCtx = hcDailyFormat;
  // Five choices in the order of feedAtPageEnd (0) to feedNone (4), the values the overview page
  // compares with.
  form.radio({2, 2}, "Seiten~v~orschub",
             {"~B~lattende", std::string("~T~äglich"_cp), std::string("~W~öchentlich"_cp), "~M~onatlich", "kei~n~"},
             s.overviewPageFeed);
  // The order is that of calendarsMain, calendarsMainAndSecondary and calendarsAll, 0 to 2.
  form.radio({21, 2}, "W~e~lche Kalender?", {"Nur ~H~aupt", "Haupt ~+~ Neben", "~A~lle"}, s.overviewCalendars);
  form.radio({42, 2}, std::string("~Q~ualität"_cp), {"Draft", "NLQ"}, s.overviewNlq);
  form.radio({42, 5}, "~S~chrift", {"Elite", "Pica"}, s.overviewPica);
  form.number({2, 8}, "Zeilen p~r~o Blatt:", 22, 3, s.overviewLinesPerPage, 1, "Zeilen pro Blatt");
  form.number({2, 9}, "Zei~c~hen pro Zeile:", 22, 3, s.overviewCharsPerLine, 10, "Zeichen pro Zeile");
  form.text({29, 7}, " Rand:");
  form.number({30, 8}, "~l~inks:", 38, 2, s.overviewLeftMargin, 0, "Linker Rand", "Zeichen");
  form.number({30, 9}, "~o~ben:", 38, 2, s.overviewTopMargin, 0, "Oberer Rand", "Zeilen");
  form.number({30, 10}, "~u~nten", 38, 2, s.overviewBottomMargin, 0, "Unterer Rand", "Zeilen");
  form.buttons({52, 8}, {52, 10});
  return form.run();
}

bool editDailyLayout(PrintSettings& s) {
  SettingsForm form(73, 20, std::string("Tagesübersicht - Layout"_cp));
  form.helpCtx = hcDailyLayout;
  form.text({2, 1}, "Termine:");
  // Four separate bytes shown as one group. Their order must match the labels below, because a box
  // finds its field only by its index. The lambdas copy the vector, but its pointers still lead
  // into s.
  std::vector<std::uint8_t*> flags{&s.insertAppointments, &s.justify, &s.hyphenation, &s.insertNotes};
  form.checks({2, 2}, {},
              {std::string("Ter~m~ine einfügen"_cp), "~B~locksatz", "~S~ilbentrennung",
               std::string("~N~otizen einfügen"_cp)},
              [flags] {
                // With all four fields at 1, their defaults, the word is 1 + 2 + 4 + 8 = 15.
                std::uint16_t word = 0;
                for (std::size_t i = 0; i < flags.size(); ++i)
                  if (*flags[i] != 0) word |= static_cast<std::uint16_t>(1u << i);
                return word;
              },
              [flags](std::uint16_t word) {
                // Writes all four fields, also those whose box did not change, and turns any other
                // nonzero value into 1.
                for (std::size_t i = 0; i < flags.size(); ++i) *flags[i] = (word >> i & 1) != 0 ? 1 : 0;
              });
  form.attributes({2, 8}, "~A~ttribut", 4, s.appointmentAttr);
  form.number({2, 13}, "~L~inker Einzug:", 17, 2, s.leftIndent, 0, "Linker Einzug", "Zeichen");
  form.number({2, 15}, "L~e~erzeilen:", 17, 2, s.dayBlankLines, 0, "Leerzeilen pro Tag", "/ Tag");
  form.lineKinds({31, 2}, "T~r~ennlinie:", s.separatorKind);
  form.attributes({31, 12}, "A~t~tribut", 4, s.separatorAttr);
  form.number({31, 17}, "Absta~n~d:", 40, 2, s.separatorDistance, 1, "Trennlinien-Abstand", "Zeilen");
  form.lineKinds({51, 2}, "~U~ntere Linie:", s.bottomLineKind);
  form.attributes({51, 12}, "Attr~i~but", 4, s.bottomLineAttr);
  form.buttons({2, 17}, {15, 17});
  return form.run();
}

bool editDailyHead(PrintSettings& s) {
  SettingsForm form(49, 20, std::string("Tagesübersicht - Kopf"_cp));
  form.helpCtx = hcDailyHead;
  form.radio({2, 2}, "~W~ann:", {"Nie", std::string("Wöchentlich"_cp), "Monatlich"}, s.headWhen);
  form.text({2, 6}, std::string(" zusätzlich:"_cp));
  // A field of its own beside headWhen, so it can be combined with each of the three choices,
  // "Nie" included.
  form.check({2, 7}, "~S~eitenbeginn", s.headAtPageStart);
  form.lineKinds({28, 2}, "~L~inie", s.headLineKind);
  // Two of the eight boxes are not bits of headItems, so box and bit numbers drift apart after the
  // first. The defaults show it: headItems 11 has bits 0, 1 and 3, which tick boxes 0, 2 and 4,
  // while headLeapYearAlways 1 leaves box 5 empty, giving the word 21.
  infoChecks(form, {2, 10}, "~I~nformationen:",
             {"Monat", "Monat als Ziffer", "Jahreszahl", "Wochennummer", "Schaltjahr", "nur in Schaltjahren",
              "Jul. Jahreszahl", "Indiktionszahl"},
             s.headItems,
             {item(0), flag(s.headMonthAsNumber), item(1), item(2), item(3), invertedFlag(s.headLeapYearAlways),
              item(4), item(5)});
  form.number({28, 11}, "L~e~erzeilen:", 41, 2, s.headBlankLines, 0, "Leerzeilen", {}, false);
  form.buttons({30, 14}, {30, 16});
  return form.run();
}

bool editDailyHeadAttributes(PrintSettings& s) {
  SettingsForm form(78, 18, std::string("Tagesübersicht - Kopf"_cp));
  form.helpCtx = hcDailyHeadAttributes;
  // Names and places follow the bit order of headItems, which is also the index into headItemAttr;
  // swapping two names alone would make them edit each other's attribute.
  const char* names[] = {"~M~onat", "~J~ahr", "~W~ochennummer", "~S~chaltjahr", "J~u~l. Jahr", "~I~ndiktion"};
  const Point places[] = {{2, 2}, {20, 2}, {38, 2}, {56, 2}, {2, 10}, {20, 10}};
  for (std::size_t i = 0; i < 6; ++i) form.attributes(places[i], names[i], 6, s.headItemAttr[i]);
  form.attributes({38, 10}, "~L~inie", 4, s.headLineAttr);
  form.buttons({58, 11}, {58, 13});
  return form.run();
}

// One form for both kinds of calendar: mainCalendar picks the main fields or those shared by all
// other calendars.
bool editDailyInfo(PrintSettings& s, bool mainCalendar) {
  // References, not copies: infoChecks keeps them in its lambdas, so ticks land in s itself.
  std::uint8_t& items = mainCalendar ? s.mainItems : s.otherItems;
  std::uint8_t& asNumber = mainCalendar ? s.mainMonthAsNumber : s.otherMonthAsNumber;
  SettingsForm form(67, 15, mainCalendar ? "Hauptkalender" : "Nebenkalender");
  form.helpCtx = hcDailyInfo;
  // The month flag sits second, so from "Wochentag" on a box stands one place behind its bit: bit
  // 1 is box 2 and bit 6 is box 7.
  infoChecks(form, {2, 2}, "~I~nformationen:",
             {"Monat", "Monat als Ziffer", "Wochentag", "Kennung", "Jul. Tagnummer", "Tag d. Jahres",
              "Werktag d. Monats", "Werktag d. Jahres"},
             items, {item(0), flag(asNumber), item(1), item(2), item(3), item(4), item(5), item(6)});
  form.radio({26, 2}, "Feier~t~age:", holidayChoices(), mainCalendar ? s.mainHolidays : s.otherHolidays);
  form.radio({26, 7}, "~W~ochennummern:", {std::string("täglich"_cp), std::string("wöchentlich"_cp), "nie"},
             mainCalendar ? s.mainWeekNumbers : s.otherWeekNumbers);
  form.attributes({44, 2}, "~D~atum:", 5, mainCalendar ? s.mainDateAttr : s.otherDateAttr);
  form.buttons({44, 11}, {55, 11});
  return form.run();
}

// Nine attributes in one form, seven from the item array and two from fields of their own.
bool editDailyInfoAttributes(PrintSettings& s, bool mainCalendar) {
  auto& itemAttr = mainCalendar ? s.mainItemAttr : s.otherItemAttr;
  SettingsForm form(73, 20, mainCalendar ? "Hauptkalender" : "Nebenkalender");
  form.helpCtx = hcDailyInfoAttributes;
  struct Group {
    const char* label;
    PrintAttributes* field;
  };
  // The order is that of the screen, not of the bits: week number and holidays come between items
  // 1 and 2. Each label therefore carries a pointer to its field, and the index into groups must
  // not be used for itemAttr.
  const Group groups[] = {{"~M~onat", &itemAttr[0]},
                          {"~W~ochentag", &itemAttr[1]},
                          {"~K~alenderwoche", mainCalendar ? &s.mainWeekNumberAttr : &s.otherWeekNumberAttr},
                          {"~F~eiertage", mainCalendar ? &s.mainHolidayAttr : &s.otherHolidayAttr},
                          {"Ke~n~nung", &itemAttr[2]},
                          {"~J~ul. Tag", &itemAttr[3]},
                          {"~T~ag d. Jahres", &itemAttr[4]},
                          {"We~r~ktag d. Monats", &itemAttr[5]},
                          {"Werkt~a~g d. Jahres", &itemAttr[6]}};
  // Fills three columns row by row, 19 characters and 6 lines apart: group 4 has column 1 and row
  // 1 and lands at {21, 8}, group 8 at {40, 14}. The bound must match the number of groups.
  for (int i = 0; i < 9; ++i)
    form.attributes({2 + 19 * (i % 3), 2 + 6 * (i / 3)}, groups[i].label, 4, *groups[i].field);
  form.buttons({60, 8}, {60, 11}, "~O~k");
  return form.run();
}

}  // namespace printing
