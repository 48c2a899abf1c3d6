// Around the bear: the camera rig and main camera, the speed streaks, the ground, the sun, the
// chasing enemy and the object that holds the ads pacing.
#include "platform/core/layers.h"
#include "platform/core/world.h"
#include "platform/fx/particle_system.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "run/ad_initiator.h"
#include "run/run_controller.h"
#include "run/speed_fog.h"
#include "scenes/art/art.h"
#include "scenes/run/run_parts.h"
#include "scenes/run/run_tuning.h"

namespace tb::scenes::run {

namespace {

// White streaks flying past the camera at speed; the run controller shows, hides and bursts them.
ParticleSystem& buildStreaks(World& world, GameObject& camera) {
  GameObject& o = world.createObject("SpeedLines", &camera);
  o.transform().setLocalPosition({0.0f, 0.0f, 6.0f});
  auto& p = o.addComponent<ParticleSystem>();
  p.rateOverTime = 0.0f;  // only bursts
  p.duration = 0.25f;
  // Long enough and large enough to be seen as streaks flying past at the boost, not specks.
  p.startLifetime = 0.5f;
  p.startSpeed = 18.0f;
  p.startSize = 0.16f;
  p.startColor = {1.0f, 1.0f, 1.0f, 0.9f};
  p.shapeRadius = 4.0f;
  p.maxParticles = 160;
  o.setActive(false);
  return p;
}

}  // namespace

void buildCamera(World& world, RunController& control) {
  GameObject& rig = world.createObject("CameraRig");
  const Vec3 bear = control.transform().position();
  rig.transform().setPosition(bear + kCameraOffset + kCameraPlayerOffset);
  auto& body = rig.addComponent<Rigidbody>();
  body.mass = kCameraRigMass;
  body.drag = kCameraRigDrag;
  body.useGravity = false;

  GameObject& camera = world.createObject("Main Camera", &rig);
  camera.setTag("MainCamera");
  auto& cam = camera.addComponent<Camera>();
  cam.fieldOfView = kCameraFieldOfView;
  cam.isMain = true;
  cam.sightTarget = control.gameObject().ref();
  cam.fogStart = kCalmFog.start;
  cam.fogEnd = kCalmFog.end;
  auto& fog = camera.addComponent<SpeedFog>();
  fog.calmStart = kCalmFog.start;
  fog.calmEnd = kCalmFog.end;
  fog.boostStart = kBoostFog.start;
  fog.boostEnd = kBoostFog.end;
  fog.calmFieldOfView = kCameraFieldOfView;
  fog.boostFieldOfView = kBoostFieldOfView;
  rig.transform().lookAt(bear + Vec3(0.0f, 0.0f, 10.0f));

  control.cameras = rig.ref();
  control.snowParticle = Ref<ParticleSystem>(&buildStreaks(world, camera));
}

void buildSurroundings(World& world, RunController& control) {
  GameObject& ground = world.createObject("Ground");
  ground.setLayer(layers::Ground);
  ground.transform().setPosition({0.0f, -0.5f, kGroundLength * 0.5f - 200.0f});
  auto& box = ground.addComponent<BoxCollider>();
  box.setSize({kGroundWidth, 1.0f, kGroundLength});
  auto& r = ground.addComponent<MeshRenderer>(
      "cube",
      Material::rgb(0.45f, 0.72f, 0.36f).withPattern(MaterialPattern::Checker, {0.41f, 0.67f, 0.33f, 1.0f}, 0.25f));
  r.meshScale = box.size();

  GameObject& sun = world.createObject("Sun");
  sun.transform().setEulerAngles({50.0f, -30.0f, 0.0f});
  sun.addComponent<Light>();

  GameObject& enemy = world.createObject("Enemy");
  enemy.transform().setPosition(control.transform().position() - Vec3(0.0f, 0.0f, 30.0f));
  // The enemy moves at the bear's height; its model stands on the ground below.
  art::buildEnemy(world, enemy).transform().setLocalPosition({0.0f, -RunController::kGroundHeight, 0.0f});
  control.enemy = enemy.ref();

  world.createObject("AdInitiator").addComponent<AdInitiator>();
}

}  // namespace tb::scenes::run
