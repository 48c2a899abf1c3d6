// The ghost of the best run: a translucent copy of the bear with its runner's name, and nothing
// that touches the run (no collider, no controller); and the track bar the two climb.
#include "replay/run_ghost.h"

#include "platform/anim/animator.h"
#include "platform/core/world.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/text_label_3d.h"
#include "replay/ghost_track.h"
#include "scenes/art/art.h"
#include "scenes/common/ui_kit.h"
#include "scenes/run/battle_tuning.h"
#include "scenes/run/bear_animator.h"
#include "scenes/run/run_parts.h"
#include "scenes/run/run_tuning.h"

namespace tb::scenes::run {

namespace {

// The bar up the right edge where a battle shows its own (the two never show at once).
void ghostTrackBar(GameObject& ghost, RunGhost& race, GameObject& canvas) {
  auto& track = ghost.addComponent<GhostTrack>();
  track.ghost = Ref<RunGhost>(&race);
  track.barHeight = kTrackBarHeight;
  GameObject& bar = ui::image(canvas, {.name = "GhostTrackBar",
                                       .at = kTrackBarAt,
                                       .size = {kTrackBarWidth, kTrackBarHeight},
                                       .anchor = {1.0f, 1.0f},
                                       .sprite = "bar",
                                       .colour = kTrackBarColour});
  auto icon = [&](const char* name, float size, Colour colour) -> GameObject& {
    GameObject& i = ui::image(
        bar, {.name = name, .size = Vec2(size), .anchor = {0.5f, 0.0f}, .sprite = "circle", .colour = colour});
    return i;
  };
  // The ghost's icon first, so the bear's is drawn over it when the two meet.
  GameObject& ghostIcon = icon("GhostIcon", 26.0f, kGhostLabelColour);
  track.ghostName = ui::label(ghostIcon, {.name = "Name",
                                          .at = {-90.0f, 0.0f},
                                          .size = {150.0f, 40.0f},
                                          .anchor = {0.5f, 0.5f},
                                          .fontSize = 24,
                                          .alignment = TextAnchor::MiddleRight,
                                          .colour = kGhostLabelColour})
                        .ref();
  track.ghostIcon = ghostIcon.ref();
  track.youIcon = icon("YouIcon", 34.0f, {1.0f, 0.8f, 0.2f, 1.0f}).ref();
  track.bar = ui::hidden(bar);
}

}  // namespace

void buildGhost(World& world) {
  GameObject& ghost = world.createObject("Ghost");
  auto& race = ghost.addComponent<RunGhost>();
  GameObject& model = world.createObject("Model", &ghost);
  race.anim = Ref<Animator>(&model.addComponent<Animator>(bearController()));
  const art::BearModel bear = art::buildBearModel(world, model);
  for (MeshRenderer* r : model.getComponentsInChildren<MeshRenderer>(true)) {
    r->material.color.a = kGhostAlpha;
    r->material.secondColor.a = kGhostAlpha;
  }
  race.model = model.ref();
  if (TextLabel3D* name = bear.nameLabel.get()) {
    name->color = kGhostLabelColour;
    race.label = name->gameObject().ref();
  }
  if (GameObject* canvas = world.find("Canvas")) ghostTrackBar(ghost, race, *canvas);
}

}  // namespace tb::scenes::run
