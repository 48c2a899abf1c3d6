#pragma once
// How a leaderboard page gets its ranks, the same on every store: equal values share a rank
// (1 + the players strictly better), the next value is ranked by its position. The stores find
// where a page starts from their counts per value and per block of 1024 values.
#include <cstdint>
#include <functional>
#include <vector>

#include "server/services/storage.h"

namespace tb::services {

constexpr int kScoreBlockBits = 10;  // as `value >> 10` in the schemas
inline std::int64_t scoreBlockOf(std::int64_t value) { return value >> kScoreBlockBits; }

struct PageStart {
  std::int64_t value = 0;   // the value at the page's offset
  std::int64_t better = 0;  // players ranked before that value
};

// Ranks `entries`, the rows from `offset` on in leaderboard order. `countBetter(value)` counts
// the players with a better value, needed only when the first row is not the start value.
void rankPage(std::vector<ScoreEntry>& entries, std::int64_t offset, const PageStart& start,
              const std::function<std::int64_t(std::int64_t)>& countBetter);

}  // namespace tb::services
