/*
 * Flushes the new coin total before the cloud save starts, so the payout is committed locally even
 * when no cloud service is present.
 */
#include "rewards/coin_payout.h"

#include "platform/core/world.h"
#include "platform/services/cloud_save.h"
#include "profile/profile.h"
#include "profile/profile_keys.h"

namespace tb {

std::int32_t payCoins(World& world, std::int32_t amount) {
  const Profile p = Profile::current(world);
  const std::int32_t coins = p.addUserInt(suffix::coinAmount, amount);
  p.flush();
  if (CloudSave* keeper = world.service<CloudSave>()) keeper->SaveDataAll();
  return coins;
}

}  // namespace tb
