// The tutorial bear and what stands around it: the camera rig, a patch of meadow with a few
// trees, the sun, and the bear's sounds and effects.
#include "platform/anim/animator.h"
#include "platform/core/world.h"
#include "platform/fx/audio_clip.h"
#include "platform/fx/audio_source.h"
#include "platform/fx/particle_system.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "scenes/art/art.h"
#include "scenes/common/burst_effect.h"
#include "scenes/run/bear_animator.h"
#include "scenes/tutorial/tutorial_parts.h"
#include "scenes/tutorial/tutorial_tuning.h"
#include "tutorial/tutorial_script.h"

namespace tb::scenes::tutorial {

namespace {

// The library is filled on the first call and then shared, so building the scene again reuses the
// same clips. It lives until the program ends and thus outlasts any one scene.
const AudioLibrary& clips() {
  static const AudioLibrary library = [] {
    AudioLibrary l;
    // These names must match the ones buildBear looks up, and the front end picks the sounds by
    // them too.
    l.add("footstep", kStepClip);
    l.add("crack", kShortClip);
    l.add("typing", kTypeClip);
    l.add("win", kLongClip);
    l.add("hurt", kShortClip);
    return l;
  }();
  return library;
}

// The fall's burst, copied onto the bear.
Ref<GameObject> explosion(World& world) {
  // The same numbers as the run's explosion, so a fall looks alike in both scenes; change them
  // together.
  return burstTemplate(world, "ExplosionEffect", {kExplosionCount, 1.0f, 6.0f, 0.5f, {1.0f, 0.55f, 0.15f, 1.0f}, 0.3f});
}

// Confetti on either side of the bear for the celebration.
Ref<ParticleSystem> confetti(World& world, GameObject& bear, const char* name, float x, Vec4 colour) {
  // As a child of the bear the emitter moves with it. With the bear at y = 1.25, the local height
  // of 2 puts the confetti at 3.25.
  GameObject& o = world.createObject(name, &bear);
  o.transform().setLocalPosition({x, 2.0f, 0.0f});
  ParticleSystem& p =
      setUpBurst(o.addComponent<ParticleSystem>(), {kCelebrationCount, 1.6f, 5.0f, 0.22f, colour, 0.6f});
  p.playOnAwake = false;  // the celebration plays it
  return Ref<ParticleSystem>(&p);
}

}  // namespace

// Comes before the other builders, because they take the script returned here and fill in its
// remaining references.
TutorialScript& buildBear(World& world) {
  GameObject& bear = world.createObject("TutorialBear");
  bear.setTag("Player");
  bear.transform().setPosition(kBearPosition);
  auto& animator = bear.addComponent<Animator>(run::bearController());
  auto& audio = bear.addComponent<AudioSource>();
  // The source is there for the script's sounds; nothing should play by itself when the scene
  // starts.
  audio.playOnAwake = false;
  const art::BearModel model = art::buildBearModel(world, bear);

  auto& s = bear.addComponent<TutorialScript>();
  s.anim = Ref<Animator>(&animator);
  s.audioSource = Ref<AudioSource>(&audio);
  // Dust and fire come from emitters that the model builder made, so the model has to be built
  // before the script is wired.
  s.runLeftParticle = model.dustL;
  s.runRightParticle = model.dustR;
  s.FireLeftParticle = model.fireL;
  s.FireRightParticle = model.fireR;
  const AudioLibrary& l = clips();
  s.impact = l.find("footstep");
  s.CrackSound = l.find("crack");
  s.TypeSound = l.find("typing");
  s.winSound = l.find("win");
  s.die = l.find("hurt");
  s.ExplosionEffect = explosion(world);
  // Equal distances to the left and right keep the two bursts symmetrical around the bear.
  s.sp1 = confetti(world, bear, "sp1", -1.6f, {1.0f, 0.8f, 0.2f, 1.0f});
  s.sp2 = confetti(world, bear, "sp2", 1.6f, {0.4f, 0.8f, 1.0f, 1.0f});
  // The same offsets that buildSurroundings places the rig with, so the script and the starting
  // view agree.
  s.offset = kCameraOffset;
  s.offsetCamPlayer = kCameraPlayerOffset;
  return s;
}

// Takes the bear's position from the script's own object, so the rig follows a change of
// kBearPosition without further edits.
void buildSurroundings(World& world, TutorialScript& script) {
  const Vec3 bear = script.transform().position();
  GameObject& rig = world.createObject("CameraRig");
  // With the present values this is (0, 1.25, 0) + (0, 2.2, -7.5), which puts the rig at (0, 3.45,
  // -7.5).
  rig.transform().setPosition(bear + kCameraOffset + kCameraPlayerOffset);
  // Aiming at a point 10 m past the bear drops 2.2 m over 17.5 m, about 7 degrees. The camera's
  // own tilt of 6 makes it about 13 in all.
  rig.transform().lookAt(bear + Vec3(0.0f, 0.0f, 10.0f));
  GameObject& camera = world.createObject("Main Camera", &rig);
  camera.setTag("MainCamera");
  camera.transform().setLocalEulerAngles({kCameraTilt, 0.0f, 0.0f});
  auto& cam = camera.addComponent<Camera>();
  cam.fieldOfView = kCameraFieldOfView;
  cam.isMain = true;
  // The script is given the rig, not the camera, so moving the rig leaves the camera's local tilt
  // alone.
  script.cameras = rig.ref();

  GameObject& ground = world.createObject("Ground");
  // For a cube of unit size the top face lies at y = 0. The centre is at z = 60 - 30 = 30, so the
  // meadow runs from -30 to 90 and begins well behind the camera.
  ground.transform().setPosition({0.0f, -0.5f, kGroundLength * 0.5f - 30.0f});
  auto& r = ground.addComponent<MeshRenderer>(
      "cube",
      Material::rgb(0.45f, 0.72f, 0.36f).withPattern(MaterialPattern::Checker, {0.41f, 0.67f, 0.33f, 1.0f}, 0.25f));
  r.meshScale = {kGroundWidth, 1.0f, kGroundLength};

  // A few trees and bushes either side, so the meadow reads as a place and the steps as steps.
  const struct {
    Vec3 at;
    bool tree;
  } props[] = {{{-6.0f, 0.0f, 8.0f}, true},  {{7.0f, 0.0f, 12.0f}, true},  {{-9.0f, 0.0f, 20.0f}, true},
               {{10.0f, 0.0f, 24.0f}, true}, {{-4.0f, 0.0f, 3.0f}, false}, {{4.5f, 0.0f, 5.0f}, false}};
  // Counts trees and bushes together. The four trees come first and alternate pine, round, pine,
  // round; the bushes get variants 4 and 5. Reordering the list changes these looks.
  int variant = 0;
  for (const auto& p : props) {
    GameObject& spot = world.createObject(p.tree ? "Tree" : "Bush");
    spot.transform().setPosition(p.at);
    if (p.tree)
      art::buildTree(world, spot, variant % 2 == 0 ? art::TreeKind::Pine : art::TreeKind::Round);
    else
      art::buildBush(world, spot, variant);
    ++variant;
  }

  GameObject& sun = world.createObject("Sun");
  // Tilted 50 degrees down and turned 30 to the side, so the light falls at a slant.
  sun.transform().setEulerAngles({50.0f, -30.0f, 0.0f});
  sun.addComponent<Light>();
}

}  // namespace tb::scenes::tutorial
