/*
 * Lets the user pick a configuration file, edit its settings in a modal form and write it back.
 * editConfigFile drives the sequence: it reads the file into a local ConfigEditorState, or starts
 * from the defaults for a new one, runs the form on that state and writes only after OK with a
 * valid preview. The form changes the file lists and printer names directly in the shared state,
 * while the switches and the preview text stay in their controls until they are fetched after OK.
 * Cancelling simply drops the local state, so the file on disk stays as it was.
 */
#include "app/config_editor_dialog.h"

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "app/commands.h"
#include "app/config_editor_file.h"
#include "app/main_application.h"
#include "common/file_services.h"
#include "common/prompter.h"
#include "platform/cp437.h"
#include "textui/button.h"
#include "textui/cluster.h"
#include "textui/dialog.h"
#include "textui/file_dialog.h"
#include "textui/input_line.h"
#include "textui/label.h"
#include "textui/list_viewer.h"
#include "textui/message_dialog.h"
#include "textui/scroll_bar.h"
#include "textui/static_text.h"

namespace app {

using namespace textui;

namespace {

// The form's own buttons, handled inside it.
constexpr Command cmAddFile = 1061, cmDeleteFile = 1062, cmChoosePrinterDriver = 1063,
                  cmChoosePrinterDefinition = 1064;
// History lists of the file dialogs: calendars and appointment files share theirs
// with the other dialogs that ask for such files.
constexpr std::uint8_t kCalendarHistory = 1, kAppointmentHistory = 2, kConfigHistory = 30,
                       kPrinterDriverHistory = 31, kPrinterDefinitionHistory = 32;
// The static texts of the two printer names hold this many characters.
constexpr std::size_t kNameTextWidth = 28;

// "(" name ")", the name shortened in front when it is too long.
std::string nameInParentheses(const std::string& name) {
  if (name.size() + 2 <= kNameTextWidth) return "(" + name + ")";
  // The parentheses and the three dots take 5 of the 28 characters, so the last 23 of the name
  // remain: a name of 30 characters loses its first 7. The end is kept because it holds the file
  // name proper, after any directories.
  return "(..." + name.substr(name.size() - (kNameTextWidth - 5)) + ")";
}

// Holds state_ by reference, so the state must outlive the form. One list box serves all four file
// lists; shown_ says which one it displays, and focused_ remembers the position in each of the
// others.
class ConfigEditorForm : public Dialog {
 public:
  // Copies the settings into the controls once, so the state must be filled before the form is
  // made.
  ConfigEditorForm(std::string fileName, ConfigEditorState& state, bool monochrome)
      : Dialog(Rect(0, 0, 68, 19), std::move(fileName)), state_(state) {
    options |= ofCentered;
    helpCtx = hcConfigEditor;
    // The button order must match ConfigEditorList, because the value of this control is used
    // directly as the index into state_.lists and focused_.
    radio_ = insert(std::make_unique<RadioButtons>(
        Rect(2, 2, 32, 6), std::vector<std::string>{std::string("Termine für ~h~eute laden"_cp),
                                                    "Termine ~g~esamt laden", "Kalender ~a~nzeigen",
                                                    "Kalender ~l~aden"}));
    auto* bar = insert(std::make_unique<ScrollBar>(Rect(65, 2, 66, 6)));
    list_ = insert(std::make_unique<ListBox>(Rect(35, 2, 65, 6), 1, bar));
    insert(std::make_unique<Label>(Rect(35, 1, 45, 2), "~D~ateien:", list_));
    insert(std::make_unique<Button>(Rect(2, 7, 32, 9), std::string("Dat~e~i hinzufügen"_cp), cmAddFile, bfNormal));
    insert(std::make_unique<Button>(Rect(35, 7, 65, 9), std::string("Date~i~ löschen"_cp), cmDeleteFile, bfNormal));
    insert(std::make_unique<Button>(Rect(2, 9, 32, 11), "Drucker~t~reiber", cmChoosePrinterDriver, bfNormal));
    insert(std::make_unique<Button>(Rect(35, 9, 65, 11), "Drucker-De~f~initionsdatei", cmChoosePrinterDefinition,
                                    bfNormal));
    // Both texts are 28 columns wide (31 - 3 and 64 - 36); kNameTextWidth must change along with
    // these rectangles.
    driver_ = insert(std::make_unique<StaticText>(Rect(3, 11, 31, 12), std::string()));
    definition_ = insert(std::make_unique<StaticText>(Rect(36, 11, 64, 12), std::string()));
    std::vector<std::string> switches{std::string("A~u~tomatisch übertragen"_cp),
                                      std::string("Zurückliegende melden"_cp),
                                      std::string("Oberfäche sichern"_cp)};
    // Must stay the last switch: without it the other three keep their bit positions.
    if (!monochrome) switches.push_back("~4~3/50 Zeilen-Modus");
    switches_ = insert(std::make_unique<CheckBoxes>(Rect(2, 13, 31, 17), std::move(switches)));
    preview_ = insert(std::make_unique<InputLine>(Rect(33, 14, 38, 15), 3));
    insert(std::make_unique<Label>(Rect(33, 13, 46, 14), "~V~oranzeige:", preview_));
    insert(std::make_unique<StaticText>(Rect(39, 14, 44, 15), "Tage"));
    insert(okButton(Rect(45, 15, 55, 17)));
    insert(backButton(Rect(56, 15, 66, 17)));

    radio_->value = 0;
    showList(0);
    showPrinterNames();
    // Bit n belongs to the nth string in switches, and takeSwitches decodes the same order. With
    // automatic transfer and desktop saving on, the value is 1 + 4 = 5.
    std::uint16_t bits = 0;
    if (state_.autoTransfer) bits |= 1;
    if (state_.askForPastAppointments) bits |= 2;
    if (state_.desktopAutoStore) bits |= 4;
    if (state_.manyLinesMode && !monochrome) bits |= 8;
    switches_->value = bits;
    preview_->setText(std::to_string(state_.previewDays));
    radio_->select();
  }

