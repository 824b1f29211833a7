/*
 * Runs the start-up sequence against a simulated environment and checks which steps it takes, in
 * which order, and how it ends. Each test fills a World, hands its hooks to runStartup together
 * with the command line parameters, and then looks at the outcome, the configuration and the log.
 * The hooks answer from the World's fields and record the actions asked of them, so no screen,
 * disk or printer is involved. A World must stay alive and in place while its hooks are in use,
 * because they refer back to it.
 */
#include "app/startup.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "common/out_of_memory.h"

namespace app {
namespace {

// A small world for the start-up: configuration files as lines, the files that
// exist, which today files have something due, and a log of every step taken.
struct World {
  // The key is the name exactly as the hook receives it, so a "/c" file is found under the text
  // given in the parameter.
  std::map<std::string, std::vector<std::string>> configFiles;
  // Full DOS names, compared exactly, including upper and lower case.
  std::set<std::string> existing;
  std::set<std::string> dueToday;
  bool monochrome = false;
  bool driverLoads = true;
  std::string startupConfig = "D:\\WORK\\MV4.CFG";  // where the platform found MV4.CFG
  // Actions are logged when they are asked for, before their result is known, so failed attempts
  // show up too. Pure queries such as fileExists leave no entry.
  std::vector<std::string> log;

