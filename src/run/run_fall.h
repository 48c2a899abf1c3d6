#pragma once
// The chasing enemy and the fall that ends a single run: scoring, the 85-frame sequence of
// effects, the revive offer and the pause that saves.
#include <memory>

#include "platform/core/routine.h"

namespace tb {

class RunController;

class RunFall {
 public:
  void updateEnemy(RunController& tc);
  void updateFall(RunController& tc);
  void showBackScore(RunController& tc);
  // The blow of a fall (blood, explosion, its sound, shake and vibration); a battle knock-down
  // has the same.
  void fallImpact(RunController& tc);

 private:
  void fallFirstFrame(RunController& tc);
  void fallTwelfthFrame(RunController& tc);
  void fallEnd(RunController& tc);
  void offerRevive(RunController& tc);
};

}  // namespace tb
