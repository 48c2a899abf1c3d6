#pragma once
// The camera shake of the game: an engine system that, while a shake lasts, moves the camera
// about its local position just before rendering and puts it back at the start of the next
// frame, so game code never reads or builds on a shaken position.
//
//   auto& shaker = world.addSystem<CameraShaker>(world);
//   world.provide<CameraShake>(&shaker);
#include <random>
#include <vector>

#include "platform/core/engine_system.h"
#include "platform/core/math.h"
#include "platform/core/object_ref.h"
#include "platform/services/camera_shake.h"

namespace tb {

class GameObject;

class CameraShaker : public EngineSystem, public CameraShake {
 public:
  static constexpr const char* kCameraTag = "MainCamera";

  explicit CameraShaker(World& world) : world_(&world) {}

  // The camera to move; when none is set (or it is gone), the first active object tagged
  // "MainCamera".
  void setCamera(GameObject* camera);

  // Starts `delay` game seconds from now and lasts `duration`; overlapping shakes use the
  // strongest magnitude (world units of the largest sideways or vertical step).
  void shake(float duration, float magnitude, float delay = 0.0f) override;

  int shakeCount() const { return count_; }  // shakes asked for
  bool isShaking() const { return applied_ != Vec3(0.0f); }
  Vec3 appliedOffset() const { return applied_; }

  void frameStart(World& world) override;  // puts the camera back
  void lateFrame(World& world) override;   // applies this frame's offset

 private:
  struct Shake {
    double start;
    double end;
    float magnitude;
  };
  GameObject* target() const;
  void restore();

  World* world_;
  Ref<GameObject> camera_;
  std::vector<Shake> shakes_;
  int count_ = 0;
  Ref<GameObject> shaken_;  // the camera the offset was applied to
  Vec3 base_{0.0f};
  Vec3 applied_{0.0f};
  std::mt19937 engine_{0x5eedu};
};

}  // namespace tb
