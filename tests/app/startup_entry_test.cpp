// The start-up entry: which start file a login shell reads, the line that starts
// the program, and reading and writing the file without losing a byte of it.
#include "app/startup_entry.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>

#include "common/scripted_prompter.h"
#include "platform/cp437.h"
#include "support/host_files.h"
#include "support/temp_drive.h"

namespace app {
namespace {

using ::testing::ElementsAre;
using support::readHostFile;
using support::writeHostFile;

// Environment, password entry and file system are all passed in, so the table can describe any
// account without touching the one running the test.
TEST(StartFile, TheFileTheLoginShellReads) {
  using Env = std::map<std::string, std::string>;
  struct Case {
    Env env;
    // Home directory and shell, in this order. They serve only where the environment gives no
    // value.
    LoginAccount account;
    // Matters for the choice among bash's files; the other cases expect a name even though nothing
    // exists, because the caller deals with a missing file.
    std::set<std::string> existing;
    const char* expected;
  };
  // bash tries .bash_profile, .bash_login and .profile in this order and falls back to .profile
  // when none exists, while sh passes over an existing .bash_profile. A home directory that
  // already ends in a slash gets no second one: "/home/bert/" gives "/home/bert/.profile" and "/"
  // gives "/.profile".
  const Case cases[] = {
      {{{"HOME", "/home/anna"}, {"SHELL", "/bin/sh"}}, {}, {}, "/home/anna/.profile"},
      {{{"HOME", "/home/anna"}, {"SHELL", "/bin/dash"}}, {}, {}, "/home/anna/.profile"},
      {{{"HOME", "/home/anna"}, {"SHELL", "/bin/bash"}}, {}, {}, "/home/anna/.profile"},
      // bash reads only the first of its three files that exists.
      {{{"HOME", "/home/anna"}, {"SHELL", "/bin/bash"}},
       {},
       {"/home/anna/.bash_login", "/home/anna/.profile"},
       "/home/anna/.bash_login"},
      {{{"HOME", "/home/anna"}, {"SHELL", "/usr/bin/bash"}},
       {},
       {"/home/anna/.bash_profile", "/home/anna/.bash_login"},
       "/home/anna/.bash_profile"},
      {{{"HOME", "/home/anna"}, {"SHELL", "/bin/sh"}}, {}, {"/home/anna/.bash_profile"}, "/home/anna/.profile"},
      {{{"HOME", "/home/anna"}, {"SHELL", "/usr/bin/zsh"}}, {}, {}, "/home/anna/.zprofile"},
      {{{"HOME", "/home/anna"}, {"SHELL", "/usr/bin/zsh"}, {"ZDOTDIR", "/home/anna/.config/zsh"}},
       {},
       {},
       "/home/anna/.config/zsh/.zprofile"},
      {{{"HOME", "/home/anna"}, {"SHELL", "/usr/bin/fish"}}, {}, {}, "/home/anna/.profile"},
      // Without SHELL and HOME, the password entry's.
      {{}, {"/home/bert", "/bin/zsh"}, {}, "/home/bert/.zprofile"},
      {{{"SHELL", ""}}, {"/home/bert/", ""}, {}, "/home/bert/.profile"},
      {{{"HOME", "/"}, {"SHELL", "/bin/sh"}}, {}, {}, "/.profile"},
      // MV4_AUTOEXEC names another file: a host path or a DOS name.
      {{{"HOME", "/home/anna"}, {"MV4_AUTOEXEC", "/etc/molvenda/start.sh"}}, {}, {}, "/etc/molvenda/start.sh"},
      {{{"HOME", "/home/anna"}, {"MV4_AUTOEXEC", "C:\\TMP\\AUTOEXEC.BAT"}}, {}, {}, "/tmp/AUTOEXEC.BAT"},
  };
  for (const Case& c : cases) {
    // Keeps an unset variable (nullopt) apart from one set to an empty string, which the case with
    // SHELL="" needs.
    auto lookup = [&](std::string_view name) -> std::optional<std::string> {
      auto it = c.env.find(std::string(name));
      if (it == c.env.end()) return std::nullopt;
      return it->second;
    };
    auto exists = [&](const std::string& path) { return c.existing.count(path) > 0; };
    EXPECT_EQ(startFileHostPath(lookup, c.account, exists), c.expected) << c.expected;
  }
}

// The two -t tests let the program start only when standard input and output are both terminals,
// so a login without them runs past the line. Program and configuration are quoted independently,
// and "/c" stands inside the quotes because it forms one word with the path.
TEST(StartupEntryLine, QuotedWhereTheShellWouldReadItOtherwise) {
  struct Case {
    const char* program;
    const char* config;
    const char* line;
  };
  // Inside single quotes the shell expands nothing, so only the quote itself needs care: it closes
  // the string, adds an escaped quote and opens it again, which turns o'brien into o'\''brien.
  // Letters outside ASCII are enough to have a word quoted.
  const Case cases[] = {
      {"/home/anna/.local/share/molvenda/molvenda", "/home/anna/MV4.CFG",
       "if [ -t 0 ] && [ -t 1 ]; then /home/anna/.local/share/molvenda/molvenda /c/home/anna/MV4.CFG; fi"},
      {"/opt/Mol Venda/molvenda", "/home/anna/Meine Termine/MV4.CFG",
       "if [ -t 0 ] && [ -t 1 ]; then '/opt/Mol Venda/molvenda' '/c/home/anna/Meine Termine/MV4.CFG'; fi"},
      {"/usr/bin/molvenda", "/home/o'brien/$HOME;rm -rf ~`x`.cfg",
       "if [ -t 0 ] && [ -t 1 ]; then /usr/bin/molvenda '/c/home/o'\\''brien/$HOME;rm -rf ~`x`.cfg'; fi"},
      {"/usr/bin/molvenda", "/home/jürgen/büro.cfg",
       "if [ -t 0 ] && [ -t 1 ]; then /usr/bin/molvenda '/c/home/jürgen/büro.cfg'; fi"},
  };
  for (const Case& c : cases) EXPECT_EQ(startupEntryLine(c.program, c.config), c.line) << c.config;
}

// The quoted entry, run by a real shell, hands the program exactly the two words.
TEST(StartupEntryLine, AShellReadsTheWordsBack) {
  support::TempDrive drive;
  // The space makes the program's own path need quoting as well.
  std::string program = drive.host("show args");
  writeHostFile(program, "#!/bin/sh\nprintf '%s|' \"$@\" > \"$(dirname \"$0\")/args\"\n");
  ASSERT_EQ(::chmod(program.c_str(), 0755), 0);
  std::string config = "/home/o'brien/$HOME;rm -rf ~`x` *.cfg";
  // Without the terminal test, so that the command runs here.
  std::string line = startupEntryLine(program, config);
  // Cuts out what stands between "then " (5 characters) and the last "; fi". Searching from the
  // end matters because the configuration name has a semicolon of its own.
  std::string command = line.substr(line.find("then ") + 5);
  command = command.substr(0, command.rfind("; fi"));
  std::string script = drive.host("run.sh");
  writeHostFile(script, command + "\n");
  ASSERT_EQ(std::system(("/bin/sh '" + script + "'").c_str()), 0);
  EXPECT_EQ(readHostFile(drive.host("args")), "/c" + config + "|");
}

// A path that is not absolute has no DOS name and gives an empty string.
TEST(StartFile, ItsDosNameKeepsTheFileNameAsWritten) {
  support::TempDrive drive;
  std::string dos = startFileDosName(drive.host(".profile"));
  EXPECT_EQ(dos, drive.dos(".profile"));
  EXPECT_EQ(startFileDosName("relative"), "");
}

// This text is for display only. The carriage return is dropped, UTF-8 becomes code page 437, and
// a tab fills up to the next multiple of 8 columns: after "ab" it becomes 6 spaces.
TEST(StartFile, LinesAsTheListShowsThem) {
  EXPECT_EQ(startFileLineText("export A=1\r"), "export A=1");
  EXPECT_EQ(startFileLineText("\tfi"), "        fi");
  EXPECT_EQ(startFileLineText("ab\tc"), "ab      c");
  EXPECT_EQ(startFileLineText("echo büro"), "echo büro"_cp);
}

// The order of the members counts: host is built from drive, and dos from host. The functions
// under test get the DOS name, while the checks go through the host path and so do not depend on
// the code they check.
class StartFileTest : public ::testing::Test {
 protected:
  support::TempDrive drive;
  common::ScriptedPrompter script;
  common::ScopedPrompter installed{script};
  std::string host = drive.host(".profile");
  std::string dos = startFileDosName(host);
};

// Lines are split at the line feed alone. A carriage return therefore stays at the end of its
// line, and bytes that are not valid UTF-8 pass through unconverted. The one thing added to the
// old text is a line feed after a last line that had none.
TEST_F(StartFileTest, EveryByteOfTheOtherLinesIsKept) {
  const std::string longLine = "export LONG=" + std::string(1000, 'x');
  const std::string original = "# ~/.profile\n" + longLine + "\nPATH=\"$HOME/bin:$PATH\"\r\n" +
                               std::string("echo \xff\xfe not UTF-8\n") + "\tumask 022\nlast line without end";
  writeHostFile(host, original);
  std::vector<std::string> lines;
  ASSERT_TRUE(readStartFile(dos, lines));
  EXPECT_THAT(lines, ElementsAre("# ~/.profile", longLine, "PATH=\"$HOME/bin:$PATH\"\r", "echo \xff\xfe not UTF-8",
                                 "\tumask 022", "last line without end"));
  // Index 2 lies between the long line and the PATH line. The new line ends in a plain line feed
  // even though its neighbour has a carriage return too.
  lines.insert(lines.begin() + 2, startupEntryLine("/usr/bin/molvenda", "/home/anna/MV4.CFG"));
  ASSERT_TRUE(writeStartFile(dos, lines));
  EXPECT_EQ(readHostFile(drive.host(".profile.BAK")), original) << "the copy first";
  EXPECT_EQ(readHostFile(host), "# ~/.profile\n" + longLine +
                                    "\nif [ -t 0 ] && [ -t 1 ]; then /usr/bin/molvenda /c/home/anna/MV4.CFG; fi\n"
                                    "PATH=\"$HOME/bin:$PATH\"\r\necho \xff\xfe not UTF-8\n\tumask 022\n"
                                    "last line without end\n");
  std::vector<std::string> leftovers;
  for (const auto& e : std::filesystem::directory_iterator(drive.hostRoot()))
    leftovers.push_back(e.path().filename().string());
  // The directory iterator gives no particular order, so the names are sorted before they are
  // compared.
  std::sort(leftovers.begin(), leftovers.end());
  EXPECT_THAT(leftovers, ElementsAre(".profile", ".profile.BAK")) << "no temporary file left";
}

// Replacing the file by renaming a new one over .profile would turn the link into a plain file and
// leave the target with its old text; this test guards against that.
TEST_F(StartFileTest, ALinkedStartFileIsWrittenWhereItPoints) {
  ASSERT_EQ(::mkdir(drive.host("dotfiles").c_str(), 0755), 0);
  writeHostFile(drive.host("dotfiles/profile"), "export A=1\n");
  // The target is relative, so it is resolved from the directory that holds the link.
  ASSERT_EQ(::symlink("dotfiles/profile", host.c_str()), 0);
  // An unusual mode, so that a file newly made with default permissions would be noticed.
  ASSERT_EQ(::chmod(drive.host("dotfiles/profile").c_str(), 0640), 0);
  std::vector<std::string> lines;
  ASSERT_TRUE(readStartFile(dos, lines));
  lines.push_back("export B=2");
  ASSERT_TRUE(writeStartFile(dos, lines));
  struct stat st {};
  // lstat looks at the link itself; the stat further down follows it to the target.
  ASSERT_EQ(::lstat(host.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link stays a link";
  EXPECT_EQ(readHostFile(drive.host("dotfiles/profile")), "export A=1\nexport B=2\n");
  ASSERT_EQ(::stat(drive.host("dotfiles/profile").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u) << "its permissions stay";
  // The backup is made beside the link, not in the target's directory.
  EXPECT_EQ(readHostFile(drive.host(".profile.BAK")), "export A=1\n");
}

// Root writes anything, so the check runs in a child that has given up root; each
// failed check shows in the exit code.
TEST_F(StartFileTest, AReadOnlyStartFileIsLeftAsItIs) {
  // The child runs as another user when the test is started by root, and it must still be able to
  // make the backup in this directory.
  ASSERT_EQ(::chmod(drive.hostRoot().c_str(), 0777), 0);
  writeHostFile(host, "export A=1\n");
  ASSERT_EQ(::chmod(host.c_str(), 0444), 0);
  if (::getuid() == 0) {
    // The child then owns the file, so it is the missing write permission that stops it, not a
    // foreign owner.
    ASSERT_EQ(::chown(host.c_str(), 65534, 65534), 0);
  }
  // Each check has its own bit, so the exit code tells which ones failed: 18 would mean that the
  // write succeeded (2) and the backup was wrong (16), and 100 that root could not be given up.
  // The group is changed before the user, since after setuid the right to do so is gone. Leaving
  // by _exit runs no destructors, so the child does not remove the parent's temporary drive.
  EXPECT_EXIT(
      {
        if (::getuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(100);
        int failed = 0;
        std::vector<std::string> lines;
        if (!readStartFile(dos, lines)) failed |= 1;
        lines.push_back("export B=2");
        if (writeStartFile(dos, lines)) failed |= 2;
        if (readHostFile(host) != "export A=1\n") failed |= 4;
        if (script.questions().empty() || script.questions().back().type != common::Question::Type::fileError ||
            script.questions().back().code != 5)
          failed |= 8;
        if (readHostFile(drive.host(".profile.BAK")) != "export A=1\n") failed |= 16;
        ::_exit(failed);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(StartFileTest, AMissingOrUnreadableFileIsNotRead) {
  // The marker shows that a failed read leaves the caller's list untouched.
  std::vector<std::string> lines{"kept"};
  EXPECT_FALSE(readStartFile(dos, lines));
  EXPECT_THAT(lines, ElementsAre("kept"));
  ASSERT_EQ(script.questions().size(), 1u);
  EXPECT_EQ(script.questions()[0].code, 2);
  // The backup comes first and needs an existing file, so writing cannot be used to create a start
  // file.
  EXPECT_FALSE(writeStartFile(dos, {"x"})) << "no copy of a missing file, so nothing is written";
  EXPECT_FALSE(support::hostFileExists(host));
}

}  // namespace
}  // namespace app
