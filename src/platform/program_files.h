// Where the program's own files are read and written. On DOS the program was started
// from its own directory, so "the current directory" and "the program directory"
// were one place; here they are not, and an installed program directory may be
// read-only. Every caller asks here:
//
//   file                          read from / written to
//   ----------------------------  -------------------------------------------------
//   MV4.CFG, read at every start  the current directory; else the per-user
//                                 configuration directory $XDG_CONFIG_HOME/molvenda
//                                 (default ~/.config/molvenda); else the program
//                                 directory. A place where MV4.CFG is missing, is a
//                                 directory, or cannot be reached (the variable
//                                 naming a file, an unreadable directory) is passed
//                                 over. A "/c" file is searched like any file named
//                                 in an option (app/option_file_search.h).
//   settings the program writes   the program directory when the user may write the
//   (MV4.DSK, MV4.COL, later       directory (and the file, when it exists) and it is
//   ones)                          not an installed one (/usr/share/molvenda); else
//                                 the per-user configuration directory, made when
//                                 missing. Read from the same place, so what was
//                                 written is what is read.
//   shipped files (calendars,     the program directory (programDirectory in
//   drivers, MV4.HLQ, MV4.HLP)     system_info.h; common::locateFile)
//   a shipped file the user       an installed program directory is never written:
//   changed (a calendar)           the file goes to the per-user data directory
//                                 under its own name (writableLocation)
//   a calendar or appointment     also the per-user data directory
//   file named without a           $XDG_DATA_HOME/molvenda (default
//   directory                      ~/.local/share/molvenda), after the current
//                                 directory and before the program directory
//   caches                        $XDG_CACHE_HOME/molvenda (fact_cache.h)
//
// Every answer is a DOS name. A per-user directory outside every mapped drive gets
// a spare drive letter mapped to it, as the program directory does.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// The MV4.CFG to read at start-up ("C:\HOME\ME\.CONFIG\MOLVENDA\MV4.CFG"), or empty
// when there is none in any of its places.
std::string startupConfigFile();

// The name under which the program writes and reads one of its settings files:
// settingsFileLocation("MV4.DSK") gives "D:\MOLVENDA\MV4.DSK" for a writable program
// directory D:\MOLVENDA, else "C:\HOME\ME\.CONFIG\MOLVENDA\MV4.DSK". When the
// per-user directory cannot be made either, the program directory's name, or for an
// installed program directory the name in the per-user directory all the same
// (writing then fails with the program's file-error message).
std::string settingsFileLocation(std::string_view fileName);

// Where a settings file is read: the place settingsFileLocation writes it, except that
// the per-user configuration directory is never made for reading (one that is missing
// holds no file, and its absence is what tells the program's very first start); the
// name there is given all the same.
std::string settingsFileToRead(std::string_view fileName);

// The per-user data directory as a DOS name ending in "\", or empty when it does
// not exist (it is never made by looking).
std::string userDataDirectoryName();

// The name under which a file meant for this absolute DOS name is written: the name
// itself, except for a file directly in an installed program directory, which goes
// to the per-user data directory (made when missing) under its own name, where the
// search for calendars and printer files finds it before the shipped one. Empty when
// that directory cannot be made: the file is then not to be written at all.
std::string writableLocation(std::string_view dosName);

}  // namespace platform
