#pragma once
// How fast a step was: the interval since the last step, read the way every gait reads it.

namespace tb {

// Taps closer than this count as a slow step, not as a very fast one.
inline constexpr float kMinStepInterval = 0.04f;
inline constexpr float kSlowStepInterval = 0.3f;

// The interval a step counts for: never below zero, and a slow step for taps too close together.
inline float stepInterval(float sinceLastStep) {
  const float a = sinceLastStep < 0.0f ? 0.0f : sinceLastStep;
  return a < kMinStepInterval ? kSlowStepInterval : a;
}

// Steps per second of that interval.
inline float stepRate(float sinceLastStep) { return 1.0f / stepInterval(sinceLastStep); }

}  // namespace tb
