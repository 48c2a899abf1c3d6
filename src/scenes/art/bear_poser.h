#pragma once
// Poses the bear's bones every frame from its animator: the current state of layer 0 (blended
// from the previous one during a transition), the tired pose of layer 1 and the jump pose of
// layer 2 by their weights. Runs in lateUpdate after the animator has advanced; not at all in a
// world nobody watches.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace tb {

class Animator;

namespace art {

enum class BearPose { Idle, StepLeft, StepRight, Brake, Run, Fall, Lie, GetUp, Sit, Ready, Jump, Tired };

// The pose a state name stands for ("WalkSlowL" -> StepLeft, "BearSit" -> Sit, ...); unknown
// names fall back on words they contain ("run", "jump", "sit", ...), then Idle.
BearPose poseForState(const std::string& stateName);

// Local rotations (Euler degrees) of the posed bones and the lift of the hips, at one instant.
struct BonePose {
  Vec3 hips{0.0f}, spine{0.0f}, chest{0.0f}, neck{0.0f}, head{0.0f};
  Vec3 upperLegL{0.0f}, upperLegR{0.0f}, lowerLegL{0.0f}, lowerLegR{0.0f}, footL{0.0f}, footR{0.0f};
  Vec3 upperArmL{0.0f}, upperArmR{0.0f}, lowerArmL{0.0f}, lowerArmR{0.0f};
  Vec3 offset{0.0f};  // of Bone.Main, metres

  BonePose blended(const BonePose& to, float t) const;
};

// The pose of `pose` at normalized time `t` (loops repeat each whole number).
BonePose evaluatePose(BearPose pose, float t);

}  // namespace art

class BearPoser : public Behaviour<BearPoser> {
 public:
  static constexpr std::string_view kTypeName = "BearPoser";
  static void reflect(Reflector<BearPoser>& r);

  int tiredLayer = 1;
  int jumpLayer = 2;

  // What the poser showed last frame (for tests and the debug listing).
  art::BearPose currentPose() const { return current_; }
  std::string currentPoseName() const;

  void awake() override;
  void lateUpdate() override;
  // Applies a pose directly (also used with no animator: the bear idles).
  void apply(const art::BonePose& pose);

 private:
  struct Bone {
    Ref<GameObject> object;
    Vec3 restPosition{0.0f};
    Quat restRotation{1.0f, 0.0f, 0.0f, 0.0f};
    // The angles last applied and the local rotation they gave, while the bone still has it.
    bool posed = false;
    Vec3 posedAngles{0.0f};
    Quat posedRotation{1.0f, 0.0f, 0.0f, 0.0f};
  };
  Bone bind(const char* path);
  art::BonePose poseFromAnimator(const Animator& animator);
  art::BearPose poseNamed(const std::string& stateName);

  struct NamedPose {
    std::string name;
    art::BearPose pose;
  };
  static constexpr std::size_t kNamedPoses = 8;  // a state and the one before it, on three layers
  std::vector<NamedPose> namedPoses_;
  std::vector<Bone> bones_;  // in the order of BonePose's fields
  Bone main_;
  Ref<GameObject> body_, chest_;
  art::BearPose current_ = art::BearPose::Idle;
  float idleClock_ = 0.0f;
  bool bound_ = false;
  bool shown_ = true;  // in a world nobody watches (Presentation) the bones keep their rest pose
};

}  // namespace tb
