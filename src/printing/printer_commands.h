// The commands of the print menu that set the printer up: the driver ("T~r~eiber"),
// the port ("~A~nschluß") and the printer definition files ("Einstellungen ~l~aden",
// "Einstellungen ~s~peichern").
#pragma once

#include <string>
#include <string_view>

#include "printing/printer.h"

namespace printing {

// The file dialog "Druckertreiber" (*.Q7P); a driver that loads becomes the driver
// ("Druckertreiber <name> wurde geladen!").
void chooseDriverFile(Printer& printer);
// The name a chosen driver file is kept under in the settings: a file of the program
// directory by its bare name (found there again from anywhere), any other by its
// full name; empty when that does not fit into the 79 characters of the field.
std::string storedDriverName(std::string_view fullName);

// The dialog "Druckeranschluß": LPT1 ... COM4, or "Datei" with a file name (".PRN"
// added to a name without extension).
void choosePrinterPort(Printer& printer);

// The file dialog "Druckerdefinition laden" (*.PDF) and the loading.
void loadPrintSettingsCommand(Printer& printer);
// The file dialog "Druckerdefinition speichern" (*.PDF), the question before an
// existing file is overwritten, and the writing.
void savePrintSettingsCommand(Printer& printer);

}  // namespace printing
