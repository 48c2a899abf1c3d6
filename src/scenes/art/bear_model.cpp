// The bear: bones as empty objects carrying the body-part renderers, a body renderer
// ("Cilindro") that the poser keeps on the waist, the name label, the foot effects and shadows.
#include "platform/fx/particle_system.h"
#include "platform/render/blob_shadow.h"
#include "platform/render/text_label_3d.h"
#include "scenes/art/art.h"
#include "scenes/art/art_parts.h"
#include "scenes/art/bear_poser.h"

namespace tb::art {
namespace {

// Fur parts wear the body's material, so one skin change dresses the whole bear.
GameObject& furPart(World& world, GameObject& bone, const char* name, const char* mesh, MeshRenderer& body,
                    Vec3 position = Vec3(0.0f), Vec3 euler = Vec3(0.0f)) {
  // The part starts with the body's present material; the materialSource link set next ties it to
  // the body's renderer after that.
  GameObject& o = meshPart(world, bone, name, mesh, body.material, position, euler);
  o.getComponent<MeshRenderer>()->materialSource = Ref<MeshRenderer>(&body);
  return o;
}

// The head and the feet carry their fur on the bone itself: every other child of those bones
// is worn equipment, which putting on another item clears away.
void furOnBone(GameObject& bone, const char* mesh, MeshRenderer& body) {
  auto& r = bone.addComponent<MeshRenderer>(mesh, body.material);
  r.materialSource = Ref<MeshRenderer>(&body);
}

// Makes a looping emitter just above and behind its parent, the bear facing +z. With playOnAwake
// off neither kind starts by itself. Fire has its rate ready, while dust emits nothing until a
// rate is set.
ParticleSystem& footEffect(World& world, GameObject& parent, const char* name, bool fire) {
  GameObject& o = emptyPart(world, parent, name, {0.0f, 0.05f, -0.1f});
  auto& p = o.addComponent<ParticleSystem>();
  p.playOnAwake = false;
  p.looping = true;
  p.rateOverTime = fire ? 40.0f : 0.0f;  // the run controller sets the dust rate
  // At 40 per second and 0.35 s of life about 14 fire particles exist at once. Dust, living 0.7 s,
  // would meet the cap of 200 at roughly 285 per second.
  p.startLifetime = fire ? 0.35f : 0.7f;
  p.startSpeed = fire ? 2.5f : 0.9f;
  p.startSize = fire ? 0.18f : 0.4f;
  p.startColor = fire ? Vec4(1.0f, 0.6f, 0.15f, 1.0f) : Vec4(0.86f, 0.78f, 0.64f, 0.75f);
  p.gravityModifier = fire ? -0.15f : -0.04f;
  p.shapeRadius = fire ? 0.12f : 0.2f;
  p.maxParticles = 200;
  return p;
}

GameObject& shadow(World& world, GameObject& parent, const char* name, float radius, float opacity) {
  // Lifted 2 cm so the shadow does not coincide with the ground surface under the feet.
  GameObject& o = emptyPart(world, parent, name, {0.0f, 0.02f, 0.0f});
  auto& s = o.addComponent<BlobShadow>();
  s.radius = radius;
  s.opacity = opacity;
  return o;
}

struct Leg {
  GameObject* foot;
};

// Builds one leg as a chain, each bone placed relative to the one above. side is -1 or 1 and
// mirrors x. The names with their suffix form the paths BearPoser searches for, so renaming a bone
// here means changing its path there. With the spine 0.8 m above the ground, the hip joint sits at
// 0.75, the knee at 0.39 and the foot at 0.09.
Leg leg(World& world, GameObject& spine, MeshRenderer& body, float side, const char* suffix) {
  const std::string s = suffix;
  GameObject& upper = emptyPart(world, spine, "UpperLeg" + s, {side * 0.28f, -0.05f, 0.0f});
  furPart(world, upper, "UpperLegMesh", "bear_upper_leg", body);
  GameObject& lower = emptyPart(world, upper, "LowerLeg" + s, {0.0f, -0.36f, 0.0f});
  furPart(world, lower, "LowerLegMesh", "bear_lower_leg", body);
  GameObject& foot = emptyPart(world, lower, "Foot" + s, {0.0f, -0.3f, 0.02f});
  furOnBone(foot, "bear_foot", body);
  emptyPart(world, foot, "Foot" + s + "_end", {0.0f, 0.0f, 0.25f});
  return {&foot};
}

void arm(World& world, GameObject& chest, MeshRenderer& body, float side, const char* suffix) {
  const std::string s = suffix;
  GameObject& shoulder = emptyPart(world, chest, "Shoulder" + s, {side * 0.45f, 0.1f, 0.02f});
  GameObject& upper = emptyPart(world, shoulder, "UpperArm" + s, {side * 0.08f, 0.0f, 0.0f});
  // This outward tilt of 22 degrees becomes part of the arm's rest rotation, on top of which
  // BearPoser adds the pose angles.
  upper.transform().setLocalEulerAngles({0.0f, 0.0f, side * 22.0f});
  furPart(world, upper, "UpperArmMesh", "bear_upper_arm", body);
  GameObject& hand = emptyPart(world, upper, "Hand" + s, {0.0f, -0.42f, 0.0f});
  furPart(world, hand, "HandMesh", "bear_hand", body);
}

}  // namespace

BearModel buildBearModel(World& world, GameObject& parent, int skinIndex) {
  addMeshes(world);
  BearModel model;
  GameObject& bodyObject = world.createObject("Cilindro", &parent);
  // Works out to -0.25, which is 1 m above the ground and the same height as the waist bone (0.75
  // + 0.05 + 0.2) that the body later follows.
  bodyObject.transform().setLocalPosition({0.0f, 1.0f - kBearOriginHeight, 0.0f});
  // Made before any bone because each fur part takes this renderer's material and keeps a
  // reference to it.
  auto& body = bodyObject.addComponent<MeshRenderer>("bear_body", bearSkinMaterial(skinIndex));
  model.skin = Ref<MeshRenderer>(&body);

  // Lowered by the origin height, so heights below the armature count from the soles of the feet.
  GameObject& armature = emptyPart(world, parent, "Armature", {0.0f, -kBearOriginHeight, 0.0f});
  GameObject& main = emptyPart(world, armature, "Bone.Main");
  GameObject& hips = emptyPart(world, main, "HIps.Control", {0.0f, 0.75f, 0.0f});
  GameObject& spine = emptyPart(world, hips, "Spine", {0.0f, 0.05f, 0.0f});
  GameObject& waist = emptyPart(world, spine, "Waist", {0.0f, 0.2f, 0.0f});
  GameObject& chest = emptyPart(world, waist, "Chest", {0.0f, 0.35f, 0.0f});
  GameObject& neck = emptyPart(world, chest, "Neck", {0.0f, 0.25f, 0.0f});
  // Adding up the chain puts the head bone at 1.7 m, and Head_end at 2.4 m, the bear's full
  // height.
  GameObject& head = emptyPart(world, neck, "Head", {0.0f, 0.1f, 0.0f});
  furOnBone(head, "bear_head", body);
  emptyPart(world, head, "Head_end", {0.0f, 0.7f, 0.0f});
  emptyPart(world, head, "at1", {0.0f, 0.74f, 0.0f});
  emptyPart(world, head, "bubleRip", {0.6f, 0.95f, 0.0f});
  // The engine's right is +x, so the bear's left side is -x.
  arm(world, chest, body, -1.0f, ".L");
  arm(world, chest, body, 1.0f, ".R");
  const Leg left = leg(world, spine, body, -1.0f, ".L");
  const Leg right = leg(world, spine, body, 1.0f, ".R");

  for (const char* side : {".L", ".R"}) {
    // side[1] is the letter after the dot, so ".L" gives x = -0.28, matching the leg's offset.
    // This is only a starting place: BearPoser moves the control onto the foot whenever it applies
    // a pose.
    GameObject& control =
        emptyPart(world, main, std::string("LowerLeg.Control") + side, {side[1] == 'L' ? -0.28f : 0.28f, 0.1f, 0.0f});
    // The child is called dustL on both sides; the parent's suffix tells them apart, so a search
    // by name has to go through the right control.
    ParticleSystem& dust = footEffect(world, control, "dustL", false);
    ParticleSystem& fire = footEffect(world, control, "FireEffect", true);
    (side[1] == 'L' ? model.dustL : model.dustR) = Ref<ParticleSystem>(&dust);
    (side[1] == 'L' ? model.fireL : model.fireR) = Ref<ParticleSystem>(&fire);
  }
  model.shadow1 = Ref<GameObject>(&shadow(world, main, "shadow1", 0.85f, 0.28f));
  model.shadow2 = Ref<GameObject>(&shadow(world, main, "shadow2", 0.5f, 0.22f));

  // Hangs from the parent and not from the head, so it stays 2.75 m above the ground, 0.35 m over
  // Head_end at rest, while the pose moves the bones.
  GameObject& label = emptyPart(world, parent, "PlayerName", {0.0f, 2.75f - kBearOriginHeight, 0.0f});
  auto& text = label.addComponent<TextLabel3D>();
  text.size = 0.38f;
  model.nameLabel = Ref<TextLabel3D>(&text);

  // The poser finds its bones by path and records their rest transforms, so the tree has to be in
  // place before it wakes.
  parent.addComponent<BearPoser>();
  model.armature = Ref<GameObject>(&armature);
  model.head = Ref<GameObject>(&head);
  model.chest = Ref<GameObject>(&chest);
  model.footL = Ref<GameObject>(left.foot);
  model.footR = Ref<GameObject>(right.foot);
  return model;
}

}  // namespace tb::art
