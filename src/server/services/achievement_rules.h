#pragma once
// The achievements this server knows, their step counts, and how a report changes one.
#include <cstdint>
#include <string_view>
#include <vector>

#include "server/services/storage.h"

namespace tb::services {

struct AchievementDefinition {
  const char* id;
  std::int64_t totalSteps;  // 0 for an achievement that is simply unlocked
  bool incremental() const { return totalSteps > 0; }
};

const std::vector<AchievementDefinition>& achievementCatalog();
const AchievementDefinition* findAchievement(std::string_view id);
bool isKnownLeaderboard(std::string_view id);

// Progress is a percentage: 100 or more unlocks; on an incremental achievement it raises the
// steps to that share of the total (never lowers them).
void applyProgress(const AchievementDefinition& def, AchievementRecord& record, double progress, std::int64_t nowMs);
// Adds steps up to the total; reaching it unlocks.
void applyIncrement(const AchievementDefinition& def, AchievementRecord& record, std::int64_t steps,
                    std::int64_t nowMs);

}  // namespace tb::services
