#pragma once
// The services store on one SQLite file (WAL): a small pool of read-only connections so that
// reads run side by side, and one writer (sqlite_writer.h) through which every write passes.
// Leaderboard calls live in sqlite_storage_scores.cpp.
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/services/sqlite_checkpointer.h"
#include "server/services/sqlite_connection.h"
#include "server/services/sqlite_writer.h"
#include "server/services/storage.h"

namespace tb::services {

struct SqliteOptions {
  int connections = 4;  // readers; the writer has its own
  // FULL syncs every commit to disk; NORMAL (still safe from corruption under WAL) may lose the
  // last commits on a power cut but not on a crash of the process.
  bool syncEveryCommit = true;
};

class SqliteStorage : public ServicesStorage {
 public:
  SqliteStorage(const std::string& path, const SqliteOptions& options = {});
  ~SqliteStorage() override;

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
  // A reader from the pool, given back when the lease ends.
  class Lease {
   public:
    Lease(SqliteStorage& owner, SqliteConnection* db) : owner_(owner), db_(db) {}
    ~Lease() { owner_.giveBack(db_); }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    SqliteConnection& operator*() const { return *db_; }
    SqliteConnection* operator->() const { return db_; }

   private:
    SqliteStorage& owner_;
    SqliteConnection* db_;
  };
  Lease lease();
  void giveBack(SqliteConnection* db);
  void write(const SqliteWriter::Job& job);

  std::vector<std::unique_ptr<SqliteConnection>> connections_;
  std::vector<SqliteConnection*> idle_;
  std::mutex mutex_;
  std::condition_variable available_;
  std::unique_ptr<SqliteCheckpointer> checkpointer_;  // outlives the writer that calls it
  std::unique_ptr<SqliteWriter> writer_;
};

}  // namespace tb::services
