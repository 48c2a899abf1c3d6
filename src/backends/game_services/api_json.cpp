/*
 * Turns the server's JSON answers into the platform's structs and checks names before they enter a
 * request path. The parsers run their field reads inside guarded, so a missing key or a wrong
 * type, which nlohmann throws for, becomes a plain false. Binary payloads arrive as base64 and are
 * decoded on the way. Nothing here keeps state; the caller owns the output.
 */
#include "backends/game_services/api_json.h"

#include "server/services/tokens.h"

namespace tb {
namespace {

using Json = nlohmann::json;

// Must run inside guarded, because at() and get() throw. The name is the caller's, since it is not
// read from the answer.
bool parseVersion(const Json& j, const std::string& name, SavedGameVersion& out) {
  std::string bytes;
  if (!services::fromBase64(j.at("data").get<std::string>(), bytes)) return false;
  out.game = SavedGame{name, j.at("version").get<std::int64_t>(), j.at("modifiedAt").get<std::int64_t>()};
  out.data.assign(bytes.begin(), bytes.end());
  return true;
}

LeaderboardScore parseScore(const Json& j) {
  // Servers from before verified runs send no mark: their scores are unverified.
  return LeaderboardScore{j.at("playerId").get<std::string>(), j.at("value").get<std::int64_t>(),
                          j.at("formattedValue").get<std::string>(), j.at("rank").get<int>(),
                          j.value("verified", false)};
}

// nlohmann reports a wrong shape by throwing; a bad answer is an ordinary failure here.
template <class F>
bool guarded(F&& f) {
  try {
    return f();
  } catch (const Json::exception&) {
    return false;
  }
}

}  // namespace

bool parseSlot(const Json& body, const std::string& name, SavedGameSlot& out) {
  return guarded([&] {
    if (!parseVersion(body, name, out.stored)) return false;
    // A slot used before may still hold an older conflict, so it is emptied before the optional
    // key is looked at.
    out.unmerged.reset();
    if (body.contains("conflict")) {
      SavedGameVersion unmerged;
      if (!parseVersion(body.at("conflict"), name, unmerged)) return false;
      out.unmerged = std::move(unmerged);
    }
    return true;
  });
}

bool parseCommitted(const Json& body, const std::string& name, SavedGame& out) {
  return guarded([&] {
    out = SavedGame{name, body.at("version").get<std::int64_t>(), body.at("modifiedAt").get<std::int64_t>()};
    return true;
  });
}

bool parsePage(const Json& body, LeaderboardPage& out) {
  return guarded([&] {
    out = LeaderboardPage{};
    for (const auto& s : body.at("scores")) out.scores.push_back(parseScore(s));
    // The key must be present: null means there is no own score to show, while a missing key
    // throws and fails the page.
    if (const auto& own = body.at("player"); !own.is_null()) out.playerScore = parseScore(own);
    out.total = body.at("total").get<int>();
    return true;
  });
}

bool parseUsers(const Json& body, std::vector<UserProfile>& out) {
  return guarded([&] {
    // Appends without clearing, because loadUsers gathers several batches in one vector.
    for (const auto& p : body.at("players"))
      out.push_back({p.at("playerId").get<std::string>(), p.at("displayName").get<std::string>()});
    return true;
  });
}

bool parseRivalRun(const Json& body, RivalRun& out) {
  return guarded([&] {
    std::string bytes;
    // A run that decodes to no bytes is treated as a bad answer.
    if (!services::fromBase64(body.at("run").get<std::string>(), bytes) || bytes.empty()) return false;
    out.playerId = body.at("playerId").get<std::string>();
    out.displayName = body.at("displayName").get<std::string>();
    out.value = body.at("value").get<std::int64_t>();
    out.run.assign(bytes.begin(), bytes.end());
    return true;
  });
}

bool parseAchievements(const Json& body, std::vector<AchievementState>& out) {
  return guarded([&] {
    out.clear();
    for (const auto& a : body.at("achievements"))
      out.push_back({a.at("id").get<std::string>(), a.at("incremental").get<bool>(), a.at("currentSteps").get<int>(),
                     a.at("totalSteps").get<int>(), a.at("unlocked").get<bool>()});
    return true;
  });
}

// Text that passes needs no percent-encoding and holds no '/', '?', '&' or ','. With the default
// limit, 64 characters pass and 65 fail.
bool isPathSafe(const std::string& text, std::size_t maxLength) {
  if (text.empty() || text.size() > maxLength) return false;
  for (char c : text) {
    const bool ok =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.' || c == '-';
    if (!ok) return false;
  }
  return true;
}

}  // namespace tb
