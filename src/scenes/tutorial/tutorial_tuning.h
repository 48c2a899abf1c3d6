#pragma once
// Every value of the tutorial scene that the game leaves to its scene data, chosen once.
#include "platform/core/math.h"

namespace tb::scenes::tutorial {

// The bear stands on the spot at the origin, at the ground height of a run.
inline const Vec3 kBearPosition{0.0f, 1.25f, 0.0f};

// Camera: low and close behind the bear, so that the bear stands in the middle of the picture
// between the text box above and the practice buttons below. The rig looks 10 m ahead of the
// bear; the camera itself tilts down a little more so the bear is not cut off at the bottom.
inline const Vec3 kCameraOffset{0.0f, 2.2f, -7.5f};
inline const Vec3 kCameraPlayerOffset{0.0f, 0.0f, 0.0f};
inline constexpr float kCameraTilt = 6.0f;  // degrees downwards from the rig
inline constexpr float kCameraFieldOfView = 55.0f;

// A patch of meadow around the bear, wide and long enough to fill the view.
inline constexpr float kGroundLength = 120.0f;
inline constexpr float kGroundWidth = 60.0f;

// Clip lengths in seconds (the front end synthesises the sounds by these names).
inline constexpr float kStepClip = 0.12f;
inline constexpr float kTypeClip = 0.045f;
inline constexpr float kShortClip = 0.3f;
inline constexpr float kLongClip = 1.2f;

// Effects: the fall's burst and the celebration.
inline constexpr int kExplosionCount = 60;
inline constexpr int kCelebrationCount = 80;

// Layout on the 720x1280 reference canvas. The text box uses a large type so that it reads at
// 540x960 (three quarters of the reference) as comfortably as on a phone.
inline constexpr int kTalkFontSize = 42;
inline constexpr int kPracticeFontSize = 40;

}  // namespace tb::scenes::tutorial
