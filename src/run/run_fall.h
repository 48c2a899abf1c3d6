#pragma once
// The chasing enemy and the fall that ends a single run: scoring, the 85-frame sequence of
// effects, the revive offer and the pause that saves.
#include <memory>

#include "platform/core/routine.h"

namespace tb {

class FullScreenAd;
class TouchControl;

class RunFall {
 public:
  void updateEnemy(TouchControl& tc);
  void updateFall(TouchControl& tc);
  void showBackScore(TouchControl& tc);

 private:
  void fallFirstFrame(TouchControl& tc);
  void fallImpact(TouchControl& tc);
  void fallTwelfthFrame(TouchControl& tc);
  void fallEnd(TouchControl& tc);
  void showInterstitial(TouchControl& tc);
  Routine interstitialWhenLoaded(TouchControl& tc);

  // What a copy of the controller does not carry over.
  struct AdState {
    AdState() = default;
    AdState(const AdState&) {}
    AdState& operator=(const AdState&) = delete;
    std::shared_ptr<FullScreenAd> interstitial;
    bool interstitialWaiting = false;
    std::shared_ptr<bool> interstitialFailed;  // shared with the load's failure callback
  };
  AdState runState_;
};

}  // namespace tb
