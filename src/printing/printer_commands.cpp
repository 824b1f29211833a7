/*
 * Leads the user through the setup commands of the print menu. Each command asks first, by file
 * dialog, port dialog or text question, and returns without a change when the user backs out. The
 * chosen name is completed where needed and passed to the function that loads, opens or writes; a
 * success message appears only when that function returned true.
 */
#include "printing/printer_commands.h"

#include <optional>

#include "common/file_services.h"
#include "common/german_upper_case.h"
#include "common/prompter.h"
#include "platform/cp437.h"
#include "printing/driver_file.h"
#include "printing/printer_definition.h"
#include "textui/application.h"
#include "textui/button.h"
#include "textui/cluster.h"
#include "textui/file_dialog.h"
#include "textui/static_text.h"

namespace printing {

namespace {

constexpr textui::HelpContext hcPrinterPort = 1500;

// Loading and saving definitions share one history; drivers have their own.
constexpr std::uint8_t driverHistory = 20, definitionHistory = 21;

void inform(const std::string& text) {
  common::prompter().showMessage(common::MessageKind::information, "\x03" + text, common::buttonOK);
}

// Strips blanks only, no tabs; text of blanks alone gives an empty string, which choosePrinterPort
// takes as no choice.
std::string trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  std::size_t lead = text.find_first_not_of(' ');
  return lead == std::string::npos ? std::string() : text.substr(lead);
}

constexpr int fileChoice = 7;  // "Datei", after the seven devices

}  // namespace

// Compares in upper case but returns the spelling given. With the program directory "C:\Q7\",
// "c:\q7\a.Q7P" becomes "a.Q7P", while "C:\Q7\X\a.Q7P" has one more backslash and keeps its full
// name.
std::string storedDriverName(std::string_view fullName) {
  const std::string dir = common::germanUpperCase(common::programDirectory());
  const std::string name = common::germanUpperCase(fullName);
  if (name.size() > dir.size() && name.starts_with(dir) && name.find('\\', dir.size()) == std::string::npos)
    return std::string(fullName.substr(dir.size()));
  return fullName.size() <= maxPrintName ? std::string(fullName) : std::string();
}

void chooseDriverFile(Printer& printer) {
  std::optional<std::string> name = textui::fileDialog("*.Q7P", "Druckertreiber", "~N~ame", driverHistory);
  // The name is stored only after the driver has loaded, so the settings keep naming the driver in
  // use.
  if (!name || !loadPrinterDriver(printer.driver, *name)) return;
  printer.settings.driverFileName = storedDriverName(*name);
  inform("Druckertreiber " + *name + " wurde geladen!");
}

void choosePrinterPort(Printer& printer) {
  textui::Application* app = textui::Application::current();
  if (app == nullptr) return;
  const std::string current = printer.settings.portName;
  textui::Dialog dialog(textui::Rect(0, 0, 40, 12), std::string("Druckeranschluß"_cp));
  dialog.options |= textui::ofCentered;
  dialog.helpCtx = hcPrinterPort;
  dialog.insert(std::make_unique<textui::StaticText>(textui::Rect(2, 1, 38, 3), "(" + current.substr(0, 72) + ")"));
  std::vector<std::string> items(dosPrinterDevices.begin(), dosPrinterDevices.end());
  items.push_back("Datei");
  auto* ports = dialog.insert(std::make_unique<textui::RadioButtons>(textui::Rect(9, 4, 31, 8), items));
  // Stays when the current port is none of the devices and therefore a file.
  std::uint16_t preset = fileChoice;
  for (std::size_t i = 0; i < dosPrinterDevices.size(); ++i)
    if (current == dosPrinterDevices[i]) preset = static_cast<std::uint16_t>(i);
  ports->setData(&preset);
  dialog.insert(textui::okButton(textui::Rect(6, 9, 16, 11)));
  dialog.insert(textui::backButton(textui::Rect(22, 9, 32, 11)));
  ports->select();
  if (app->executeDialog(dialog) != textui::cmOK) return;

  std::string chosen;
  // The buttons stand in the order of dosPrinterDevices, so the value is its index.
  if (ports->value < dosPrinterDevices.size()) {
    chosen = std::string(dosPrinterDevices[ports->value]);
  } else {
    std::optional<std::string> typed =
        common::prompter().askText("Dateiname angeben:", "~N~ame:", current, maxPrintName);
    if (!typed) return;
    chosen = common::germanUpperCase(trimmed(*typed));
    if (chosen.empty()) return;
    // "test" becomes "TEST.PRN"; should the name outgrow maxPrintName by this, changePrinterPort
    // refuses it.
    if (!common::hasExtension(chosen)) chosen += ".PRN";
  }
  // An unchanged name leaves the open channel alone, as changePrinterPort would close it first.
  if (chosen != current) changePrinterPort(printer, chosen);
}

void loadPrintSettingsCommand(Printer& printer) {
  std::optional<std::string> name =
      textui::fileDialog("*.PDF", "Druckerdefinition laden", "~D~ateiname:", definitionHistory);
  if (!name) return;
  const std::string upper = common::germanUpperCase(*name);
  if (loadPrinterDefinition(printer, upper)) inform("Druckerdefinition " + upper + " wurde geladen!");
}

void savePrintSettingsCommand(Printer& printer) {
  std::optional<std::string> name =
      textui::fileDialog("*.PDF", "Druckerdefinition speichern", "~D~ateiname:", definitionHistory);
  if (!name) return;
  std::string fileName = *name;
  // Added before the check for an existing file, so that the question is about the name passed on
  // for writing.
  if (!common::hasExtension(fileName)) fileName += ".PDF";
  if (common::fileExists(fileName) &&
      common::prompter().showMessage(common::MessageKind::confirmation,
                                     "Datei " + fileName + std::string(" überschreiben?"_cp),
                                     common::buttonsYesNoCancel) != common::cmYes)
    return;
  if (writePrinterDefinition(printer.settings, fileName)) inform("Druckerdefinition wurde gespeichert!");
}

}  // namespace printing
