#include "platform/physics/ray_answers.h"

namespace tb {

RayAnswer& RayAnswers::replace(const RayKey& key) {
  RayAnswer& e = entries_[indexOf(key)];
  e = RayAnswer();
  e.used = true;
  e.key = key;
  return e;
}

}  // namespace tb
