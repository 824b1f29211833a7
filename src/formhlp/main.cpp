// formhlp, the documentation formatter: turns the help file MV4.HLP in its own
// directory into a readable document.
//
//   formhlp           the document on standard output
//   formhlp DATEI     the document into that file
//   formhlp v         the document in the user's pager ($PAGER, else less, else
//                     on standard output, waiting for Enter on a terminal)
//
// The text is UTF-8 on a UTF-8 locale, code page 437 otherwise. Exit code 0 when
// the document was made, 1 when the help file cannot be read or the output cannot
// be written, 2 for a wrong call.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "common/file_services.h"
#include "formhlp/help_document.h"
#include "formhlp/pager.h"
#include "help/help_file.h"
#include "platform/cp437.h"

namespace {

constexpr std::string_view usage =
    "Aufruf: formhlp [v | Datei]\n"
    "  ohne Parameter  die Dokumentation auf der Standardausgabe\n"
    "  Datei           die Dokumentation in diese Datei schreiben\n"
    "  v               die Dokumentation im Anzeigeprogramm ($PAGER, sonst less)\n";

std::string encoded(std::string_view cp437) {
  return app::consoleIsUtf8() ? platform::cp437ToUtf8(cp437) : std::string(cp437);
}

void error(std::string_view cp437) { std::cerr << "formhlp: " << encoded(cp437) << "\n"; }

bool writeFile(const std::string& path, const std::string& text) {
  std::string temp = path + ".tmp" + std::to_string(::getpid());
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.close();
    if (!out) {
      std::error_code ec;
      std::filesystem::remove(temp, ec);
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  if (ec) std::filesystem::remove(temp, ec);
  return !ec;
}

bool writeOut(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  return std::fflush(stdout) == 0 && !std::ferror(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  std::string argument = argc > 1 ? argv[1] : "";
  if (argc > 2 || argument == "--help" || argument == "-h" || argument == "-?") {
    (argc > 2 ? std::cerr : std::cout) << usage;
    return argc > 2 ? 2 : 0;
  }

  help::HelpFile file;
  std::string name = common::programDirectory() + "MV4.HLP";
  std::vector<std::string> lines;
  if (file.open(name) != help::HelpFile::OpenResult::ok || !formhlp::helpDocument(file, lines)) {
    error("Zugriff auf MV4.HLP nicht möglich!"_cp);
    return 1;
  }
  std::string document;
  for (const std::string& line : lines) document += line + "\n";
  document = encoded(document);

  if (argument.empty()) return writeOut(document) ? 0 : 1;
  if (argument == "v" || argument == "V") {
    if (formhlp::showInPager(document, formhlp::pagerCandidates(std::getenv("PAGER"))))
      return 0;
    if (!writeOut(document)) return 1;
    if (::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO)) {
      std::cout << encoded("\nWeiter mit der Eingabetaste ..."_cp) << std::flush;
      std::string ignored;
      std::getline(std::cin, ignored);
    }
    return 0;
  }
  if (!writeFile(argument, document)) {
    std::cerr << "formhlp: Datei " << argument << " kann nicht geschrieben werden!\n";
    return 1;
  }
  return 0;
}
