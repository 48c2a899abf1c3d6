#pragma once
// Frame time, fixed step, game time, time scale, real time and frame count of the running world.

namespace tb {

struct Time {
  float deltaTime = 0.0f;          // scaled; inside a fixed step it is the fixed step
  float unscaledDeltaTime = 0.0f;  // real seconds of this frame
  float fixedDeltaTime = 0.02f;
  float timeScale = 1.0f;
  float maximumDeltaTime = 1.0f / 3.0f;  // caps the fixed steps one slow frame may owe
  double time = 0.0;                     // game seconds since start (scaled)
  double fixedTime = 0.0;
  double realtimeSinceStartup = 0.0;
  int frameCount = 0;
  bool inFixedStep = false;
};

}  // namespace tb
