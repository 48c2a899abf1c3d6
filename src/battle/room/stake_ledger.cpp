/*
 * Moves coins between the profile and a per-race stake: place takes them, refund returns them
 * until commit locks them in, and nextRace resets the state that also limits payOut.
 */
#include "battle/room/stake_ledger.h"

#include <algorithm>

#include "platform/core/world.h"
#include "profile/profile.h"
#include "profile/profile_keys.h"

namespace tb {

StakeLedger& StakeLedger::of(World& world) { return world.local<StakeLedger>(); }

bool StakeLedger::place(const Profile& profile, int stake) {
  // A stake of 0 succeeds but leaves holdsStake false.
  if (stake < 0 || stake_ > 0 || committed_) return false;
  const int coins = profile.userInt(suffix::coinAmount);
  if (coins < stake) return false;
  profile.setUserInt(suffix::coinAmount, coins - stake);
  stake_ = stake;
  return true;
}

int StakeLedger::refund(const Profile& profile) {
  if (!holdsStake()) return 0;
  const int back = stake_;
  stake_ = 0;
  profile.addUserInt(suffix::coinAmount, back);
  return back;
}

void StakeLedger::commit() { committed_ = true; }

int StakeLedger::nextRace(const Profile& profile) {
  // Refund before clearing committed_, or a stake already in the pot would be given back.
  const int back = refund(profile);
  stake_ = 0;
  committed_ = false;
  paid_ = false;
  ++race_;
  return back;
}

int StakeLedger::payOut(const Profile& profile, int coins) {
  if (paid_ || coins <= 0) return 0;
  paid_ = true;
  // A stored balance of -20 becomes 0 first, so old debt does not eat into the prize.
  const int before = std::max(0, profile.userInt(suffix::coinAmount));
  profile.setUserInt(suffix::coinAmount, before);
  return profile.addUserInt(suffix::coinAmount, coins) - before;
}

}  // namespace tb
