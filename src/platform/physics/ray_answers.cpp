/*
 * Claims and frees entries in the small sets of remembered ray answers, with the last-use stamp
 * serving as both age and occupancy.
 */
#include "platform/physics/ray_answers.h"

namespace tb {

RayAnswer& RayAnswers::replace(const RayKey& key) {
  Set& set = sets_[setOf(key)];
  std::size_t pick = 0;
  for (std::size_t i = 0; i < kWays; ++i) {
    if (set.lastUsed[i] != 0 && set.keys[i] == key) {
      pick = i;
      break;
    }
    if (set.lastUsed[i] < set.lastUsed[pick]) pick = i;  // a free one (0) before any used one
  }
  set.keys[pick] = key;
  set.lastUsed[pick] = ++clock_;
  set.answers[pick] = RayAnswer();
  return set.answers[pick];
}

void RayAnswers::forget(const RayKey& key) {
  Set& set = sets_[setOf(key)];
  // Zeroing the stamp is enough: the old key stays but no longer matches.
  for (std::size_t i = 0; i < kWays; ++i)
    if (set.lastUsed[i] != 0 && set.keys[i] == key) set.lastUsed[i] = 0;
}

}  // namespace tb
