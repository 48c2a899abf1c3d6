// The bear's poses as functions of normalized time: a chubby, clumsy gait with big arm swings.
// Angles are degrees about the bone's local axes: +x swings a limb backwards (and tips the
// spine forwards), z raises an arm sideways. Side: -1 for the left (-x), +1 for the right.
#include <algorithm>
#include <cctype>
#include <cmath>

#include "scenes/art/bear_poser.h"

namespace tb::art {
namespace {

// A full turn in radians, so sin(kTau * t) completes one cycle for each whole unit of normalized
// time and loops without a jump.
constexpr float kTau = 6.28318531f;

// Eases in and out, flat at both ends: 0.25 gives about 0.16, 0.5 gives 0.5, and input outside 0
// to 1 is held at the ends.
float smooth(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

// These three return references into the pose, so one formula can write either limb; passing -side
// reaches the opposite one.
Vec3& upperLeg(BonePose& p, float side) { return side < 0 ? p.upperLegL : p.upperLegR; }
Vec3& lowerLeg(BonePose& p, float side) { return side < 0 ? p.lowerLegL : p.lowerLegR; }
Vec3& upperArm(BonePose& p, float side) { return side < 0 ? p.upperArmL : p.upperArmR; }

BonePose idle(float t) {
  BonePose p;
  const float breath = std::sin(kTau * t);
  p.chest.x = 2.0f * breath;
  // The head turns against the chest, which keeps it nearly level through the breath.
  p.head.x = -1.5f * breath;
  p.offset.y = 0.012f * breath;
  // Raising the arms needs opposite signs of z on the two sides, here and in the other poses.
  p.upperArmL.z = -3.0f - 2.0f * breath;
  p.upperArmR.z = 3.0f + 2.0f * breath;
  return p;
}

// One step of the foot on `side`; the body rolls over the other foot.
BonePose step(float t, float side) {
  BonePose p;
  // Half a sine wave: 0 at the start, 1 midway, 0 at the end. Every angle scales with it, so a
  // step begins and ends in the neutral stance and steps can follow one another.
  const float lift = std::sin(3.14159265f * std::clamp(t, 0.0f, 1.0f));
  upperLeg(p, side).x = -38.0f * lift;
  // The knee bends against the hip, so at full lift the shin is only 7 degrees (45 - 38) from its
  // rest direction.
  lowerLeg(p, side).x = 45.0f * lift;
  upperLeg(p, -side).x = 14.0f * lift;
  upperArm(p, side).x = 28.0f * lift;
  upperArm(p, -side).x = -32.0f * lift;
  // The spine rolls by 7 degrees and the head returns 5 of them, so the face stays nearly upright.
  p.spine.z = side * 7.0f * lift;
  p.head.z = -side * 5.0f * lift;
  p.spine.x = 6.0f * lift;
  p.offset.y = 0.06f * lift;
  return p;
}

BonePose run(float t) {
  BonePose p;
  // One cycle is two strides. At t = 0.25, s is 1: the left thigh swings 48 degrees forward and
  // the right one 48 back.
  const float phase = kTau * t, s = std::sin(phase);
  p.upperLegL.x = -48.0f * s;
  p.upperLegR.x = 48.0f * s;
  // max keeps the knee bent by at least 15 degrees; the extra 55 comes only while that leg's thigh
  // is behind, for the left one when s is negative.
  p.lowerLegL.x = 15.0f + 55.0f * std::max(0.0f, -s);
  p.lowerLegR.x = 15.0f + 55.0f * std::max(0.0f, s);
  // Each arm swings opposite to the leg on its own side.
  p.upperArmL.x = 45.0f * s;
  p.upperArmR.x = -45.0f * s;
  p.upperArmL.z = -12.0f;
  p.upperArmR.z = 12.0f;
  p.spine.x = 16.0f;
  p.spine.y = 8.0f * s;
  p.head.x = -10.0f;
  // The absolute value gives two rises in a cycle, one for each stride.
  p.offset.y = 0.1f * std::abs(std::sin(phase));
  return p;
}

BonePose brake(float t) {
  BonePose p;
  // Two wobbles in a cycle move the arms between 55 and 85 degrees out from the body.
  const float wobble = std::sin(kTau * 2.0f * t);
  p.spine.x = -16.0f;
  p.head.x = 8.0f;
  p.upperLegL.x = p.upperLegR.x = -28.0f;
  p.lowerLegL.x = p.lowerLegR.x = 12.0f;
  p.footL.x = p.footR.x = -20.0f;
  p.upperArmL.z = -70.0f - 15.0f * wobble;
  p.upperArmR.z = 70.0f + 15.0f * wobble;
  p.upperArmL.x = p.upperArmR.x = -20.0f;
  p.offset.y = -0.08f;
  return p;
}

// Face down on the ground, arms ahead.
BonePose lying(float breath) {
  BonePose p;
  // The other posed bones hang below the hips, so this one angle lays the whole bear down; the
  // offset then lowers it and shifts it forward.
  p.hips.x = 82.0f;
  p.offset = {0.0f, -0.48f, 0.35f};
  p.head.x = -35.0f;
  p.upperArmL.x = p.upperArmR.x = -150.0f;
  p.upperArmL.z = -25.0f;
  p.upperArmR.z = 25.0f;
  p.upperLegL.x = p.upperLegR.x = 8.0f;
  p.upperLegL.z = -10.0f;
  p.upperLegR.z = 10.0f;
  p.chest.x = 1.5f * breath;
  return p;
}

BonePose fall(float t) {
  // The factor 1.2 completes the fall at t = 0.83; after that k stays 1 and the pose is held on
  // the ground.
  const float k = smooth(t * 1.2f);
  BonePose p = BonePose().blended(lying(0.0f), k);
  // Flails on the way down.
  const float flail = std::sin(kTau * 1.5f * t) * (1.0f - k);
  // The flail fades with 1 - k, so the arms come to rest exactly in the lying pose.
  p.upperArmL.z += -40.0f * flail;
  p.upperArmR.z += 40.0f * flail;
  p.upperLegL.x += 30.0f * flail;
  return p;
}

// Starts from the same still lying pose that fall ends in, so the two join without a jump.
BonePose getUp(float t) { return lying(0.0f).blended(BonePose(), smooth(t)); }

BonePose sit(float t) {
  BonePose p;
  const float breath = std::sin(kTau * t);
  p.offset.y = -0.5f;
  p.upperLegL.x = p.upperLegR.x = -82.0f;
  p.upperLegL.z = -8.0f;
  p.upperLegR.z = 8.0f;
  p.footL.x = p.footR.x = -55.0f;
  p.spine.x = -8.0f + 1.5f * breath;
  p.upperArmL.x = p.upperArmR.x = -35.0f;
  p.upperArmL.z = -18.0f;
  p.upperArmR.z = 18.0f;
  // Runs at half the breathing rate: over one loop the head tilts 6 degrees to one side and is
  // back at zero when the time wraps.
  p.head.z = 6.0f * std::sin(kTau * t * 0.5f);
  return p;
}

BonePose ready(float t) {
  BonePose p;
  const float bounce = std::abs(std::sin(kTau * t));
  p.offset.y = -0.12f + 0.04f * bounce;
  // The hip, knee and foot angles add up to zero (-28 + 45 - 17), so the soles stay parallel to
  // the ground in the crouch.
  p.upperLegL.x = p.upperLegR.x = -28.0f;
  p.lowerLegL.x = p.lowerLegR.x = 45.0f;
  p.footL.x = p.footR.x = -17.0f;
  p.spine.x = 22.0f;
  p.head.x = -18.0f;
  p.upperArmL.x = p.upperArmR.x = 25.0f;
  p.upperArmL.z = -30.0f;
  p.upperArmR.z = 30.0f;
  return p;
}

BonePose jump(float t) {
  BonePose p;
  const float tuck = std::sin(3.14159265f * std::clamp(t, 0.0f, 1.0f));
  // The legs never straighten fully: the thigh goes from -22 degrees at takeoff and landing to -55
  // midway, the knee from 30 to 75.
  p.upperLegL.x = p.upperLegR.x = -55.0f * (0.4f + 0.6f * tuck);
  p.lowerLegL.x = p.lowerLegR.x = 75.0f * (0.4f + 0.6f * tuck);
  p.upperArmL.z = -130.0f;
  p.upperArmR.z = 130.0f;
  p.spine.x = -6.0f;
  p.head.x = -12.0f;
  return p;
}

// Sets no leg angles, because BearPoser keeps the base pose's legs when it mixes this one in.
BonePose tired(float t) {
  BonePose p;
  const float heave = std::sin(kTau * t * 1.5f);
  p.spine.x = 24.0f + 3.0f * heave;
  p.chest.x = 6.0f;
  p.head.x = 22.0f;
  p.upperArmL.x = p.upperArmR.x = -8.0f;
  p.upperArmL.z = 2.0f;
  p.upperArmR.z = -2.0f;
  p.offset.y = -0.05f;
  return p;
}

std::string lower(const std::string& s) {
  std::string out = s;
  // tolower accepts only unsigned char values or EOF, so a negative char must be converted first.
  for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

BonePose BonePose::blended(const BonePose& to, float t) const {
  // Plain linear mixing of each angle: 0 keeps this pose, 1 gives the other, and t is not clamped.
  // Angles do not take the short way round, so 170 to -170 would pass through 0.
  auto mix = [t](const Vec3& a, const Vec3& b) { return a + (b - a) * t; };
  // A field added to BonePose needs its own line below, or it drops to zero in every blend.
  BonePose p;
  p.hips = mix(hips, to.hips);
  p.spine = mix(spine, to.spine);
  p.chest = mix(chest, to.chest);
  p.neck = mix(neck, to.neck);
  p.head = mix(head, to.head);
  p.upperLegL = mix(upperLegL, to.upperLegL);
  p.upperLegR = mix(upperLegR, to.upperLegR);
  p.lowerLegL = mix(lowerLegL, to.lowerLegL);
  p.lowerLegR = mix(lowerLegR, to.lowerLegR);
  p.footL = mix(footL, to.footL);
  p.footR = mix(footR, to.footR);
  p.upperArmL = mix(upperArmL, to.upperArmL);
  p.upperArmR = mix(upperArmR, to.upperArmR);
  p.lowerArmL = mix(lowerArmL, to.lowerArmL);
  p.lowerArmR = mix(lowerArmR, to.lowerArmR);
  p.offset = mix(offset, to.offset);
  return p;
}

BonePose evaluatePose(BearPose pose, float t) {
  switch (pose) {
    case BearPose::Idle:
      return idle(t);
    case BearPose::StepLeft:
      return step(t, -1.0f);
    case BearPose::StepRight:
      return step(t, 1.0f);
    case BearPose::Brake:
      return brake(t);
    case BearPose::Run:
      return run(t);
    case BearPose::Fall:
      return fall(t);
    case BearPose::Lie:
      // lying takes a breath value from -1 to 1 and not a time, so the sine is worked out here.
      return lying(std::sin(kTau * t));
    case BearPose::GetUp:
      return getUp(t);
    case BearPose::Sit:
      return sit(t);
    case BearPose::Ready:
      return ready(t);
    case BearPose::Jump:
      return jump(t);
    case BearPose::Tired:
      return tired(t);
  }
  // Only a value outside the enum gets here, and it idles.
  return idle(t);
}

BearPose poseForState(const std::string& stateName) {
  static const std::pair<const char*, BearPose> exact[] = {
      {"walkslowl", BearPose::StepLeft}, {"walkslowr", BearPose::StepRight},
      {"break", BearPose::Brake},        {"run", BearPose::Run},
      {"fall", BearPose::Fall},          {"diepose", BearPose::Lie},
      {"getup", BearPose::GetUp},        {"bearsit", BearPose::Sit},
      {"bearready", BearPose::Ready},    {"jumpsmall", BearPose::Jump},
      {"idle", BearPose::Idle},          {"tired", BearPose::Tired},
  };
  // Lowered once because both tables hold lower-case keys, which makes matching ignore case.
  const std::string name = lower(stateName);
  // Whole names must be tried first: "walkslowl" contains neither "left" nor "walkl", so the word
  // list would take it by "walk" as a right step.
  for (const auto& [key, pose] : exact)
    if (name == key) return pose;
  // Words in other state names, most specific first ("getup" before "up", "walkl" before "walk").
  static const std::pair<const char*, BearPose> words[] = {
      {"getup", BearPose::GetUp},    {"die", BearPose::Lie},         {"lie", BearPose::Lie},
      {"fall", BearPose::Fall},      {"jump", BearPose::Jump},       {"sit", BearPose::Sit},
      {"ready", BearPose::Ready},    {"tired", BearPose::Tired},     {"brake", BearPose::Brake},
      {"break", BearPose::Brake},    {"run", BearPose::Run},         {"left", BearPose::StepLeft},
      {"walkl", BearPose::StepLeft}, {"right", BearPose::StepRight}, {"walkr", BearPose::StepRight},
      {"walk", BearPose::StepRight},
  };
  // The order of the table decides, not the position in the name: "RunJump" gives Jump and
  // "WalkLeft" gives StepLeft.
  for (const auto& [word, pose] : words)
    if (name.find(word) != std::string::npos) return pose;
  return BearPose::Idle;
}

}  // namespace tb::art
