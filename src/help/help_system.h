// The program's help file and what every help window shares: the file opened at
// start-up and kept open for the whole run (let go while another program runs),
// the check every help command makes first, reading a page with the file-error
// dialog, and the page shown before the current one.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "help/help_file.h"

namespace help {

inline constexpr std::string_view helpFileName = "MV4.HLP";
// The help on using help, and the help window's own context.
inline constexpr std::uint16_t hcHelpOnHelp = 1298;

// The program's help file.
HelpFile& helpFile();

// Looks for MV4.HLP in the program directory and then along PATH and opens it.
// Any failure leaves help unavailable without a message.
bool openHelpFile();
void closeHelpFile();

// True when the help file is open; otherwise shows "Zugriff auf MV4.HLP nicht
// möglich!" and gives false. Every help command asks it first.
bool helpAvailable();

// The page of a help context (page 1 for a context the file does not know).
unsigned pageForContext(std::uint16_t context);

// Reads a page, repeating a failed read while the file-error dialog (with the name
// MV4.HLP) is answered with "~J~a"; giving up closes the help file. False when the
// file is not open (after "Zugriff auf MV4.HLP nicht möglich!") or the page could
// not be read.
bool loadPage(unsigned page, PageText& out);

// Runs a read of the help file until it succeeds or the file-error dialog (with the
// name MV4.HLP) is answered with anything but "~J~a"; giving up closes the help file.
bool readWithRetry(const std::function<platform::DosError()>& read);

// The page shown before the current one, for "~Z~uvor angezeigte Seite"; one value
// for the whole program (0: none yet).
unsigned previousHelpPage();
void setPreviousHelpPage(unsigned page);

// Lets go of the help file while another program runs (the shell, an external
// editor, the documentation formatter) and opens the same file again afterwards.
// Returns the function that takes the guard back.
std::function<void()> installExternalProgramGuard();

}  // namespace help
