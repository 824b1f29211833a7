/*
 * Builds settings dialogs whose controls are filled from the settings when they are added and
 * remembered together with the way back. Nothing is written while the dialog is open: run stores
 * the values only after cmOK, and valid holds back that command while a number is out of range.
 * The fields are held by reference or pointer, so they must outlive the form. Controls are
 * therefore added first, and run comes last.
 */
#include "printing/settings_form.h"

#include <algorithm>

#include "appointments/time_text.h"
#include "common/prompter.h"
#include "platform/cp437.h"
#include "textui/application.h"
#include "textui/button.h"
#include "textui/control_commands.h"
#include "textui/draw_buffer.h"
#include "textui/label.h"
#include "textui/static_text.h"

namespace printing {

using textui::Point;
using textui::Rect;

// A count outside 0 to 6 is clamped; 3 gives "Unterstrichen", "Kursiv" and "Fett".
std::vector<std::string> attributeItems(int count) {
  static const std::vector<std::string> all = {"Unterstrichen", "Kursiv", "Fett", "Schatten", "Breit", "Hoch"};
  return {all.begin(), all.begin() + std::clamp(count, 0, attributeChoices)};
}

std::vector<std::string> lineKindItems() {
  std::vector<std::string> items;
  // The position in this list is the value lineKinds stores, from 0 for the full block to 7 for
  // "keine Linie", so a changed order would change the meaning of saved settings.
  for (std::string_view c : {"█"_cp, "▄"_cp, "═"_cp, "─"_cp, "_"_cp, "-"_cp, " "_cp}) items.push_back(std::string(11, c[0]));
  items.push_back("keine Linie");
  return items;
}

SettingsForm::SettingsForm(int width, int height, std::string dialogTitle)
    : Dialog(Rect(0, 0, width, height), std::move(dialogTitle)) {
  options |= textui::ofCentered;
}

// The label is tied to the cluster it stands above, so the cluster has to be inserted first. An
// empty label inserts none, as check needs it.
textui::Cluster* SettingsForm::insertCluster(std::unique_ptr<textui::Cluster> cluster, Point at, std::string label) {
  textui::Cluster* c = insert(std::move(cluster));
  if (!label.empty()) {
    const int width = textui::cstrLen(label) + 1;
    insert(std::make_unique<textui::Label>(Rect(at.x, at.y - 1, at.x + width, at.y), std::move(label), c));
  }
  // Remembers the first control added, where run puts the focus.
  if (first_ == nullptr) first_ = c;
  return c;
}

namespace {

// Wide enough for the box and the longest item.
Rect clusterBounds(Point at, const std::vector<std::string>& items) {
  // Eight items with a longest text of 11 give a box 16 wide and 8 high.
  int width = 0;
  for (const std::string& item : items) width = std::max(width, textui::cstrLen(item));
  return Rect(at.x, at.y, at.x + width + 5, at.y + static_cast<int>(items.size()));
}

}  // namespace

void SettingsForm::radio(Point at, std::string label, std::vector<std::string> items, std::uint8_t& field) {
  // Measured before the items are moved into the control.
  const Rect r = clusterBounds(at, items);
  textui::Cluster* c = insertCluster(std::make_unique<textui::RadioButtons>(r, std::move(items)), at, std::move(label));
  // setData takes the address of a 16-bit word, so the byte field is widened into a local first.
  const std::uint16_t value = field;
  c->setData(&value);
  bindings_.push_back({c, [&field](std::uint16_t v) { field = static_cast<std::uint8_t>(v); }});
}

// The getter is called once, here; the setter is kept and called only when run stores.
void SettingsForm::checks(Point at, std::string label, std::vector<std::string> items,
                          std::function<std::uint16_t()> get, std::function<void(std::uint16_t)> set) {
  const Rect r = clusterBounds(at, items);
  textui::Cluster* c = insertCluster(std::make_unique<textui::CheckBoxes>(r, std::move(items)), at, std::move(label));
  const std::uint16_t value = get();
  c->setData(&value);
  bindings_.push_back({c, std::move(set)});
}

// A field with another value than 0 shows as ticked and comes back as 1.
void SettingsForm::check(Point at, std::string item, std::uint8_t& field) {
  checks(at, {}, {std::move(item)}, [&field] { return static_cast<std::uint16_t>(field != 0 ? 1 : 0); },
         [&field](std::uint16_t v) { field = (v & 1) != 0 ? 1 : 0; });
}

void SettingsForm::attributes(Point at, std::string label, int count, PrintAttributes& field) {
  // The word keeps the bits the group does not show, so they come back unchanged.
  checks(at, std::move(label), attributeItems(count), [&field] { return static_cast<std::uint16_t>(field); },
         [&field](std::uint16_t v) { field = static_cast<PrintAttributes>(v); });
}

void SettingsForm::lineKinds(Point at, std::string label, std::uint8_t& field) {
  radio(at, std::move(label), lineKindItems(), field);
}

void SettingsForm::number(Point at, std::string label, int inputX, int length, std::uint8_t& field, int minimum,
                          std::string name, std::string unit, bool centred) {
  // The input is two columns wider than its text, and the unit follows after one free column: at
  // inputX 20 with length 3 it covers columns 20 to 24, and the unit starts at 26.
  auto* input = insert(std::make_unique<textui::InputLine>(Rect(inputX, at.y, inputX + length + 2, at.y + 1),
                                                           static_cast<std::size_t>(length)));
  input->setText(std::to_string(field));
  insert(std::make_unique<textui::Label>(Rect(at.x, at.y, inputX, at.y + 1), std::move(label), input));
  if (!unit.empty()) {
    const int x = inputX + length + 3;
    const int width = static_cast<int>(unit.size());
    insert(std::make_unique<textui::StaticText>(Rect(x, at.y, x + width, at.y + 1), std::move(unit)));
  }
  numbers_.push_back({input, &field, minimum, std::move(name), centred});
  if (first_ == nullptr) first_ = input;
}

// The size in bytes serves as the width, which holds because CP437 has one byte for a character.
void SettingsForm::text(Point at, std::string text) {
  const int width = static_cast<int>(text.size());
  insert(std::make_unique<textui::StaticText>(Rect(at.x, at.y, at.x + width, at.y + 1), std::move(text)));
}

void SettingsForm::buttons(Point ok, Point back, std::string okTitle) {
  auto okButton = std::make_unique<textui::Button>(Rect(ok.x, ok.y, ok.x + 10, ok.y + 2), std::move(okTitle),
                                                   textui::cmOK, textui::bfDefault);
  okButton->helpCtx = textui::hcOkButton;
  insert(std::move(okButton));
  insert(textui::backButton(Rect(back.x, back.y, back.x + 10, back.y + 2)));
}

bool SettingsForm::valid(textui::Command command) {
  // Only "O~k~" is checked, so a dialog with wrong numbers can still be left by cancelling.
  if (command != textui::cmOK) return Dialog::valid(command);
  for (const Number& n : numbers_) {
    const std::string typed = n.input->text();
    std::optional<long> value = appointments::readWholeNumber(typed);
    // The field is a byte, hence the upper limit. With a minimum of 1, "0" and "256" are refused,
    // and 255 passes.
    if (value && *value >= n.minimum && *value <= 255) continue;
    std::string message = n.centred ? "\x03" : "";
    message += n.name + std::string(": ungültige Angabe ("_cp) + typed + ")";
    common::prompter().showMessage(common::MessageKind::error, message, common::buttonOK);
    n.input->select();  // the field in error, its text selected to be typed over
    n.input->selectAll(true);
    // Stops at the first wrong field, so one message is shown for an attempt.
    return false;
  }
  return Dialog::valid(command);
}

// Also false when no application is running; the fields are then untouched.
bool SettingsForm::run() {
  textui::Application* app = textui::Application::current();
  if (app == nullptr) return false;
  if (first_ != nullptr) first_->select();
  if (app->executeDialog(*this) != textui::cmOK) return false;
  // The controls still hold their values after the dialog has closed. A number text that cannot be
  // read would leave its field as it was.
  for (const Binding& b : bindings_) b.store(b.cluster->value);
  for (const Number& n : numbers_)
    *n.field = static_cast<std::uint8_t>(appointments::readWholeNumber(n.input->text()).value_or(*n.field));
  return true;
}

}  // namespace printing
