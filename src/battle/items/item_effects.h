#pragma once
// What the items share: an effect copied under an object for a while, hiding an object's meshes
// while its explosion plays, the runner a collider belongs to, the hit's vibration.
#include <string_view>

#include "platform/core/object_ref.h"

namespace tb {

class Collider;
class GameObject;
class World;

namespace item_effects {

// A copy of the effect template under `parent`, removed after `lifetime` seconds.
void burst(World& world, const Ref<GameObject>& effect, GameObject& parent, float lifetime);
// Switches off every mesh renderer of the object and its children (or only the first one).
void hideMeshes(GameObject& object, bool firstOnly = false);
// The local bear when it owns the collider, else null.
GameObject* localBear(const World& world, const Collider& collider);
// The bear in play that owns the collider when it carries the tag, else null.
GameObject* runnerTagged(const World& world, const Collider& collider, std::string_view tag);

// The device's default vibration.
void vibrate(const World& world);

}  // namespace item_effects

}  // namespace tb
