// Help files for tests, made from help source text by the help compiler and written
// to a temporary drive.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "help/help_file_format.h"
#include "help_source.h"
#include "support/host_files.h"
#include "support/temp_drive.h"

namespace help::testing {

// The image of a help source (UTF-8 markup); fails the test on any error.
inline HelpFileImage imageOf(std::string_view source) {
  helpsource::HelpSource s;
  std::vector<helpsource::SourceError> errors;
  s.addText("test", source, errors);
  std::optional<HelpFileImage> image = s.helpFile(errors);
  for (const auto& e : errors) ADD_FAILURE() << e.where << ": " << e.what;
  return image ? *image : HelpFileImage{};
}

inline std::string bytesOf(const HelpFileImage& image) {
  std::vector<std::uint8_t> b = buildHelpFile(image);
  return std::string(b.begin(), b.end());
}

// Writes the bytes as MV4.HLP on the drive and gives its DOS name.
inline std::string writeHelpFile(const support::TempDrive& drive, const std::string& bytes,
                                 std::string_view name = "MV4.HLP") {
  support::writeHostFile(drive.host(std::string(name)), bytes);
  return drive.dos(std::string(name));
}

// A small help: three pages with cross references, highlights, headings, contents,
// keywords (one on two pages) and contexts.
inline constexpr std::string_view smallHelp = R"(@page eins Erste Seite
@contents
@context 1001 1180
@keyword Anfang
@keyword Feiertag
Der {erste} Text mit einem Verweis auf die [zweite Seite](zwei) und einem
auf die [dritte](drei).

# Unterpunkt
Noch ein {Wort}.

@page zwei Zweite Seite
@contents   Zweite Seite
@context 1298
@keyword Feiertag
Ein Verweis [zurück](eins).

@page drei Dritte Seite
@context 1335
@keyword Ende
Keine Verweise hier, aber sehr viel Text, damit die Seite breiter als das Fenster
ist und gerollt werden muss: Donaudampfschifffahrtsgesellschaftskapitänsmütze.
)";

}  // namespace help::testing
