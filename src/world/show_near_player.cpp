/*
 * Switches an animation and a mesh on and off by the bear's distance and reports the meeting as an
 * achievement. awake turns both off, start finds the bear, and update does nothing without it.
 */
#include "world/show_near_player.h"

#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/render/mesh_renderer.h"
#include "platform/services/game_service_ids.h"
#include "platform/services/game_services.h"
#include "profile/profile.h"
#include "profile/profile_keys.h"
#include "world/world_support.h"

namespace tb {

void ShowNearPlayer::awake() {
  if (!anim) anim = Ref<Animator>(getComponent<Animator>());
  if (Animator* a = anim.get()) a->setEnabled(false);
  if (MeshRenderer* s = sprite.get()) s->setEnabled(false);
}

void ShowNearPlayer::start() {
  if (GameObject* bear = world_support::localBear(world())) player = bear->ref();
}

void ShowNearPlayer::update() {
  GameObject* bear = player.get();
  if (!bear) return;
  const float d = glm::length(bear->transform().position() - transform().position());
  Animator* a = anim.get();
  if (d <= triggerDistance) {
    if (a) a->setEnabled(true);
    reportEncounter();
  } else if (a) {
    // Rewound before it is disabled, so the next approach starts from the first frame.
    a->play(animationName, 0, 0.0f);
    a->setEnabled(false);
  }
  // Uses its own fixed range of 10, whatever triggerDistance is.
  if (MeshRenderer* s = sprite.get()) s->setEnabled(d < 10.0f);
}

// Asked every frame near a whale until one answer comes back, success or not.
void ShowNearPlayer::reportEncounter() {
  if (Profile::current(world()).getInt(keys::meetWhale) == 1) return;
  GameServices* services = world_support::signedInServices(world());
  if (!services) return;
  // The callback gets the world instead of this component, which may be gone when the answer
  // arrives.
  World* w = &world();
  services->reportProgress(GameServiceIds::achievement_whale_encounter, 100.0, [w](bool ok) {
    log(ok ? "whale encounter reported" : "whale encounter report failed");
    Profile::current(*w).setInt(keys::meetWhale, 1);
  });
}

}  // namespace tb
