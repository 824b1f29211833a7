// The batch mode run inside the test process, its output and error output caught in
// memory, and the dates the batch tests write.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "batch/batch_mode.h"
#include "batch/batch_output.h"
#include "calendar/gregorian_calendar.h"

namespace batch::testing {

using Strings = std::vector<std::string>;

inline calendar::DayNumber day(int d, int m, int y) {
  static const calendar::GregorianCalendar g;
  return g.dateToDayNumber(d, m, y);
}

struct BatchRun {
  int code = -1;
  std::string out;  // as written (UTF-8 or CP437)
  std::string err;
  Strings lines() const {
    Strings l;
    std::size_t start = 0;
    while (start < out.size()) {
      std::size_t end = out.find('\n', start);
      if (end == std::string::npos) end = out.size();
      l.push_back(out.substr(start, end - start));
      start = end + 1;
    }
    return l;
  }
};

// Parameters in CP437.
inline BatchRun runBatchInMemory(const Strings& parameters, bool utf8 = true, const SecretReader& readSecret = {}) {
  char* outBuf = nullptr;
  char* errBuf = nullptr;
  std::size_t outLen = 0, errLen = 0;
  std::FILE* out = ::open_memstream(&outBuf, &outLen);
  std::FILE* err = ::open_memstream(&errBuf, &errLen);
  BatchRun r;
  {
    BatchOutput output(out, err, utf8);
    r.code = runBatchMode(parameters, output, readSecret);
  }
  std::fclose(out);
  std::fclose(err);
  r.out.assign(outBuf, outLen);
  r.err.assign(errBuf, errLen);
  std::free(outBuf);
  std::free(errBuf);
  return r;
}

}  // namespace batch::testing
