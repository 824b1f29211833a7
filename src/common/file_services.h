// File services every part of the program uses: names, search along the program
// directory and PATH, backups, copies, renames across drives, temporary names.
// Names are DOS names in CP437. Failures that the user must know about go through
// the current Prompter (file-error dialog with its retry loop, messages).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/dos_file.h"

namespace common {

// True when the file exists under the name as given (no search along PATH).
bool fileExists(std::string_view name);

// The name upper-cased and made absolute: "D:..." stays as it is (only "/" becomes
// "\"), "\..." gets the current drive, anything else the current directory.
std::string absolutePath(std::string_view name);

// The program's own directory, ending with "\".
std::string programDirectory();

// True when the last component of a name has an extension.
bool hasExtension(std::string_view name);
// The extension of the last component in capitals, with its dot (".TXT"); empty
// without one.
std::string extensionOf(std::string_view name);
// The name with its extension replaced (extension given with its dot: ".BAK").
std::string withExtension(std::string_view name, std::string_view extension);

// Looks for a file: the default extension (".CX3") is added when the name has none;
// a name with a drive or from the root is taken as it is, any other ("MV4.CFG",
// "KAL\BAYERN.CX3") is looked for in the program directory and then along PATH.
// Returns the absolute name of the first hit, or the name made absolute when there
// is none.
std::string locateFile(std::string_view name, std::string_view defaultExtension);

// Before a file is overwritten: asks (when `ask`) "Datei <name> überschreiben?" and
// moves the existing file to <name>.BAK, deleting an older backup first. Returns
// cmOK, or giveUpAnswer when the user declined or the backup failed.
int prepareOverwrite(std::string_view name, bool ask);

// Before a file is written anew: copies it to <name>.BAK, deleting an older backup
// first (through the file-error dialog). True when the copy is there, or when the
// file itself ends in .BAK (it is kept rather than deleted as its own backup).
bool makeBackupCopy(std::string_view name);

// Renames; when the target lies on another drive, copies and deletes the source.
bool renameOrCopy(std::string_view from, std::string_view to);

// Copies a file, giving the copy the source's time stamp. Refuses (with the message
// "Nicht genügend Platz zum Anlegen einer BAK-Datei!") when the target's drive lacks
// the room, before the target is touched. A copy that fails half way is removed.
bool copyFile(std::string_view from, std::string_view to);

// How much memory copyFile may take for its buffer; the platform's available memory
// by default (tests make memory scarce with it).
void setAvailableMemorySource(std::function<std::uint64_t()> source);
inline constexpr std::size_t copyBufferSize = 65024;

// The absolute name of a file that did not exist a moment ago in the current
// directory, or an empty string.
std::string uniqueTempName();

// Changes into the directory and straight back. Returns 0 or the error code; with
// `report`, an error is shown in the file-error dialog and its answer returned.
int checkDirectory(std::string_view path, bool report);

// Deletes a file and ignores every error.
void deleteQuietly(std::string_view name);

}  // namespace common
