// The batch mode: "molvenda --today FILE" and the other long options answer on
// standard output without a screen, through the same logic as the windows. Chosen
// when the first parameter begins with "--"; the DOS options are not read then.
//
// Exit codes: 0 something was listed, 1 nothing due or found, 2 a usage error, a
// file that cannot be opened, or output that could not be written.
#pragma once

#include <string>
#include <vector>

#include "batch/batch_output.h"
#include "batch/batch_prompter.h"

namespace batch {

inline constexpr int batchListed = 0;
inline constexpr int batchNothing = 1;
inline constexpr int batchFailed = 2;

// Parameters 1 to N in CP437. Writes to standard output and standard error.
int runBatchMode(const std::vector<std::string>& parameters);
// The same on the given output, with passwords read by readSecret.
int runBatchMode(const std::vector<std::string>& parameters, BatchOutput& output,
                 const SecretReader& readSecret);

}  // namespace batch
