#pragma once
// The main camera's fog closes in and its view widens while the bear boosts: the world rushes out
// of a near haze and past the edges of the picture, which reads as speed.
#include <string_view>

#include "platform/core/component.h"

namespace tb {

class SpeedFog : public Behaviour<SpeedFog> {
 public:
  static constexpr std::string_view kTypeName = "SpeedFog";
  static void reflect(Reflector<SpeedFog>& r);

  // Scene values: the fog of the calm run and of the boost, metres from the eye.
  float calmStart = 30.0f, calmEnd = 90.0f;
  float boostStart = 8.0f, boostEnd = 60.0f;
  // The vertical field of view, degrees, calm and boosting.
  float calmFieldOfView = 55.0f, boostFieldOfView = 70.0f;
  float easeSeconds = 0.5f;  // from one to the other

  void update() override;

 private:
  float boosting_ = 0.0f;  // 0 calm .. 1 boosting
};

}  // namespace tb