  // The settings of the controls that are not kept up to date while the form runs.
  void takeSwitches() {
    std::uint16_t bits = switches_->value;
    state_.autoTransfer = (bits & 1) != 0;
    state_.askForPastAppointments = (bits & 2) != 0;
    state_.desktopAutoStore = (bits & 4) != 0;
    // On a monochrome screen the fourth switch does not exist, so the value read from the file is
    // kept instead of being overwritten with false.
    if (switches_->itemCount() > 3) state_.manyLinesMode = (bits & 8) != 0;
  }
  std::string previewText() const { return preview_->text(); }
  ListBox* list() const { return list_; }

  void handleEvent(Event& event) override {
    // The base class goes first, so a radio button changed by this event already has its new value
    // when it is compared with shown_ below.
    Dialog::handleEvent(event);
    if (event.what == evCommand) {
      switch (event.message.command) {
        case cmAddFile: addFile(); break;
        case cmDeleteFile: deleteFile(); break;
        case cmChoosePrinterDriver: choosePrinterFile(state_.printerDriverName, "*.Q7P", "Druckertreiber",
                                                      kPrinterDriverHistory); break;
        case cmChoosePrinterDefinition: choosePrinterFile(state_.printerDefinitionName, "*.PDF",
                                                          "Druckereinstellung", kPrinterDefinitionHistory); break;
        // Other commands are left uncleared for whoever handles them next.
        default: return;
      }
      clearEvent(event);
    }
    // The radio buttons choose the list; each list keeps its focused entry.
    if (radio_->value != shown_) {
      // Must come before showList, which overwrites shown_ and refills the list box.
      focused_[static_cast<std::size_t>(shown_)] = list_->focused();
      showList(radio_->value);
    }
  }

 private:
  OptionFileList& shownList() { return state_.lists[static_cast<std::size_t>(shown_)]; }

  void showList(int which) {
    shown_ = which;
    list_->newList(shownList());
    list_->focusItemNum(focused_[static_cast<std::size_t>(which)]);
  }

  // Needed after each change to the shown list. The position is read back from the list box, so
  // focused_ holds what it really focuses.
  void refreshList(int focus) {
    list_->newList(shownList());
    list_->focusItemNum(focus);
    focused_[static_cast<std::size_t>(shown_)] = list_->focused();
  }

  void showPrinterNames() {
    driver_->setText(nameInParentheses(state_.printerDriverName));
    definition_->setText(nameInParentheses(state_.printerDefinitionName));
  }

