/*
 * Ranks one page in a single pass from the top, taking a tied row's rank from the row above.
 */
#include "server/services/score_ranks.h"

namespace tb::services {

void rankPage(std::vector<ScoreEntry>& entries, std::int64_t offset, const PageStart& start,
              const std::function<std::int64_t(std::int64_t)>& countBetter) {
  for (std::size_t i = 0; i < entries.size(); ++i) {
    ScoreEntry& entry = entries[i];
    // With offset 10, start value 90, 8 players better and rows 90, 90, 80, the ranks are 9, 9 and
    // 10 + 2 + 1 = 13.
    if (i == 0)
      entry.rank = entry.value == start.value ? start.better + 1 : 1 + countBetter(entry.value);
    else if (entries[i - 1].value == entry.value)
      entry.rank = entries[i - 1].rank;
    else
      entry.rank = offset + static_cast<std::int64_t>(i) + 1;
  }
}

}  // namespace tb::services
