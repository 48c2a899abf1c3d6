/*
 * Turns a camera's transform and lens fields into view and projection matrices, and picks the
 * camera a world is seen through. worldToScreenPoint() chains both matrices, so it follows the
 * same mirrored x convention as anything drawn with them.
 */
#include "platform/render/camera.h"

#include "platform/core/game_object.h"
#include "platform/core/world.h"

namespace tb {

void Camera::reflect(Reflector<Camera>& r) {
  r.field("fieldOfView", &Camera::fieldOfView);
  r.field("nearClip", &Camera::nearClip);
  r.field("farClip", &Camera::farClip);
  r.field("isMain", &Camera::isMain);
  r.field("fog", &Camera::fog);
  r.field("fogStart", &Camera::fogStart);
  r.field("fogEnd", &Camera::fogEnd);
}

// The engine's forward is +z and its right +x (as level designers expect), which is a mirror of
// GL's right-handed view: lookAt, then mirror x. Renderers therefore cull with clockwise fronts.
Mat4 Camera::viewMatrix() const {
  const Vec3 eye = transform().position();
  const Quat rot = transform().rotation();
  // For an unrotated camera lookAt takes right as cross(+z, +y) = -x, so without the mirror a
  // point at +x would appear on the left.
  const Mat4 mirror = glm::scale(Mat4(1.0f), Vec3(-1.0f, 1.0f, 1.0f));
  return mirror * glm::lookAt(eye, eye + rot * Vec3(0, 0, 1), rot * Vec3(0, 1, 0));
}

Mat4 Camera::projectionMatrix(float aspect) const {
  const float nearPlane = nearClip > 0.001f ? nearClip : 0.001f;
  // Keeps the depth range from being empty or reversed: nearClip 0.3 with farClip 0.1 gives a far
  // plane at 1.3.
  const float farPlane = farClip > nearPlane ? farClip : nearPlane + 1.0f;
  return glm::perspective(glm::radians(fieldOfView), aspect > 0.0f ? aspect : 1.0f, nearPlane, farPlane);
}

Vec3 Camera::worldToScreenPoint(const Vec3& world, Vec2 screen) const {
  const float aspect = screen.y > 0.0f ? screen.x / screen.y : 1.0f;
  const Vec4 clip = projectionMatrix(aspect) * viewMatrix() * Vec4(world, 1.0f);
  const Vec3 local = transform().inverseTransformPoint(world);
  // Such a point lies in the plane of the eye, where the perspective divide would blow up.
  if (std::abs(clip.w) < 1e-6f) return {0.0f, 0.0f, local.z};
  const Vec2 ndc = Vec2(clip) / clip.w;
  // Maps -1..1 to pixels: on a screen 800 wide, x = 0.5 lands at 600.
  return {(ndc.x * 0.5f + 0.5f) * screen.x, (ndc.y * 0.5f + 0.5f) * screen.y, local.z};
}

Camera* Camera::main(const World& world) {
  Camera* flagged = nullptr;
  Camera* tagged = nullptr;
  Camera* first = nullptr;
  world.forEachObject(
      [&](GameObject& o) {
        // The walk is not stopped early; once a flagged camera is found, the remaining objects are
        // just skipped. A tagged one does not end the search, since a flagged one may still
        // follow.
        if (flagged || !o.activeInHierarchy()) return;
        for (Camera* c : o.getComponents<Camera>()) {
          if (!c->enabled()) continue;
          if (c->isMain) {
            flagged = c;
            return;
          }
          if (!tagged && o.compareTag("MainCamera")) tagged = c;
          if (!first) first = c;
        }
      },
      false);
  return flagged ? flagged : (tagged ? tagged : first);
}

}  // namespace tb
