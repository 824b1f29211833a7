// The character table "ASCII-Tabelle": a numbered desktop window of 34 x 12, neither
// resizable nor zoomable, with the 256 characters in 32 columns and 8 rows and a
// report line below them for the character under the cursor. Arrows move the
// cursor (no wrap), Home goes to 0, End to 255, any other typed character to itself;
// a click or drag moves it under the mouse. It is stored in the desktop file (kinds
// 10030 to 10032, layout in character_table.cpp).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "textui/view.h"
#include "textui/window.h"

namespace tools {

inline constexpr std::uint16_t kindCharacterTableWindow = 10030, kindCharacterGrid = 10031,
                               kindCharacterReport = 10032;

// "  Zei.: A Dezimal: 065 Hex: 41  " for a character.
std::string characterReportText(std::uint8_t character);

class CharacterReport : public textui::View {
 public:
  explicit CharacterReport(const textui::Rect& bounds);
  std::uint8_t character() const { return character_; }
  void show(std::uint8_t character);
  void draw() override;
  textui::Palette getPalette() const override;

 private:
  std::uint8_t character_ = 0;
};

class CharacterGrid : public textui::View {
 public:
  static constexpr int kColumns = 32, kRows = 8;
  CharacterGrid(const textui::Rect& bounds, CharacterReport* report);

  std::uint8_t character() const { return static_cast<std::uint8_t>(cursor_.y * kColumns + cursor_.x); }
  void moveTo(std::uint8_t character);
  CharacterReport* report() const { return report_; }
  void setReport(CharacterReport* report);

  void draw() override;
  void handleEvent(textui::Event& event) override;
  textui::Palette getPalette() const override;

 private:
  void moveCursor(textui::Point cell);
  textui::Point cursor_{0, 0};
  CharacterReport* report_;
};

class CharacterTableWindow : public textui::Window {
 public:
  static constexpr int kWidth = 34, kHeight = 12;
  explicit CharacterTableWindow(textui::Point origin);

  CharacterGrid* grid() const { return grid_; }
  CharacterReport* reportLine() const { return report_; }

  // A window without its inner views, which a stream then fills; adoptInnerViews()
  // finds them among what was read (false when the grid or the report is missing).
  struct ForLoading {};
  explicit CharacterTableWindow(ForLoading);
  bool adoptInnerViews();

  void handleEvent(textui::Event& event) override;

 private:
  void setWindowFlags();
  CharacterGrid* grid_ = nullptr;
  CharacterReport* report_ = nullptr;
};

// A new character table, centred on a desktop of that size.
std::unique_ptr<textui::Window> makeCharacterTableWindow(textui::Point desktopSize);

// Makes the three kinds known to the object streams.
void registerCharacterTableKinds();

}  // namespace tools
