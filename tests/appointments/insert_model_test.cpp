// Many batch insertions with random priorities, move permissions and times, every
// question answered "Übergehen": the grid must stay sound whatever moved.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "appointments/insert_appointment.h"
#include "appointments_fixture.h"
#include "platform/cp437.h"

namespace appointments {
namespace {

using testing_support::day;

// Answers every choice with its "Ü~b~ergehen" entry.
class SkippingPrompter : public common::ScriptedPrompter {
 public:
  int choose(std::string_view title, std::string_view text, const std::vector<std::string>& entries) override {
    for (std::size_t i = 0; i < entries.size(); ++i)
      if (entries[i] == std::string("Ü~b~ergehen"_cp)) answer(static_cast<int>(i));
    ++asked;
    return ScriptedPrompter::choose(title, text, entries);
  }
  int asked = 0;
};

struct ModelCase {
  const char* what;
  bool changeDayFirst;
  bool shiftLater;
  unsigned seed;
};

class InsertModel : public testing_support::AppointmentsTest, public ::testing::WithParamInterface<ModelCase> {};

TEST_P(InsertModel, GridStaysSound) {
  const ModelCase& c = GetParam();
  storage::FileSettings s = grid(8, 0, 12, 0, 30);  // nine points a day
  s.changeDayFirst = c.changeDayFirst ? 1 : 0;
  s.shiftLater = c.shiftLater ? 1 : 0;
  openFile(s);
  SkippingPrompter skipper;
  common::ScopedPrompter skipping(skipper);

  std::mt19937 rng(c.seed);
  const calendar::DayNumber first = day(1, 3, 1993);
  std::map<std::string, calendar::DayNumber> placedOn;  // text -> the day asked for
  int placed = 0;
  for (int i = 0; i < 400; ++i) {
    calendar::DayNumber d = first + static_cast<int>(rng() % 7);
    int slot = static_cast<int>(rng() % 9);
    std::string text = "T" + std::to_string(i);
    Appointment a = make(d, 8 + slot / 2, (slot % 2) * 30, text, static_cast<int>(rng() % 4), rng() % 4 != 0);
    int r = insertAppointment(a, a.record.key, false);
    ASSERT_TRUE(r == insertPlaced || r == insertSkipped) << "insertion " << i << " gave " << r;
    if (r == insertPlaced) {
      ++placed;
      placedOn[text] = d;
    }
  }
  EXPECT_GT(skipper.asked, 0) << "the days never filled up";

  // Walk the index: every entry on the grid, no point taken twice, every placed
  // appointment there exactly once, and without day changes on the day asked for.
  std::set<std::string> keys;
  std::set<std::string> texts;
  ASSERT_TRUE(storage::ensureFilesOpen(*file));
  std::string key = storage::AppointmentKey::dayStart(0).indexKey();
  std::int32_t ref = 0;
  int entries = 0;
  for (storage::searchKey(file->index, ref, key); storage::resultOk; storage::nextKey(file->index, ref, key)) {
    ++entries;
    storage::AppointmentRecord r;
    ASSERT_TRUE(storage::readAppointment(*file, ref, r));
    EXPECT_EQ(r.key.indexKey(), key);
    EXPECT_TRUE(keys.insert(key).second) << "two appointments at " << testing_support::keyText(r.key);
    EXPECT_EQ(gridPosition({r.key.hour, r.key.minute}, s).place, GridPlace::onGrid) << r.text;
    EXPECT_TRUE(texts.insert(r.text).second) << r.text << " twice";
    if (!c.changeDayFirst) {
      EXPECT_EQ(r.key.day, placedOn[r.text]) << r.text << " changed its day";
    }
  }
  EXPECT_EQ(entries, placed);
  EXPECT_EQ(texts.size(), placedOn.size());
  EXPECT_EQ(storage::fileLength(file->data) - 1, placed);  // no stray records
}

INSTANTIATE_TEST_SUITE_P(Cases, InsertModel,
                         ::testing::Values(ModelCase{"within the day, later", false, true, 1},
                                           ModelCase{"within the day, earlier", false, false, 2},
                                           ModelCase{"changing days, later", true, true, 3},
                                           ModelCase{"changing days, earlier", true, false, 4}));

}  // namespace
}  // namespace appointments
