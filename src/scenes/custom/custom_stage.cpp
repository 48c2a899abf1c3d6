// The bear's stage: a round pedestal under the sky, the bear on it wearing its items and skin,
// and a tinted glass case over it while a locked skin is shown.
#include "platform/anim/animator.h"
#include "platform/anim/animator_controller.h"
#include "platform/core/world.h"
#include "platform/render/mesh_renderer.h"
#include "profile/profile.h"
#include "profile/profile_keys.h"
#include "scenes/art/art.h"
#include "scenes/common/scene_frame.h"
#include "scenes/custom/custom_parts.h"
#include "scenes/custom/custom_tuning.h"
#include "shop/character_custom.h"
#include "shop/player_equipment.h"

namespace tb::scenes::custom {

namespace {

// Standing ready on the pedestal, with a small hop when the skin changes.
std::shared_ptr<const AnimatorController> customBearController() {
  // A function-local static: the controller is compiled on the first call, and later calls hand
  // out the same shared, read-only one.
  static const auto controller = [] {
    AnimatorController c("CustomBear");
    c.addTrigger("jump");
    AnimatorLayer& base = c.addLayer("Base");
    base.addState({.name = "BearReady", .length = 1.0f}).addState({.name = "JumpSmall", .length = 0.6f, .loop = false});
    base.addTransition({.to = "JumpSmall", .conditions = {AnimatorCondition::trigger("jump")}, .duration = 0.05f});
    // The hop needs no condition to end. It does not loop, and exit time 1.0 lets its whole 0.6
    // length play before the 0.15 blend back to BearReady.
    base.addTransition({.from = "JumpSmall", .to = "BearReady", .exitTime = 1.0f, .duration = 0.15f});
    return compileController(std::move(c));
  }();
  return controller;
}

void pedestal(World& world) {
  GameObject& base = world.createObject("Pedestal");
  base.transform().setPosition({0.0f, -0.35f, 0.0f});
  // With a cylinder one unit high and centred on its origin, the top comes to -0.35 + 0.7 / 2 = 0,
  // the level that kBearOriginHeight lifts the bear from. Change the height and the position
  // together.
  base.addComponent<MeshRenderer>("cylinder", Material::rgb(0.96f, 0.9f, 0.78f)).meshScale = {3.0f, 0.7f, 3.0f};
  GameObject& rim = world.createObject("PedestalRim");
  rim.transform().setPosition({0.0f, -0.02f, 0.0f});
  // Wider than the pedestal (3.1 against 3.0), so the band stands out from its side instead of
  // sharing a surface with it.
  rim.addComponent<MeshRenderer>("cylinder", Material::rgb(0.98f, 0.72f, 0.2f)).meshScale = {3.1f, 0.06f, 3.1f};
  GameObject& floor = world.createObject("Floor");
  floor.transform().setPosition({0.0f, -0.75f, 0.0f});
  floor.addComponent<MeshRenderer>("disc", Material::rgb(0.62f, 0.8f, 0.55f)).meshScale = {40.0f, 1.0f, 40.0f};
}

// A tinted glass case: the bear shows through it, plainly not yours yet.
GameObject& lockCase(World& world) {
  GameObject& glass = world.createObject("LockEffect");
  glass.transform().setPosition({0.0f, 1.2f, 0.0f});
  glass.addComponent<MeshRenderer>("cylinder", Material::solid({0.2f, 0.25f, 0.4f, 0.45f})).meshScale = {2.4f, 2.6f,
                                                                                                         2.4f};
  // Starts hidden; CharacterCustom receives it as LockEffect in buildStage.
  glass.setActive(false);
  return glass;
}

}  // namespace

CharacterCustom& buildStage(World& world) {
  sceneCamera(world, kCameraAt, kCameraLooksAt, kFieldOfView, kSky);
  pedestal(world);
  GameObject& bear = world.createObject("CustomBear");
  bear.setTag("Player");
  bear.transform().setPosition({0.0f, art::kBearOriginHeight, 0.0f});
  auto& animator = bear.addComponent<Animator>(customBearController());
  // The value saved in the profile under bearMaterial picks the skin the model is built with, so
  // the bear appears as the player left it.
  const art::BearModel model = art::buildBearModel(world, bear, Profile::current(world).userInt(suffix::bearMaterial));
  auto& equipment = bear.addComponent<PlayerEquipment>();

  auto& custom = bear.addComponent<CharacterCustom>();
  custom._anim = Ref<Animator>(&animator);
  custom.skinMesh = model.skin;
  custom.plyrEq = Ref<PlayerEquipment>(&equipment);
  // Five parallel lists: index i must mean the same skin in each, so every skin adds one entry to
  // all of them, in the order of art::bearSkins(). The menu fills its own lists from the same
  // source, which keeps skin numbers equal in both scenes.
  for (const art::BearSkin& skin : art::bearSkins()) {
    custom.material.push_back(skin.material);
    custom.typeBear.push_back(skin.name);
    custom.PriceBear.push_back(skin.price);
    custom.skinDescription.push_back(skin.description);
    custom.skinImage.push_back(skin.image);
  }
  custom.LockEffect = lockCase(world).ref();
  return custom;
}

}  // namespace tb::scenes::custom
