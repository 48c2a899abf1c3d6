/*
 * Keeps the identifiers in force tied to their constant names through one table of pointer and
 * name pairs. Configuring writes through those pointers, while the lookups read the current values
 * through them, so a change shows up in both.
 */
#include "platform/services/game_service_ids.h"

#include <deque>
#include <utility>

namespace tb {

namespace {

using Ids = GameServiceIds;
using Names = GameServiceIds::Names;

// Each identifier in force beside its constant name.
std::array<std::pair<const char**, const char*>, 13> slots() {
  return {{
      {&Ids::leaderboard_farthest_runner, Names::leaderboard_farthest_runner},
      {&Ids::achievement_1st_bear_step, Names::achievement_1st_bear_step},
      {&Ids::achievement_500_m_not_bad, Names::achievement_500_m_not_bad},
      {&Ids::achievement_1000m_keep_going, Names::achievement_1000m_keep_going},
      {&Ids::achievement_5kmjust_the_beginning, Names::achievement_5kmjust_the_beginning},
      {&Ids::achievement_10kmare_you_ok, Names::achievement_10kmare_you_ok},
      {&Ids::achievement_is_it_too_hard, Names::achievement_is_it_too_hard},
      {&Ids::achievement_turtle_race, Names::achievement_turtle_race},
      {&Ids::achievement_muscular_fingers, Names::achievement_muscular_fingers},
      {&Ids::achievement_supersonic_boom, Names::achievement_supersonic_boom},
      {&Ids::achievement_record_breaker, Names::achievement_record_breaker},
      {&Ids::achievement_whale_encounter, Names::achievement_whale_encounter},
      {&Ids::achievement_shopaholic, Names::achievement_shopaholic},
  }};
}

}  // namespace

std::array<const char*, 12> GameServiceIds::achievements() {
  const auto all = slots();
  std::array<const char*, 12> out{};
  // Slot 0 is the leaderboard, so achievement i sits at slot i + 1: out[0] is all[1], out[11] is
  // all[12].
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = *all[i + 1].first;
  return out;
}

std::string GameServiceIds::nameOf(const std::string& id) {
  // Compares text, not pointers; if two slots hold the same identifier, the earlier one gives the
  // name.
  for (const auto& [value, name] : slots())
    if (id == *value) return name;
  return {};
}

void GameServiceIds::configure(const std::function<std::string(const std::string& name)>& lookup) {
  // Configured texts stay put for the life of the process: the identifiers point into them.
  static std::deque<std::string> kept;
  for (const auto& [value, name] : slots()) {
    std::string id = lookup ? lookup(name) : std::string();
    // Pointing back at the constant also undoes an identifier set by an earlier call.
    if (id.empty() || id == name) {
      *value = name;
      continue;
    }
    // Appending to a deque leaves its existing strings where they are. A vector could move them as
    // it grows, and the pointers already handed out would dangle.
    kept.push_back(std::move(id));
    *value = kept.back().c_str();
  }
}

}  // namespace tb
