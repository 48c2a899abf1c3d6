/*
 * Shakes a camera by adding a random offset to its local position late in the frame and taking it
 * off again at the next frame start, so code running in between sees the unshaken position. base_,
 * applied_ and shaken_ remember what was added and to which object.
 */
#include "platform/fx/camera_shaker.h"

#include <algorithm>
#include <cmath>

#include "platform/core/world.h"

namespace tb {

void CameraShaker::setCamera(GameObject* camera) {
  // Must come first, while the offset on the old camera is still known.
  restore();
  camera_ = Ref<GameObject>(camera);
}

void CameraShaker::shake(float duration, float magnitude, float delay) {
  ++count_;
  if (!(duration > 0.0f) || !(magnitude > 0.0f) || !std::isfinite(duration) || !std::isfinite(magnitude)) return;
  // At time 10, a delay of 0.2 and a duration of 0.5 run the shake from 10.2 to 10.7.
  const double start = world_->time().time + (std::isfinite(delay) ? std::max(delay, 0.0f) : 0.0f);
  shakes_.push_back({start, start + duration, magnitude});
}

GameObject* CameraShaker::target() const {
  if (GameObject* c = camera_.live()) return c;
  return world_->findWithTag(kCameraTag);
}

void CameraShaker::restore() {
  if (GameObject* c = shaken_.get(); c && applied_ != Vec3(0.0f)) {
    // If the camera was moved from 5 to 6 under an offset of 0.3, it reads 6.3 and goes back to 6,
    // keeping the move.
    const Vec3 now = c->transform().localPosition();
    // Exactly back to the base unless something moved the camera after the shake was applied.
    c->transform().setLocalPosition(now == base_ + applied_ ? base_ : now - applied_);
  }
  shaken_.reset();
  applied_ = Vec3(0.0f);
}

void CameraShaker::frameStart(World&) { restore(); }

void CameraShaker::lateFrame(World& world) {
  restore();
  const double now = world.time().time;
  std::erase_if(shakes_, [now](const Shake& s) { return s.end <= now; });
  float magnitude = 0.0f;
  for (const Shake& s : shakes_)
    if (s.start <= now) magnitude = std::max(magnitude, s.magnitude);
  if (magnitude <= 0.0f) return;
  GameObject* camera = target();
  if (!camera) return;
  std::uniform_real_distribution<float> step(-1.0f, 1.0f);
  const Vec3 offset(step(engine_) * magnitude, step(engine_) * magnitude, 0.0f);
  if (offset == Vec3(0.0f)) return;
  base_ = camera->transform().localPosition();
  applied_ = offset;
  shaken_ = camera->ref();
  camera->transform().setLocalPosition(base_ + offset);
}

}  // namespace tb