  // offerFirstStart is not set here; the tests of the first start add their own.
  StartupHooks hooks() {
    StartupHooks h;
    h.showError = [this](std::string_view t) { log.push_back("error " + std::string(t)); };
    // A file without an entry is still logged but changes nothing. The report flag becomes part of
    // the text, so the tests can tell a file whose absence is to be reported from one that may be
    // missing silently.
    h.readConfigFile = [this](AppConfig& c, std::string_view name, bool report) {
      log.push_back("config " + std::string(name) + (report ? " report" : ""));
      auto it = configFiles.find(std::string(name));
      if (it == configFiles.end()) return;
      for (const auto& line : it->second) applyConfigLine(c, line, {});
    };
    h.startupConfigFile = [this] { return startupConfig; };
    h.absoluteInCurrentDirectory = [](std::string_view n) { return "D:\\WORK\\" + std::string(n); };
    // Completes the extension and then looks in C:\DATA only. With ".TQ7", "PRIVAT" gives
    // C:\DATA\PRIVAT.TQ7 if that file exists and an empty string if not. A name with a directory
    // part is returned without a check, so "C:\ALL" becomes C:\ALL.TQ7 even where there is no such
    // file.
    h.searchOptionFile = [this](std::string_view n, std::string_view ext) {
      std::string full(n);
      if (!hasExtension(full)) full += ext;
      if (hasDirectoryPart(full)) return full;
      return existing.count("C:\\DATA\\" + full) ? "C:\\DATA\\" + full : std::string();
    };
    h.fileExists = [this](std::string_view n) { return existing.count(std::string(n)) > 0; };
    h.isMonochrome = [this] { return monochrome; };
    h.switchToManyLines = [this] { log.push_back("many lines"); };
    h.loadPrinterDriver = [this](std::string_view n) {
      log.push_back("driver " + std::string(n));
      return driverLoads;
    };
    h.loadPrinterDefinition = [this](std::string_view n) { log.push_back("definition " + std::string(n)); };
    h.loadCalendar = [this](std::string_view n) { log.push_back("load calendar " + std::string(n)); };
    h.loadDesktop = [this] { log.push_back("desktop"); };
    h.showCalendar = [this](std::string_view n) { log.push_back("show calendar " + std::string(n)); };
    // The result tells whether the file has something due, which decides whether the program keeps
    // running.
    h.openToday = [this](std::string_view n, int days) {
      log.push_back("today " + std::string(n) + " " + std::to_string(days));
      return dueToday.count(std::string(n)) > 0;
    };
    h.openWholeFile = [this](std::string_view n) { log.push_back("whole " + std::string(n)); };
    return h;
  }
};

TEST(RunStartup, StepsRunInTheirOrder) {
  World w;
  // The lines are deliberately not in the order of the steps: the calendar to show stands first
  // here but is opened after the desktop has been loaded.
  w.configFiles["D:\\WORK\\MV4.CFG"] = {"ZeigeKalender=bund", "LadeKalender=feier",
                                        "DeskTopAutoStore=1", "TermineGlobal=c:\\all",
                                        "TermineHeute=privat+", "VGA=1"};
  w.existing = {"C:\\DATA\\PRIVAT.TQ7", "C:\\DATA\\BUND.CX3"};
  AppConfig config;
  std::string driver = "OLD";
  auto outcome = runStartup(config, {"/tepson", "/dstd.pdf", "/x3", "/kmore"}, w.hooks(), &driver);
  // Nothing is due in this World; it is the plus after "privat" that keeps the program running.
  EXPECT_EQ(outcome, StartupOutcome::runEventLoop);
  // Entries from the configuration file come before those of the command line, so FEIER is loaded
  // before more. Names from the file arrive in upper case, while those from the command line keep
  // their spelling. The 3 after the today file is the preview from "/x3".
  EXPECT_EQ(w.log, (std::vector<std::string>{
                       "config D:\\WORK\\MV4.CFG", "many lines", "driver epson",
                       "definition std.pdf", "load calendar D:\\WORK\\FEIER.CX3",
                       "load calendar D:\\WORK\\more.CX3",
                       "desktop", "show calendar C:\\DATA\\BUND.CX3", "today C:\\DATA\\PRIVAT.TQ7 3",
                       "whole C:\\ALL.TQ7"}));
  EXPECT_EQ(driver, "epson");
  EXPECT_TRUE(config.todayFiles.empty() && config.wholeFiles.empty()) << "lists end with start-up";
  EXPECT_EQ(config.previewDays, 3) << "settings outlive start-up";
}

// Three sources are applied in turn: MV4.CFG, the command line, then the "/c" file. The preview
// goes from 9 to 5 and back to 9. The second World leaves out the "/c" file, and the 5 stays.
TEST(RunStartup, ExtraConfigFileOverridesTheCommandLine) {
  World w;
  w.configFiles["D:\\WORK\\MV4.CFG"] = {"Voranzeige=9"};
  w.configFiles["EXTRA"] = {"Voranzeige=9", "TermineGlobal=fromextra"};
  AppConfig a;
  runStartup(a, {"/x5", "/cEXTRA", "/gfromline"}, w.hooks());
  EXPECT_EQ(a.previewDays, 9);
  // The "/c" file's entries come after those of the command line.
  EXPECT_EQ(w.log.back(), "whole ");
  // Unlike MV4.CFG, a file named by "/c" is read with the report flag.
  EXPECT_NE(std::find(w.log.begin(), w.log.end(), "config EXTRA report"), w.log.end());

  World v;
  v.configFiles["D:\\WORK\\MV4.CFG"] = {"Voranzeige=9"};
  AppConfig b;
  runStartup(b, {"/x5"}, v.hooks());
  EXPECT_EQ(b.previewDays, 5) << "the command line overrides MV4.CFG";
}

// Once a today file is named, the program goes on only if at least one has something due or
// carries a plus. A file that cannot be found counts as having nothing due, and so does an empty
// name. Without a today file the question does not arise, and a request for the usage text comes
// before all of this.
TEST(RunStartup, TodayFilesDecideTheEnd) {
  struct Case {
    const char* name;
    std::vector<std::string> params;
    std::set<std::string> existing;
    std::set<std::string> due;
    StartupOutcome expected;
  };
  const std::string p = "C:\\DATA\\PRIVAT.TQ7", t = "C:\\DATA\\TERMINE.TQ7";
  const Case cases[] = {
      {"file nowhere", {"/hTERMINE"}, {}, {}, StartupOutcome::nothingDueToday},
      {"nothing due", {"/hTERMINE"}, {t}, {}, StartupOutcome::nothingDueToday},
      {"plus keeps running", {"/hTERMINE+"}, {t}, {}, StartupOutcome::runEventLoop},
      {"one of two due", {"/hTERMINE", "/hPRIVAT"}, {t, p}, {p}, StartupOutcome::runEventLoop},
      {"no today file", {"/gALLES"}, {}, {}, StartupOutcome::runEventLoop},
      {"empty name", {"/h"}, {}, {}, StartupOutcome::nothingDueToday},
      {"empty name with plus", {"/h+"}, {}, {}, StartupOutcome::runEventLoop},
      {"usage wins", {"/hTERMINE", "?"}, {}, {}, StartupOutcome::showUsage},
  };
  for (const auto& c : cases) {
    World w;
    w.existing = c.existing;
    w.dueToday = c.due;
    AppConfig config;
    EXPECT_EQ(runStartup(config, c.params, w.hooks()), c.expected) << c.name;
    if (c.expected == StartupOutcome::nothingDueToday) {
      // rfind with position 0 can match only at the start, so this tests for a prefix.
      for (const auto& line : w.log)
        EXPECT_NE(line.rfind("whole", 0), 0u) << c.name << ": no whole-file display after the end";
    }
  }
}

TEST(RunStartup, NothingDueEndsBeforeWholeFiles) {
  World w;
  AppConfig config;
  EXPECT_EQ(runStartup(config, {"/hTERMINE", "/gALLES"}, w.hooks()), StartupOutcome::nothingDueToday);
  // TERMINE is not found, so openToday is not even called, and the end comes before ALLES has its
  // turn.
  EXPECT_EQ(w.log, std::vector<std::string>{"config D:\\WORK\\MV4.CFG"}) << "no message for a missing today file";
}

TEST(RunStartup, MV4CfgComesFromWhereThePlatformFoundIt) {
  World w;
  w.startupConfig = "C:\\HOME\\ME\\.CONFIG\\MOLVENDA\\MV4.CFG";
  w.configFiles[w.startupConfig] = {"Voranzeige=4"};
  AppConfig a;
  runStartup(a, {}, w.hooks());
  EXPECT_EQ(a.previewDays, 4);
  // The name is passed on as the platform gave it, without being made absolute again.
  EXPECT_EQ(w.log, std::vector<std::string>{"config " + w.startupConfig});

  World none;
  // An empty name means that no MV4.CFG was found; the reading hook must then not be called for
  // it.
  none.startupConfig.clear();
  AppConfig b;
  runStartup(b, {"/cEXTRA"}, none.hooks());
  EXPECT_EQ(none.log, std::vector<std::string>{"config EXTRA report"}) << "no MV4.CFG anywhere: nothing read, no message";
}

TEST(RunStartup, ManyLinesIgnoredOnMonochrome) {
  World w;
  w.monochrome = true;
  AppConfig config;
  runStartup(config, {"/v"}, w.hooks());
  // The setting itself is kept; only the switch of the screen is left out.
  EXPECT_TRUE(config.manyLinesMode);
  EXPECT_EQ(std::count(w.log.begin(), w.log.end(), "many lines"), 0);
}

// The caller's name is replaced only after the driver has loaded, so it keeps naming the driver
// still in use.
TEST(RunStartup, FailedDriverLeavesTheNameAsItWas) {
  World w;
  w.driverLoads = false;
  AppConfig config;
  std::string driver = "OLD";
  runStartup(config, {"/tnone"}, w.hooks(), &driver);
  EXPECT_EQ(driver, "OLD");
}

// A plain name that the search does not find is completed with the extension and placed in the
// current directory, whereas one with a directory part keeps its own path.
TEST(RunStartup, ShownCalendarNotFoundIsNamedAbsolute) {
  World w;
  AppConfig config;
  runStartup(config, {"/sbund", "/sE:\\CAL\\X"}, w.hooks());
  EXPECT_NE(std::find(w.log.begin(), w.log.end(), "show calendar D:\\WORK\\bund.CX3"), w.log.end());
  EXPECT_NE(std::find(w.log.begin(), w.log.end(), "show calendar E:\\CAL\\X.CX3"), w.log.end());
}

// Both "/x101" and "/q" are reported, and neither stops the parameters after them: "/x4" still
// takes effect.
TEST(RunStartup, ParameterErrorsGoOn) {
  World w;
  AppConfig config;
  runStartup(config, {"/x101", "/q", "/x4"}, w.hooks());
  EXPECT_EQ(config.previewDays, 4);
  EXPECT_EQ(std::count_if(w.log.begin(), w.log.end(),
                          [](const std::string& l) { return l.rfind("error", 0) == 0; }),
            2);
}

TEST(RunStartup, OutOfMemoryInOneWindowIsReportedAndStartUpGoesOn) {
  World w;
  w.existing = {"C:\\DATA\\A.TQ7", "C:\\DATA\\B.TQ7"};
  w.dueToday = {"C:\\DATA\\B.TQ7"};
  int reports = 0;
  // The handler refers to a local counter, so it has to be removed before the test returns.
  common::setOutOfMemoryHandler([&] { ++reports; });
  auto hooks = w.hooks();
  // The original hook is copied first, because the replacement passes on to it for every file but
  // A.
  auto open = hooks.openToday;
  hooks.openToday = [&](std::string_view n, int d) -> bool {
    if (n == "C:\\DATA\\A.TQ7") throw std::bad_alloc();
    return open(n, d);
  };
  hooks.showCalendar = [](std::string_view) { throw std::bad_alloc(); };
  AppConfig config;
  EXPECT_EQ(runStartup(config, {"/sX", "/hA", "/hB"}, hooks), StartupOutcome::runEventLoop);
  common::setOutOfMemoryHandler({});
  // One report for the calendar and one for A.TQ7. B.TQ7 is still opened afterwards, and since it
  // has something due, the event loop runs.
  EXPECT_EQ(reports, 2);
  EXPECT_EQ(w.log.back(), "today C:\\DATA\\B.TQ7 0");
}

// The first start's offer: only where no MV4.CFG was found and the parameters name
// no "/c" file of their own and ask for no usage text.
TEST(RunStartup, TheFirstStartIsOfferedOnlyWithoutAnyConfiguration) {
  // Each case needs a fresh World and its own counter, since the number of offers is compared with
  // exactly 1 or 0.
  struct Case {
    std::string startupConfig;
    std::vector<std::string> parameters;
    bool offered;
  };
  const Case cases[] = {
      {"", {}, true},
      {"", {"/hPRIVAT", "/x3"}, true},
      {"", {"/q"}, true},  // a wrong parameter is shown later, as always
      {"", {"/cMEIN"}, false},
      {"", {"/hPRIVAT", "/C"}, true},  // "/C" alone names no file
      {"", {"/?"}, false},
      {"", {"?"}, false},
      {"D:\\WORK\\MV4.CFG", {}, false},
  };
  for (const Case& c : cases) {
    World w;
    w.startupConfig = c.startupConfig;
    int offers = 0;
    StartupHooks hooks = w.hooks();
    // An empty string means that the offer was declined, so start-up goes on without a new file.
    hooks.offerFirstStart = [&offers] {
      ++offers;
      return std::string();
    };
    AppConfig config;
    runStartup(config, c.parameters, hooks);
    EXPECT_EQ(offers, c.offered ? 1 : 0) << c.startupConfig << " " << (c.parameters.empty() ? "" : c.parameters[0]);
  }
}

// Taken up, the configuration made is read as the default one, and the new, empty
// appointment file is shown whole (its today list opens no window), on top.
TEST(RunStartup, TheFirstStartsFilesAreReadAndShown) {
  World w;
  w.startupConfig = "";
  w.configFiles["C:\\USER\\MV4.CFG"] = {"LadeKalender=DEUTSCH", "TermineHeute=PRIVAT+"};
  w.existing = {"C:\\DATA\\PRIVAT.TQ7", "C:\\DATA\\ALT.TQ7"};
  StartupHooks hooks = w.hooks();
  // The hook changes startupConfig while start-up is running. The new file is read only because
  // the platform is asked for its name after the offer, not before.
  hooks.offerFirstStart = [&w] {
    w.log.push_back("offer");
    w.startupConfig = "C:\\USER\\MV4.CFG";
    return std::string("C:\\DATA\\PRIVAT.TQ7");
  };
  AppConfig config;
  // PRIVAT has nothing due, so the plus in the new configuration keeps the program open. The file
  // returned by the offer is added behind ALT from the command line, and being opened last puts it
  // on top.
  EXPECT_EQ(runStartup(config, {"/gALT"}, hooks), StartupOutcome::runEventLoop);
  EXPECT_EQ(w.log, (std::vector<std::string>{"offer", "config C:\\USER\\MV4.CFG",
                                             "load calendar D:\\WORK\\DEUTSCH.CX3",
                                             "today C:\\DATA\\PRIVAT.TQ7 0", "whole C:\\DATA\\ALT.TQ7",
                                             "whole C:\\DATA\\PRIVAT.TQ7"}));

  // Declined: no configuration, nothing opened.
  World declined;
  declined.startupConfig = "";
  StartupHooks none = declined.hooks();
  none.offerFirstStart = [] { return std::string(); };
  // The same config is used again, so the empty log also shows that the first run left no files
  // behind in its lists.
  EXPECT_EQ(runStartup(config, {}, none), StartupOutcome::runEventLoop);
  EXPECT_TRUE(declined.log.empty());
}

// A drive colon, a backslash and a slash each count as a directory part. Only a dot in the last
// part of the name begins an extension, so the dots in "C:\X.D\A" and ".\A" do not count.
TEST(DosNameParts, DirectoryAndExtension) {
  EXPECT_FALSE(hasDirectoryPart("PRIVAT"));
  EXPECT_TRUE(hasDirectoryPart("C:PRIVAT"));
  EXPECT_TRUE(hasDirectoryPart("..\\PRIVAT"));
  EXPECT_TRUE(hasDirectoryPart("/home/x"));
  EXPECT_TRUE(hasExtension("A.TQ7"));
  EXPECT_FALSE(hasExtension("A"));
  EXPECT_FALSE(hasExtension("C:\\X.D\\A"));
  EXPECT_FALSE(hasExtension(".\\A"));
}

}  // namespace
}  // namespace app
