/*
 * Runs the user's command interpreter with prompt variables that tell how to come back, and
 * reports a start that failed. runDosShell asks the platform for the interpreter, lets
 * shellPromptVariables work out the variables, and keeps them in the host environment through a
 * ScopedVariables object while the program runs. shellPromptVariables changes nothing itself and
 * reads old values through the lookup it is given, so its result depends on its arguments alone.
 */
#include "tools/dos_shell.h"

#include <unistd.h>

#include <cstdio>

#include "common/external_program.h"
#include "common/out_of_memory.h"
#include "common/prompter.h"
#include "common/shell_word.h"
#include "platform/cp437.h"
#include "platform/dos_names.h"
#include "platform/environment.h"

namespace tools {

namespace {

constexpr std::string_view kReturnLine = "Rückkehr zu MOLVENDA mit EXIT!"_cp;

// The program name of a shell path ("-bash" for a login shell counts as "bash").
std::string shellName(std::string_view path) {
  // "/usr/bin/zsh" gives "zsh"; a path without a slash is taken whole.
  std::size_t slash = path.rfind('/');
  std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  while (!name.empty() && name.front() == '-') name.remove_prefix(1);
  return std::string(name);
}

// Sets the variables for the time of the shell and puts the old values back.
class ScopedVariables {
 public:
  explicit ScopedVariables(const std::vector<ShellVariable>& variables) {
    for (const ShellVariable& v : variables) {
      // The old value must be read before the next statement overwrites it; an unset variable is
      // saved as nothing, so that it is removed again later.
      saved_.push_back({v.name, platform::hostVariable(v.name)});
      platform::setHostVariable(v.name, v.value);
    }
  }
  // A copy would put the old values back a second time.
  ScopedVariables(const ScopedVariables&) = delete;
  ScopedVariables& operator=(const ScopedVariables&) = delete;
  ~ScopedVariables() {
    // Goes backwards so that a name set twice ends with its oldest value, the one from before the
    // first change.
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) platform::setHostVariable(it->name, it->value);
  }

 private:
  std::vector<ShellVariable> saved_;
};

}  // namespace

std::vector<ShellVariable> shellPromptVariables(std::string_view shellPath, std::string_view returnLine,
                                                const VariableLookup& lookup, bool root) {
  std::string line(returnLine);
  std::string shell = shellName(shellPath);
  std::string sign = root ? "# " : "$ ";
  // The fallback counts only for an unset variable; one that is set but empty yields just the
  // front text.
  auto prefixed = [&](const char* name, const std::string& front, const std::string& otherwise) {
    std::optional<std::string> old = lookup(name);
    return ShellVariable{name, old ? front + *old : front + otherwise};
  };
  std::vector<ShellVariable> out;
  if (shell == "zsh") {
    // PROMPT and PS1 are one variable in zsh; "%%" keeps a percent sign as it is.
    std::string zshLine;
    for (char c : line) zshLine += c == '%' ? std::string("%%") : std::string(1, c);
    // zsh itself turns "%m" into the host name and "%#" into the sign for root or user, so `root`
    // isn't needed here.
    ShellVariable ps1 = prefixed("PS1", zshLine + "\n", "%m%# ");
    // Both names carry the same value, so it doesn't matter which of them zsh takes over last.
    out.push_back({"PROMPT", ps1.value});
    out.push_back(ps1);
    return out;
  }
  // The DOS form: "$_" breaks the line, "$n$g" shows the drive and ">".
  out.push_back(prefixed("PROMPT", line + "$_", "$n$g"));
  if (shell == "bash") {
    std::optional<std::string> old = lookup("PROMPT_COMMAND");
    // bash runs PROMPT_COMMAND as code, hence the quoting by shellWord. Passing the line as an
    // argument of "%s" keeps percent signs in it from being read as formats.
    std::string print = "printf '%s\\n' " + common::shellWord(line);
    // The user's own command still runs, after the line is printed; an empty one counts as unset.
    out.push_back({"PROMPT_COMMAND", old && !old->empty() ? print + "; " + *old : print});
  } else {
    // ksh-like shells show a "!" of the prompt as the history number; "!!" is one "!".
    bool bang = shell == "ksh" || shell == "mksh" || shell == "ksh93" || shell == "pdksh";
    std::string shown;
    // "EXIT!" becomes "EXIT!!" for the ksh family and stays "EXIT!" for sh or dash.
    for (char c : line) shown += bang && c == '!' ? std::string("!!") : std::string(1, c);
    out.push_back(prefixed("PS1", shown + "\n", sign));
  }
  return out;
}

std::string shellWarningText() {
  return std::string("Achtung!\n"
         "\n"
         "Schalten Sie bitte Ihren Rechner erst aus, nachdem Sie mit dem Befehl\n"
         "EXIT wieder MOLVENDA aktiviert und ordnungsgemäß beendet haben!\n"
         "\n"
         "Anderenfalls bleiben temporäre Dateien zurück!\n"
         "Keine residenten Programme laden! Dies hat nach der Rückkehr zu\n"
         "MOLVENDA mit hoher Wahrscheinlichkeit einen Systemabsturz zur Folge!\n"
         "\n"_cp);
}

void runDosShell(const ConsoleText& toConsole) {
  // An empty ConsoleText can't be called, so UTF-8 output stands in for it.
  ConsoleText console = toConsole ? toConsole : [](std::string_view t) { return platform::cp437ToUtf8(t); };
  std::string shell = platform::commandInterpreter();
  // Worked out before ScopedVariables changes the environment, so the lookups see the user's own
  // values.
  std::vector<ShellVariable> variables =
      shellPromptVariables(shell, console(kReturnLine), platform::hostVariable, ::geteuid() == 0);
  common::ExternalProgramResult result;
  {
    // The object needs a name: a temporary would restore the variables at the end of this
    // statement. The block ends before any message is shown, with the old environment back in
    // place.
    ScopedVariables scoped(variables);
    std::string warning = console(shellWarningText());
    // The lambda holds a reference to `warning`, which lives until the end of this block. Its
    // flush pushes the text out of the program's buffer, so that it doesn't turn up after output
    // of the shell.
    result = common::runExternalProgram(shell, {}, nullptr, false, [&warning] {
      std::fwrite(warning.data(), 1, warning.size(), stdout);
      std::fflush(stdout);
    });
  }
  // Only the start counts here; how the shell ended isn't looked at.
  if (result.started()) return;
  if (result.error == platform::dosFileNotFound)
    common::prompter().showMessage(common::MessageKind::error,
                                   "\x03" + platform::hostNameToCp437(shell) + " nicht gefunden!",
                                   common::buttonOK);
  else if (result.error == platform::dosNotEnoughMemory)
    common::reportOutOfMemory();
  else
    common::prompter().showMessage(common::MessageKind::error, "\x03" "Erstaunlicher Fehler!"_cp,
                                   common::buttonOK);
}

}  // namespace tools
