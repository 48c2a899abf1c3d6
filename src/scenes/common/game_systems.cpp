/*
 * Adds the shared systems to a world and publishes the camera shaker and the run session, so that
 * other code can look them up by type.
 */
#include "scenes/common/game_systems.h"

#include "platform/core/resources.h"
#include "platform/core/world.h"
#include "platform/fx/camera_shaker.h"
#include "platform/physics/physics_system.h"
#include "platform/services/camera_shake.h"
#include "platform/ui/event_system.h"
#include "platform/ui/immediate_gui.h"
#include "run/run_session.h"

namespace tb::scenes {

void addGameSystems(World& world) {
  world.addSystem<PhysicsSystem>();
  world.addSystem<EventSystem>(world);
  world.addSystem<ImmediateGui>(world);
  world.addSystem<Resources>();
  // The shaker is published under CameraShake, so code that asks for a shake need not know
  // CameraShaker.
  world.provide<CameraShake>(&world.addSystem<CameraShaker>(world));
  world.provide<RunSession>(&world.addSystem<RunSession>());  // the bears of the loaded run
}

}  // namespace tb::scenes
