// The shipped help: the MV4.HLP of the build is the help text compiled, every page
// of it reads back through the help file and the viewer, every help context the
// program uses has its page and its status-line hint, and the manual page is
// clean troff.
//
// The contexts used in the code are found in the sources: every constant named
// hc... with a number, and every number given to a helpCtx or helpContext; the menu
// contexts come from the menu tables themselves. Write new contexts in one of these
// forms so the test sees them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "app/menu_tables.h"
#include "batch/batch_options.h"
#include "help/help_file.h"
#include "help/help_system.h"
#include "help/help_viewer.h"
#include "help/help_window.h"
#include "help_source.h"
#include "platform/cp437.h"
#include "support/host_files.h"
#include "textui/application.h"
#include "textui/backend/headless_backend.h"

namespace help {
namespace {

namespace fs = std::filesystem;

const std::string sourceDir = MOLVENDA_SOURCE_DIR;
const std::string programDir = MOLVENDA_PROGRAM_DIR;

std::vector<std::string> helpTextFiles() {
  std::vector<std::string> files;
  for (const auto& e : fs::directory_iterator(sourceDir + "/data/help/text"))
    if (e.path().extension() == ".txt") files.push_back(e.path().string());
  std::sort(files.begin(), files.end());
  return files;
}

struct CompiledHelp {
  helpsource::HelpSource source;
  std::vector<helpsource::SourceError> errors;
  std::optional<HelpFileImage> image;
};

const CompiledHelp& compiledHelp() {
  static CompiledHelp c = [] {
    CompiledHelp out;
    for (const std::string& f : helpTextFiles()) out.source.addFile(f, out.errors);
    out.image = out.source.helpFile(out.errors);
    return out;
  }();
  return c;
}

// Every help context written in the program's sources, with where it stands.
std::map<unsigned, std::string> contextsInTheSources() {
  std::map<unsigned, std::string> found;
  const std::regex named(R"(\bhc[A-Z]\w*\s*=\s*(\d+))");
  const std::regex assigned(R"([Hh]elpC(?:tx|ontext)\w*\s*(?:=|\()\s*(\d+))");
  for (const auto& e : fs::recursive_directory_iterator(sourceDir + "/src")) {
    if (e.path().extension() != ".cpp" && e.path().extension() != ".h") continue;
    std::ifstream in(e.path());
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
      ++number;
      for (const std::regex* r : {&named, &assigned})
        for (std::sregex_iterator it(line.begin(), line.end(), *r), end; it != end; ++it)
          found.emplace(static_cast<unsigned>(std::stoul((*it)[1])),
                        fs::relative(e.path(), sourceDir).string() + ":" + std::to_string(number));
    }
  }
  auto menus = [&](const std::vector<app::MenuItemDef>& items, auto& self) -> void {
    for (const auto& i : items) {
      if (i.kind == app::MenuItemDef::Kind::separator) continue;
      found.emplace(i.helpCtx, "menu entry " + platform::cp437ToUtf8(i.text));
      self(i.items, self);
    }
  };
  for (const auto& menu : app::menuBarTable(false)) {
    found.emplace(menu.helpCtx, "menu " + platform::cp437ToUtf8(menu.title));
    menus(menu.items, menus);
  }
  return found;
}

std::string hintOf(const std::string& file, unsigned context) {
  std::size_t at = (context % 1000) * 81;
  if (at + 81 > file.size()) return {};
  return file.substr(at + 1, static_cast<unsigned char>(file[at]));
}

TEST(ShippedHelp, TheSourceCompilesAndTheBuiltFileIsItsImage) {
  const CompiledHelp& c = compiledHelp();
  for (const auto& e : c.errors) ADD_FAILURE() << e.where << ": " << e.what;
  ASSERT_TRUE(c.image);
  std::vector<std::uint8_t> bytes = buildHelpFile(*c.image);
  std::string shipped = support::readHostFile(programDir + "/MV4.HLP");
  ASSERT_FALSE(shipped.empty());
  EXPECT_TRUE(shipped == std::string(bytes.begin(), bytes.end())) << "MV4.HLP is not the compiled help text";
}

// Every page through the reader and the viewer shows the lines the compiler laid
// out, with its title first and as a heading.
TEST(ShippedHelp, EveryPageReadsBackThroughTheViewer) {
  const CompiledHelp& c = compiledHelp();
  ASSERT_TRUE(c.image);
  ASSERT_EQ(helpFile().open(programDir + "/MV4.HLP"), HelpFile::OpenResult::ok);
  textui::Application app(std::make_unique<textui::HeadlessBackend>(80, 25));
  app.initialize();
  HelpWindow window(1, HelpWindow::Mode::desktop);
  ASSERT_NE(window.viewer(), nullptr);
  std::vector<const helpsource::SourcePage*> pages;
  for (const auto& p : c.source.pages())
    if (p.inHelpFile) pages.push_back(&p);
  ASSERT_EQ(helpFile().pageCount(), pages.size());
  for (unsigned n = 1; n <= pages.size(); ++n) {
    ASSERT_TRUE(window.showPage(n)) << n;
    const PageText& shown = window.viewer()->page();
    const HelpPage& laid = c.image->pages[n - 1];
    EXPECT_EQ(shown.line(1), pages[n - 1]->title) << pages[n - 1]->id;
    EXPECT_TRUE(shown.header.isHeading(1)) << pages[n - 1]->id;
    for (std::size_t l = 0; l < laid.lines.size(); ++l)
      EXPECT_EQ(shown.line(static_cast<int>(l) + 1), laid.lines[l]) << pages[n - 1]->id << " line " << l + 1;
    EXPECT_EQ(shown.header, laid.header) << pages[n - 1]->id;
    // Every cross reference leads to a page and covers text of its line.
    for (int r = 0; r < shown.header.crossReferenceCount(); ++r) {
      const CrossReference& ref = shown.header.references[static_cast<std::size_t>(r)];
      EXPECT_GE(ref.target, 1u);
      EXPECT_LE(ref.target, pages.size());
      EXPECT_LE(ref.column + ref.length - 1, static_cast<int>(shown.line(ref.line).size())) << pages[n - 1]->id;
    }
  }
  helpFile().close();
}

TEST(ShippedHelp, PageOneLeadsToEverything) {
  const CompiledHelp& c = compiledHelp();
  ASSERT_TRUE(c.image);
  auto first = std::find_if(c.source.pages().begin(), c.source.pages().end(),
                            [](const helpsource::SourcePage& p) { return p.inHelpFile; });
  ASSERT_NE(first, c.source.pages().end());
  EXPECT_EQ(first->id, "start") << "page 1 is the one shown for an unknown context";
  EXPECT_EQ(c.image->pages[0].lines[0], first->title);
  EXPECT_GE(c.image->pages[0].header.crossReferenceCount(), 10);
}

TEST(ShippedHelp, EveryHelpContextOfTheProgramHasAPageAndAHint) {
  const CompiledHelp& c = compiledHelp();
  ASSERT_TRUE(c.image);
  std::set<unsigned> withPage;
  for (const ContextEntry& e : c.image->contexts) withPage.insert(e.context);
  const std::string hints = support::readHostFile(programDir + "/MV4.HLQ");
  ASSERT_FALSE(hints.empty());
  const auto used = contextsInTheSources();
  ASSERT_GT(used.size(), 150u) << "the sources were not found";
  for (const auto& [context, where] : used) {
    if (context <= 1000) continue;  // the framework's own (moving a window)
    // Contexts from 1700 on are the notices of long operations: only their hint shows.
    if (context < 1700) {
      EXPECT_TRUE(withPage.count(context)) << "no help page for context " << context << " (" << where << ")";
    }
    if (context != hcHelpOnHelp) {
      EXPECT_FALSE(hintOf(hints, context).empty()) << "no hint for context " << context << " (" << where << ")";
    }
  }
}

TEST(ShippedHelp, TheIndexFindsFeiertag) {
  const CompiledHelp& c = compiledHelp();
  ASSERT_TRUE(c.image);
  auto it = std::find_if(c.image->keywords.begin(), c.image->keywords.end(),
                         [](const KeywordEntry& k) { return k.keyword == "Feiertag"; });
  ASSERT_NE(it, c.image->keywords.end());
  EXPECT_NE(it->pages[1], 0u) << "Feiertag belongs to several pages";
}

TEST(ShippedHelp, TheManualPageIsCleanTroff) {
  const std::string man = MOLVENDA_MANUAL_PAGE;
  ASSERT_TRUE(support::hostFileExists(man)) << man;
  EXPECT_EQ(support::readHostFile(man), compiledHelp().source.manualPage());
  if (std::system("command -v groff >/dev/null 2>&1") != 0) GTEST_SKIP() << "groff is not installed";
  const std::string warnings = ::testing::TempDir() + "molvenda-man-warnings";
  int rc = std::system(("groff -k -man -Tutf8 -ww -z '" + man + "' 2>'" + warnings + "'").c_str());
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(support::readHostFile(warnings), "");
}

// Every shell command that --help names is in the manual page: in its synopsis,
// and again in the text after it, where the commands are described.
TEST(ShippedHelp, TheManualPageNamesEveryShellCommand) {
  const std::string man = support::readHostFile(MOLVENDA_MANUAL_PAGE);
  const std::size_t synopsisAt = man.find(".SH ÜBERSICHT\n");
  ASSERT_NE(synopsisAt, std::string::npos);
  const std::size_t synopsisEnd = man.find("\n.SH ", synopsisAt + 1);
  const std::string synopsis = man.substr(synopsisAt, synopsisEnd - synopsisAt);
  const std::string usage = platform::cp437ToUtf8(batch::batchHelpText());
  std::vector<std::string> commands;
  for (std::size_t at = usage.find("  molvenda --"); at != std::string::npos;
       at = usage.find("  molvenda --", at + 1)) {
    const std::size_t begin = at + std::string("  molvenda --").size();
    commands.push_back(usage.substr(begin, usage.find_first_of(" \n", begin) - begin));
  }
  ASSERT_GE(commands.size(), 2u) << usage;
  for (const std::string& c : commands) {
    std::string troff = "\\-\\-";  // troff writes every hyphen as \-
    for (char ch : c) troff += ch == '-' ? std::string("\\-") : std::string(1, ch);
    EXPECT_NE(synopsis.find("molvenda " + troff), std::string::npos) << "--" << c << " is not in the synopsis";
    EXPECT_NE(man.find(troff, synopsisEnd), std::string::npos) << "--" << c << " is not described";
  }
}

}  // namespace
}  // namespace help
