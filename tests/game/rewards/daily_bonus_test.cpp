/*
 * Checks, from a table of elapsed hours and day indexes, which day of the daily bonus is offered,
 * if any.
 */
#include "rewards/daily_bonus.h"

#include <gtest/gtest.h>

namespace tb {
namespace {

struct DayCase {
  double hours;
  int dayIndex;
  int offered;  // -1: nothing
};

TEST(DailyBonusTest, WhichDayIsOffered) {
  // An offer opens at exactly 24 h and falls back to day 0 from 48 h. Index 9 also gives day 0,
  // while negative hours or a negative index give nothing.
  const DayCase cases[] = {
      {23.9, 3, -1}, {24.0, 3, 3}, {47.9, 3, 3}, {48.0, 3, 0}, {49.0, 5, 0}, {24 * 30, 6, 0},
      {-0.1, 2, -1}, {-48, 2, -1}, {30, -1, -1}, {30, 9, 0},   {30, 6, 6},
  };
  for (const DayCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.hours << " h, day index " << c.dayIndex);
    const auto day = dailyBonus::offeredDay(c.hours * 3600.0, c.dayIndex);
    EXPECT_EQ(day ? *day : -1, c.offered);
  }
}

}  // namespace
}  // namespace tb
