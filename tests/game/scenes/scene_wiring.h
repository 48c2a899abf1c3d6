#pragma once
// The wiring check of a built scene: every reference its components register (the ones scene
// data sets) must point at something, unless the scene's test names it with the reason.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/world.h"

namespace tb::testing {

// "Canvas/TouchLeft TapArea.control" for an empty reference, "... SpawnBonus.SpawnObject[1]"
// for an empty entry of a list, "... SpawnBonus.SpawnObject (empty list)" for a list with none.
// Walks the scene's objects, inactive ones too, and every template they reach by reference.
inline std::vector<std::string> emptyReferences(const World& world) {
  std::vector<std::string> empty;
  std::set<const GameObject*> seen;
  std::vector<const GameObject*> pending;
  world.forEachObject([&](GameObject& o) { pending.push_back(&o); }, true);
  while (!pending.empty()) {
    const GameObject* o = pending.back();
    pending.pop_back();
    if (!seen.insert(o).second) continue;
    for (const auto& child : o->children()) pending.push_back(child.get());
    for (const auto& c : o->components()) {
      const TypeInfo& type = c->typeInfo();
      for (const ReferenceInfo& ref : type.references) {
        const std::string where = o->path() + " " + type.name + "." + ref.name;
        const std::vector<ReferenceSlot> slots = ref.slots(*c);
        if (ref.isList && slots.empty()) empty.push_back(where + " (empty list)");
        for (std::size_t i = 0; i < slots.size(); ++i) {
          if (!slots[i].set) empty.push_back(ref.isList ? where + "[" + std::to_string(i) + "]" : where);
          // A template is outside the scene's hierarchy: walk the whole of it.
          if (const GameObject* target = slots[i].target; target && target->isTemplate()) {
            while (target->parent()) target = target->parent();
            pending.push_back(target);
          }
        }
      }
    }
  }
  return empty;
}

// Fails on every empty reference the scene's test did not name, and on every named one that is
// wired after all (so the list of reasons never goes stale).
inline void expectWired(const World& world, const std::map<std::string, std::string>& emptyOnPurpose) {
  std::set<std::string> found;
  for (const std::string& where : emptyReferences(world)) {
    found.insert(where);
    EXPECT_TRUE(emptyOnPurpose.count(where)) << "reference left empty: " << where;
  }
  for (const auto& [where, reason] : emptyOnPurpose)
    EXPECT_TRUE(found.count(where)) << "listed as empty on purpose (" << reason << ") but wired: " << where;
}

}  // namespace tb::testing
