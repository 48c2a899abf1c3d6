#include "sharing/challenge_text.h"

#include <algorithm>
#include <cmath>

namespace tb {

std::string challengeText(float distance, std::string_view storeLink) {
  // A run that never left its start point (or a battle's run-up) still brags about 0, not -0.
  const double metres = std::isfinite(distance) ? std::max(0.0, std::ceil(static_cast<double>(distance))) : 0.0;
  return "I can't believe i scored " + std::to_string(static_cast<long long>(metres)) +
         "m in this game!\nPlay Now: " + std::string(storeLink);
}

}  // namespace tb
