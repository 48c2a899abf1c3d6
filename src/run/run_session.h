#pragma once
// The run of the loaded scene as the rest of the game sees it: the run controller of the bear
// this device plays, and every bear in the race (the local one first; bots and remote bears join
// as they are made). The world holds one (World::service<RunSession>); components ask it instead
// of looking for a tag, so a scene with several bears still knows which one is ours.
#include <vector>

#include "platform/core/engine_system.h"
#include "platform/core/object_ref.h"

namespace tb {

class Collider;
class GameObject;
class RunController;
class TouchControl;
class World;

class RunSession : public EngineSystem {
 public:
  // The world's session, or null in a world made without one.
  static RunSession* of(const World& world);

  // The local run controller while its bear is in play (active, not being destroyed), else null.
  RunController* localRunner() const;
  // The same when it is a TouchControl, the form the world's components work with, else null.
  TouchControl* local() const;
  GameObject* localBear() const;
  // The local bear when it owns the collider (the collider's object or an ancestor), else null.
  GameObject* localBearOf(const Collider& collider) const;

  // Every bear in play, the local one first.
  std::vector<GameObject*> runners() const;
  // The bear in play that owns the collider, else null.
  GameObject* runnerOf(const Collider& collider) const;

  // Runners join when they wake and leave when they go. The first local controller to join
  // stays the local one while it lives.
  void joinLocal(RunController& control);
  void join(GameObject& runner);
  void leave(const GameObject& runner);

 private:
  static bool inPlay(const GameObject* bear);

  Ref<RunController> local_;
  std::vector<Ref<GameObject>> others_;
};

// A world's session kept by a component that asks for it every frame: the lookup by type costs
// more than such a component's whole frame. A world's session is provided once, with the world,
// and lives as long as it; until there is one, every call looks again.
class RunSessionLink {
 public:
  RunSession* of(const World& world) {
    if (!session_ || world_ != &world) {
      world_ = &world;
      session_ = RunSession::of(world);
    }
    return session_;
  }

 private:
  const World* world_ = nullptr;
  RunSession* session_ = nullptr;
};

}  // namespace tb
