/*
 * Eases one blend value towards 1 while the local runner is Supersonic and towards 0 otherwise,
 * then sets the camera's fog range and field of view from it. With no local runner the view
 * returns to the calm values.
 */
#include "run/speed_fog.h"

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "run/run_controller.h"
#include "run/run_session.h"

namespace tb {

void SpeedFog::reflect(Reflector<SpeedFog>& r) {
  r.field("calmStart", &SpeedFog::calmStart)
      .field("calmEnd", &SpeedFog::calmEnd)
      .field("boostStart", &SpeedFog::boostStart)
      .field("boostEnd", &SpeedFog::boostEnd)
      .field("calmFieldOfView", &SpeedFog::calmFieldOfView)
      .field("boostFieldOfView", &SpeedFog::boostFieldOfView)
      .field("easeSeconds", &SpeedFog::easeSeconds);
}

void SpeedFog::update() {
  Camera* camera = getComponent<Camera>();
  if (!camera) return;
  const RunSession* session = RunSession::of(world());
  const RunController* bear = session ? session->localRunner() : nullptr;
  const float target = bear && bear->Supersonic ? 1.0f : 0.0f;
  // A full change takes easeSeconds: at 0.5 s, a frame of 0.1 s moves the blend by 0.2, so five
  // frames. Zero or less switches in one frame and avoids the division.
  const float step = easeSeconds > 0.0f ? time().deltaTime / easeSeconds : 1.0f;
  boosting_ = moveTowards(boosting_, target, step);
  camera->fogStart = lerp(calmStart, boostStart, boosting_);
  camera->fogEnd = lerp(calmEnd, boostEnd, boosting_);
  camera->fieldOfView = lerp(calmFieldOfView, boostFieldOfView, boosting_);
}

}  // namespace tb
