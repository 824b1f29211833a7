// Showing text in the user's pager: the program named by $PAGER (split into its
// words, never given to a shell), else `less`, started with the text on its
// standard input. A pager that cannot be started is passed over.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace formhlp {

// The pagers to try, in order: $PAGER's words when it is set and not empty, then
// "less".
std::vector<std::vector<std::string>> pagerCandidates(const char* pagerVariable);

// Feeds the text to the first pager that starts and waits for it to end. False when
// none could be started. A pager that is left before it read everything is no
// error.
bool showInPager(std::string_view text, const std::vector<std::vector<std::string>>& candidates);

}  // namespace formhlp
