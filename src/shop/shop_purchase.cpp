/*
 * Coin purchases pass through these functions in order: the price text becomes a number, check
 * looks for a refusal, the caller writes what was bought, then pay and saveAll follow. No state is
 * kept here between calls; the coins stay in the profile.
 */
#include "shop/shop_purchase.h"

#include <charconv>
#include <limits>

#include "platform/services/cloud_save.h"
#include "platform/services/game_service_ids.h"
#include "platform/services/linked_service.h"
#include "profile/play_games_script.h"
#include "profile/profile.h"
#include "profile/profile_keys.h"

namespace tb::purchase {

int priceOf(std::string_view text) {
  int value = -1;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be consumed: "120" gives 120, while "12a", "-5", an empty text or a number
  // too large for int gives -1.
  return ec == std::errc() && end == text.data() + text.size() && value >= 0 ? value : -1;
}

Refusal check(const Profile& p, int price, std::string_view countSuffix) {
  // Tested first, because -1 would pass the coin comparison below.
  if (price < 0) return Refusal::BadPrice;
  if (p.userInt(suffix::coinAmount) < price) return Refusal::NotEnoughCoins;
  if (!countSuffix.empty() && p.userInt(countSuffix) == std::numeric_limits<int>::max()) return Refusal::CountFull;
  return Refusal::None;
}

std::string describe(Refusal r) {
  switch (r) {
    case Refusal::None:
      return "";
    case Refusal::NotEnoughCoins:
      return "Not Enough Coin";
    case Refusal::BadPrice:
      return "This item cannot be bought: its price is not valid";
    case Refusal::CountFull:
      return "You cannot carry any more of this item";
  }
  return "";
}

void pay(const Profile& p, int price) {
  const int coins = p.userInt(suffix::coinAmount);
  // With 100 coins, a price of 30 leaves 70; a price of 150 or -1 writes the 100 back.
  p.setUserInt(suffix::coinAmount, price >= 0 && coins >= price ? coins - price : coins);
}

void countTowardsShopaholic(World& world, int price) {
  const CloudSave* save = linkedService<CloudSave>(world);
  if (save && save->isSignedIn() && price > 0)
    PlayGamesScript::IncrementAchievement(GameServiceIds::achievement_shopaholic, price);
}

void saveAll(World& world) {
  if (CloudSave* save = linkedService<CloudSave>(world)) save->SaveDataAll();
}

}  // namespace tb::purchase
