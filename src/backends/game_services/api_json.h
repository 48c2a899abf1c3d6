#pragma once
// Reading the server's JSON answers into the platform's types. Each answers false for an answer
// that does not have the expected shape, which the client reports as a network error.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/game_services.h"

namespace tb {

struct SavedGameVersion {
  SavedGame game;
  Bytes data;
};

struct SavedGameSlot {
  SavedGameVersion stored;
  std::optional<SavedGameVersion> unmerged;
};

bool parseSlot(const nlohmann::json& body, const std::string& name, SavedGameSlot& out);
bool parseCommitted(const nlohmann::json& body, const std::string& name, SavedGame& out);
bool parsePage(const nlohmann::json& body, LeaderboardPage& out);
// A run served for a ghost race, its base64 "run" decoded.
bool parseRivalRun(const nlohmann::json& body, RivalRun& out);
bool parseUsers(const nlohmann::json& body, std::vector<UserProfile>& out);
bool parseAchievements(const nlohmann::json& body, std::vector<AchievementState>& out);

// Names that may stand in a request path: letters, digits, '_', '.', '-'.
bool isPathSafe(const std::string& text, std::size_t maxLength = 64);

}  // namespace tb
