// Builds the help file MV4.HLP and the manual page molvenda.1 from the help text.
//
// Usage: help_compiler <MV4.HLP> <molvenda.1> <source.txt>...
// The sources are read in the order given; their pages are numbered in that order.
// Every rule a page breaks is reported with its file and line or its page; nothing
// is written then. Each output is written beside its name and renamed into place.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "help_source.h"
#include "platform/cp437.h"

namespace {

bool writeFile(const std::string& path, const char* data, std::size_t size) {
  std::filesystem::path target(path);
  std::error_code ec;
  if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
  std::string temp = path + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(data, static_cast<std::streamsize>(size));
    if (!out) {
      std::cerr << temp << ": cannot write\n";
      return false;
    }
  }
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    std::cerr << path << ": cannot rename\n";
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::cerr << "usage: help_compiler <MV4.HLP> <molvenda.1> <source.txt>...\n";
    return 2;
  }
  helpsource::HelpSource source;
  std::vector<helpsource::SourceError> errors;
  for (int i = 3; i < argc; ++i) source.addFile(argv[i], errors);
  std::optional<help::HelpFileImage> image = source.helpFile(errors);
  if (!errors.empty() || !image) {
    // The messages quote the text of the pages, which is code page 437.
    for (const auto& e : errors) std::cerr << e.where << ": " << platform::cp437ToUtf8(e.what) << "\n";
    return 1;
  }
  std::vector<std::uint8_t> bytes = help::buildHelpFile(*image);
  if (bytes.empty()) {
    std::cerr << "the help text does not fit the help file's format\n";
    return 1;
  }
  std::string manual = source.manualPage();
  if (!writeFile(argv[1], reinterpret_cast<const char*>(bytes.data()), bytes.size())) return 1;
  if (!writeFile(argv[2], manual.data(), manual.size())) return 1;
  return 0;
}
