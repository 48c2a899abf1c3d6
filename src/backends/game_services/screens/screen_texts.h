#pragma once
// What the game-services screens say: achievement titles and the lines shown for the answers of
// the service.
#include <cstdint>
#include <string>

#include "platform/services/game_services.h"

namespace tb::screens {

// The title shown for an achievement; an identifier this game does not know shows as itself.
std::string achievementTitle(const std::string& id);
// "n / total" for an achievement counted in steps, a star for an unlocked one, else "Locked".
std::string achievementProgress(const AchievementState& achievement);

// The status line of the sign-in screen after the server refused or could not be reached.
std::string signInFailure(const AccountResult& result);
// Why a list could not be loaded.
std::string loadFailure(ServiceStatus status);

// A leaderboard value in whole metres: "1234 m".
std::string metres(std::int64_t value);

}  // namespace tb::screens
