// The bear as the game reaches it: its bone paths on a template, copies that keep their own
// skin, and the poser turning animator states into poses.
#include <gtest/gtest.h>

#include "platform/anim/animator.h"
#include "platform/core/presentation.h"
#include "platform/core/world.h"
#include "platform/fx/particle_system.h"
#include "platform/render/blob_shadow.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/text_label_3d.h"
#include "scenes/art/art.h"
#include "scenes/art/bear_poser.h"

namespace tb::test {
namespace {

// Checks the bear from its bone tree up to its movement: the paths and components on a template,
// the skin of each copy, the mapping from state names to poses, and the poser that applies those
// poses to the bones. The poser tests change the Animator, step the world, and only then read
// currentPose() or the bones, because the pose follows during a step. No test adds a BearPoser
// itself; it is expected to be there once the model is built.
TEST(BearModel, TemplateHasEveryBonePathTheGameUses) {
  World world;
  GameObject& bear = world.createTemplate("Bear");
  art::buildBearModel(world, bear);
  // Spelling is part of what is checked: HIps, bubleRip and a dustL under both the L and the R
  // control are the names looked up, so tidying one in the model fails here.
  const char* paths[] = {
      "Armature/Bone.Main/HIps.Control/Spine/Waist/Chest/Neck/Head",
      "Armature/Bone.Main/HIps.Control/Spine/Waist/Chest/Neck/Head/Head_end",
      "Armature/Bone.Main/HIps.Control/Spine/Waist/Chest/Neck/Head/at1",
      "Armature/Bone.Main/HIps.Control/Spine/Waist/Chest/Neck/Head/bubleRip",
      "Armature/Bone.Main/HIps.Control/Spine/Waist/Chest/Shoulder.L",
      "Armature/Bone.Main/HIps.Control/Spine/Waist/Chest/Shoulder.R",
      "Armature/Bone.Main/HIps.Control/Spine/Waist/Chest/Neck",
      "Armature/Bone.Main/HIps.Control/Spine/UpperLeg.L/LowerLeg.L/Foot.L/Foot.L_end",
      "Armature/Bone.Main/HIps.Control/Spine/UpperLeg.R/LowerLeg.R/Foot.R/Foot.R_end",
      "Armature/Bone.Main/LowerLeg.Control.L/dustL",
      "Armature/Bone.Main/LowerLeg.Control.R/dustL",
      "Armature/Bone.Main/LowerLeg.Control.L/FireEffect",
      "Armature/Bone.Main/LowerLeg.Control.R/FireEffect",
      "Armature/Bone.Main/shadow1",
      "Armature/Bone.Main/shadow2",
      "Cilindro",
      "PlayerName",
  };
  for (const char* path : paths) EXPECT_NE(bear.find(path), nullptr) << path;
  // A path that resolves is not enough; these objects must also carry the component that goes with
  // them.
  EXPECT_NE(bear.find("Cilindro")->getComponent<MeshRenderer>(), nullptr);
  EXPECT_NE(bear.find("PlayerName")->getComponent<TextLabel3D>(), nullptr);
  EXPECT_NE(bear.find("Armature/Bone.Main/LowerLeg.Control.R/dustL")->getComponent<ParticleSystem>(), nullptr);
  EXPECT_NE(bear.find("Armature/Bone.Main/shadow2")->getComponent<BlobShadow>(), nullptr);
  // Templates stay invisible to finds: the bear's parts are not found in the scene.
  EXPECT_EQ(world.findByName("Cilindro"), nullptr);
}

TEST(BearModel, CopiesWearTheirOwnSkin) {
  World world;
  GameObject& bear = world.createTemplate("Bear");
  art::BearModel model = art::buildBearModel(world, bear, 0);
  GameObject& copy = world.instantiate(bear);
  auto* copyBody = copy.find("Cilindro")->getComponent<MeshRenderer>();
  // Only the copy's body is given skin 3. Its head has to find that through the copy's own body; a
  // link still pointing at the template's body would give skin 0.
  copyBody->material = art::bearSkinMaterial(3);
  auto* copyHead =
      copy.find("Armature/Bone.Main/HIps.Control/Spine/Waist/Chest/Neck/Head")->getComponent<MeshRenderer>();
  EXPECT_EQ(copyHead->effectiveMaterial(), art::bearSkinMaterial(3)) << "the copy's parts follow the copy's body";
  auto* templateHead =
      bear.find("Armature/Bone.Main/HIps.Control/Spine/Waist/Chest/Neck/Head")->getComponent<MeshRenderer>();
  EXPECT_EQ(templateHead->effectiveMaterial(), model.skin->material);
  EXPECT_EQ(templateHead->effectiveMaterial(), art::bearSkinMaterial(0));
}

TEST(BearModel, SkinsAreIndexAlignedAndPolarComesFirst) {
  ASSERT_FALSE(art::bearSkins().empty());
  EXPECT_EQ(art::bearSkins().front().name, "Polar");
  // An index outside the list, below or above, falls back to skin 0 instead of reading past the
  // end.
  EXPECT_EQ(art::bearSkinMaterial(-1), art::bearSkinMaterial(0));
  EXPECT_EQ(art::bearSkinMaterial(1000), art::bearSkinMaterial(0));
}

TEST(BearPoses, StateNamesMapToPoses) {
  // Names need not match a pose word for word: RunFast still runs and jumpbg still jumps. An empty
  // name and an unknown one such as Wave both give Idle.
  const std::pair<const char*, art::BearPose> cases[] = {
      {"WalkSlowL", art::BearPose::StepLeft},
      {"WalkSlowR", art::BearPose::StepRight},
      {"break", art::BearPose::Brake},
      {"Run", art::BearPose::Run},
      {"Fall", art::BearPose::Fall},
      {"DiePose", art::BearPose::Lie},
      {"getup", art::BearPose::GetUp},
      {"BearSit", art::BearPose::Sit},
      {"BearReady", art::BearPose::Ready},
      {"JumpSmall", art::BearPose::Jump},
      {"Idle", art::BearPose::Idle},
      {"Tired", art::BearPose::Tired},
      {"jumpbg", art::BearPose::Jump},
      {"RunFast", art::BearPose::Run},
      {"", art::BearPose::Idle},
      {"Wave", art::BearPose::Idle},
  };
  for (const auto& [name, pose] : cases) EXPECT_EQ(art::poseForState(name), pose) << name;
}

// A bear object with the model and an animator whose states the poser knows.
struct PosedBear {
  // Declared before the world so that it is destroyed after it: the world is handed a pointer to
  // this member and does not own it.
  Presentation presentation;
  World world;
  GameObject* bear = nullptr;
  Animator* animator = nullptr;

