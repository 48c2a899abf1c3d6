/*
 * Runs each hit as a routine that sets a flag on TouchControl and clears it after a wait.
 */
#include "run/run_battle_hits.h"

#include "run/touch_control.h"

namespace tb {

void BattleHits::kenabom(TouchControl& tc) { tc.startRoutine(stunned(tc)); }

Routine BattleHits::stunned(TouchControl& tc) {
  const int stun = ++stuns_;
  tc.bombed = true;
  co_await waitSeconds(kBombedSeconds);
  // With bombs at 0 s and 1 s, the first wait ends at 1.5 s, finds a newer number and leaves the
  // flag; the second clears it at 2.5 s.
  if (stun == stuns_) tc.bombed = false;
}

void BattleHits::Istraped(TouchControl& tc) {
  if (tc.shielded) {
    tc.TalkComment("Block");
    return;
  }
  if (tc.trapped) return;  // already held: the first trap's two seconds stand
  tc.startRoutine(caught(tc));
}

Routine BattleHits::caught(TouchControl& tc) {
  tc.trapped = true;
  tc.TalkComment("Trapped");
  co_await waitSeconds(kTrappedSeconds);
  tc.TalkComment("GO!");
  tc.trapped = false;
}

}  // namespace tb
