// The main menu's glade: a round meadow, trees and rocks around, and the bear sitting in it.
#include <cmath>

#include "platform/anim/animator.h"
#include "platform/anim/animator_controller.h"
#include "platform/core/world.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/text_label_3d.h"
#include "profile/main_menu_script.h"
#include "profile/player_labels.h"
#include "scenes/art/art.h"
#include "scenes/common/keep_above.h"
#include "scenes/common/scene_frame.h"
#include "scenes/menu/menu_parts.h"
#include "scenes/menu/menu_tuning.h"
#include "shop/player_equipment.h"

namespace tb::scenes::menu {

namespace {

// Sitting, and a small hop when the skin changes.
std::shared_ptr<const AnimatorController> menuBearController() {
  // Compiled once, on the first call; building the menu again reuses the same controller.
  static const auto controller = [] {
    AnimatorController c("MenuBear");
    c.addTrigger("jump").addBool("Sit");
    AnimatorLayer& base = c.addLayer("Base");
    base.addState({.name = "Idle"})
        .addState({.name = "BearSit", .length = 1.0f})
        .addState({.name = "JumpSmall", .length = 0.6f, .loop = false});
    base.addTransition({.to = "JumpSmall", .conditions = {AnimatorCondition::trigger("jump")}, .duration = 0.05f});
    // The hop returns to BearSit whatever Sit holds. Only Idle waits for that flag, so the bear
    // first sits down when Sit becomes true and ends each later hop seated.
    base.addTransition({.from = "JumpSmall", .to = "BearSit", .exitTime = 1.0f, .duration = 0.15f});
    base.addTransition({.from = "Idle", .to = "BearSit", .conditions = {AnimatorCondition::isTrue("Sit")}});
    return compileController(std::move(c));
  }();
  return controller;
}

void glade(World& world) {
  GameObject& meadow = world.createObject("Meadow");
  auto& ground = meadow.addComponent<MeshRenderer>("disc", Material::rgb(0.47f, 0.76f, 0.38f));
  // The mesh scale is a diameter, so the radius is doubled; the y scale stays 1 because the disc
  // is flat.
  ground.meshScale = Vec3(kGladeRadius * 2.0f, 1.0f, kGladeRadius * 2.0f);
  GameObject& far = world.createObject("Hills");
  far.transform().setPosition({0.0f, -0.05f, -18.0f});
  // A sphere stretched wide and squashed low, its centre just under the ground, so that only the
  // upper half shows as a long rise behind the glade.
  auto& hills = far.addComponent<MeshRenderer>("sphere", Material::rgb(0.4f, 0.68f, 0.34f));
  hills.meshScale = {70.0f, 8.0f, 24.0f};

  // Around the back half of the glade, so nothing stands between the camera and the bear.
  const struct {
    float angle, distance;
    art::TreeKind kind;
  } trees[] = {{150.0f, 5.5f, art::TreeKind::Pine},  {120.0f, 6.2f, art::TreeKind::Round},
               {200.0f, 5.8f, art::TreeKind::Round}, {235.0f, 6.5f, art::TreeKind::Pine},
               {95.0f, 8.5f, art::TreeKind::Pine},   {265.0f, 8.8f, art::TreeKind::Round},
               {175.0f, 9.5f, art::TreeKind::Pine}};
  for (const auto& t : trees) {
    GameObject& spot = world.createObject("Tree");
    // Angles are degrees from the +z axis towards +x, so sine gives x and cosine gives z. The
    // first tree, 150 degrees at 5.5, lands near x 2.75, z -4.76. Angles between 90 and 270 give a
    // negative z, the back half; keep new trees in that range.
    const float a = t.angle * 3.14159265f / 180.0f;
    spot.transform().setPosition({t.distance * std::sin(a), 0.0f, t.distance * std::cos(a)});
    art::buildTree(world, spot, t.kind);
  }
  const Vec3 rocks[] = {{-2.6f, 0.0f, -1.2f}, {2.9f, 0.0f, -0.6f}};
  for (int i = 0; i < 2; ++i) {
    GameObject& spot = world.createObject("Rock");
    spot.transform().setPosition(rocks[i]);
    spot.transform().setLocalScale(Vec3(0.7f));
    art::buildRock(world, spot, i);
  }
  const Vec3 flowers[] = {{-1.6f, 0.0f, 1.6f}, {1.8f, 0.0f, 1.2f}, {-3.2f, 0.0f, 0.8f}, {3.4f, 0.0f, 1.9f}};
  for (const Vec3& at : flowers) {
    GameObject& spot = world.createObject("Flowers");
    spot.transform().setPosition(at);
    art::buildFlowers(world, spot);
  }
}

}  // namespace

void buildDiorama(World& world, MainMenuScript& menu) {
  sceneCamera(world, kCameraAt, kCameraLooksAt, kFieldOfView, kSky);
  glade(world);

  GameObject& bear = world.createObject("MenuBear");
  bear.setTag("Player");
  bear.transform().setPosition({0.0f, art::kBearOriginHeight, 0.0f});
  bear.transform().setEulerAngles({0.0f, kBearTurn, 0.0f});
  auto& animator = bear.addComponent<Animator>(menuBearController());
  // No skin number is passed here, unlike on the customisation stage. The menu gets the skin mesh
  // and the materials below, which is what it needs to change the skin itself.
  const art::BearModel model = art::buildBearModel(world, bear);
  bear.addComponent<PlayerEquipment>();
  // The model may come without a name label, and then the bear simply has no name over it. The
  // position set here takes the ground height less the bear's origin height, as the label is
  // placed relative to the bear.
  if (TextLabel3D* label = model.nameLabel.get()) {
    label->gameObject().addComponent<getUsername>();
    label->transform().setLocalPosition({0.0f, kSittingNameHeight - art::kBearOriginHeight, 0.0f});
    auto& lift = label->gameObject().addComponent<KeepAbove>();
    // The target is the tip of the head, so the label is measured from the head as it is posed,
    // not from the standing model. A model without a head leaves the target unset.
    if (GameObject* head = model.head.get()) lift.target = Ref<GameObject>(head->find("Head_end"));
    lift.clearance = kNameOverHead;
  }

  menu.bear = Ref<Animator>(&animator);
  menu.bearObject = bear.ref();
  menu.skinMesh = model.skin;
  // Parallel lists again: material i and name i belong to one skin, so both must grow together and
  // keep the order of art::bearSkins().
  for (const art::BearSkin& skin : art::bearSkins()) {
    menu.material.push_back(skin.material);
    menu.skinNames.push_back(skin.name);
  }
}

}  // namespace tb::scenes::menu
