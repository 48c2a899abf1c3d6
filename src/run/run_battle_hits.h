#pragma once
// What the battle's weapons do to the local bear: a bomb stuns it (taps ignored for 1.5 s; the
// thrower's hit also knocks it down), a trap holds it in place for 2 s unless a shield is up.
#include "platform/core/routine.h"

namespace tb {

class RunController;

class BattleHits {
 public:
  static constexpr float kBombedSeconds = 1.5f;
  static constexpr float kTrappedSeconds = 2.0f;

  void kenabom(RunController& tc);
  void Istraped(RunController& tc);

 private:
  Routine stunned(RunController& tc);
  Routine caught(RunController& tc);

  int stuns_ = 0;  // a second bomb while stunned lasts from the second one
};

}  // namespace tb
