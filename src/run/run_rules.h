#pragma once
// The rules that differ between a single run and a battle race. The run controller asks its
// rules instead of testing the battle state itself: a single run has SingleRunRules, a battle
// phase the BattleRules that the battle subsystem provides to the world. A new battle rule is
// a method here and its two answers, not a branch in the run's code.
#include <string_view>

#include "run/run_flow.h"

namespace tb {

class RunController;

class RunRules {
 public:
  virtual ~RunRules() = default;
  // Whether a repeated foot is a slip at all (before a race moves it is nothing).
  virtual bool slipCounts(const RunController& run) const = 0;
  // Whether a slip in the first 50 m only stumbles.
  virtual bool slipOnlyStumbles(const RunController& run, bool rightFoot) const = 0;
  // Whether the bear moves forward this frame, once the countdown is over.
  virtual bool bearMoves(const RunController& run) const = 0;
  // Whether the chasing enemy comes out.
  virtual bool enemyChases(const RunController& run) const = 0;
  // Whether a slip ends the run with the fall sequence (and the boost forgives it).
  virtual bool slipFalls(const RunController& run) const = 0;
  // How fast the supersonic boost runs down, as a multiple of game time.
  virtual float boostDrain(const RunController& run) const = 0;
  // A slip that did not end the run, each frame while it stands (in a race: the knock-down and
  // getting up). The frame goes on afterwards.
  virtual void slippedWithoutFall(RunController& run) const = 0;
  // The phase's own screen, each frame after the speed bands (in a battle: lobby, waiting,
  // countdown, race and results). EndFrame skips the rest of the frame's update.
  virtual FrameFlow updatePhase(RunController& run) const = 0;
};

// The rules of a battle, provided by the battle subsystem (World::provide<BattleRules>).
class BattleRules : public RunRules {
 public:
  static constexpr std::string_view kServiceName = "BattleRules";
};

}  // namespace tb
