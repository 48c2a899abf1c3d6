#pragma once
// The battle's items as the room sees them: the master lays the pick-ups out in rows every
// 200 m; the local player uses the item its button holds (a homing bomb at the nearest rival
// ahead, traps in the other lanes, a turbo burst, a 20-second shield); and the bomb handshake
// lands a rival's bomb on the local bear unless its shield is up.
#include <functional>
#include <string>

#include "platform/core/component.h"

namespace tb {

class TouchControl;

class BattleItems : public Behaviour<BattleItems> {
 public:
  static constexpr std::string_view kTypeName = "BattleItems";
  static void reflect(Reflector<BattleItems>& r);

  // Use codes of the item button.
  enum Use { Bomb = 0, Trap = 1, Turbo = 2, Shield = 3 };

  static constexpr float kRowSpacing = 200.0f;
  static constexpr int kRowLanes = 5;
  static constexpr int kTrapLanes = 4;
  static constexpr float kShieldSeconds = 20.0f;

  float timerShield = kShieldSeconds;  // seconds of shield left
  bool shielded = false;
  // Relays a banner to the room (the room controller's banner); logged while none is set.
  std::function<void(const std::string&)> showBanner;

  // Master: the pick-ups of a race `distance` metres long.
  void spawnItem();
  void UseItem(int code);
  // The rival avatar nearest to the own one, and the nearest bot (null when none).
  GameObject* FindClosestEnemy() const;
  GameObject* FindClosestBot() const;
  // The thrower's bomb reached its target: tells the target's owner.
  void BoomHit(const std::string& targetName, int boomCode);
  void doTurbo();
  void useShiled();

  // The own avatar: the networked player object this client owns.
  GameObject* ownAvatar() const;

  void update() override;

 private:
  TouchControl* local() const;
  void throwBomb(TouchControl& tc);
  void placeTraps(TouchControl& tc);
  void takeBombs(TouchControl& tc);
  Routine turbo();
  Routine shield();
  Routine proctimerShield();

  RoutineId shieldRoutine_ = 0;
  RoutineId countdownRoutine_ = 0;
  std::string handledBoom_;  // the bomb already landed, until its keys are gone
};

}  // namespace tb
