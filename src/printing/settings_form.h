// The frame of every print settings dialog: radio groups, check boxes, attribute
// groups, line kinds and number fields bound to fields of the print settings. The
// dialog opens with the current values; "O~k~" stores all of them at once, Esc or
// "~Z~urück" nothing. A number field holding no whole number or one out of its range
// shows "<name>: ungültige Angabe (<text as typed>)" and the dialog stays open with
// the values as entered.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "printing/printer_driver.h"
#include "textui/cluster.h"
#include "textui/dialog.h"
#include "textui/input_line.h"

namespace printing {

// The texts of the attribute check boxes, in the order of their bits.
inline constexpr int attributeChoices = 6;
std::vector<std::string> attributeItems(int count);
// The eight line kinds as radio buttons: eleven of each line character, "keine Linie".
std::vector<std::string> lineKindItems();

class SettingsForm : public textui::Dialog {
 public:
  // A dialog of the given size, centred on the desktop.
  SettingsForm(int width, int height, std::string dialogTitle);

  // Radio buttons at `at` (the label one line above): the field holds the index.
  void radio(textui::Point at, std::string label, std::vector<std::string> items, std::uint8_t& field);
  // Check boxes whose word comes from and goes back to the given functions.
  void checks(textui::Point at, std::string label, std::vector<std::string> items,
              std::function<std::uint16_t()> get, std::function<void(std::uint16_t)> set);
  // One check box for a flag field (1 or 0).
  void check(textui::Point at, std::string item, std::uint8_t& field);
  // The first `count` attributes; bits the group does not show stay as they are.
  void attributes(textui::Point at, std::string label, int count, PrintAttributes& field);
  void lineKinds(textui::Point at, std::string label, std::uint8_t& field);
  // A number field: the label at `at`, the input of `length` characters at column
  // inputX, the unit after it. Valid are whole numbers from `minimum` to 255; the
  // message names the field as `name` (centred unless `centred` is false).
  void number(textui::Point at, std::string label, int inputX, int length, std::uint8_t& field, int minimum,
              std::string name, std::string unit = {}, bool centred = true);
  void text(textui::Point at, std::string text);
  // "O~k~" (or okTitle) and "~Z~urück", each 10 wide, at the two places.
  void buttons(textui::Point ok, textui::Point back, std::string okTitle = "O~k~");

  // Runs the dialog in the application; true when "O~k~" stored the values.
  bool run();

  bool valid(textui::Command command) override;

 private:
  struct Binding {
    textui::Cluster* cluster = nullptr;
    std::function<void(std::uint16_t)> store;
  };
  struct Number {
    textui::InputLine* input = nullptr;
    std::uint8_t* field = nullptr;
    int minimum = 0;
    std::string name;
    bool centred = true;
  };
  textui::Cluster* insertCluster(std::unique_ptr<textui::Cluster> cluster, textui::Point at, std::string label);

  std::vector<Binding> bindings_;
  std::vector<Number> numbers_;
  textui::View* first_ = nullptr;
};

}  // namespace printing
