#pragma once
// Every value of the run scene that the game leaves to its scene data, chosen once.
#include "platform/core/math.h"

namespace tb::scenes::run {

// The plain start button starts at the track's origin (the records start points are further on).
inline constexpr float kPlainStartPoint = 0.0f;
// How far (canvas units, in all) the start point's dim grows past the panel: beyond the edges of
// any window shape, the widest landscape included.
inline constexpr float kStartBackdropReach = 4000.0f;
// The ghost of the best run: see-through enough to never hide the player's bear, its name in a
// pale blue that no player's label uses.
inline constexpr float kGhostAlpha = 0.35f;
inline constexpr Vec4 kGhostLabelColour{0.7f, 0.85f, 1.0f, 0.9f};

// Jump: JumpSpeed is the rise per frame at take-off and Gravity takes that much off per second.
// At 60 frames per second 0.24 and 0.69 give a hop of about 2.5 m lasting 0.7 s: high and long
// enough to clear a log at running speed, short enough to land back in rhythm.
inline constexpr float kJumpSpeed = 0.24f;
inline constexpr float kGravity = 0.69f;

// The chasing enemy shows up somewhere between 300 m and 900 m: late enough that a first run
// learns the rhythm first, early enough that most runs meet it.
inline constexpr float kEnemySpawnMin = 300.0f;
inline constexpr float kEnemySpawnMax = 900.0f;

// Camera: a walking view from behind and above, and no extra offset until a jump asks for one.
inline const Vec3 kCameraOffset{0.0f, 7.0f, -9.5f};
inline const Vec3 kCameraPlayerOffset{0.0f, 0.0f, 0.0f};
inline constexpr float kCameraFieldOfView = 55.0f;
// While boosting the view widens to 72 degrees: the roadside sweeps out past the picture's edges.
inline constexpr float kBoostFieldOfView = 72.0f;
// Fog, metres from the eye. Calm: the track's far end, where new tiles sink into place, stays in
// the haze. Boosting: a near haze the world rushes out of.
struct FogRange {
  float start, end;
};
inline constexpr FogRange kCalmFog{30.0f, 90.0f};
inline constexpr FogRange kBoostFog{15.0f, 75.0f};
// The rig's body: heavy and draggy, so the fall's forward push tumbles it a few metres, not off
// into the distance. No gravity: it only falls when the bear does.
inline constexpr float kCameraRigMass = 10.0f;
inline constexpr float kCameraRigDrag = 0.5f;

// The ground until the track generator lays tiles: long and wide enough never to run off.
inline constexpr float kGroundLength = 100000.0f;
inline constexpr float kGroundWidth = 24.0f;

// Effects: seconds of each spawned burst's particles, and counts.
inline constexpr float kDustLifetime = 0.6f;
inline constexpr int kJumpDustCount = 24;
inline constexpr int kItemEffectCount = 30;
inline constexpr int kExplosionCount = 60;

// Clip lengths in seconds (the front end synthesises the sounds by these names).
inline constexpr float kStepClip = 0.12f;
inline constexpr float kShortClip = 0.3f;
inline constexpr float kLongClip = 1.2f;

// The countdown display: 3, 2, 1 and "GO!" over the 3.5 s of the start countdown.
inline constexpr float kCountSecond = 0.9f;
inline constexpr float kCountGo = 0.8f;

}  // namespace tb::scenes::run
