#pragma once
// The rules of a single run: every slip counts, the first 50 m forgive a stumble, the enemy
// chases and a slip ends the run.
#include "run/run_rules.h"

namespace tb {

class SingleRunRules final : public RunRules {
 public:
  bool slipCounts(const RunController&) const override { return true; }
  bool slipOnlyStumbles(const RunController& run, bool rightFoot) const override;
  bool bearMoves(const RunController& run) const override;
  bool enemyChases(const RunController&) const override { return true; }
  bool slipFalls(const RunController&) const override { return true; }
  float boostDrain(const RunController&) const override { return 1.0f; }
  // A single run has nothing more to do: a tired bear never falls, and its screens are the run's.
  void slippedWithoutFall(RunController&) const override {}
  FrameFlow updatePhase(RunController&) const override { return FrameFlow::Continue; }
};

}  // namespace tb
