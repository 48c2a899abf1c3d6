/*
 * Tracks the bears of a race through Refs and checks at each question whether they are in play. A
 * bear that is switched off therefore drops out of the answers without leaving, and is back once
 * active again. Joining and leaving change the stored Refs; the lookups by collider walk up the
 * object's parents.
 */
#include "run/run_session.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "run/touch_control.h"

namespace tb {

RunSession* RunSession::of(const World& world) { return world.service<RunSession>(); }

bool RunSession::inPlay(const GameObject* bear) { return bear && !bear->isDestroyed() && bear->activeInHierarchy(); }

RunController* RunSession::localRunner() const {
  RunController* control = local_.live();
  return control && inPlay(&control->gameObject()) ? control : nullptr;
}

// The cast gives null both for no local runner and for a controller of another type.
TouchControl* RunSession::local() const { return dynamic_cast<TouchControl*>(localRunner()); }

GameObject* RunSession::localBear() const {
  RunController* control = localRunner();
  return control ? &control->gameObject() : nullptr;
}

GameObject* RunSession::localBearOf(const Collider& collider) const {
  GameObject* bear = localBear();
  if (!bear) return nullptr;
  for (GameObject* o = &collider.gameObject(); o; o = o->parent())
    if (o == bear) return bear;
  return nullptr;
}

std::vector<GameObject*> RunSession::runners() const {
  std::vector<GameObject*> all;
  if (GameObject* bear = localBear()) all.push_back(bear);
  for (const Ref<GameObject>& other : others_)
    if (GameObject* o = other.get(); inPlay(o)) all.push_back(o);
  return all;
}

// Walks upwards from the collider, so with nested objects the nearest runner wins.
GameObject* RunSession::runnerOf(const Collider& collider) const {
  const std::vector<GameObject*> all = runners();
  for (GameObject* o = &collider.gameObject(); o; o = o->parent())
    if (std::find(all.begin(), all.end(), o) != all.end()) return o;
  return nullptr;
}

void RunSession::joinLocal(RunController& control) {
  // Tests whether the controller lives, not whether its bear is in play, so a switched-off bear
  // keeps its place.
  if (local_.live()) return;
  local_ = Ref<RunController>(&control);
}

void RunSession::join(GameObject& runner) {
  // Dead Refs are dropped here, which keeps the list from growing as bears come and go.
  std::erase_if(others_, [](const Ref<GameObject>& o) { return !o; });
  for (const Ref<GameObject>& o : others_)
    if (o.get() == &runner) return;
  others_.push_back(runner.ref());
}

void RunSession::leave(const GameObject& runner) {
  if (RunController* control = local_.get(); control && &control->gameObject() == &runner) local_.reset();
  std::erase_if(others_, [&](const Ref<GameObject>& o) { return !o || o.get() == &runner; });
}

}  // namespace tb
