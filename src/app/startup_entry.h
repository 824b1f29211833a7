// The start-up entry: the file a login shell runs when the user logs in, edited line
// by line, with a line that starts the program with a configuration file.
//
// The file is the one MV4_AUTOEXEC names, or else the start file of the login shell
// ($SHELL, else the password entry's shell): ~/.zprofile for zsh ($ZDOTDIR/.zprofile
// when ZDOTDIR is set); for bash the first of ~/.bash_profile, ~/.bash_login and
// ~/.profile that exists, since bash reads only that one; ~/.profile for sh, dash,
// ksh and every other shell.
//
// The entry runs the program only when the login has a terminal, so that a login
// without one (a script, "bash -l -c ...", a graphical session) is not held up:
//     if [ -t 0 ] && [ -t 1 ]; then /home/me/.local/share/molvenda/molvenda /c/home/me/mv4.cfg; fi
// Both words are quoted for the shell when they need it.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

// How the environment is read (host text, nothing when unset).
using EnvironmentLookup = std::function<std::optional<std::string>(std::string_view name)>;

struct LoginAccount {
  std::string home;   // the home directory (host path)
  std::string shell;  // the login shell (host path)
};

// The start file's host path. `exists` tells whether a host path is a file.
std::string startFileHostPath(const EnvironmentLookup& environment, const LoginAccount& account,
                              const std::function<bool(const std::string&)>& exists);
// The same for this process: its environment, its user's password entry, the disk.
std::string startFileHostPath();

// The DOS name the file services use for a host path: the drive and directories in
// DOS form, the file's own name kept as the host writes it (so that its .BAK copy
// is ".profile.BAK", beside it). Empty when it lies on no drive.
std::string startFileDosName(std::string_view hostPath);

// The line that starts the program (host paths; host text).
std::string startupEntryLine(std::string_view programHostPath, std::string_view configHostPath);

// The lines of a start file as stored (bytes unchanged, without line ends). False
// when the user gave up on opening or reading it.
bool readStartFile(std::string_view dosName, std::vector<std::string>& lines);

// A stored line as the list shows it: CP437, tabs as blanks.
std::string startFileLineText(std::string_view line);

// Copies the file to its .BAK name first; only when that worked are the lines
// written (each with a line end) through a temporary file that then replaces the
// file, where a link points when the name is a link. False when nothing was written.
bool writeStartFile(std::string_view dosName, const std::vector<std::string>& lines);

}  // namespace app
