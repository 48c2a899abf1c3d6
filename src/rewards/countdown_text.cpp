/*
 * Drops the fraction before splitting off the minutes: 125.9 gives 02:05, and 0.4 already reads
 * 00:00.
 */
#include "rewards/countdown_text.h"

#include <cmath>
#include <cstdio>

namespace tb {

std::string minutesSeconds(float seconds) {
  const int whole = seconds > 0.0f ? static_cast<int>(std::floor(seconds)) : 0;
  char text[24];
  std::snprintf(text, sizeof text, "%02d:%02d", whole / 60, whole % 60);
  return text;
}

}  // namespace tb
