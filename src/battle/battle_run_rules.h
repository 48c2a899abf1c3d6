#pragma once
// The rules of the run controller in a battle: nothing slips before the race moves, in the
// lobby or while waiting; a right slip in the first 50 m only stumbles, a left one counts; the
// bear moves once off the line unless knocked down or trapped; no enemy; a slip in the race
// knocks the bear down instead of ending the run; the boost runs down 1.5 times as fast. Each
// frame the battle's screen of the phase shows (src/battle/screens), none while paused.
#include "run/run_rules.h"

namespace tb {

class BattleRunRules final : public BattleRules {
 public:
  bool slipCounts(const RunController& run) const override;
  bool slipOnlyStumbles(const RunController& run, bool rightFoot) const override;
  bool bearMoves(const RunController& run) const override;
  bool enemyChases(const RunController& run) const override;
  bool slipFalls(const RunController& run) const override;
  float boostDrain(const RunController& run) const override;
  void slippedWithoutFall(RunController& run) const override;
  FrameFlow updatePhase(RunController& run) const override;
};

}  // namespace tb
