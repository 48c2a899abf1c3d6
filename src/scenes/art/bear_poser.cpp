/*
 * Turns the Animator's playback into bone rotations for the bear, once a frame after the other
 * updates. Waking binds each bone path and records its rest pose; the late update then mixes the
 * base, tired and jump layers into one BonePose and applies it relative to that rest. The bone
 * list, the angle list and the foot indices share one order and must change together. Without a
 * working Animator the bear idles on a clock of its own.
 */
#include "scenes/art/bear_poser.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/presentation.h"
#include "platform/core/time.h"

namespace tb {
namespace {

// BonePose fields in the order the bones are bound below.
constexpr const char* kBonePaths[] = {
    "Armature/Bone.Main/HIps.Control",
    "Armature/Bone.Main/HIps.Control/Spine",
    "Armature/Bone.Main/HIps.Control/Spine/Waist/Chest",
    "Armature/Bone.Main/HIps.Control/Spine/Waist/Chest/Neck",
    "Armature/Bone.Main/HIps.Control/Spine/Waist/Chest/Neck/Head",
    "Armature/Bone.Main/HIps.Control/Spine/UpperLeg.L",
    "Armature/Bone.Main/HIps.Control/Spine/UpperLeg.R",
    "Armature/Bone.Main/HIps.Control/Spine/UpperLeg.L/LowerLeg.L",
    "Armature/Bone.Main/HIps.Control/Spine/UpperLeg.R/LowerLeg.R",
    "Armature/Bone.Main/HIps.Control/Spine/UpperLeg.L/LowerLeg.L/Foot.L",
    "Armature/Bone.Main/HIps.Control/Spine/UpperLeg.R/LowerLeg.R/Foot.R",
    "Armature/Bone.Main/HIps.Control/Spine/Waist/Chest/Shoulder.L/UpperArm.L",
    "Armature/Bone.Main/HIps.Control/Spine/Waist/Chest/Shoulder.R/UpperArm.R",
    "Armature/Bone.Main/HIps.Control/Spine/Waist/Chest/Shoulder.L/UpperArm.L/Hand.L",
    "Armature/Bone.Main/HIps.Control/Spine/Waist/Chest/Shoulder.R/UpperArm.R/Hand.R",
};

// Equal to the bit: -0 and +0 differ, and so would the rotations made of them.
bool sameBits(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }
bool sameBits(const Vec3& a, const Vec3& b) { return sameBits(a.x, b.x) && sameBits(a.y, b.y) && sameBits(a.z, b.z); }
bool sameBits(const Quat& a, const Quat& b) {
  return sameBits(a.x, b.x) && sameBits(a.y, b.y) && sameBits(a.z, b.z) && sameBits(a.w, b.w);
}

// Looping time keeps its fraction, so 2.3 gives 0.3 and -0.25 gives 0.75; otherwise it is clamped,
// so 1.4 gives 1 and the last pose is held.
float loopTime(float t, bool loop) {
  if (loop) return t - std::floor(t);
  return t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
}

// Indexed by the numeric value of art::BearPose, so the names must stay in that enum's order.
const char* kPoseNames[] = {"Idle", "StepLeft", "StepRight", "Brake", "Run",  "Fall",
                            "Lie",  "GetUp",    "Sit",       "Ready", "Jump", "Tired"};

}  // namespace

void BearPoser::reflect(Reflector<BearPoser>& r) {
  r.field("tiredLayer", &BearPoser::tiredLayer);
  r.field("jumpLayer", &BearPoser::jumpLayer);
  r.property("pose", [](const BearPoser& p) { return p.currentPoseName(); });
}

std::string BearPoser::currentPoseName() const { return kPoseNames[static_cast<int>(current_)]; }

// A path that is not found still returns a Bone, with an empty object, so later bones keep their
// index. The rest pose is whatever the bone has at this moment; binding after the bear is posed
// would take that pose for the rest.
BearPoser::Bone BearPoser::bind(const char* path) {
  Bone b;
  if (GameObject* o = gameObject().find(path)) {
    b.object = o->ref();
    b.restPosition = o->transform().localPosition();
    b.restRotation = o->transform().localRotation();
  }
  return b;
}

void BearPoser::awake() {
  bones_.clear();
  for (const char* path : kBonePaths) bones_.push_back(bind(path));
  main_ = bind("Armature/Bone.Main");
  if (GameObject* body = gameObject().find("Cilindro")) body_ = body->ref();
  // chest_ holds the Waist object here, not the Chest bone of the path list.
  if (GameObject* waist = gameObject().find("Armature/Bone.Main/HIps.Control/Spine/Waist")) chest_ = waist->ref();
  bound_ = true;
  // Read once, so a later change in whether the world is shown has no effect until awake runs
  // again.
  shown_ = isShown(world());
}

// The pose of a state name, remembered for the few names the layers are in: reading a name
// anew lowers it into a fresh string every frame.
art::BearPose BearPoser::poseNamed(const std::string& stateName) {
  for (const NamedPose& known : namedPoses_)
    if (known.name == stateName) return known.pose;
  const art::BearPose pose = art::poseForState(stateName);
  // Drops the entry added first; finding a name again does not move it back in the queue.
  if (namedPoses_.size() >= kNamedPoses) namedPoses_.erase(namedPoses_.begin());
  namedPoses_.push_back({stateName, pose});
  return pose;
}

art::BonePose BearPoser::poseFromAnimator(const Animator& animator) {
  // Evaluates one layer, including a running transition. `chosen` receives the pose of the state
  // being entered, so the reported name changes as soon as a transition starts, while the bones
  // are still blending.
  auto layerPose = [&](int layer, art::BearPose fallback, art::BearPose* chosen) {
    const AnimatorLayerPlayback& play = animator.layerPlayback(layer);
    auto evaluate = [&](int state, float time) {
      const AnimatorState* info = animator.stateInfo(layer, state);
      art::BearPose pose = info ? poseNamed(info->name) : fallback;
      // On an overlay layer Idle would pull the bear upright against the layer's purpose, so the
      // layer's own pose takes its place.
      if (layer > 0 && pose == art::BearPose::Idle) pose = fallback;
      return std::pair(pose, art::evaluatePose(pose, loopTime(time, info ? info->loop : true)));
    };
    auto [pose, current] = evaluate(play.state, play.normalizedTime);
    if (chosen) *chosen = pose;
    if (!play.inTransition()) return current;
    // The state being left is evaluated at its own time, then mixed towards the new one by the
    // transition's progress.
    return evaluate(play.previousState, play.previousNormalizedTime).second.blended(current, play.blend());
  };

  art::BearPose base = art::BearPose::Idle;
  art::BonePose pose = layerPose(0, art::BearPose::Idle, &base);
  current_ = base;
  // The tired layer slumps the upper body only, so the legs keep the gait.
  if (tiredLayer > 0 && tiredLayer < animator.layerCount()) {
    const float w = animator.getLayerWeight(tiredLayer);
    if (w > 0.001f) {
      const art::BonePose tired = layerPose(tiredLayer, art::BearPose::Tired, nullptr);
      art::BonePose mixed = pose.blended(tired, w);
      // The legs and feet are taken back from the pose before the mix, so `pose` must not be
      // overwritten until these copies are done.
      mixed.upperLegL = pose.upperLegL;
      mixed.upperLegR = pose.upperLegR;
      mixed.lowerLegL = pose.lowerLegL;
      mixed.lowerLegR = pose.lowerLegR;
      mixed.footL = pose.footL;
      mixed.footR = pose.footR;
      pose = mixed;
      // Affects the reported name only: a bear running with a tired weight of 0.8 still reports
      // Run, while an idle one reports Tired.
      if (w > 0.5f && current_ == art::BearPose::Idle) current_ = art::BearPose::Tired;
    }
  }
  if (jumpLayer > 0 && jumpLayer < animator.layerCount()) {
    const float w = animator.getLayerWeight(jumpLayer);
    if (w > 0.001f) {
      // Applied last and to the whole pose, legs included, so it also covers the tired slump.
      // Above half weight its name replaces the one chosen so far.
      pose = pose.blended(layerPose(jumpLayer, art::BearPose::Jump, nullptr), w);
      if (w > 0.5f) current_ = art::BearPose::Jump;
    }
  }
  return pose;
}

void BearPoser::apply(const art::BonePose& pose) {
  // Must match kBonePaths entry for entry, since bones_ is walked with the same index; a path
  // added without an angle here would read past the end. The lowerArm angles turn the Hand bones.
  const Vec3* angles[] = {&pose.hips,      &pose.spine,     &pose.chest,     &pose.neck,      &pose.head,
                          &pose.upperLegL, &pose.upperLegR, &pose.lowerLegL, &pose.lowerLegR, &pose.footL,
                          &pose.footR,     &pose.upperArmL, &pose.upperArmR, &pose.lowerArmL, &pose.lowerArmR};
  for (std::size_t i = 0; i < bones_.size(); ++i) {
    Bone& bone = bones_[i];
    GameObject* o = bone.object.get();
    if (!o) continue;
    const Vec3& a = *angles[i];
    Transform& t = o->transform();
    // Most poses hold some bones still: the same angles would give the rotation the bone
    // already has, so a bone nothing else has turned since is left as it is.
    if (!bone.posed || !sameBits(a, bone.posedAngles) || !sameBits(t.localRotation(), bone.posedRotation)) {
      // The angles are an offset from the rest rotation, so zero angles give the rest pose and
      // nothing accumulates over frames.
      t.setLocalRotation(bone.restRotation * eulerDegrees(a.x, a.y, a.z));
      bone.posed = true;
      bone.posedAngles = a;
      // Read back from the transform, so that the next comparison uses exactly what it stored.
      bone.posedRotation = t.localRotation();
    }
    // Index 0 is HIps.Control, the one bone that also moves. The offset is added to the rest
    // position each frame, outside the rotation check, because it can change while the angles stay
    // the same.
    if (i == 0) t.setLocalPosition(bone.restPosition + pose.offset);
  }
  // The body follows the waist; the foot controls (dust, sparks) follow the feet.
  if (GameObject* body = body_.get(); body && chest_) {
    // World positions are read here, so this has to come after the bones above are turned.
    body->transform().setPosition(chest_->transform().position());
    body->transform().setRotation(chest_->transform().rotation());
  }
  for (int side = 0; side < 2; ++side) {
    // Entries 9 and 10 of kBonePaths are Foot.L and Foot.R.
    GameObject* foot = bones_[9 + static_cast<std::size_t>(side)].object.get();
    GameObject* control =
        main_.object ? main_.object->find(side == 0 ? "LowerLeg.Control.L" : "LowerLeg.Control.R") : nullptr;
    if (foot && control) control->transform().setPosition(foot->transform().position());
  }
}

void BearPoser::lateUpdate() {
  // Binds on demand if awake has not run yet, since apply needs the filled bone list.
  if (!bound_) awake();
  if (!shown_) return;  // the bones are seen only: nothing in the game reads them
  const Animator* animator = gameObject().getComponent<Animator>();
  if (animator && animator->isActiveAndEnabled() && animator->controller()) {
    apply(poseFromAnimator(*animator));
    return;
  }
  // Advances only while this fallback is in use, so the idle resumes where it stopped.
  idleClock_ += time().deltaTime;
  current_ = art::BearPose::Idle;
  // One unit of pose time lasts 2.5 seconds; a clock of 5 seconds passes 2.0, without going
  // through loopTime.
  apply(art::evaluatePose(art::BearPose::Idle, idleClock_ / 2.5f));
}

}  // namespace tb