  void addFile() {
    bool appointments = shown_ == static_cast<int>(ConfigEditorList::todayFiles) ||
                        shown_ == static_cast<int>(ConfigEditorList::wholeFiles);
    std::optional<std::string> name =
        appointments ? fileDialog("*.TQ7", "Termindatei", "~D~ateiname:", kAppointmentHistory)
                     : fileDialog("*.CX3", "Kalender", "~D~ateiname:", kCalendarHistory);
    if (!name) return;
    std::string entry = *name;
    if (shown_ == static_cast<int>(ConfigEditorList::todayFiles) &&
        common::prompter().confirm("\x03Programm auch bei Nichtvorliegen von Terminen starten?"))
      entry += '+';
    OptionFileList& list = shownList();
    // The placeholder keeps the list at one entry or more, so the upper bound is never below 0.
    // The new name goes before the focused entry and at the latest before the placeholder: A, B,
    // placeholder with B focused becomes A, new, B, placeholder.
    int at = std::clamp(list_->focused(), 0, static_cast<int>(list.size()) - 1);
    list.insert(list.begin() + at, optionText(entry));
    refreshList(at);
  }

  void deleteFile() {
    OptionFileList& list = shownList();
    int at = list_->focused();
    if (at < 0 || at >= static_cast<int>(list.size()) - 1) return;  // the placeholder stays
    list.erase(list.begin() + at);
    // The same index now names the entry that moved up, or the placeholder if the last name was
    // deleted.
    refreshList(at);
  }

  // target refers to a name inside state_, so a choice takes effect there at once; a cancelled
  // file dialog leaves it unchanged.
  void choosePrinterFile(std::string& target, const char* mask, const char* dialogTitle, std::uint8_t history) {
    if (std::optional<std::string> name = fileDialog(mask, dialogTitle, "~D~ateiname", history)) {
      target = optionText(*name);
      showPrinterNames();
    }
  }

  ConfigEditorState& state_;
  // Non-owning pointers: insert() takes over each control, and the form keeps these only to reach
  // them later.
  RadioButtons* radio_;
  ListBox* list_;
  StaticText* driver_;
  StaticText* definition_;
  CheckBoxes* switches_;
  InputLine* preview_;
  int shown_ = 0;
  std::array<int, configEditorListCount> focused_{};
};

void showWrittenNotice(MainApplication& application, const std::string& name) {
  // The literal is split after \x03 because a hex escape takes in all hex digits that follow, and
  // the B of "Bitte" is one.
  std::string text("\x03" "Bitte beachten Sie, daß die Einstellungen erst beim nächsten Programmstart mit Parameter "
                   "\r\x03/c"_cp);
  text += name;
  text += "\r\x03 wirksam werden!";
  std::unique_ptr<Dialog> box = makeMessageDialog(
      Rect(0, 0, 50, 12), std::string(common::messageTitle(common::MessageKind::information)), text, mbOK, true);
  application.executeDialog(*box);
}

}  // namespace

void editConfigFile(MainApplication& application) {
  std::optional<std::string> chosen =
      fileDialog("*.CFG", "Konfigurationsdatei editieren", "~D~ateiname:", kConfigHistory);
  if (!chosen) return;
  std::string name = *chosen;
  if (!common::hasExtension(name)) name += ".CFG";

  // For a new file these defaults are what the form shows: empty lists, preview 0, all switches
  // off, written as CP437 with CR LF.
  ConfigEditorState state;
  if (common::fileExists(name)) {
    switch (readConfigEditorFile(name, state)) {
      case ConfigEditorRead::read: break;
      case ConfigEditorRead::failed: return;
      case ConfigEditorRead::invalid:
        common::prompter().showMessage(common::MessageKind::error, "\x03Ungültige Konfigurationsdatei!"_cp,
                                       common::buttonOK);
        return;
    }
  } else if (common::prompter().showMessage(common::MessageKind::confirmation,
                                            "\x03Neue Konfigurationsdatei anlegen?", common::buttonsYesNoCancel) !=
             common::cmYes) {
    return;
  }

  ConfigEditorForm form(name, state, application.screenKind() == ScreenKind::monochrome);
  // The same form object is run again after an invalid preview, so everything entered so far is
  // still there.
  for (;;) {
    if (application.executeDialog(form) != cmOK) return;
    form.takeSwitches();
    // Blanks are dropped before parsing, so "1 2" gives 12, while an empty field or "12a" is
    // refused and previewDays keeps its former value.
    if (parseFormPreviewDays(form.previewText(), state.previewDays)) break;
    common::prompter().showMessage(common::MessageKind::error, "Voranzeige: ungültiger Wert (0 - 999)"_cp,
                                   common::buttonOK);
  }
  // The notice appears only once the file has really been written.
  if (!writeConfigEditorFile(name, state)) return;
  showWrittenNotice(application, name);
}

}  // namespace app
