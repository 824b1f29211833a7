// The state file's text read back as written, damaged texts, and the usage errors of
// --remind.
#include "reminders/reminder_state.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "batch/batch_run.h"
#include "platform/cp437.h"

namespace reminders {
namespace {

TEST(ReminderStateTest, ItsTextReadsBackAndOldEntriesArePruned) {
  ReminderState state;
  // The entries go in out of key order, but the text lists them by ascending key, as 16 lower-case
  // hexadecimal digits. The key of all ones must sort last, which fails if keys are compared as
  // signed numbers.
  state.enter(0x0123456789abcdefULL, 1773136500, ReminderOutcome::given);
  state.enter(7, -86400, ReminderOutcome::skipped);
  state.enter(0xffffffffffffffffULL, 1773100800, ReminderOutcome::given);
  const std::string text = state.text();
  EXPECT_EQ(text,
            "molvenda-remind 1\n"
            "0000000000000007 -86400 s\n"
            "0123456789abcdef 1773136500 g\n"
            "ffffffffffffffff 1773100800 g\n");
  ReminderState back;
  EXPECT_TRUE(back.read(text));
  EXPECT_EQ(back, state);
  back.prune(1773100800 + 3 * secondsPerDay);
  EXPECT_EQ(back.size(), 2u);  // the one of 1969 is gone; 1773100800 is just three days old
  // The limit is strict: an entry goes once it is more than three days old. One second later
  // 1773100800 is dropped, while 1773136500, which is 35700 seconds younger, stays.
  back.prune(1773100800 + 3 * secondsPerDay + 1);
  EXPECT_EQ(back.size(), 1u);
}

TEST(ReminderStateTest, DamagedTextsAreNoticedAndKeepOnlyTheirSoundLines) {
  const std::string sound = "0123456789abcdef 1773136500 g\n";
  struct Case {
    std::string text;
    std::size_t kept;
  };
  // A wrong or unfinished first line makes the whole text worthless, so nothing is kept. After a
  // good first line a bad entry costs only itself: upper-case digits, a short key, an unknown
  // letter, a trailing blank, a time too large for 64 bits or a missing line end. Either way read
  // returns false, and that holds for the empty text too.
  for (const Case& c : std::vector<Case>{
           {"", 0},
           {"molvenda-remind 2\n" + sound, 0},
           {"molvenda-remind 1", 0},  // no line end
           {"molvenda-remind 1\n" + sound + "0123456789ABCDEF 1 g\n", 1},
           {"molvenda-remind 1\n" + sound + "123 1 g\n", 1},
           {"molvenda-remind 1\n" + sound + "0000000000000001 x g\n", 1},
           {"molvenda-remind 1\n" + sound + "0000000000000001 1 q\n", 1},
           {"molvenda-remind 1\n" + sound + "0000000000000001 1 g \n", 1},
           {"molvenda-remind 1\n" + sound + "0000000000000001 99999999999999999999 g\n", 1},
           {"molvenda-remind 1\n" + sound + "0000000000000001 1 g", 1},  // cut off
       }) {
    ReminderState state;
    EXPECT_FALSE(state.read(c.text)) << c.text;
    EXPECT_EQ(state.size(), c.kept) << c.text;
  }
}

TEST(RemindCommandTest, UsageErrorsSayWhatIsWrongAndEndWithTwo) {
  struct Case {
    std::vector<std::string> parameters;
    std::string err;
  };
  // The message names the option alone when its value is missing, and option and value together
  // when the value cannot be used, as with the empty item after the comma in "10,". A missing
  // calendar name is charged to --remind itself.
  for (const Case& c : std::vector<Case>{
           {{"--remind"}, "Ungültiger Parameter! (--remind)\n"},
           {{"--remind", "--once"}, "Ungültiger Parameter! (--remind)\n"},
           {{"--remind", "PRIVAT", "--lead"}, "Ungültiger Parameter! (--lead)\n"},
           {{"--remind", "PRIVAT", "--lead", "10,x"}, "Ungültiger Parameter! (--lead 10,x)\n"},
           {{"--remind", "PRIVAT", "--lead", "10,"}, "Ungültiger Parameter! (--lead 10,)\n"},
           {{"--remind", "PRIVAT", "--lead", "123456"}, "Ungültiger Parameter! (--lead 123456)\n"},
           {{"--remind", "PRIVAT", "--command"}, "Ungültiger Parameter! (--command)\n"},
           // The program forgotten: the next option is no program (it would run for ever
           // instead of once).
           {{"--remind", "PRIVAT", "--command", "--once"}, "Ungültiger Parameter! (--command)\n"},
           {{"--remind", "PRIVAT", "--command", "--lead", "5"}, "Ungültiger Parameter! (--command)\n"},
           {{"--remind", "PRIVAT", "--preview", "3"}, "Ungültiger Parameter! (--preview)\n"},
       }) {
    std::vector<std::string> cp437;
    // Parameters are handed over in code page 437, while the error text comes back in UTF-8 and is
    // compared directly.
    for (const std::string& p : c.parameters) cp437.push_back(platform::utf8ToCp437(p));
    const batch::testing::BatchRun r = batch::testing::runBatchInMemory(cp437);
    EXPECT_EQ(r.code, 2) << c.parameters.back();
    EXPECT_EQ(r.err, c.err + "Aufruf: molvenda --help\n") << c.parameters.back();
  }
}

}  // namespace
}  // namespace reminders
