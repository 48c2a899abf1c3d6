#pragma once
// A short shake of the camera about its position.
namespace tb {

class CameraShake {
 public:
  virtual ~CameraShake() = default;
  // Seconds of game time; `delay` waits before the shake starts.
  virtual void shake(float duration, float magnitude, float delay = 0.0f) = 0;
};

}  // namespace tb
