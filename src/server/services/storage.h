#pragma once
// What the game-services server keeps, behind one interface. SQLite implements it for one
// machine; a PostgreSQL implementation of the same calls takes over when the service outgrows
// it. Each call is one atomic unit; the rules (ranks, conflicts, steps) live above, in the
// callers, except where the call says otherwise.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tb::services {

struct PlayerRecord {
  std::int64_t key = 0;  // internal row id; never leaves the server
  std::string publicId;  // what clients see
  std::string displayName;
  std::string passwordHash;  // argon2id string, as libsodium writes it
};

struct PlayerProfile {
  std::string publicId;
  std::string displayName;
};

struct SessionRecord {
  std::int64_t sessionId = 0;
  std::int64_t playerKey = 0;
  std::string publicId;
  std::string displayName;
  std::int64_t accessExpiresMs = 0;
  std::int64_t refreshExpiresMs = 0;
};

struct SessionHashes {
  std::string accessHash;
  std::string refreshHash;
  std::int64_t accessExpiresMs = 0;
  std::int64_t refreshExpiresMs = 0;
};

struct SaveVersion {
  std::int64_t version = 0;
  std::string data;
  std::int64_t modifiedMs = 0;
};

// One saved game of one player: the stored version and, after two writes raced, the write
// that lost (kept until the player chooses).
struct SaveSlot {
  bool exists = false;
  SaveVersion stored;
  std::optional<SaveVersion> unmerged;
  std::int64_t lastVersion = 0;  // highest version number handed out for this slot
};

struct SaveChange {
  SaveSlot slot;         // the slot after the call
  bool applied = false;  // the change was written
  bool tooMany = false;  // a new slot was refused: the player has the most saved games allowed
};

struct ScoreEntry {
  std::string publicId;
  std::int64_t value = 0;
  std::int64_t rank = 0;  // 1 + the number of strictly better scores
  bool verified = false;  // reached by a run the server replayed
};

struct ScorePage {
  std::int64_t total = 0;
  std::vector<ScoreEntry> entries;
  std::optional<ScoreEntry> own;
};

struct ScoreSubmission {
  std::int64_t best = 0;
  bool improved = false;
  bool verified = false;  // whether the best kept is a verified one
};

// The run a verified best was reached with, and whose it is.
struct KeptRun {
  std::string publicId;
  std::string displayName;
  std::int64_t value = 0;
  std::string run;  // the recording's bytes
};

struct AchievementRecord {
  std::string id;
  std::int64_t steps = 0;
  std::int64_t unlockedMs = 0;  // 0 while locked
};

class ServicesStorage {
 public:
  virtual ~ServicesStorage() = default;

  // Accounts. createPlayer answers nullopt when the name (compared without ASCII case) or
  // the public id is taken.
  virtual std::optional<PlayerRecord> createPlayer(const std::string& publicId, const std::string& displayName,
                                                   const std::string& passwordHash, std::int64_t nowMs) = 0;
  virtual std::optional<PlayerRecord> findPlayerByName(const std::string& displayName) = 0;
  virtual void updatePasswordHash(std::int64_t playerKey, const std::string& passwordHash) = 0;
  virtual std::vector<PlayerProfile> findProfiles(const std::vector<std::string>& publicIds) = 0;

  // Sessions, found by the hashes of their tokens.
  virtual void createSession(std::int64_t playerKey, const SessionHashes& hashes, std::int64_t nowMs) = 0;
  virtual std::optional<SessionRecord> findSessionByAccess(const std::string& accessHash) = 0;
  virtual std::optional<SessionRecord> findSessionByRefresh(const std::string& refreshHash) = 0;
  // Replaces both tokens only while `oldRefreshHash` is still the session's, so one refresh
  // token wins at most once.
  virtual bool rotateSession(std::int64_t sessionId, const std::string& oldRefreshHash, const SessionHashes& next) = 0;
  virtual void deleteSession(std::int64_t sessionId) = 0;

  // Saved games: `change` sees the slot (exists false when new) and edits it; returning false
  // leaves everything as it was. Runs atomically against other changes of the same slot.
  virtual SaveSlot loadSave(std::int64_t playerKey, const std::string& name) = 0;
  virtual SaveChange changeSave(std::int64_t playerKey, const std::string& name, int maxSavesPerPlayer,
                                const std::function<bool(SaveSlot&)>& change) = 0;

  // Leaderboards keep the best value per player. Order: value descending, then who got there first.
  // A better value replaces the best with its `verified` mark; a verified report of the value
  // already kept marks it verified (its place in a tie stays). A verified report's `run` is kept
  // with the best it sets or marks; a better unverified one drops the run kept before.
  virtual ScoreSubmission submitScore(const std::string& leaderboardId, std::int64_t playerKey, std::int64_t value,
                                      std::int64_t nowMs, bool verified = false, std::string_view run = {}) = 0;
  virtual ScorePage loadScores(const std::string& leaderboardId, std::int64_t playerKey, std::int64_t offset,
                               std::int64_t limit) = 0;
  // The kept run of the player ranked closest above `playerKey` among those whose best is
  // verified (without a score of its own: the lowest such run); nullopt when there is none.
  virtual std::optional<KeptRun> loadRunAbove(const std::string& leaderboardId, std::int64_t playerKey) = 0;

  // Achievements. applyAchievement runs `update` on the current record unless `requestId` was
  // already applied for this player, in which case it changes nothing and sets `duplicate`.
  virtual std::vector<AchievementRecord> loadAchievements(std::int64_t playerKey) = 0;
  virtual AchievementRecord applyAchievement(std::int64_t playerKey, const std::string& requestId,
                                             const std::string& achievementId,
                                             const std::function<void(AchievementRecord&)>& update, std::int64_t nowMs,
                                             bool& duplicate) = 0;

  // Housekeeping: drops expired sessions and request ids older than `requestIdsBeforeMs`.
  virtual void prune(std::int64_t nowMs, std::int64_t requestIdsBeforeMs) = 0;
};

}  // namespace tb::services
