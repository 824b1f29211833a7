// The shell: the prompt variables each kind of shell gets, the warning, a run with
// the screen left and taken back, and a shell that is not there.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>

#include "common/scripted_prompter.h"
#include "platform/cp437.h"
#include "support/host_files.h"
#include "support/scoped_env.h"
#include "textui/app_fixture.h"
#include "tools/dos_shell.h"

namespace tools {
namespace {

using ::testing::ElementsAre;

// The checks go from text alone to a whole run. The prompt variables and the warning are computed
// without starting anything, while the ShellRunTest cases call runDosShell and choose the shell
// through SHELL. What a child process saw comes back through files, messages through the scripted
// prompter, and the leaving and retaking of the screen through counters in the backend. The run
// test never passes kLine to runDosShell, so this text has to match the line the shell code uses
// by itself.
const std::string kLine = "Rückkehr zu MOLVENDA mit EXIT!";

TEST(ShellPromptVariables, EachShellSeesTheLineInItsOwnPrompt) {
  using Env = std::map<std::string, std::string>;
  // "set" stands for the environment the shell would inherit, and "expected" is compared in order,
  // PROMPT first.
  struct Case {
    const char* shell;
    Env set;
    bool root;
    std::vector<ShellVariable> expected;
  };
  // In a DOS prompt "$_" is a line break, so the line gets a row of its own above the inherited
  // prompt. With PROMPT "$p$g" the result is the line, "$_", then "$p$g"; without one, "$n$g"
  // follows.
  const std::string dos = kLine + "$_";
  const Case cases[] = {
      {"/bin/sh", {}, false, {{"PROMPT", dos + "$n$g"}, {"PS1", kLine + "\n$ "}}},
      {"/bin/dash", {{"PS1", "\\w> "}, {"PROMPT", "$p$g"}}, false,
       {{"PROMPT", dos + "$p$g"}, {"PS1", kLine + "\n\\w> "}}},
      {"/bin/sh", {}, true, {{"PROMPT", dos + "$n$g"}, {"PS1", kLine + "\n# "}}},
      // bash sets PS1 anew from its system start file; the line comes before each prompt.
      {"/usr/bin/bash", {}, false,
       {{"PROMPT", dos + "$n$g"}, {"PROMPT_COMMAND", "printf '%s\\n' '" + kLine + "'"}}},
      {"-bash", {{"PROMPT_COMMAND", "history -a"}}, false,
       {{"PROMPT", dos + "$n$g"}, {"PROMPT_COMMAND", "printf '%s\\n' '" + kLine + "'; history -a"}}},
      // zsh: PROMPT and PS1 are one variable.
      {"/usr/bin/zsh", {}, false, {{"PROMPT", kLine + "\n%m%# "}, {"PS1", kLine + "\n%m%# "}}},
      {"/bin/zsh", {{"PS1", "%~ %# "}}, false, {{"PROMPT", kLine + "\n%~ %# "}, {"PS1", kLine + "\n%~ %# "}}},
      // ksh shows "!" as the history number.
      {"/bin/mksh", {}, false,
       {{"PROMPT", dos + "$n$g"}, {"PS1", "Rückkehr zu MOLVENDA mit EXIT!!\n$ "}}},
  };
  for (const Case& c : cases) {
    // Answers from the case's own map, so the environment of the test process has no influence. An
    // absent name gives nullopt, which is different from a variable set to an empty string.
    auto lookup = [&](std::string_view name) -> std::optional<std::string> {
      auto it = c.set.find(std::string(name));
      if (it == c.set.end()) return std::nullopt;
      return it->second;
    };
    EXPECT_EQ(shellPromptVariables(c.shell, kLine, lookup, c.root), c.expected) << c.shell;
  }
}

TEST(ShellWarning, TheWarningLinesWithTheirBlankLines) {
  std::string text = platform::cp437ToUtf8(shellWarningText());
  std::vector<std::string> lines;
  // Only pieces closed by a newline are collected, so the last "" stands for a real blank line and
  // not for the empty rest after the final newline.
  for (std::size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
    lines.push_back(text.substr(at, end - at));
  EXPECT_THAT(lines, ElementsAre("Achtung!", "",
                                 "Schalten Sie bitte Ihren Rechner erst aus, nachdem Sie mit dem Befehl",
                                 "EXIT wieder MOLVENDA aktiviert und ordnungsgemäß beendet haben!", "",
                                 "Anderenfalls bleiben temporäre Dateien zurück!",
                                 "Keine residenten Programme laden! Dies hat nach der Rückkehr zu",
                                 "MOLVENDA mit hoher Wahrscheinlichkeit einen Systemabsturz zur Folge!", ""));
}

// Standard output into a file for the time of a run.
class CapturedOutput {
 public:
  // Works on descriptor 1 and not just on the stream, because a child process inherits the
  // descriptor. The flush comes first so that text buffered earlier does not land in the file.
  explicit CapturedOutput(const std::string& path) {
    std::fflush(stdout);
    saved_ = ::dup(1);
    std::FILE* f = std::fopen(path.c_str(), "w");
    ::dup2(::fileno(f), 1);
    // Descriptor 1 now refers to the file by itself, so the stream that opened it can go.
    std::fclose(f);
  }
  ~CapturedOutput() {
    // Text still in the buffer belongs to the file and must leave before the old output returns.
    // Read the file only after this object is gone.
    std::fflush(stdout);
    ::dup2(saved_, 1);
    ::close(saved_);
  }

 private:
  int saved_;
};

class ShellRunTest : public textui::testing::AppFixture {
 protected:
  ShellRunTest() : AppFixture(40, 12) { std::filesystem::create_directories(dir); }
  ~ShellRunTest() override { std::filesystem::remove_all(dir); }
  // The process number keeps test processes running at the same time out of each other's
  // directory.
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("mv4-shell-" + std::to_string(::getpid()));
  support::ScopedEnv noComspec{"COMSPEC", nullptr};
  support::ScopedEnv noPs1{"PS1", nullptr};
  support::ScopedEnv prompt{"PROMPT", "$p$g"};
  common::ScriptedPrompter script;
  // Declared after script because it refers to it: members are destroyed in reverse order, so
  // script outlives its installation.
  common::ScopedPrompter installed{script};
};

TEST_F(ShellRunTest, TheShellRunsWithThePromptAndTheScreenComesBack) {
  std::string shell = (dir / "sh").string();
  std::string seen = (dir / "seen").string();
  support::writeHostFile(shell, "#!/bin/sh\nprintf '%s|%s' \"$PROMPT\" \"$PS1\" > '" + seen + "'\necho shell ran\n");
  ::chmod(shell.c_str(), 0755);
  support::ScopedEnv useIt("SHELL", shell);
  std::string output = (dir / "out").string();
  {
    CapturedOutput captured(output);
    runDosShell({});
  }
  // The inherited PROMPT "$p$g" is extended, while PS1 is unset and gets the default, which ends
  // in "#" when the tests run as root.
  EXPECT_EQ(support::readHostFile(seen), kLine + "$_$p$g|" + kLine + "\n" + (::geteuid() == 0 ? "# " : "$ "));
  std::string out = support::readHostFile(output);
  EXPECT_EQ(out.rfind("Achtung!\n\nSchalten Sie bitte", 0), 0u) << "the warning first: " << out;
  // The blank line directly before "shell ran" shows that the warning was written out completely
  // before the child printed anything.
  EXPECT_NE(out.find("Systemabsturz zur Folge!\n\nshell ran\n"), std::string::npos) << out;
  EXPECT_EQ(backend->suspendCount(), 1);
  EXPECT_EQ(backend->resumeCount(), 1);
  EXPECT_TRUE(script.questions().empty());
  // The program's own environment is as it was.
  EXPECT_STREQ(std::getenv("PROMPT"), "$p$g");
  EXPECT_EQ(std::getenv("PS1"), nullptr);
}

TEST_F(ShellRunTest, AShellThatIsNotThereIsNamed) {
  support::ScopedEnv missing("SHELL", (dir / "no-such-shell").string());
  runDosShell({});
  ASSERT_EQ(script.questions().size(), 1u);
  EXPECT_EQ(script.questions()[0].kind, common::MessageKind::error);
  EXPECT_EQ(script.questions()[0].text, "\x03" + (dir / "no-such-shell").string() + " nicht gefunden!");
  EXPECT_EQ(backend->resumeCount(), 1) << "the screen is back before the message";
  EXPECT_STREQ(std::getenv("PROMPT"), "$p$g");
}

TEST_F(ShellRunTest, AShellThatCannotBeRunIsAnAstonishingError) {
  std::string notExecutable = (dir / "plain").string();
  support::writeHostFile(notExecutable, "not a program\n");
  ::chmod(notExecutable.c_str(), 0644);
  // A directory exists, so the "nicht gefunden" message does not apply, yet it cannot be executed,
  // not even by root.
  support::ScopedEnv useIt("SHELL", dir.string());  // a directory
  runDosShell({});
  ASSERT_EQ(script.questions().size(), 1u);
  // The literal is split because "E" is a hexadecimal digit and would otherwise become part of the
  // \x03 escape.
  EXPECT_EQ(script.questions()[0].text, "\x03" "Erstaunlicher Fehler!");
}

}  // namespace
}  // namespace tools
