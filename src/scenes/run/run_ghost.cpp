// The ghost of the best run: a translucent copy of the bear with its runner's name, and nothing
// that touches the run (no collider, no controller).
#include "replay/run_ghost.h"

#include "platform/anim/animator.h"
#include "platform/core/world.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/text_label_3d.h"
#include "scenes/art/art.h"
#include "scenes/run/bear_animator.h"
#include "scenes/run/run_parts.h"
#include "scenes/run/run_tuning.h"

namespace tb::scenes::run {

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
}

}  // namespace tb::scenes::run
