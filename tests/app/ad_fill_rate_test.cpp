// The house ads' fill rate from the settings: a number from 0 to 1, anything else fills every
// request (with a warning) rather than quietly turning the ads off.
#include <gtest/gtest.h>

#include "app/live_services.h"

namespace tb {
namespace {

TEST(AdFillRate, ReadsANumberFromZeroToOneAndFillsEverythingOtherwise) {
  const struct {
    const char* text;
    float rate;
  } cases[] = {{"1", 1.0f},    {"0", 0.0f},    {"0.25", 0.25f}, {".5", 0.5f}, {"1.5", 1.0f},
               {"-0.1", 1.0f}, {"half", 1.0f}, {"0.5x", 1.0f},  {"", 1.0f},   {"nan", 1.0f}};
  for (const auto& c : cases) {
    Settings settings;
    settings.set("ads.fill_rate", c.text);
    EXPECT_FLOAT_EQ(adFillRate(settings), c.rate) << '"' << c.text << '"';
  }
  EXPECT_FLOAT_EQ(adFillRate(Settings()), 1.0f) << "the default fills every request";
}

}  // namespace
}  // namespace tb
