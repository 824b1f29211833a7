/*
 * Looks up functions in shared libraries by file and symbol name: a found one must be callable and
 * the same on a second lookup, while a missing library or symbol must end the process.
 */
#include "platform/library_on_demand.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

namespace {

// Writes to stderr because that is the output EXPECT_DEATH compares.
void sayGivenBack() { std::fputs("terminal given back\n", stderr); }

TEST(LibraryOnDemand, FindsTheFunctionOfALoadedLibrary) {
  using Cosine = double (*)(double);
  auto cosine = reinterpret_cast<Cosine>(platform::symbolOnDemand("libm.so.6", "cos", nullptr));
  ASSERT_NE(cosine, nullptr);
  EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
  // Looked up again, from the library already loaded.
  EXPECT_EQ(reinterpret_cast<Cosine>(platform::symbolOnDemand("libm.so.6", "cos", nullptr)), cosine);
}

TEST(LibraryOnDemandDeathTest, WhatCannotBeFoundEndsTheProgramWithAMessage) {
  struct Case {
    const char* file;
    const char* name;
    const char* message;
  };
  // The messages are regular expressions, hence the escaped parenthesis; they also require the
  // callback's line to come first.
  const Case cases[] = {
      {"libgibtesnicht.so.7", "f", "terminal given back\nmolvenda: libgibtesnicht.so.7 nicht ladbar"},
      {"libm.so.6", "keine_solche_funktion", "terminal given back\nmolvenda: libm.so.6 nicht ladbar \\(keine_"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_DEATH(platform::symbolOnDemand(c.file, c.name, sayGivenBack), c.message);
  }
}

}  // namespace
