/*
 * Runs each accepted hit as a routine that sets a flag on the controller, waits and clears it.
 */
#include "run/run_battle_hits.h"

#include "run/run_controller.h"

namespace tb {

void BattleHits::kenabom(RunController& tc) { tc.startRoutine(stunned(tc)); }

Routine BattleHits::stunned(RunController& tc) {
  const int stun = ++stuns_;
  tc.bombed = true;
  co_await waitSeconds(kBombedSeconds);
  // With bombs at 0 s and 1 s, the first routine wakes at 1.5 s, finds stuns_ at 2 and leaves the
  // clearing to the second, at 2.5 s.
  if (stun == stuns_) tc.bombed = false;
}

void BattleHits::Istraped(RunController& tc) {
  if (tc.shielded) {
    tc.TalkComment("Block");
    return;
  }
  if (tc.trapped) return;  // already held: the first trap's two seconds stand
  tc.startRoutine(caught(tc));
}

Routine BattleHits::caught(RunController& tc) {
  tc.trapped = true;
  tc.TalkComment("Trapped");
  co_await waitSeconds(kTrappedSeconds);
  tc.TalkComment("GO!");
  tc.trapped = false;
}

}  // namespace tb
