/*
 * Keeps a component's enabled flag, its entry in the world's registry and its onEnable/onDisable
 * pair in step. Shortcuts such as transform() and time() go through owner_, so they need a
 * component already attached to an object. A disable or destruction is reported to the world only
 * while enabledCalled_ is set.
 */
#include "platform/core/component.h"

#include "platform/core/game_object.h"
#include "platform/core/world.h"

namespace tb {

Component::~Component() {
  if (!owner_) return;
  if (enabledCalled_) owner_->world().enabledChanged(*this, false);
  owner_->world().unregisterComponent(*this);
}

Transform& Component::transform() const { return owner_->transform(); }
World& Component::world() const { return owner_->world(); }
const Time& Component::time() const { return owner_->world().time(); }
Random& Component::random() const { return owner_->world().random(); }
Input& Component::input() const { return owner_->world().input(); }
const std::string& Component::name() const { return owner_->name(); }

bool Component::isActiveAndEnabled() const { return enabled_ && !destroyed_ && awoken_ && owner_->activeInHierarchy(); }

void Component::setEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  if (destroyed_) return;
  if (enabled) {
    if (owner_->activeInHierarchy()) world().activateComponent(*this);
  } else if (enabledCalled_) {
    // Cleared before onDisable runs, so a nested setEnabled(false) or a later destruction does not
    // report the disable twice.
    enabledCalled_ = false;
    world().enabledChanged(*this, false);
    onDisable();
  }
}

RoutineId Component::startRoutine(Routine routine) {
  // Like the platform the game was designed on, an inactive object cannot start routines.
  if (destroyed_ || !owner_->activeInHierarchy()) return 0;
  // The weak pointer by itself does not keep the component alive.
  return world().routines().start(std::move(routine), weak_from_this(), time());
}

void Component::stopRoutine(RoutineId id) { world().routines().stop(id); }

void Component::stopAllRoutines() { world().routines().stopAllOf(this); }

}  // namespace tb
