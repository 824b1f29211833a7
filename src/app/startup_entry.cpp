/*
 * Finds the user's login start file, reads it into lines, builds the line that starts the program
 * and writes the lines back. Paths begin as host paths; startFileDosName turns them into the names
 * that the read and write functions take. Lines keep their stored bytes throughout, and only
 * startFileLineText converts them, for display.
 */
#include "app/startup_entry.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>

#include "common/file_services.h"
#include "common/prompter.h"
#include "common/shell_word.h"
#include "platform/dos_file.h"
#include "platform/dos_names.h"
#include "platform/environment.h"

namespace app {

namespace {

// A variable that is set but empty counts as unset.
std::string nonEmpty(const std::optional<std::string>& value, const std::string& otherwise) {
  return value && !value->empty() ? *value : otherwise;
}

std::string baseName(std::string_view path) {
  std::size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string joined(const std::string& dir, std::string_view name) {
  return dir.empty() || dir.back() == '/' ? dir + std::string(name) : dir + "/" + std::string(name);
}

}  // namespace

std::string startFileHostPath(const EnvironmentLookup& environment, const LoginAccount& account,
                              const std::function<bool(const std::string&)>& exists) {
  // A named file wins over the shell's rules and is returned without asking exists. A relative
  // name is taken from the current directory.
  if (std::optional<std::string> named = environment("MV4_AUTOEXEC"); named && !named->empty()) {
    std::string path = platform::hostPathOfSetting(*named);
    std::error_code ec;
    if (!path.empty() && path.front() != '/') path = std::filesystem::absolute(path, ec).string();
    return path;
  }
  // With neither HOME nor an account home, the result is a bare name such as ".profile", for which
  // startFileDosName returns an empty string.
  std::string home = nonEmpty(environment("HOME"), account.home);
  std::string shell = baseName(nonEmpty(environment("SHELL"), nonEmpty(account.shell, "/bin/sh")));
  while (!shell.empty() && shell.front() == '-') shell.erase(0, 1);
  if (shell == "zsh") return joined(nonEmpty(environment("ZDOTDIR"), home), ".zprofile");
  if (shell == "bash")
    for (const char* name : {".bash_profile", ".bash_login"})
      if (exists(joined(home, name))) return joined(home, name);
  // Also reached by bash when neither of its own two files exists.
  return joined(home, ".profile");
}

std::string startFileHostPath() {
  LoginAccount account;
  // Without a password entry the account stays empty, and the shell falls back to "/bin/sh" unless
  // SHELL is set.
  if (const passwd* entry = ::getpwuid(::geteuid())) {
    if (entry->pw_dir != nullptr) account.home = entry->pw_dir;
    if (entry->pw_shell != nullptr) account.shell = entry->pw_shell;
  }
  return startFileHostPath(platform::hostVariable, account, [](const std::string& path) {
    struct stat st {};
    // stat follows links, so a link to a regular file counts and a directory does not.
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
  });
}

std::string startFileDosName(std::string_view hostPath) {
  std::size_t slash = hostPath.rfind('/');
  if (slash == std::string_view::npos) return std::string();
  // For "/home/me/.profile" this is "/home/me"; for a file directly in the root the slash itself
  // is kept, as the directory would otherwise be empty.
  std::string directory(hostPath.substr(0, slash == 0 ? 1 : slash));
  std::string dos;
  if (platform::dosNameOfHostPath(directory, dos, true) != platform::dosOk) return std::string();
  if (dos.back() != '\\') dos += '\\';
  return dos + platform::hostNameToCp437(hostPath.substr(slash + 1));
}

std::string startupEntryLine(std::string_view programHostPath, std::string_view configHostPath) {
  // "/c" and the path are quoted together, so the shell passes them as a single argument even when
  // the path contains blanks.
  return "if [ -t 0 ] && [ -t 1 ]; then " + common::shellWord(programHostPath) + " " +
         common::shellWord("/c" + std::string(configHostPath)) + "; fi";
}

bool readStartFile(std::string_view dosName, std::vector<std::string>& lines) {
  std::vector<std::uint8_t> bytes;
  if (common::withRetry(dosName, [&] { return platform::readWholeFile(dosName, bytes); }) != platform::dosOk)
    return false;
  // The caller's lines are cleared only once reading has worked. "a\n\nb\n" gives "a", "" and "b":
  // the final LF adds no empty line.
  lines.clear();
  std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  while (!text.empty()) {
    std::size_t lf = text.find('\n');
    lines.emplace_back(text.substr(0, lf));  // a CR before the LF stays part of the line
    text = lf == std::string_view::npos ? std::string_view() : text.substr(lf + 1);
  }
  return true;
}

std::string startFileLineText(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  std::string shown;
  for (char c : platform::hostNameToCp437(line)) {
    if (c == '\t')
      shown.append(8 - shown.size() % 8, ' ');
    else
      shown += c;
  }
  return shown;
}

bool writeStartFile(std::string_view dosName, const std::vector<std::string>& lines) {
  if (!common::makeBackupCopy(dosName)) return false;
  std::vector<std::uint8_t> bytes;
  for (const std::string& line : lines) {
    bytes.insert(bytes.end(), line.begin(), line.end());
    // The last line gets an LF even if the file had none; a stored CR stays in front of it.
    bytes.push_back('\n');
  }
  return common::withRetry(dosName, [&] { return platform::writeWholeFile(dosName, bytes); }) == platform::dosOk;
}

}  // namespace app
