#pragma once
// The battle's templates, made once with the run scene.
#include <vector>

#include "platform/core/object_ref.h"

namespace tb {
class GameObject;
class TouchControl;
class World;
}  // namespace tb

namespace tb::scenes::run {

struct BattleTemplates {
  Ref<GameObject> avatar, bot, itemButton;
  std::vector<Ref<GameObject>> networked;  // every template the rooms service may create
};

BattleTemplates buildBattleTemplates(World& world, const TouchControl& control);

}  // namespace tb::scenes::run