  explicit PosedBear(bool shown = true) {
    presentation.shown = shown;
    world.provide<Presentation>(&presentation);
    AnimatorController c("Bear");
    c.addTrigger("Left").addTrigger("Right").addBool("Die");
    AnimatorLayer& base = c.addLayer("Base");
    base.addState({.name = "Idle"});
    // At 60 steps a second this state lasts 30 frames, so 15 frames after the trigger the leg is
    // in mid-swing.
    base.addState({.name = "WalkSlowL", .length = 0.5f, .loop = false});
    // Lasts 60 frames and does not loop, so the bear stays down when a test runs longer than that.
    base.addState({.name = "Fall", .length = 1.0f, .loop = false});
    // The empty `from` names no source state; the tests rely on Left and Die taking the bear out
    // of Idle.
    base.addTransition(
        {.from = "", .to = "WalkSlowL", .conditions = {AnimatorCondition::trigger("Left")}, .duration = 0.0f});
    base.addTransition({.from = "", .to = "Fall", .conditions = {AnimatorCondition::isTrue("Die")}, .duration = 0.0f});
    // This layer has index 1 and the next one index 2, after Base at 0. Both start at weight 0, so
    // they leave the pose alone until a test raises their weight.
    c.addLayer("Tired", 0.0f).addState({.name = "Tired"});
    c.addLayer("Jump", 0.0f).addState({.name = "JumpSmall"});
    bear = &world.createObject("Bear");
    animator = &bear->addComponent<Animator>(compileController(std::move(c)));
    art::buildBearModel(world, *bear, 1);
  }
  // The path starts below HIps.Control and must exist, because the result of find() is
  // dereferenced unchecked.
  GameObject& bone(const char* path) { return *bear->find(std::string("Armature/Bone.Main/HIps.Control/") + path); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) world.step(1.0f / 60.0f);
  }
};

TEST(BearPoser, StepLeftSwingsTheLeftLegForward) {
  PosedBear b;
  b.frames(2);
  GameObject& leg = b.bone("Spine/UpperLeg.L");
  // Taken as a copy before the trigger, since the same bone is about to move.
  const Vec3 restKnee = leg.find("LowerLeg.L")->transform().position();
  b.animator->setTrigger("Left");
  b.frames(15);  // half way through the step
  EXPECT_EQ(b.bear->getComponent<BearPoser>()->currentPose(), art::BearPose::StepLeft);
  const Vec3 knee = leg.find("LowerLeg.L")->transform().position();
  EXPECT_GT(knee.z, restKnee.z + 0.1f) << "the knee comes forward (+z)";
}

TEST(BearPoser, FallLaysTheBearDownAndLayersBlendIn) {
  PosedBear b;
  b.frames(2);
  const float headUp = b.bone("Spine/Waist/Chest/Neck/Head").transform().position().y;
  b.animator->setBool("Die", true);
  b.frames(70);
  EXPECT_EQ(b.bear->getComponent<BearPoser>()->currentPose(), art::BearPose::Fall);
  EXPECT_LT(b.bone("Spine/Waist/Chest/Neck/Head").transform().position().y, headUp - 0.8f);

  // Die is cleared before Idle is played; left true, its transition could take the bear straight
  // back to Fall.
  b.animator->setBool("Die", false);
  b.animator->play("Idle");
  // Index 2 is the Jump layer. At full weight its state decides the pose reported, although Base
  // is in Idle.
  b.animator->setLayerWeight(2, 1.0f);
  b.frames(2);
  EXPECT_EQ(b.bear->getComponent<BearPoser>()->currentPose(), art::BearPose::Jump);
}

TEST(BearPoser, BodyFollowsTheWaistAndDustFollowsTheFeet) {
  PosedBear b;
  b.animator->setBool("Die", true);
  b.frames(60);
  const GameObject& waist = b.bone("Spine/Waist");
  // The body hangs directly under the bear, not under the waist, so it stays with the waist only
  // if its position is carried over. The same holds for the foot controls, which lie outside the
  // leg's chain of bones.
  EXPECT_LT(glm::distance(b.bear->find("Cilindro")->transform().position(), waist.transform().position()), 1e-4f);
  const Vec3 foot = b.bone("Spine/UpperLeg.R/LowerLeg.R/Foot.R").transform().position();
  const Vec3 control = b.bear->find("Armature/Bone.Main/LowerLeg.Control.R")->transform().position();
  EXPECT_LT(glm::distance(foot, control), 1e-4f);
}

// Nobody sees the bones of a bear in a world nobody watches: they keep their rest pose, while the
// animator (which the game reads) goes on as before.
TEST(BearPoser, AWorldNobodyWatchesLeavesTheBonesAtRest) {
  for (bool shown : {true, false}) {
    PosedBear b(shown);
    b.frames(2);
    const GameObject& knee = *b.bone("Spine/UpperLeg.L").find("LowerLeg.L");
    const Vec3 rest = knee.transform().position();
    b.animator->setTrigger("Left");
    b.frames(15);
    // The playback gives the number of the current state, and stateInfo() turns it into the state
    // with its name.
    const AnimatorState* state = b.animator->stateInfo(0, b.animator->layerPlayback(0).state);
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->name, "WalkSlowL") << "the animator steps either way";
    // The unwatched knee is compared exactly, so even a slight movement fails.
    if (shown)
      EXPECT_GT(knee.transform().position().z, rest.z + 0.1f) << "watched: the knee comes forward";
    else
      EXPECT_EQ(knee.transform().position(), rest) << "unwatched: the leg keeps still";
  }
}

