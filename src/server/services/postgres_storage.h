#pragma once
// The services store on PostgreSQL, for several server processes sharing one database. Each
// call is one transaction on a pooled connection; the row locks it takes are the ones that make
// two servers' calls for the same player come out as if they had run one after the other.
// Leaderboard calls live in postgres_storage_scores.cpp.
#include <memory>
#include <string>

#include "server/services/postgres_pool.h"
#include "server/services/storage.h"

namespace tb::services {

struct PostgresOptions {
  int connections = 8;  // one per handler thread, so none waits for another's
};

class PostgresStorage : public ServicesStorage {
 public:
  // Connects, migrates the schema and prepares. Throws when the database cannot be reached or
  // holds a newer schema.
  PostgresStorage(const std::string& url, const PostgresOptions& options = {});
  ~PostgresStorage() override;

  std::optional<PlayerRecord> createPlayer(const std::string& publicId, const std::string& displayName,
                                           const std::string& passwordHash, std::int64_t nowMs) override;
  std::optional<PlayerRecord> findPlayerByName(const std::string& displayName) override;
  void updatePasswordHash(std::int64_t playerKey, const std::string& passwordHash) override;
  std::vector<PlayerProfile> findProfiles(const std::vector<std::string>& publicIds) override;

  void createSession(std::int64_t playerKey, const SessionHashes& hashes, std::int64_t nowMs) override;
  std::optional<SessionRecord> findSessionByAccess(const std::string& accessHash) override;
  std::optional<SessionRecord> findSessionByRefresh(const std::string& refreshHash) override;
  bool rotateSession(std::int64_t sessionId, const std::string& oldRefreshHash, const SessionHashes& next) override;
  void deleteSession(std::int64_t sessionId) override;

  SaveSlot loadSave(std::int64_t playerKey, const std::string& name) override;
  SaveChange changeSave(std::int64_t playerKey, const std::string& name, int maxSavesPerPlayer,
                        const std::function<bool(SaveSlot&)>& change) override;

  ScoreSubmission submitScore(const std::string& leaderboardId, std::int64_t playerKey, std::int64_t value,
                              std::int64_t nowMs, bool verified = false, std::string_view run = {}) override;
  std::optional<KeptRun> loadRunAbove(const std::string& leaderboardId, std::int64_t playerKey) override;
  ScorePage loadScores(const std::string& leaderboardId, std::int64_t playerKey, std::int64_t offset,
                       std::int64_t limit) override;

  std::vector<AchievementRecord> loadAchievements(std::int64_t playerKey) override;
  AchievementRecord applyAchievement(std::int64_t playerKey, const std::string& requestId,
                                     const std::string& achievementId,
                                     const std::function<void(AchievementRecord&)>& update, std::int64_t nowMs,
                                     bool& duplicate) override;

  void prune(std::int64_t nowMs, std::int64_t requestIdsBeforeMs) override;

 private:
  static void prepare(pqxx::connection& db);
  static void prepareScores(pqxx::connection& db);

  std::unique_ptr<PostgresPool> pool_;
};

// Transactions of the store: reads see one snapshot, writes lock what they change.
using PgRead = pqxx::transaction<pqxx::isolation_level::repeatable_read, pqxx::readwrite_policy::read_only>;
using PgWrite = pqxx::work;

}  // namespace tb::services
