#include "platform/physics/ray_answers.h"

namespace tb {

RayAnswer& RayAnswers::replace(const RayKey& key) {
  RayAnswer* set = &entries_[setOf(key) * kWays];
  RayAnswer* pick = set;
  for (std::size_t i = 0; i < kWays; ++i) {
    RayAnswer& e = set[i];
    if (e.used && e.key == key) {
      pick = &e;
      break;
    }
    if (!e.used) {
      if (pick->used) pick = &e;
    } else if (pick->used && e.lastUsed < pick->lastUsed) {
      pick = &e;
    }
  }
  *pick = RayAnswer();
  pick->used = true;
  pick->lastUsed = ++clock_;
  pick->key = key;
  return *pick;
}

}  // namespace tb
