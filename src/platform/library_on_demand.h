// Shared libraries loaded when one of their functions is first called, not at start.
//
// A library linked directly is loaded and bound by the dynamic loader before main, at
// every start, whether the run needs it or not (libical with ICU, cairo with X11 and
// fontconfig: milliseconds at each "molvenda --today"). A file that forwards the
// library's functions defines each with the library's own declaration (the compiler
// checks every signature) and hands the call on:
//
//   MOLVENDA_ON_DEMAND(LIBFOO_FILE, giveBackTerminal, int, foo_open, (const char* n), (n))
//
// A function the code starts using without an entry shows as an undefined reference
// at link time. A library or function that cannot be found ends the program with a
// message on stderr (after `beforeFailing`, which may give the terminal back).
#pragma once

namespace platform {

using BeforeFailing = void (*)();

// The address of `name` in the library `file` (a file name such as "libical.so.3"),
// loaded once, bound at once and kept to itself (RTLD_NOW | RTLD_LOCAL).
void* symbolOnDemand(const char* file, const char* name, BeforeFailing beforeFailing);

}  // namespace platform

#define MOLVENDA_ON_DEMAND(file, beforeFailing, Result, name, params, args)                                     \
  extern "C" Result name params {                                                                              \
    static const auto real = reinterpret_cast<decltype(&name)>(::platform::symbolOnDemand(file, #name, beforeFailing)); \
    return real args;                                                                                          \
  }
