#pragma once
// Paying in coins: the checks every purchase makes before anything is written, and what every
// purchase does after (the shopaholic achievement, the uploaded save record). A price that is
// negative, above the coins held, or a count already at its maximum buys nothing.
#include <string>
#include <string_view>

namespace tb {

class Profile;
class World;

namespace purchase {

enum class Refusal { None, NotEnoughCoins, BadPrice, CountFull };

// A price text as coins; -1 when it is not a whole non-negative number.
int priceOf(std::string_view text);
// Why paying `price` (and, for a consumable, adding one to `countSuffix`) cannot go ahead.
Refusal check(const Profile& p, int price, std::string_view countSuffix = {});
// The line logged for a refusal other than NotEnoughCoins, which has its own panel.
std::string describe(Refusal r);

// Takes the checked price from the coins; never below 0.
void pay(const Profile& p, int price);
// Equipment bought with coins counts towards the shopaholic achievement while signed in.
void countTowardsShopaholic(World& world, int price);
// Rebuilds and uploads the save record.
void saveAll(World& world);

}  // namespace purchase
}  // namespace tb
