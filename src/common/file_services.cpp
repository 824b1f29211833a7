/*
 * Works out DOS names, finds files and checks directories for the rest of the program. The name
 * functions split off the last component first, so dots in directory names do not count as
 * extensions. locateFile builds on them, trying the program directory before PATH.
 */
#include "common/file_services.h"

#include <cctype>

#include "common/german_upper_case.h"
#include "common/prompter.h"
#include "platform/directory.h"
#include "platform/dos_names.h"
#include "platform/environment.h"
#include "platform/system_info.h"
#include "platform/temp_file.h"

namespace common {
namespace {

// A name that says where it is: a drive, or a path from the root.
bool isAnchored(std::string_view name) {
  return (name.size() >= 2 && name[1] == ':') || (!name.empty() && (name[0] == '\\' || name[0] == '/'));
}

// Index of the first character after the last separator or drive colon: 7 for "C:\KAL\A.TXT", 0
// for a bare name.
std::size_t lastComponentStart(std::string_view name) {
  std::size_t p = name.find_last_of("\\/:");
  return p == std::string_view::npos ? 0 : p + 1;
}

}  // namespace

bool fileExists(std::string_view name) { return platform::isExistingFile(name); }

std::string absolutePath(std::string_view name) {
  std::string upper = germanUpperCase(name);
  for (char& c : upper)
    if (c == '/') c = '\\';
  if (upper.size() >= 2 && upper[1] == ':') return upper;
  // With C as current drive "\KAL" becomes "C:\KAL".
  if (!upper.empty() && upper[0] == '\\') return std::string(1, platform::currentDrive()) + ":" + upper;
  std::string absolute;
  if (platform::makeAbsolute(upper, absolute) != platform::dosOk) return upper;
  // Capitalised again because the directory put in front may hold small letters.
  return germanUpperCase(absolute);
}

std::string programDirectory() {
  std::string dir;
  if (platform::programDirectory(dir) != platform::dosOk) return "C:\\";
  return dir;
}

bool hasExtension(std::string_view name) {
  std::string_view last = name.substr(lastComponentStart(name));
  std::size_t dot = last.rfind('.');
  // A dot at the very start, as in ".CFG", begins the name and not an extension; ".." is the
  // parent directory.
  return dot != std::string_view::npos && dot > 0 && last != "..";
}

std::string extensionOf(std::string_view name) {
  std::string_view last = name.substr(lastComponentStart(name));
  std::size_t dot = last.rfind('.');
  if (dot == std::string_view::npos) return {};
  std::string ext(last.substr(dot));
  // The cast is needed because CP437 letters above 127 may be negative as char, which toupper does
  // not accept.
  for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return ext;
}

std::string withExtension(std::string_view name, std::string_view extension) {
  std::size_t start = lastComponentStart(name);
  std::string_view last = name.substr(start);
  std::size_t dot = last.rfind('.');
  std::string base(name);
  // dot counts from the last component, hence start + dot: "KAL\A.TXT" is cut at 4 + 1 to "KAL\A".
  if (dot != std::string_view::npos && dot > 0 && last != "..") base.resize(start + dot);
  return base + std::string(extension);
}

std::string locateFile(std::string_view name, std::string_view defaultExtension) {
  std::string full(name);
  if (!hasExtension(full)) full += defaultExtension;
  if (isAnchored(full)) return absolutePath(full);  // no directory to search it in
  std::vector<std::string> dirs{programDirectory()};
  for (std::string& d : platform::dosPathDirectories()) dirs.push_back(std::move(d));
  // Each directory is taken as a copy, since a backslash may be added to it.
  for (std::string dir : dirs) {
    if (dir.empty()) continue;
    if (dir.back() != '\\') dir += '\\';
    std::string candidate = dir + full;
    if (fileExists(candidate)) return absolutePath(candidate);
  }
  return absolutePath(full);
}

// Creating the file proves the name unused; it is then closed and deleted, so nothing exists under
// the name on return.
std::string uniqueTempName() {
  platform::DosFile file;
  std::string name;
  if (platform::createUniqueFile({}, file, name) != platform::dosOk) return {};
  file.close();
  platform::deleteFile(name);
  return name;
}

int checkDirectory(std::string_view path, bool report) {
  std::string previous;
  platform::DosError saved = platform::currentDirectory(previous);
  platform::DosError e = platform::changeDirectory(path);
  // Goes back before any error is reported, so the dialog already runs in the old directory.
  if (saved == platform::dosOk) platform::changeDirectory(previous);
  if (e == platform::dosOk) return 0;
  // Here the result is the user's answer, not the error code.
  if (report) return prompter().reportFileError(path, e);
  return e;
}

void deleteQuietly(std::string_view name) { platform::deleteFile(name); }

}  // namespace common
