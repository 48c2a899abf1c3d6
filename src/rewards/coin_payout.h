#pragma once
// Coins paid by a reward: added to the current user's coins, committed to the store, and the
// save record rebuilt and uploaded when its keeper is there.
#include <cstdint>

namespace tb {

class World;

// Returns the new coin count.
std::int32_t payCoins(World& world, std::int32_t amount);

}  // namespace tb
