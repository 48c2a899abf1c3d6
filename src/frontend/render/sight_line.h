#pragma once
// The stretch from the eye to the object the camera keeps in sight: meshes and labels across it
// are left out of the frame, so nothing stands between the player and the bear.
#include "platform/core/math.h"
#include "platform/physics/bounds.h"

namespace tb {
class Camera;
class GameObject;
struct MeshData;
}  // namespace tb

namespace tb::render {

class SightLine {
 public:
  // Empty (blocks nothing) when the camera keeps nothing in sight.
  static SightLine of(const Camera* camera);

  bool empty() const { return target_ == nullptr; }
  // Whether a mesh drawn with `model` crosses the line; the target's own parts never do.
  bool blockedBy(const GameObject& owner, const Bounds& worldBounds, const Mat4& model, const MeshData& mesh) const;
  // Whether a label of `radius` metres at `at` covers the line.
  bool blockedBy(const GameObject& owner, const Vec3& at, float radius) const;

 private:
  bool partOfTarget(const GameObject& o) const;

  const GameObject* target_ = nullptr;
  Vec3 from_{0.0f}, to_{0.0f};
};

}  // namespace tb::render
