#pragma once
// Identifiers of the leaderboard and the achievements. Our own game-services server issues
// them, so each identifier is simply the constant's name.
#include <array>

namespace tb {

struct GameServiceIds {
  static constexpr const char* leaderboard_farthest_runner = "leaderboard_farthest_runner";

  static constexpr const char* achievement_1st_bear_step = "achievement_1st_bear_step";
  static constexpr const char* achievement_500_m_not_bad = "achievement_500_m_not_bad";
  static constexpr const char* achievement_1000m_keep_going = "achievement_1000m_keep_going";
  static constexpr const char* achievement_5kmjust_the_beginning = "achievement_5kmjust_the_beginning";
  static constexpr const char* achievement_10kmare_you_ok = "achievement_10kmare_you_ok";
  static constexpr const char* achievement_is_it_too_hard = "achievement_is_it_too_hard";
  static constexpr const char* achievement_turtle_race = "achievement_turtle_race";
  static constexpr const char* achievement_muscular_fingers = "achievement_muscular_fingers";
  static constexpr const char* achievement_supersonic_boom = "achievement_supersonic_boom";
  static constexpr const char* achievement_record_breaker = "achievement_record_breaker";
  static constexpr const char* achievement_whale_encounter = "achievement_whale_encounter";
  static constexpr const char* achievement_shopaholic = "achievement_shopaholic";

  static constexpr std::array<const char*, 12> achievements = {
      achievement_1st_bear_step,         achievement_500_m_not_bad,    achievement_1000m_keep_going,
      achievement_5kmjust_the_beginning, achievement_10kmare_you_ok,   achievement_is_it_too_hard,
      achievement_turtle_race,           achievement_muscular_fingers, achievement_supersonic_boom,
      achievement_record_breaker,        achievement_whale_encounter,  achievement_shopaholic,
  };
};

}  // namespace tb
