/*
 * Checks the clock arithmetic under the time grid: stepping a time by minutes, measuring a
 * distance, and placing a time on a grid with its neighbours. Results are compared through
 * timeText, so a failure prints readable times.
 */
#include <gtest/gtest.h>

#include "appointments/grid_time.h"

namespace appointments {
namespace {

struct StepCase {
  GridTime from;
  int minutes;
  GridTime to;
  // Days crossed by the step: 1 forward, -1 back, 0 within the day.
  int carry;
};

class AddMinutes : public ::testing::TestWithParam<StepCase> {};

TEST_P(AddMinutes, StepsWithDayCarry) {
  GridTime t = GetParam().from;
  EXPECT_EQ(addMinutes(t, GetParam().minutes), GetParam().carry);
  EXPECT_EQ(timeText(t), timeText(GetParam().to));
}

// Hour 24 still belongs to the day, so the wrap comes after 25 hours: 24:30 plus 30 gives 00:00
// with carry 1, and 00:15 minus 30 is -15 minutes, which comes out as 24:45 with carry -1.
INSTANTIATE_TEST_SUITE_P(Cases, AddMinutes,
                         ::testing::Values(StepCase{{8, 0}, 30, {8, 30}, 0}, StepCase{{8, 45}, 30, {9, 15}, 0},
                                           StepCase{{9, 15}, -30, {8, 45}, 0}, StepCase{{9, 0}, -61, {7, 59}, 0},
                                           StepCase{{23, 30}, 30, {24, 0}, 0},   // the end of the day
                                           StepCase{{24, 30}, 30, {0, 0}, 1},    // beyond hour 24
                                           StepCase{{0, 15}, -30, {24, 45}, -1}, // back from hour 0
                                           StepCase{{12, 0}, 180, {15, 0}, 0}, StepCase{{12, 0}, 0, {12, 0}, 0}));

TEST(GridTimeTest, MinutesBetweenEitherOrder) {
  EXPECT_EQ(minutesBetween({10, 0}, {10, 30}), 30);
  EXPECT_EQ(minutesBetween({10, 30}, {10, 0}), 30);
  EXPECT_EQ(minutesBetween({8, 50}, {17, 5}), 495);
}

struct PositionCase {
  GridTime t;
  GridPlace place;
  GridTime earlier, later;
};

class GridPositionOf : public ::testing::TestWithParam<PositionCase> {};

TEST_P(GridPositionOf, EightToSixEveryHalfHour) {
  GridPosition p = gridPosition(GetParam().t, {8, 0}, {18, 0}, 30);
  EXPECT_EQ(p.place, GetParam().place);
  EXPECT_EQ(timeText(p.earlier), timeText(GetParam().earlier));
  EXPECT_EQ(timeText(p.later), timeText(GetParam().later));
}

// A time outside the grid gets the nearer end as both neighbours, and a time on the grid gets
// itself twice. Only a time between two points gets two different ones, as 08:40 gets 08:30 and
// 09:00.
INSTANTIATE_TEST_SUITE_P(Cases, GridPositionOf,
                         ::testing::Values(PositionCase{{7, 45}, GridPlace::tooEarly, {8, 0}, {8, 0}},
                                           PositionCase{{18, 10}, GridPlace::tooLate, {18, 0}, {18, 0}},
                                           PositionCase{{8, 40}, GridPlace::between, {8, 30}, {9, 0}},
                                           PositionCase{{8, 0}, GridPlace::onGrid, {8, 0}, {8, 0}},
                                           PositionCase{{17, 30}, GridPlace::onGrid, {17, 30}, {17, 30}},
                                           PositionCase{{18, 0}, GridPlace::onGrid, {18, 0}, {18, 0}},
                                           PositionCase{{17, 59}, GridPlace::between, {17, 30}, {18, 0}}));

TEST(GridTimeTest, StepThatMissesTheEndStillTerminates) {
  // 08:00 + n * 45 never meets 23:50; the walk ends at the day's end.
  GridPosition p = gridPosition({23, 50}, {8, 0}, {23, 50}, 45);
  // 23:45 is 08:00 plus 21 steps and the next step would be 24:30, so 23:50 counts as between
  // although it is the grid's own end.
  EXPECT_EQ(p.place, GridPlace::between);
  EXPECT_EQ(timeText(p.earlier), "23:45");
}

}  // namespace
}  // namespace appointments
