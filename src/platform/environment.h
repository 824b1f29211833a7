// The DOS environment seen on the host: PATH through the drive map, COMSPEC, PROMPT.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// An environment variable as CP437 text (a UTF-8 value is converted), or nothing.
std::optional<std::string> environmentVariable(std::string_view name);

// The host PATH as a DOS PATH: each directory by its DOS name, separated by ";".
// Directories outside every mapped drive are left out.
std::string dosPath();
// The same, split into directories.
std::vector<std::string> dosPathDirectories();

// A path given in an environment variable: a name with a drive letter ("C:...") is a
// DOS name and goes through the drive map (kept as written when it cannot); anything
// else is a host path as it stands.
std::string hostPathOfSetting(const std::string& value);

// The command interpreter: COMSPEC when set (a DOS name or host path), else the
// host's $SHELL, else /bin/sh. Returned as a host path.
std::string commandInterpreter();

// The PROMPT text ("$p$g" when unset).
std::string promptText();

// A variable of this process's environment as the host has it (bytes unchanged),
// or nothing.
std::optional<std::string> hostVariable(std::string_view name);
// Sets (a value) or removes (nothing) a variable of this process's environment, as
// host bytes; programs started afterwards inherit it.
void setHostVariable(std::string_view name, const std::optional<std::string>& value);

}  // namespace platform
