// The bear of the run scene: model, animator, sounds, collider, the children the run controller
// reaches by name, and the run controller itself.
#include "platform/anim/animator.h"
#include "platform/core/layers.h"
#include "platform/core/world.h"
#include "platform/fx/audio_source.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/text_label_3d.h"
#include "run/touch_control.h"
#include "run/touch_control2.h"
#include "scenes/art/art.h"
#include "scenes/run/bear_animator.h"
#include "scenes/run/run_parts.h"
#include "scenes/run/run_tuning.h"
#include "shop/player_equipment.h"

namespace tb::scenes::run {

namespace {

// The potion's aura: a faint sphere around the bear while a potion is held.
void buildShockWave(World& world, GameObject& bear) {
  GameObject& aura = world.createObject("ShockWave", &bear);
  Material glow = Material::solid({0.45f, 0.85f, 1.0f, 0.25f});
  glow.emissive = Vec3(0.2f, 0.4f, 0.5f);
  auto& r = aura.addComponent<MeshRenderer>("sphere", glow);
  r.meshScale = Vec3(2.6f);
  aura.setActive(false);
}

// The speech balloon of a stumble in the first metres.
GameObject& buildBalloon(World& world, GameObject& bear) {
  GameObject& balloon = world.createObject("chatBaloon", &bear);
  balloon.transform().setLocalPosition({0.0f, 2.4f, 0.0f});
  auto& label = balloon.addComponent<TextLabel3D>();
  label.text = "Oops!";
  label.background = Vec4(1.0f, 1.0f, 1.0f, 0.9f);
  label.color = Vec4(0.1f, 0.1f, 0.12f, 1.0f);
  balloon.setActive(false);
  return balloon;
}

}  // namespace

RunController& buildBear(World& world, RunControllerForm form) {
  GameObject& bear = world.createObject("Bear");
  bear.setTag("Player");
  bear.setLayer(layerFromName("Player"));
  bear.transform().setPosition({0.0f, RunController::kGroundHeight, kPlainStartPoint});

  auto& animator = bear.addComponent<Animator>(bearController());
  auto& audio = bear.addComponent<AudioSource>();
  audio.playOnAwake = false;
  // Moved by its transform; the body lets trigger volumes of the track see it.
  bear.addComponent<Rigidbody>().isKinematic = true;
  auto& box = bear.addComponent<BoxCollider>();
  box.setCenter({0.0f, 0.0f, 0.0f});
  box.setSize({1.2f, 2.4f, 1.0f});

  const art::BearModel model = art::buildBearModel(world, bear);
  bear.addComponent<PlayerEquipment>();  // the hat and bag the player wears
  GameObject& camerax = world.createObject("Camerax", &bear);
  camerax.transform().setLocalPosition({0.0f, 1.0f, 4.0f});
  camerax.setActive(false);
  buildShockWave(world, bear);
  RunController& c = form == RunControllerForm::Touches
                         ? static_cast<RunController&>(bear.addComponent<TouchControl2>())
                         : static_cast<RunController&>(bear.addComponent<TouchControl>());
  if (form == RunControllerForm::Taps) c.chatBaloon = buildBalloon(world, bear).ref();  // for the stumble
  c.anim = Ref<Animator>(&animator);
  c.audioSource = Ref<AudioSource>(&audio);
  c.runLeftParticle = model.dustL;
  c.runRightParticle = model.dustR;
  c.FireLeftParticle = model.fireL;
  c.FireRightParticle = model.fireR;
  c.ShadowTransform = model.shadow1;
  c.JumpSpeed = kJumpSpeed;
  c.Gravity = kGravity;
  c.EnemySpawnMinMax = {kEnemySpawnMin, kEnemySpawnMax};
  c.offset = kCameraOffset;
  c.offsetCamPlayer = kCameraPlayerOffset;
  c.skinRenderer = model.skin;
  c.material = art::bearSkinMaterials();
  return c;
}

}  // namespace tb::scenes::run
