/*
 * Turns identifiers, step counts and service answers into the short lines shown to the player. The
 * functions keep no state and can be called in any order. Those that choose between texts test the
 * most specific case first and end in a general one, so an unfamiliar id, code or status still
 * produces something to show.
 */
#include "backends/game_services/screens/screen_texts.h"

#include <array>
#include <utility>

#include "platform/services/game_service_ids.h"

namespace tb::screens {

namespace {

using Ids = GameServiceIds::Names;

// Keyed by achievement name, not by the identifier a service sends. The size must equal the number
// of entries: a spare slot would hold a null key, and comparing a std::string with null is
// undefined.
const std::array<std::pair<const char*, const char*>, 12> kTitles = {{
    {Ids::achievement_1st_bear_step, "1st Bear Step"},
    {Ids::achievement_500_m_not_bad, "500 m, Not Bad"},
    {Ids::achievement_1000m_keep_going, "1000 m, Keep Going"},
    {Ids::achievement_5kmjust_the_beginning, "5 km, Just the Beginning"},
    {Ids::achievement_10kmare_you_ok, "10 km, Are You OK?"},
    {Ids::achievement_is_it_too_hard, "Is It Too Hard?"},
    {Ids::achievement_turtle_race, "Turtle Race"},
    {Ids::achievement_muscular_fingers, "Muscular Fingers"},
    {Ids::achievement_supersonic_boom, "Supersonic Boom"},
    {Ids::achievement_record_breaker, "Record Breaker"},
    {Ids::achievement_whale_encounter, "Whale Encounter"},
    {Ids::achievement_shopaholic, "Shopaholic"},
}};

}  // namespace

// Goes from identifier to name to title; if either step finds nothing, the identifier itself is
// returned.
std::string achievementTitle(const std::string& id) {
  const std::string name = GameServiceIds::nameOf(id);
  for (const auto& [known, title] : kTitles)
    if (name == known) return title;
  return id;
}

// Unlocked is tested first, so a finished 10 of 10 shows the star and not the count. Otherwise 3
// of 10 gives "3 / 10", and 3 steps with a total of 0 gives "3 steps".
std::string achievementProgress(const AchievementState& a) {
  if (a.unlocked) return "\u2605 Unlocked";
  if (a.incremental && a.totalSteps > 0) return std::to_string(a.currentSteps) + " / " + std::to_string(a.totalSteps);
  // A service that does not say how many steps there are.
  if (a.incremental && a.currentSteps > 0)
    return std::to_string(a.currentSteps) + (a.currentSteps == 1 ? " step" : " steps");
  // Also reached by a stepped achievement with neither a total nor any steps yet.
  return "Locked";
}

std::string signInFailure(const AccountResult& result) {
  // The codes are compared before the status because they name the exact cause, whatever status
  // comes with them.
  if (result.code == "bad_credentials") return "wrong name or password";
  if (result.code == "name_taken") return "name taken";
  switch (result.status) {
    case ServiceStatus::NetworkError:
      return "server unreachable";
    case ServiceStatus::RateLimited:
      return "too many tries, wait a moment";
    case ServiceStatus::ServerError:
      return "the server has a problem, try again later";
    default:
      break;
  }
  // The server's own reason for a name or password it does not accept ("the password must have
  // at least 8 characters").
  return result.message.empty() ? "sign-in failed" : result.message;
}

// Statuses without their own line share the general retry text, so a new status needs a case only
// if the player should read something different.
std::string loadFailure(ServiceStatus status) {
  switch (status) {
    case ServiceStatus::NotAuthenticated:
      return "Sign in to see this.";
    case ServiceStatus::NetworkError:
      return "server unreachable";
    default:
      return "Could not load this now. Try again later.";
  }
}

std::string metres(std::int64_t value) { return std::to_string(value) + " m"; }

}  // namespace tb::screens
