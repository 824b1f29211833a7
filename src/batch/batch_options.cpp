/*
 * Turns the words of a shell command line into a BatchOptions record, or into a message naming the
 * word at fault. The first word picks the command, the next ones fill its files and its year or
 * date in a fixed order, and a loop then reads the remaining options, each accepted just for the
 * commands it belongs to. One index runs through all these stages, so each must leave it on the
 * first word it did not take. No file is opened here, and dates and years stay text for the
 * command that uses them.
 */
#include "batch/batch_options.h"

#include <algorithm>
#include <string_view>

#include "app/app_config.h"
#include "platform/cp437.h"

namespace batch {

namespace {

// The refused word is put in brackets: "--foo" gives "Ungültiger Parameter! (--foo)". The literal
// is converted by its suffix, while the word is inserted unchanged because parameters are CP437
// already.
std::string invalid(std::string_view what) {
  return std::string("Ungültiger Parameter! ("_cp) + std::string(what) + ")";
}

struct CommandName {
  std::string_view name;
  BatchCommand command;
};
// The first parameter must equal one of these names exactly, in case and length; there are no
// abbreviations. The help text below is a separate literal, so a command added here has to be
// added there by hand.
constexpr CommandName commandNames[] = {
    {"--today", BatchCommand::today},     {"--list", BatchCommand::list},
    {"--holidays", BatchCommand::holidays}, {"--info", BatchCommand::info},
    {"--import", BatchCommand::importFile}, {"--export", BatchCommand::exportFile},
    {"--render", BatchCommand::render},     {"--print-year", BatchCommand::printYear},
    {"--print-days", BatchCommand::printDays}, {"--print-list", BatchCommand::printList},
    {"--remind", BatchCommand::remind},
    {"--version", BatchCommand::version},   {"--help", BatchCommand::help},
};

// Written as an exclusion, so a command added to the enum demands a file name unless it is named
// here.
bool takesFile(BatchCommand c) { return c != BatchCommand::version && c != BatchCommand::help; }

// These commands share --driver, --out, --definition and --config; render takes just the first two
// of them and is therefore tested apart.
bool prints(BatchCommand c) {
  return c == BatchCommand::printYear || c == BatchCommand::printDays || c == BatchCommand::printList;
}

// The minutes of --lead: numbers 0 ... 99999 separated by commas, each once.
bool parseLeads(const std::string& text, std::vector<int>& leads) {
  // Clearing first makes a repeated --lead replace the earlier list instead of extending it. After
  // a false return the list may hold the numbers before the bad one, which does no harm as the
  // caller then drops all options.
  leads.clear();
  std::size_t start = 0;
  for (;;) {
    // Without a further comma find() returns npos, which min() turns into the end of the text, so
    // the last number needs no special case. For "60,10" the first pass has comma 2 and part "60",
    // the second start 3, comma 5 and part "10", and 5 being the size ends the loop.
    const std::size_t comma = std::min(text.find(',', start), text.size());
    const std::string_view part = std::string_view(text).substr(start, comma - start);
    // An empty part refuses "", "60,,10" and also "60,", where start equals the size and substr()
    // still gives an empty view. At most five digits keep the sum at 99999 or below, so the int
    // cannot overflow; leading zeros count, so "000010" is refused.
    if (part.empty() || part.size() > 5) return false;
    int minutes = 0;
    for (char c : part) {
      if (c < '0' || c > '9') return false;
      minutes = minutes * 10 + (c - '0');
    }
    // Compared by value, not by spelling: "10,010,60" gives 10 and 60. The order typed is kept.
    if (std::find(leads.begin(), leads.end(), minutes) == leads.end()) leads.push_back(minutes);
    if (comma == text.size()) return true;
    start = comma + 1;
  }
}

// These words end the argument list of --command; other words, even ones starting with "--", go to
// the program. A new option of --remind must be added here too, or --command would swallow it as
// an argument.
bool isRemindOption(std::string_view p) {
  return p == "--lead" || p == "--once" || p == "--config" || p == "--command";
}

}  // namespace

// Stops at the first word it cannot accept. The record is built in a local and moved into the
// result at the very end, so a failure never hands out half-filled options.
BatchParse parseBatchOptions(const std::vector<std::string>& parameters) {
  BatchParse result;
  if (parameters.empty()) return {std::nullopt, invalid("")};
  BatchOptions o;
  const CommandName* found = nullptr;
  for (const CommandName& c : commandNames)
    if (parameters[0] == c.name) found = &c;
  if (found == nullptr) return {std::nullopt, invalid(parameters[0])};
  o.command = found->command;

  std::size_t i = 1;
  if (takesFile(o.command)) {
    // A word starting with "--" counts as the next option and thus as a forgotten file name. The
    // message names the command, not that word: "--list --notes" gives "(--list)".
    if (i >= parameters.size() || parameters[i].empty() || parameters[i].starts_with("--"))
      return {std::nullopt, invalid(parameters[0])};
    o.file = parameters[i++];
  }
  // The further files of --remind.
  if (o.command == BatchCommand::remind)
    while (i < parameters.size() && !parameters[i].empty() && !parameters[i].starts_with("--"))
      o.moreFiles.push_back(parameters[i++]);
  // The second file of --import and --export.
  const bool exchange = o.command == BatchCommand::importFile || o.command == BatchCommand::exportFile;
  if (exchange) {
    // The same test as for the first file: both names are required, and the message again names
    // the command.
    if (i >= parameters.size() || parameters[i].empty() || parameters[i].starts_with("--"))
      return {std::nullopt, invalid(parameters[0])};
    o.otherFile = parameters[i++];
  }
  // The optional year or date of --holidays and --info, the year of --print-year.
  if ((o.command == BatchCommand::holidays || o.command == BatchCommand::info) && i < parameters.size() &&
      !parameters[i].starts_with("--"))
    o.yearOrDate = parameters[i++];
  // Unlike the year of --holidays, this one is required. Just its presence is tested here; whether
  // it is a number and a year of the calendar is left to the command.
  if (o.command == BatchCommand::printYear) {
    if (i >= parameters.size() || parameters[i].empty() || parameters[i].starts_with("--"))
      return {std::nullopt, invalid(parameters[0])};
    o.yearOrDate = parameters[i++];
  }

  const bool printing = prints(o.command);
  // The commands that accept --config. --print-year is among them through printing, although its
  // file is a calendar and not an appointment file.
  const bool appointments = o.command == BatchCommand::today || o.command == BatchCommand::list || exchange ||
                            printing || o.command == BatchCommand::remind;
  const bool remind = o.command == BatchCommand::remind;
  // The commands that accept --from and --to. --print-year is left out because it has its own year
  // parameter.
  const bool period = o.command == BatchCommand::list || exchange || o.command == BatchCommand::printDays ||
                      o.command == BatchCommand::printList;
  const bool search = o.command == BatchCommand::list || o.command == BatchCommand::printList;
  // Takes the word after the option at i and steps over both; if there is none, i and out stay as
  // they were. The word is taken whatever it looks like, so "--text --case" searches for "--case".
  // Callers may go on using p afterwards, since it refers to the vector's element and not to the
  // index.
  auto value = [&](std::string& out) {
    if (i + 1 >= parameters.size()) return false;
    out = parameters[i + 1];
    i += 2;
    return true;
  };
  // Each branch must move i forward or return, or the loop would not end. An option given twice
  // keeps its last value, and an option of another command falls through to the final else.
  while (i < parameters.size()) {
    const std::string& p = parameters[i];
    std::string v;
    if (appointments && p == "--config") {
      // The order of the two tests matters: value() fills the field that the second one looks at.
      // A missing name and an empty one are both refused.
      if (!value(o.configFile) || o.configFile.empty()) return {std::nullopt, invalid(p)};
    } else if (o.command == BatchCommand::today && p == "--preview") {
      std::int16_t days = 0;
      if (!value(v)) return {std::nullopt, invalid(p)};
      // With a value present the message shows both words, as in "(--preview abc)"; with none it
      // shows the option alone. The accepted range is decided by parsePreviewDays().
      if (!app::parsePreviewDays(v, days)) return {std::nullopt, invalid(p + " " + v)};
      o.previewDays = days;
    } else if (o.command == BatchCommand::today && p == "--past") {
      o.past = true;
      ++i;
    } else if (period && (p == "--from" || p == "--to")) {
      // The date is stored unchecked. An empty word leaves the field as if the option had not been
      // given.
      if (!value(p == "--from" ? o.from : o.to)) return {std::nullopt, invalid(p)};
    } else if (search && p == "--text") {
      if (!value(v)) return {std::nullopt, invalid(p)};
      // Stored in an optional, so that an empty --text remains distinguishable from none at all.
      o.text = v;
    } else if (o.command == BatchCommand::exportFile && p == "--format") {
      // The names must be in lower case: "ICS" is refused. Without --format the field stays empty,
      // which tells the command that no format was asked for.
      if (!value(o.format) || !(o.format == "tq7" || o.format == "txt" || o.format == "dbf" || o.format == "ics"))
        return {std::nullopt, invalid(p)};
    } else if (search && p == "--case") {
      o.caseSensitive = true;
      ++i;
    } else if (o.command == BatchCommand::list && p == "--notes") {
      o.notes = true;
      ++i;
    } else if ((o.command == BatchCommand::render || printing) && (p == "--driver" || p == "--out")) {
      // A reference to the chosen field lets both options share one test. "-" passes here as a
      // name; for --render it is refused after the loop.
      std::string& into = p == "--driver" ? o.driverFile : o.outFile;
      if (!value(into) || into.empty()) return {std::nullopt, invalid(p)};
    } else if (remind && p == "--lead") {
      // When the value is missing or empty, v is empty and the message names just the option;
      // otherwise it shows the value as well, as in "(--lead 60,x)".
      if (!value(v) || !parseLeads(v, o.leads)) return {std::nullopt, invalid(v.empty() ? p : p + " " + v)};
    } else if (remind && p == "--once") {
      o.once = true;
      ++i;
    } else if (remind && p == "--command") {
      // The program, then its arguments up to the next of the options above; an
      // option where the program should be means it was forgotten.
      if (i + 1 >= parameters.size() || parameters[i + 1].empty() || isRemindOption(parameters[i + 1]))
        return {std::nullopt, invalid(p)};
      // A second --command replaces the first one rather than adding to its arguments.
      o.remindCommand.clear();
      // The first ++i steps from the option to the program. With "--command prog -t 5 --once" the
      // list becomes prog, -t, 5 and i is left on --once, which the outer loop reads next. Empty
      // arguments are kept.
      for (++i; i < parameters.size() && (o.remindCommand.empty() || !isRemindOption(parameters[i])); ++i)
        o.remindCommand.push_back(parameters[i]);
    } else if (printing && p == "--definition") {
      if (!value(o.definitionFile) || o.definitionFile.empty()) return {std::nullopt, invalid(p)};
    } else {
      // Reached by unknown words and by options that the chosen command does not take, such as
      // --past after --list.
      return {std::nullopt, invalid(p)};
    }
  }
  // The PDF goes into a file: a terminal cannot show it.
  if (o.command == BatchCommand::render && (o.outFile.empty() || o.outFile == "-"))
    return {std::nullopt, invalid(o.outFile.empty() ? "--out" : "--out -")};
  result.options = std::move(o);
  return result;
}

// The compiler joins the adjacent literals before it applies the suffix at the end, so that one
// suffix converts the umlauts of all lines. Commands and options are repeated here by hand and
// must follow changes in the parser.
std::string batchHelpText() {
  return std::string(
      "Aufruf im Stapelbetrieb (ohne Bildschirm):\n"
      "  molvenda --today <Termindatei> [--preview <Zahl>] [--past] [--config <Datei>]\n"
      "      Termine für heute mit Voranzeige, wie /h<Termindatei>;\n"
      "      --past fügt die zurückliegenden Termine ohne Rückfrage an\n"
      "  molvenda --list <Termindatei> [--from <Datum>] [--to <Datum>]\n"
      "                  [--text <Suchtext>] [--case] [--notes] [--config <Datei>]\n"
      "      Termine eines Zeitraums und/oder mit passendem Suchtext;\n"
      "      --case unterscheidet Groß- und Kleinschreibung,\n"
      "      --notes zeigt die Notiz jedes Termins eingerückt darunter\n"
      "  molvenda --import <Termindatei> <Quelle> [--from <Datum>] [--to <Datum>]\n"
      "      Termine einer Termin-, dBase-, ASCII- oder iCalendar-Datei übernehmen;\n"
      "      Kollisionen werden übergangen; Serien ohne eigene Regel werden im\n"
      "      Zeitraum --from ... --to (ohne Angabe: ein Jahr ab heute) vervielfältigt\n"
      "  molvenda --export <Termindatei> <Ziel> [--from <Datum>] [--to <Datum>]\n"
      "                    [--format tq7|txt|dbf|ics]\n"
      "      Termine in eine Datei ausgeben; das Format nach der Endung des Ziels\n"
      "  molvenda --holidays <Kalenderdatei> [<Jahr>]\n"
      "      alle Feiertage des Jahres (* arbeitsfrei, - nur benannt)\n"
      "  molvenda --info <Kalenderdatei> [<Datum>]\n"
      "      Kalenderinformation zum Datum (ohne Angabe: heute)\n"
      "  molvenda --render <Druckdatei> [--driver <Druckertreiber>] --out <Datei.pdf>\n"
      "      Druckdaten (etwa LPT1.PRN) als PDF-Datei zeichnen, gelesen mit den Codes\n"
      "      des Druckertreibers, der sie erzeugt hat (ohne Angabe: ESC/P, eingebaut);\n"
      "      Rückgabewert 0 gezeichnet, 1 leere Druckdaten, 2 Fehler\n"
      "  molvenda --print-year <Kalenderdatei> <Jahr> [--out <Datei>]\n"
      "                        [--definition <Druckerdefinition>]\n"
      "                        [--driver <Druckertreiber>] [--config <Datei>]\n"
      "      den Jahreskalender drucken (Drucken - Jahreskalender - Drucken)\n"
      "  molvenda --print-days <Termindatei> [--from <Datum>] [--to <Datum>]\n"
      "                        [--out <Datei>] [--definition <Druckerdefinition>]\n"
      "                        [--driver <Druckertreiber>] [--config <Datei>]\n"
      "      die Tagesübersicht drucken, ohne Angabe für den Zeitraum der\n"
      "      Einstellungen\n"
      "  molvenda --print-list <Termindatei> [--from <Datum>] [--to <Datum>]\n"
      "                        [--text <Suchtext>] [--case] [--out <Datei>]\n"
      "                        [--definition <Druckerdefinition>]\n"
      "                        [--driver <Druckertreiber>] [--config <Datei>]\n"
      "      die Termine eines Zeitraums und/oder mit passendem Suchtext drucken, wie\n"
      "      Drucken - Termine - Alle die Liste eines Fensters druckt\n"
      "      Gedruckt wird mit den Einstellungen von --definition (sonst der in\n"
      "      MV4.CFG genannten Druckerdefinition, sonst den vorgegebenen) und dem\n"
      "      Druckertreiber von --driver (sonst dem der Druckerdefinition, sonst\n"
      "      dem eingebauten: ESC/P). Mit --out gehen die Druckdaten in die Datei,\n"
      "      bei einem Namen auf .pdf als PDF gezeichnet, bei - auf die\n"
      "      Standardausgabe; ohne --out an den Anschluß der Einstellungen (LPT1).\n"
      "      Lesbar im Terminal: --driver TEXT --out -\n"
      "      Rückgabewert 0 gedruckt, 1 keine Termine, 2 Fehler\n"
      "  molvenda --remind <Termindatei> [<Termindatei> ...]\n"
      "                    [--lead <Minuten>] [--once] [--config <Datei>]\n"
      "                    [--command <Programm> [<Argument> ...]]\n"
      "      erinnert an jeden Termin mit Uhrzeit so viele Minuten vorher (ohne\n"
      "      Angabe 10; mehrere Zeiten durch Kommas getrennt: 60,10), an einen ohne\n"
      "      Uhrzeit an seinem Tag und an einen mit eigener Voranzeige an deren\n"
      "      erstem Tag; jede Erinnerung einmal, verpaßte bis einen Tag danach\n"
      "      (verspätet). Mit --once nur, was jetzt ansteht; sonst wartet es bis\n"
      "      SIGTERM. Das Programm erhält die Argumente mit den Platzhaltern der\n"
      "      Termintexte (%ZEIT, %TERMIN, %DT ...) und %VOR (Minuten bis zum\n"
      "      Termin); ohne Angabe notify-send, ohne Desktop die Standardausgabe\n"
      "      Rückgabewert 0 erinnert, 1 nichts anstehend, 2 Fehler\n"
      "  molvenda --version      Programmversion\n"
      "  molvenda --help         Diesen Text anzeigen\n"
      "Rückgabewert: 0 Termine gefunden, 1 keine Termine, 2 Aufruf- oder Dateifehler\n"
      "Ohne --Befehl startet Molvenda für den ganzen Bildschirm; molvenda /? nennt\n"
      "dessen Parameter. Hilfe zu allem: F1 im Programm; die ganze Hilfe als\n"
      "Dokument gibt formhlp aus (formhlp v im Anzeigeprogramm).\n"_cp);
}

}  // namespace batch
