/*
 * Answers the run controller's questions from the TouchControl passed in, keeping no state, so an
 * answer can change as the race starts.
 */
#include "battle/battle_run_rules.h"

#include "run/touch_control.h"

namespace tb {

bool BattleRunRules::slipCounts(const TouchControl& run) const { return run.isBattleStart() && run.StartBattle; }

// In the race, at 30 m, a right slip gives true and a left one false; before it, both give true.
bool BattleRunRules::slipOnlyStumbles(const TouchControl& run, bool rightFoot) const {
  return run.distance < TouchControl::kFirstMetres && (rightFoot || !run.isBattleStart());
}

bool BattleRunRules::bearMoves(const TouchControl& run) const {
  return !run.isBattleDie && run.StartBattle && !run.trapped;
}

// Outside the race (lobby, waiting) the single run's enemy, fall and boost still hold.
bool BattleRunRules::enemyChases(const TouchControl& run) const { return !run.isBattleStart(); }
bool BattleRunRules::slipFalls(const TouchControl& run) const { return !run.isBattleStart(); }
float BattleRunRules::boostDrain(const TouchControl& run) const { return run.isBattleStart() ? 1.5f : 1.0f; }

}  // namespace tb
