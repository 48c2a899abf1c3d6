#pragma once
// BearEnergy: the battle's energy meter. Running spends energy (more at higher speeds, less
// during the boost) and easing off wins it back; below 30 the boost gauge hides, and at 0 the
// bear is tired for 3 s: held to speed 20, no boost, slow animation. It then runs on with 50.
#include "platform/core/component.h"

namespace tb {

class TouchControl;

class BearEnergy : public Behaviour<BearEnergy> {
 public:
  static constexpr std::string_view kTypeName = "BearEnergy";
  static void reflect(Reflector<BearEnergy>& r);

  static constexpr float kFull = 100.0f;
  static constexpr float kBoostThreshold = 30.0f;
  static constexpr float kTiredSeconds = 3.0f;
  static constexpr float kAfterTired = 50.0f;
  static constexpr float kTiredSpeed = 20.0f;
  static constexpr float kNoticeSeconds = 2.0f;

  Ref<TouchControl> plyr;
  float totalEnergy = kFull;
  float timeTired = kTiredSeconds;
  float multiplySpeed = 1.0f;
  bool istired = false;
  float layerW = 0.0f;
  Ref<GameObject> notifBear;
  bool showNotifOnce = false;

  // A rematch: rested and full.
  void reset();

  void update() override;

 private:
  void rest(TouchControl& tc, float dt);
  void tiredFrame(TouchControl& tc, float dt);
  void showNotice();
  Routine hideNotice();
  void setEmpty(bool empty);
  void showBar();
};

}  // namespace tb
