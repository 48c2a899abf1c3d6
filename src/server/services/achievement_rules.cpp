/*
 * Holds the fixed list of achievements and the rules that move a player's record towards unlocking
 * them. A caller finds a definition by id, then passes it with the record to applyProgress for a
 * percentage or to applyIncrement for added steps. Both change the record in place, never lower a
 * step count that is within the total, and keep the first unlock time.
 */
#include "server/services/achievement_rules.h"

#include <algorithm>
#include <cmath>

#include "platform/services/game_service_ids.h"

namespace tb::services {

const std::vector<AchievementDefinition>& achievementCatalog() {
  using Ids = GameServiceIds::Names;
  static const std::vector<AchievementDefinition> catalog = {
      {Ids::achievement_1st_bear_step, 0},
      {Ids::achievement_500_m_not_bad, 0},
      {Ids::achievement_1000m_keep_going, 0},
      {Ids::achievement_5kmjust_the_beginning, 0},
      {Ids::achievement_10kmare_you_ok, 0},
      {Ids::achievement_is_it_too_hard, 0},
      {Ids::achievement_turtle_race, 0},
      {Ids::achievement_muscular_fingers, 1000},  // one step per five counted taps
      {Ids::achievement_supersonic_boom, 10},     // boosts
      {Ids::achievement_record_breaker, 20},      // new personal records
      {Ids::achievement_whale_encounter, 0},
      {Ids::achievement_shopaholic, 10000},  // coins spent
  };
  return catalog;
}

// The pointer refers into the static catalog, so it stays valid and must not be freed. An unknown
// id gives null.
const AchievementDefinition* findAchievement(std::string_view id) {
  for (const auto& def : achievementCatalog())
    if (id == def.id) return &def;
  return nullptr;
}

bool isKnownLeaderboard(std::string_view id) { return id == GameServiceIds::Names::leaderboard_farthest_runner; }

namespace {

// Zero marks a locked record, so nowMs must not be zero. Later calls leave the first time alone.
void unlock(AchievementRecord& record, std::int64_t nowMs) {
  if (record.unlockedMs == 0) record.unlockedMs = nowMs;
}

}  // namespace

void applyProgress(const AchievementDefinition& def, AchievementRecord& record, double progress, std::int64_t nowMs) {
  if (!def.incremental()) {
    if (progress >= 100.0) unlock(record, nowMs);
    return;
  }
  const double share = std::clamp(progress, 0.0, 100.0) / 100.0;
  // Rounds down, so a step counts only once fully reached: 52% of 20 steps is 10.4, stored as 10.
  const auto target = static_cast<std::int64_t>(std::floor(share * static_cast<double>(def.totalSteps)));
  // A late or lower report cannot take steps back.
  record.steps = std::max(record.steps, target);
  if (record.steps >= def.totalSteps) unlock(record, nowMs);
}

void applyIncrement(const AchievementDefinition& def, AchievementRecord& record, std::int64_t steps,
                    std::int64_t nowMs) {
  // Negative steps count as zero and the sum stops at the total: 18 of 20 plus 5 gives 20.
  record.steps = std::min(def.totalSteps, record.steps + std::max<std::int64_t>(0, steps));
  if (record.steps >= def.totalSteps) unlock(record, nowMs);
}

}  // namespace tb::services
