#include "battle/battle_run_rules.h"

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

}  // namespace tb
