#include "battle/battle_run_rules.h"

#include "battle/screens/battle_screens.h"
#include "run/run_controller.h"

namespace tb {

bool BattleRunRules::slipCounts(const RunController& run) const { return run.isBattleStart() && run.StartBattle; }

bool BattleRunRules::slipOnlyStumbles(const RunController& run, bool rightFoot) const {
  return run.distance < RunController::kFirstMetres && (rightFoot || !run.isBattleStart());
}

bool BattleRunRules::bearMoves(const RunController& run) const {
  return !run.isBattleDie && run.StartBattle && !run.trapped;
}

// Outside the race (lobby, waiting) the single run's enemy, fall and boost still hold.
bool BattleRunRules::enemyChases(const RunController& run) const { return !run.isBattleStart(); }
bool BattleRunRules::slipFalls(const RunController& run) const { return !run.isBattleStart(); }
float BattleRunRules::boostDrain(const RunController& run) const { return run.isBattleStart() ? 1.5f : 1.0f; }

// A tired bear does not go down; outside the race a slip is the single run's.
void BattleRunRules::slippedWithoutFall(RunController& run) const {
  if (!run.isPaused && run.isBattleStart() && !run.IsTired) battle_screens::knockDown(run);
}

FrameFlow BattleRunRules::updatePhase(RunController& run) const {
  if (run.isPaused) return FrameFlow::Continue;
  switch (run.phase()) {
    case RunPhase::BattleLobby:
      battle_screens::lobby(run);
      return FrameFlow::EndFrame;
    case RunPhase::BattleWaiting:
      battle_screens::waiting(run);
      return FrameFlow::EndFrame;
    case RunPhase::BattleRacing:
    case RunPhase::BattleOver:
      return battle_screens::race(run);
    default:
      return FrameFlow::Continue;
  }
}

}  // namespace tb
