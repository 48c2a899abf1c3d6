#pragma once
// A perspective camera. The renderer draws the active scene through its main camera: the one
// flagged `isMain`, else the one on an object tagged "MainCamera", else the first active one.
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object_ref.h"

namespace tb {

class World;

class Camera : public Behaviour<Camera> {
 public:
  static constexpr std::string_view kTypeName = "Camera";
  static void reflect(Reflector<Camera>& r);

  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClip = 0.3f;
  float farClip = 400.0f;
  Vec4 clearColor{0.62f, 0.84f, 0.96f, 1.0f};
  bool isMain = false;
  // Distance fog towards `fogColor`: none before fogStart, full at fogEnd (metres from the eye).
  bool fog = true;
  float fogStart = 30.0f;
  float fogEnd = 90.0f;           // a few tiles ahead: the end of the track melts into the sky
  bool fogUsesClearColor = true;  // distant things fade into the sky
  Vec3 fogColor{0.62f, 0.84f, 0.96f};
  // An object the view keeps in sight (the run camera's bear): whatever lies between the eye and
  // it is left out of the picture, so a tunnel roof or an animal never hides it.
  Ref<GameObject> sightTarget;

  Mat4 viewMatrix() const;
  Mat4 projectionMatrix(float aspect) const;
  // Pixels with the origin bottom-left on a screen of `screen` pixels; z is the distance in front.
  Vec3 worldToScreenPoint(const Vec3& world, Vec2 screen) const;

  // The camera the scene is seen through; null when the world has no active, enabled camera.
  static Camera* main(const World& world);
};

}  // namespace tb
