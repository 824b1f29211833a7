// The shell ("Betriebss~y~stem"): the screen is left with a warning, the user's shell
// runs ($SHELL, else /bin/sh) with a prompt that says how to come back, and after
// its end the screen is drawn again.
//
// The prompt: PROMPT gets "Rückkehr zu MOLVENDA mit EXIT!$_" in front (or becomes
// that text with "$n$g"), as DOS shows it; the shell's own prompt gets the same line
// in front: PS1 for sh, dash, ksh and zsh (where PROMPT is PS1), and for bash, whose
// system start file sets PS1 anew, PROMPT_COMMAND prints it.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tools {

struct ShellVariable {
  std::string name;
  std::optional<std::string> value;  // host text; nothing: removed
  friend bool operator==(const ShellVariable&, const ShellVariable&) = default;
};

// How a variable of the environment is found (host text, nothing when unset).
using VariableLookup = std::function<std::optional<std::string>(std::string_view name)>;

// The variables the shell at `shellPath` is started with. `returnLine` is the text
// "Rückkehr zu MOLVENDA mit EXIT!" as the terminal shows it; `root` chooses "#"
// over "$" as the prompt sign of a new PS1.
std::vector<ShellVariable> shellPromptVariables(std::string_view shellPath, std::string_view returnLine,
                                                const VariableLookup& lookup, bool root);

// The warning written before the shell starts (CP437, lines ending in "\n").
std::string shellWarningText();

// Turns CP437 program text into what the terminal shows (UTF-8 or CP437).
using ConsoleText = std::function<std::string(std::string_view cp437)>;

// Runs the shell. When it cannot start: "<shell> nicht gefunden!" (not there), the
// out-of-memory report, or "Erstaunlicher Fehler!".
void runDosShell(const ConsoleText& toConsole);

}  // namespace tools
