// The wildlife: standing and crossing animals, the penguin, whales beside the water, points of
// interest, wanderers and water splashes.
#include "platform/anim/animator.h"
#include "platform/anim/animator_controller.h"
#include "platform/core/world.h"
#include "platform/fx/audio_source.h"
#include "platform/fx/particle_system.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/text_label_3d.h"
#include "scenes/art/art.h"
#include "scenes/world/world_parts.h"
#include "scenes/world/world_sounds.h"
#include "scenes/world/world_tuning.h"
#include "world/enemy_crossing.h"
#include "world/look_at_me.h"
#include "world/look_at_player.h"
#include "world/move_aroun.h"
#include "world/show_near_player.h"
#include "world/wake_near_bear.h"
#include "world/water_splash.h"

namespace tb::scenes::world {

namespace {

constexpr float kRed[4] = {0.8f, 0.1f, 0.1f, 1.0f};

// One looping state, for creatures whose animation only changes speed or restarts.
std::shared_ptr<const AnimatorController> loopController(const char* name, const char* state, float length) {
  AnimatorController c(name);
  c.addLayer("Base").addState({.name = state, .length = length, .loop = true});
  return compileController(std::move(c));
}

TextLabel3D& label3d(World& world, GameObject& parent, const char* name, const char* text, Vec3 at, float size) {
  GameObject& o = world.createObject(name, &parent);
  o.transform().setLocalPosition(at);
  auto& l = o.addComponent<TextLabel3D>();
  l.text = text;
  l.size = size;
  return l;
}

// An animal with a contact volume, standing at the bear's height, tagged "Obstacle" so the
// obstacle spawner puts up jump prompts when it is in the way.
enemyCrossing& animal(World& world, GameObject& root, art::AnimalKind kind, const Ref<GameObject>& blood) {
  root.setTag("Obstacle");
  art::buildAnimal(world, root, kind).transform().setLocalPosition({0.0f, -kCreatureHeight, 0.0f});
  auto& box = root.addComponent<BoxCollider>();
  box.setTrigger(true);
  box.setCenter({0.0f, kAnimalContactHeight * 0.5f - kCreatureHeight, 0.0f});
  box.setSize({1.4f, kAnimalContactHeight, 1.8f});
  auto& c = root.addComponent<enemyCrossing>();
  c.Colider = Ref<BoxCollider>(&box);
  c.HitEffectBlood = blood;
  c.HitEffect1 = worldClip("knock");
  c.HitEffect2 = worldClip("knock thud");
  return c;
}

Ref<GameObject> standing(World& world, const char* name, art::AnimalKind kind, const Ref<GameObject>& blood) {
  GameObject& t = world.createTemplate(name);
  enemyCrossing& c = animal(world, t, kind, blood);
  TextLabel3D& alert = label3d(world, t, "Alert", "!", {0.0f, 1.6f, 0.0f}, 0.9f);
  alert.color = {1.0f, 0.3f, 0.2f, 1.0f};
  c.Alert = Ref<GameObject>(&alert.gameObject());
  return t.ref();
}

Ref<GameObject> penguin(World& world) {
  GameObject& t = world.createTemplate("Penguin");
  t.setTag("Catch");
  art::buildPenguin(world, t).transform().setLocalPosition({0.0f, -kCreatureHeight, 0.0f});
  // It waits beside the track on a little cloud of its own, 2.75 m up, and leaps down from it:
  // without gravity it cannot fall through a stretch of track not laid yet. Every move it makes
  // is its own (the leap, the run), so the body is kinematic: a dynamic one caught on the edge of
  // the next tile at some joins and stopped dead for the rest of the chase.
  auto& body = t.addComponent<Rigidbody>();
  body.isKinematic = true;
  body.useGravity = false;
  body.constraints = RigidbodyConstraints::FreezeRotation;
  Material puff = Material::solid({1.0f, 1.0f, 1.0f, 0.9f});
  puff.unlit = true;
  GameObject& cloud = world.createObject("Cloud", &t);
  cloud.transform().setLocalPosition({0.0f, -kCreatureHeight - 0.2f, 0.0f});
  cloud.addComponent<MeshRenderer>("cloud", puff).meshScale = {1.6f, 0.6f, 1.6f};
  auto& box = t.addComponent<BoxCollider>();
  box.setCenter({0.0f, -0.75f, 0.0f});
  box.setSize({0.8f, 1.0f, 0.8f});
  t.addComponent<Animator>(loopController("Penguin", "Waddle", 0.5f));
  auto& voice = t.addComponent<AudioSource>();
  voice.clip = worldClip("penguin");
  voice.loop = true;

  GameObject& rain = world.createObject("coinrain", &t);
  rain.transform().setLocalPosition({0.0f, 0.5f, 0.0f});
  auto& coins = rain.addComponent<ParticleSystem>();
  coins.rateOverTime = 12.0f;
  coins.startLifetime = 1.0f;
  coins.startSpeed = 2.0f;
  coins.startSize = 0.2f;
  coins.startColor = {1.0f, 0.85f, 0.2f, 1.0f};
  coins.gravityModifier = 0.5f;
  GameObject& holder = world.createObject("GameObject", &t);
  TextLabel3D& balloon = label3d(world, holder, "chatBaloon", "Catch me!", {0.0f, 0.9f, 0.0f}, 0.45f);
  balloon.background = {1.0f, 1.0f, 1.0f, 0.92f};
  balloon.color = {0.1f, 0.1f, 0.12f, 1.0f};
  label3d(world, holder, "at1", "?", {0.0f, 0.6f, 0.0f}, 0.7f);
  return t.ref();
}

}  // namespace

Ref<GameObject> buildHitEffect(World& world) { return burstTemplate(world, "AnimalHit", 30, 0.8f, kRed); }

Wildlife buildWildlife(World& world, const Ref<GameObject>& hitEffect) {
  Wildlife w;
  w.standingAnimal = standing(world, "Boar", art::AnimalKind::Boar, hitEffect);
  w.standingAnimalFar = standing(world, "Moose", art::AnimalKind::Moose, hitEffect);
  w.penguin = penguin(world);
  return w;
}

void addCrossingAnimal(World& world, GameObject& tile, int kind, float side, const Ref<GameObject>& hitEffect) {
  GameObject& root = world.createObject("CrossingAnimal", &tile);
  root.transform().setLocalPosition({side * kCrossingStartX, kCreatureHeight, 4.0f});
  // Facing across the lane, towards the other side.
  root.transform().setLocalEulerAngles({0.0f, side < 0.0f ? 90.0f : -90.0f, 0.0f});
  animal(world, root, static_cast<art::AnimalKind>(kind), hitEffect).isWalking = true;
  // The path ahead of it counts as an obstacle too, so the spawner puts up jump prompts while the
  // animal is still on its way to the lane rather than when it is already in the bear's face.
  GameObject& sight = world.createObject("Sight", &root);
  sight.setTag("Obstacle");
  auto& path = sight.addComponent<BoxCollider>();
  path.setTrigger(true);
  path.setCenter({0.0f, -0.35f, kCrossingStartX});
  path.setSize({1.0f, 1.8f, 2.0f * kCrossingStartX});
  // It sets off only once the bear is near: the tile is laid long before the bear gets there.
  root.setActive(false);
  auto& wake = tile.addComponent<WakeNearBear>();
  wake.sleeper = root.ref();
  wake.distance = kCrossingWakeDistance;
}

void addWanderer(World& world, GameObject& tile, int kind, float x, float z) {
  GameObject& root = world.createObject("Wanderer", &tile);
  root.transform().setLocalPosition({x, kWandererLift, z});
  GameObject& model = art::buildAnimal(world, root, static_cast<art::AnimalKind>(kind));
  model.transform().setLocalPosition({0.0f, -kWandererLift, 0.0f});
  model.transform().setLocalScale(Vec3(0.8f));
  root.addComponent<LookAtPlayer>();
  root.addComponent<MoveAroun>();
}

void addWhale(World& world, GameObject& tile, float x, float z) {
  GameObject& root = world.createObject("Whale", &tile);
  root.transform().setLocalPosition({x, -0.6f, z});
  root.transform().setLocalEulerAngles({0.0f, -90.0f, 0.0f});
  art::buildWhale(world, root);
  auto& whale = root.addComponent<ShowNearPlayer>();
  whale.anim = Ref<Animator>(&root.addComponent<Animator>(loopController("Whale", "whaleAnim", 3.0f)));
  // Its spout only shows up close.
  GameObject& spout = world.createObject("Spout", &root);
  spout.transform().setLocalPosition({0.0f, 2.6f, 0.0f});
  auto& water = spout.addComponent<MeshRenderer>("sphere", Material::solid({0.85f, 0.93f, 1.0f, 0.6f}));
  water.meshScale = {0.6f, 1.6f, 0.6f};
  whale.sprite = Ref<MeshRenderer>(&water);
}

void addSplash(World& world, GameObject& tile, float z) {
  GameObject& root = world.createObject("Splash", &tile);
  root.transform().setLocalPosition({0.0f, 0.03f, z});
  auto& puddle = root.addComponent<MeshRenderer>("disc", Material::solid({0.35f, 0.6f, 0.9f, 0.85f}));
  puddle.meshScale = {3.0f, 1.0f, 2.0f};
  auto& drops = root.addComponent<ParticleSystem>();
  drops.playOnAwake = false;
  drops.looping = false;
  drops.duration = 0.8f;
  drops.rateOverTime = 0.0f;
  drops.bursts = {{0.0f, 40}};
  drops.startLifetime = 0.8f;
  drops.startSpeed = 4.0f;
  drops.startSize = 0.15f;
  drops.startColor = {0.7f, 0.85f, 1.0f, 0.9f};
  drops.gravityModifier = 1.0f;
  auto& sound = root.addComponent<AudioSource>();
  sound.playOnAwake = false;
  sound.clip = worldClip("splash");
  auto& splash = root.addComponent<WaterSplash>();
  splash.particles = Ref<ParticleSystem>(&drops);
  splash.sound = Ref<AudioSource>(&sound);
}

// A hot-air balloon above the track: the camera turns to it as the bear runs up below it.
void addPointOfInterest(World& world, GameObject& tile, float x, float z) {
  GameObject& root = world.createObject("Balloon", &tile);
  root.transform().setLocalPosition({x, kBalloonHeight, z});
  Material envelope =
      Material::rgb(0.95f, 0.35f, 0.3f).withPattern(MaterialPattern::Stripes, {1.0f, 0.9f, 0.3f, 1.0f}, 1.5f);
  root.addComponent<MeshRenderer>("sphere", envelope).meshScale = {4.0f, 4.6f, 4.0f};
  GameObject& basket = world.createObject("Basket", &root);
  basket.transform().setLocalPosition({0.0f, -3.3f, 0.0f});
  basket.addComponent<MeshRenderer>("cube", Material::rgb(0.55f, 0.38f, 0.2f)).meshScale = Vec3(0.9f);
  root.addComponent<lookAtMe>();
}

Ref<GameObject> burstTemplate(World& world, const std::string& name, int count, float lifetime,
                              const float (&rgba)[4]) {
  GameObject& t = world.createTemplate(name);
  auto& p = t.addComponent<ParticleSystem>();
  p.looping = false;
  p.duration = lifetime;
  p.rateOverTime = 0.0f;
  p.bursts = {{0.0f, count}};
  p.startLifetime = lifetime;
  p.startSpeed = 3.0f;
  p.startSize = 0.25f;
  p.startColor = {rgba[0], rgba[1], rgba[2], rgba[3]};
  p.gravityModifier = 0.5f;
  p.shapeRadius = 0.4f;
  return t.ref();
}

}  // namespace tb::scenes::world
