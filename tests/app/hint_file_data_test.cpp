// The shipped MV4.HLQ against the menu tables: every menu and entry has its hint.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/commands.h"
#include "app/menu_tables.h"
#include "app/status_tables.h"

namespace app {
namespace {

std::vector<char> shippedHintFile() {
  std::ifstream in(std::string(MOLVENDA_PROGRAM_DIR) + "/MV4.HLQ", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string hintOf(const std::vector<char>& file, unsigned context) {
  std::size_t at = (context % 1000) * 81;
  if (at + 81 > file.size()) return {};
  auto length = static_cast<unsigned char>(file[at]);
  return std::string(&file[at + 1], length);
}

void collect(const std::vector<MenuItemDef>& items, std::vector<std::pair<std::string, unsigned>>& out) {
  for (const auto& i : items) {
    if (i.kind == MenuItemDef::Kind::separator) continue;
    out.emplace_back(std::string(i.text), i.helpCtx);
    collect(i.items, out);
  }
}

TEST(ShippedHintFile, WholeRecordsWithValidLengths) {
  auto file = shippedHintFile();
  ASSERT_FALSE(file.empty());
  EXPECT_EQ(file.size() % 81, 0u);
  for (std::size_t at = 0; at < file.size(); at += 81)
    EXPECT_LE(static_cast<unsigned char>(file[at]), 80) << "record " << at / 81;
  EXPECT_EQ(hintOf(file, 1000), "") << "record 0 stays empty";
}

TEST(ShippedHintFile, EveryMenuAndEntryHasAHint) {
  auto file = shippedHintFile();
  std::vector<std::pair<std::string, unsigned>> contexts;
  for (const auto& menu : menuBarTable(false)) {
    contexts.emplace_back(std::string(menu.title), menu.helpCtx);
    collect(menu.items, contexts);
  }
  ASSERT_FALSE(contexts.empty());
  for (const auto& [text, context] : contexts)
    EXPECT_FALSE(hintOf(file, context).empty()) << text << " (" << context << ")";
}

TEST(ShippedHintFile, WaitNoticesAndDesktop) {
  auto file = shippedHintFile();
  for (unsigned context : {unsigned{hcDesktop}, 1700u, 1701u, 1703u, 1704u, 1705u, 1706u, 1713u, 1715u})
    EXPECT_FALSE(hintOf(file, context).empty()) << context;
}

// The status line shows its keys first and the hint after "│ " in what is left of
// 80 columns; a longer hint is cut off in the middle of a word.
TEST(ShippedHintFile, HintsFitBesideTheStatusKeysOnAnEightyColumnScreen) {
  auto file = shippedHintFile();
  auto table = statusLineTable();
  for (std::size_t record = 1; record * 81 < file.size(); ++record) {
    auto context = static_cast<HelpContext>(1000 + record);
    std::string text = hintOf(file, context);
    if (text.empty() || context == hcHelpWindow) continue;  // the help window's keys fill the line
    std::size_t keys = 0;
    if (const StatusDef* def = statusDefFor(table, context))
      for (const auto& item : def->items)
        if (!item.text.empty())
          keys += item.text.size() - static_cast<std::size_t>(std::count(item.text.begin(), item.text.end(), '~')) + 2;
    std::size_t room = keys == 0 ? 79 : 80 - keys - 2;  // wait notices cover the whole line
    EXPECT_LE(text.size(), room) << context << ": " << text;
  }
}

}  // namespace
}  // namespace app
