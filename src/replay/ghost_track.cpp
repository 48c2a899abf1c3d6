/*
 * Each frame turns the distances of the local runner and the ghost into shares of one common
 * height and moves the two icons to them. It reads RunGhost and the session without changing
 * either, and hides the bar whenever there is nothing to compare.
 */
#include "replay/ghost_track.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/ui/rect_transform.h"
#include "replay/run_ghost.h"
#include "run/run_session.h"
#include "run/touch_control.h"
#include "run/widgets.h"

namespace tb {

namespace {

void placeAt(GameObject* icon, float height) {
  if (!icon) return;
  if (auto* rect = icon->getComponent<RectTransform>()) rect->anchoredPosition = Vec2(0.0f, height);
}

}  // namespace

void GhostTrack::reflect(Reflector<GhostTrack>& r) {
  r.field("youShare", &GhostTrack::youShare).field("ghostShare", &GhostTrack::ghostShare);
  r.reference("ghost", &GhostTrack::ghost).reference("bar", &GhostTrack::bar);
}

GhostTrack::Shares GhostTrack::sharesFor(float youDistance, float ghostDistance, float ghostGoal) {
  const float you = std::max(youDistance, 0.0f);
  const float them = std::clamp(ghostDistance, 0.0f, std::max(ghostGoal, 0.0f));
  // Past the ghost's end the bear holds the top and the ghost sinks back under it.
  const float top = std::max({ghostGoal, you, them});
  // With nothing run and no goal the division would be by zero, so both icons stay at the foot.
  if (top <= 0.0f) return {};
  return {you / top, them / top};
}

void GhostTrack::update() {
  const RunGhost* race = ghost.live();
  const RunSession* session = RunSession::of(world());
  const TouchControl* runner = session ? session->local() : nullptr;
  const bool on = race && race->racing && runner && !runner->inBattleState();
  if (GameObject* b = bar.get(); b && b->activeSelf() != on) b->setActive(on);
  if (!on) return;
  const Shares shares = sharesFor(runner->distance, race->ghostDistance, race->ghostGoal);
  youShare = shares.you;
  ghostShare = shares.ghost;
  placeAt(youIcon.get(), barHeight * youShare);
  placeAt(ghostIcon.get(), barHeight * ghostShare);
  if (GameObject* name = ghostName.get(); name && widgets::textOf(name->ref()) != race->ghostName)
    widgets::setText(name->ref(), race->ghostName);
}

}  // namespace tb
