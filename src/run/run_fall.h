#pragma once
// The chasing enemy and the fall that ends a single run: scoring, the 85-frame sequence of
// effects, the revive offer and the pause that saves.
#include <memory>

#include "platform/core/routine.h"

namespace tb {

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
};

}  // namespace tb
