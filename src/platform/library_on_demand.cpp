/*
 * Looks up a library function at run time: libraryOf finds or loads the library under a mutex,
 * then dlsym finds the name in it. Either failure ends in missing, which does not return, so
 * callers get a usable address.
 */
#include "platform/library_on_demand.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace platform {

namespace {

[[noreturn]] void missing(const char* file, const char* what, BeforeFailing beforeFailing) {
  if (beforeFailing != nullptr) beforeFailing();
  std::fprintf(stderr, "molvenda: %s nicht ladbar (%s).\n", file, what);
  std::abort();
}

// The libraries loaded so far (a handful at most).
struct Loaded {
  const char* file;
  void* handle;
};
constexpr int mostLibraries = 8;
Loaded loaded[mostLibraries];
int loadedCount = 0;
std::mutex loadedMutex;

void* libraryOf(const char* file, BeforeFailing beforeFailing) {
  std::lock_guard lock(loadedMutex);
  for (int i = 0; i < loadedCount; ++i)
    if (std::strcmp(loaded[i].file, file) == 0) return loaded[i].handle;
  void* handle = ::dlopen(file, RTLD_NOW | RTLD_LOCAL);
  // The mutex is still held here, so beforeFailing must not come back into symbolOnDemand: it
  // would wait for itself.
  if (handle == nullptr) missing(file, ::dlerror(), beforeFailing);
  // Only the pointer is kept, so the file name must outlive the table, as a string literal does.
  if (loadedCount < mostLibraries) loaded[loadedCount++] = {file, handle};
  return handle;  // beyond the table: dlopen of a loaded library only counts it up
}

}  // namespace

void* symbolOnDemand(const char* file, const char* name, BeforeFailing beforeFailing) {
  void* symbol = ::dlsym(libraryOf(file, beforeFailing), name);
  if (symbol == nullptr) missing(file, name, beforeFailing);
  return symbol;
}

}  // namespace platform
