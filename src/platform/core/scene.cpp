/*
 * Registers scenes in a list that both lookups scan from the front: the first match wins, no match
 * gives null, and a later add may invalidate returned pointers.
 */
#include "platform/core/scene.h"

namespace tb {

void SceneRegistry::add(int buildIndex, std::string name, SceneBuilder build) {
  scenes_.push_back(SceneInfo{buildIndex, std::move(name), std::move(build)});
}

const SceneInfo* SceneRegistry::byIndex(int buildIndex) const {
  for (const auto& s : scenes_)
    if (s.buildIndex == buildIndex) return &s;
  return nullptr;
}

const SceneInfo* SceneRegistry::byName(const std::string& name) const {
  for (const auto& s : scenes_)
    if (s.name == name) return &s;
  return nullptr;
}

}  // namespace tb
