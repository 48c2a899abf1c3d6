#pragma once
// The run controller's screens in a battle, one call per frame of its phase (the battle rules
// call them; the paused run shows none of them):
//   lobby_screen.cpp    in the room before ready: waiting for players or ready with the bet,
//                       the room settings for its owner, the prize; a rematch's reset first
//   lobby_screen.cpp    ready and waiting for the others, with cancel
//   race_screen.cpp     the race: track bar, prize, energy; the countdown; off the line
//   race_results.cpp    the race is over: win (the prize paid once) or lose
//   knock_down.cpp      a slip in the race: down, tapping fills the revive bar, up past 15
#include "run/run_flow.h"

namespace tb {

class RunController;

namespace battle_screens {

void lobby(RunController& tc);
void waiting(RunController& tc);
FrameFlow race(RunController& tc);
void results(RunController& tc);
void knockDown(RunController& tc);

}  // namespace battle_screens
}  // namespace tb
