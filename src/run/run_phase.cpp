#include "run/run_phase.h"

namespace tb {

const char* phaseName(RunPhase p) {
  // In the order of the enumeration.
  static constexpr const char* kNames[] = {"StartPoint",    "Countdown",    "Running",   "BattleLobby",
                                           "BattleWaiting", "BattleRacing", "BattleOver"};
  return kNames[static_cast<int>(p)];
}

}  // namespace tb
