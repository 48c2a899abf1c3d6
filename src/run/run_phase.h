#pragma once
// Where the run stands: one value, written only through RunController::setPhase. The battle
// booleans that the scene data, the scenarios and the battle flow address by name
// (`isBattleMode`, `isBattleWaiting`, `isBattleStart`, `isBattleAllDie`) are views of it.
//
// Not phases, because they hold alongside any phase: the pause (`isPaused`), the scene waiting
// for its room (`isWaiting`), the in-run form of the menus (`IsInGame`), being connected for
// battles (`isMultiplayerMode`), the local bear's own state in a race (`isBattleDie` knocked
// down, `StartBattle` off the line, which a rematch clears only when the lobby handles it), the
// rematch request (`isBattleRestart`), and a fall (`slipTime`, which other components raise).

namespace tb {

enum class RunPhase {
  StartPoint,     // the scene has started, no run yet: the start-point panel
  Countdown,      // a single run has started; its countdown is not over
  Running,        // a single run is under way
  BattleLobby,    // in a room, not ready (`isBattleMode`)
  BattleWaiting,  // ready, waiting for the others (`isBattleWaiting`)
  BattleRacing,   // the race is on (`isBattleStart`)
  BattleOver,     // the race is over for everybody, results shown (`isBattleStart`, `isBattleAllDie`)
};

// Whether the phase is one of a battle (lobby, waiting, race or results).
constexpr bool isBattlePhase(RunPhase p) { return p >= RunPhase::BattleLobby; }

// The phase's name as written here ("Countdown"), for the inspector and the scenarios.
const char* phaseName(RunPhase p);

}  // namespace tb
