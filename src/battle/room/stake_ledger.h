#pragma once
// The local player's coins in a battle: the stake it holds in the current race and the pots it
// has been paid. Every coin that moves in a battle moves through here, so that:
//  - a stake is taken once however often "ready" is pressed or echoed, and only with the coins
//    for it; it goes back (once) while its race has not started: on un-ready, a settings change,
//    a restart, a master change or leaving the room;
//  - once the race starts the stake is in the pot and stays there;
//  - a race pays this player at most once, whichever way (winning, or collecting when everyone
//    else left), however many frames or packets announce it;
//  - coins never drop below 0.
// The coins themselves are the profile's "_coinAmount"; the ledger is only the bookkeeping.
#include <cstdint>

namespace tb {

class Profile;
class World;

class StakeLedger {
 public:
  // The ledger of a game's world: the room controller's stakes and the run controller's prize
  // go through this one, so a race never pays twice by two ways.
  static StakeLedger& of(World& world);

  // Takes `stake` coins for the current race. False (and nothing taken) when a stake is already
  // held or the coins do not cover it.
  bool place(const Profile& profile, int stake);
  // Gives a held, uncommitted stake back. Returns the coins returned (0 when none was held).
  int refund(const Profile& profile);
  // The race started: the held stake is in the pot now.
  void commit();
  // A new race begins (a restart or a rematch): a stake still held for a race that never started
  // goes back, and the previous race's pay-out is done. Returns the coins returned.
  int nextRace(const Profile& profile);
  // Pays `coins` for the current race unless it has paid already. Returns what was paid.
  int payOut(const Profile& profile, int coins);

  bool holdsStake() const { return stake_ > 0 && !committed_; }
  bool committed() const { return committed_; }
  bool paid() const { return paid_; }
  int stake() const { return stake_; }
  int race() const { return race_; }

 private:
  int stake_ = 0;
  bool committed_ = false;
  bool paid_ = false;
  int race_ = 0;
};

}  // namespace tb
