#pragma once
// Keeps an object at least some height above a target, and at its own resting place otherwise:
// the name over the menu's sitting bear rises with the bear's head when it stands up to jump,
// instead of disappearing behind it.
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object_ref.h"

namespace tb::scenes {

class KeepAbove : public Behaviour<KeepAbove> {
 public:
  static constexpr std::string_view kTypeName = "KeepAbove";

  Ref<GameObject> target;
  float clearance = 0.3f;  // metres between the target and this object, at the least

  void start() override;
  void lateUpdate() override;

 private:
  Vec3 rest_{0.0f};
};

}  // namespace tb::scenes
