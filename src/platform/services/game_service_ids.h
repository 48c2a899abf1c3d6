#pragma once
// Identifiers of the leaderboard and the achievements. Our own game-services server issues each
// under its constant's name (`Names`); the game reports with the identifiers below, which are
// those names unless the settings give others ("ids.<name>"), for a services project that
// issued its own.
#include <array>
#include <functional>
#include <string>

namespace tb {

struct GameServiceIds {
  struct Names {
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

  static inline const char* leaderboard_farthest_runner = Names::leaderboard_farthest_runner;

  static inline const char* achievement_1st_bear_step = Names::achievement_1st_bear_step;
  static inline const char* achievement_500_m_not_bad = Names::achievement_500_m_not_bad;
  static inline const char* achievement_1000m_keep_going = Names::achievement_1000m_keep_going;
  static inline const char* achievement_5kmjust_the_beginning = Names::achievement_5kmjust_the_beginning;
  static inline const char* achievement_10kmare_you_ok = Names::achievement_10kmare_you_ok;
  static inline const char* achievement_is_it_too_hard = Names::achievement_is_it_too_hard;
  static inline const char* achievement_turtle_race = Names::achievement_turtle_race;
  static inline const char* achievement_muscular_fingers = Names::achievement_muscular_fingers;
  static inline const char* achievement_supersonic_boom = Names::achievement_supersonic_boom;
  static inline const char* achievement_record_breaker = Names::achievement_record_breaker;
  static inline const char* achievement_whale_encounter = Names::achievement_whale_encounter;
  static inline const char* achievement_shopaholic = Names::achievement_shopaholic;

  // The twelve achievement identifiers in force, in the order of Names::achievements.
  static std::array<const char*, 12> achievements();
  // The constant name of an identifier in force ("" for none): what the screens title by.
  static std::string nameOf(const std::string& id);
  // Sets every identifier to `lookup(name)`; an empty answer keeps the name. Called once at
  // start, before any report.
  static void configure(const std::function<std::string(const std::string& name)>& lookup);
};

}  // namespace tb
