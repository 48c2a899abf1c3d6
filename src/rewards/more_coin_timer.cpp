/*
 * Takes each frame's time off the stored more-coins lock. The first instance to wake registers
 * itself in the world's local slot; a later one finds it through playerInstance() and destroys its
 * own object.
 */
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "profile/profile.h"
#include "profile/profile_keys.h"
#include "rewards/more_coin.h"

namespace tb {

namespace {

// The instance that lives on, one per world.
struct TimerInstance {
  Ref<MoreCoinTimer> registered;
};

}  // namespace

MoreCoinTimer* MoreCoinTimer::playerInstance(const World& world) {
  const TimerInstance* slot = world.findLocal<TimerInstance>();
  // An instance already marked destroyed counts as gone, so a new one may register.
  MoreCoinTimer* t = slot ? slot->registered.get() : nullptr;
  return t && !t->isDestroyed() ? t : nullptr;
}

void MoreCoinTimer::awake() {
  if (MoreCoinTimer* first = playerInstance(world()); first && first != this) {
    world().destroy(gameObject());
    return;
  }
  world().local<TimerInstance>().registered = Ref<MoreCoinTimer>(this);
  if (!gameObject().parent()) world().dontDestroyOnLoad(gameObject());
}

void MoreCoinTimer::onDestroy() {
  Ref<MoreCoinTimer>& registered = world().local<TimerInstance>().registered;
  // A duplicate is destroyed too, and must not clear the first instance's registration.
  if (registered.get() == this) registered = nullptr;
}

void MoreCoinTimer::update() {
  const Profile p = Profile::current(world());
  const float left = p.getFloat(keys::moreCoin);
  // The last step may store slightly less than zero, which the check then leaves alone. The
  // adsLoaded flag is left for MoreCoin::update() to clear.
  if (left > 0.0f) p.setFloat(keys::moreCoin, left - time().deltaTime);
}

}  // namespace tb
