/*
 * Helpers shared by the items, with no state of their own. The collider lookups go through the run
 * session and give null when the scene has none, so a caller tests one pointer for every kind of
 * miss.
 */
#include "battle/items/item_effects.h"

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/render/mesh_renderer.h"
#include "platform/services/vibration_service.h"
#include "run/run_session.h"

namespace tb::item_effects {

void burst(World& world, const Ref<GameObject>& effect, GameObject& parent, float lifetime) {
  const GameObject* original = effect.get();
  // An effect that is not set is skipped, so callers need not check it first.
  if (!original) return;
  GameObject& copy =
      world.instantiate(*original, parent.transform().position(), parent.transform().rotation(), &parent);
  world.destroy(copy, lifetime);
}

void hideMeshes(GameObject& object, bool firstOnly) {
  for (MeshRenderer* r : object.getComponentsInChildren<MeshRenderer>(true)) {
    r->setEnabled(false);
    if (firstOnly) return;
  }
}

GameObject* localBear(const World& world, const Collider& collider) {
  const RunSession* session = RunSession::of(world);
  return session ? session->localBearOf(collider) : nullptr;
}

GameObject* runnerTagged(const World& world, const Collider& collider, std::string_view tag) {
  const RunSession* session = RunSession::of(world);
  GameObject* runner = session ? session->runnerOf(collider) : nullptr;
  // A collider that belongs to no runner and a runner with another tag give the same null.
  return runner && runner->compareTag(tag) ? runner : nullptr;
}

void vibrate(const World& world) {
  if (auto* v = world.service<VibrationService>()) v->vibrateDefault();
}

}  // namespace tb::item_effects