// The poser remembers the poses of the last few state names; going through more states than
// that, twice, each still shows its own pose.
TEST(BearPoser, EveryStateShowsItsPoseAlsoAfterManyOthers) {
  const std::vector<std::string> names = {"Idle",    "WalkSlowL", "WalkSlowR", "Run",    "Break",
                                          "Fall",    "BearSit",   "BearReady", "GetUp",  "Tired",
                                          "DiePose", "JumpSmall", "RunFaster", "sitDown"};
  AnimatorController c("Bear");
  AnimatorLayer& base = c.addLayer("Base");
  for (const std::string& name : names) base.addState({.name = name});
  // No Presentation is provided in this world, and the bear is still expected to be posed.
  World world;
  GameObject& bear = world.createObject("Bear");
  Animator& animator = bear.addComponent<Animator>(compileController(std::move(c)));
  art::buildBearModel(world, bear, 1);
  // In the second round each name comes back after 13 others, by when a small memory of poses has
  // had to drop or replace entries.
  for (int round = 0; round < 2; ++round)
    for (const std::string& name : names) {
      animator.play(name);
      world.step(1.0f / 60.0f);
      // The expected pose comes from poseForState() itself, so this checks what the poser
      // remembers and not the mapping.
      EXPECT_EQ(bear.getComponent<BearPoser>()->currentPose(), art::poseForState(name)) << name << " round " << round;
    }
}

// Idling moves the chest and holds the spine still. A held bone keeps the rotation its pose gives
// it, and one that something else turned between two frames gets it back at the next.
TEST(BearPoser, HeldBonesKeepTheirPoseAndTurnedOnesGetItBack) {
  PosedBear b;
  b.frames(2);
  Transform& spine = b.bone("Spine").transform();
  Transform& chest = b.bone("Spine/Waist/Chest").transform();
  // Both rotations are copies, taken after two frames so that Idle has already been applied.
  const Quat held = spine.localRotation();
  const Quat breathing = chest.localRotation();
  b.frames(20);
  EXPECT_EQ(spine.localRotation(), held);
  EXPECT_NE(chest.localRotation(), breathing) << "an animated bone follows its pose";

  const Quat turned = eulerDegrees(30.0f, 0.0f, 0.0f);
  // Turned behind the poser's back. If it skipped a held bone merely because its pose had not
  // changed, the 30 degrees would stay.
  spine.setLocalRotation(turned);
  b.frames(1);
  EXPECT_EQ(spine.localRotation(), held) << "posed again";
  // One more frame shows that the restored rotation also lasts.
  b.frames(1);
  EXPECT_EQ(spine.localRotation(), held);
}

}  // namespace
}  // namespace tb::test
