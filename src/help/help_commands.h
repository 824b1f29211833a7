// The commands of the menu "~H~ilfe" that open lists or other programs: the table
// of contents, the keyword index with its page choice, the page shown before, and
// "~D~okumentation", which starts the documentation formatter.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "help/help_file_format.h"

namespace help {

// Shows a page in the help window on the desktop: the open one, or a new numbered
// one (the application decides how windows reach the desktop).
using ShowInDesktopWindow = std::function<void(unsigned page)>;

// "Hilfe - Inhaltsverzeichnis": the titles of the table of contents in a list; the
// chosen one's page goes to the desktop help window. An empty table gives the
// information "Kein Inhaltsverzeichnis vorhanden!".
void showContents(const ShowInDesktopWindow& show);

// "Hilfe - Stichwortverzeichnis": the keywords in a two-column list (typing a word
// moves to the first keyword that starts with it); a keyword with more than one
// page asks "Gewünschte Seite:". An empty table gives "Kein Stichwortverzeichnis
// vorhanden!".
void showKeywordIndex(const ShowInDesktopWindow& show);

// "~Z~uvor angezeigte Seite": the previous help page in the desktop help window.
void showPreviousPage(const ShowInDesktopWindow& show);

// The page chosen for a keyword: its first page when the second is 0, otherwise
// the one picked in "Gewünschte Seite:" (0 when that is left with "~Z~urück").
unsigned choosePageOfKeyword(const KeywordEntry& keyword);

// The name the documentation formatter has on this system, and where it is: the
// program directory, then every directory along PATH; empty when it is nowhere.
inline constexpr std::string_view formatterName = "formhlp";
std::string locateFormatter();

// "~D~okumentation": runs the formatter with the parameter "v" (the document in the
// user's pager). Missing: "Datei formhlp nicht gefunden!"; a nonzero exit code:
// "Fehler bei der Formatierung!".
void runDocumentation();

}  // namespace help
