// The help file as one readable document: a title, the table of contents with the
// page numbers, every page with its headings underlined and the pages its cross
// references lead to, and the keyword index with the pages of every keyword.
// Lines of code page 437 text, at most 78 characters long.
#pragma once

#include <string>
#include <vector>

#include "help/help_file.h"

namespace formhlp {

// False when a page or a table could not be read (the lines so far are kept).
bool helpDocument(help::HelpFile& file, std::vector<std::string>& lines);

}  // namespace formhlp
