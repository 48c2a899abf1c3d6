#pragma once
// obstaclesGenerator: a one-shot placer. On its first frame it puts one random obstacle 5 m ahead
// of the bear; nothing empties its list, so it never places another.
#include <string_view>
#include <vector>

#include "platform/core/component.h"

namespace tb {

class TouchControl;

class obstaclesGenerator : public Behaviour<obstaclesGenerator> {
 public:
  static constexpr std::string_view kTypeName = "obstaclesGenerator";
  static void reflect(Reflector<obstaclesGenerator>& r) {
    r.field("triggerDistance", &obstaclesGenerator::triggerDistance)
        .reference("objectToSpawn", &obstaclesGenerator::objectToSpawn)
        .property("placed", [](const obstaclesGenerator& g) { return static_cast<int>(g.spawnContainer.size()); });
  }

  std::vector<Ref<GameObject>> objectToSpawn;  // scene data
  std::vector<Ref<GameObject>> spawnContainer;
  float triggerDistance = 5.0f;
  Ref<TouchControl> plyr;
  Ref<GameObject> touchButton;  // carried

  void update() override;
};

}  // namespace tb
