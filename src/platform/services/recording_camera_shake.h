/*
 * Appends each shake request to a list in call order, for a check to compare afterwards.
 */
#pragma once
// Records camera shakes instead of moving a camera.
#include <vector>

#include "platform/services/camera_shake.h"

namespace tb {

class RecordingCameraShake : public CameraShake {
 public:
  struct Shake {
    float duration, magnitude, delay;
  };

  void shake(float duration, float magnitude, float delay = 0.0f) override {
    shakes_.push_back({duration, magnitude, delay});
  }

  int count() const { return static_cast<int>(shakes_.size()); }
  // The reference sees later shakes, but pointers to elements may dangle after another shake().
  const std::vector<Shake>& shakes() const { return shakes_; }

 private:
  std::vector<Shake> shakes_;
};

}  // namespace tb
