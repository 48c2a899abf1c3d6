#include "server/services/sqlite_storage.h"

#include <algorithm>

#include "server/services/sqlite_schema.h"

namespace tb::services {

class SqliteStorage::Lease {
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

SqliteStorage::SqliteStorage(const std::string& path, const SqliteOptions& options) {
  const int count = std::max(1, options.connections);
  for (int i = 0; i < count; ++i) {
    auto db = std::make_unique<SqliteConnection>(path);
    if (i == 0) {
      db->exec("PRAGMA journal_mode = WAL");
      migrateSchema(*db);
    }
    db->exec(options.syncEveryCommit ? "PRAGMA synchronous = FULL" : "PRAGMA synchronous = NORMAL");
    db->exec("PRAGMA foreign_keys = ON");
    idle_.push_back(db.get());
    connections_.push_back(std::move(db));
  }
}

SqliteStorage::~SqliteStorage() = default;

SqliteStorage::Lease SqliteStorage::lease() {
  std::unique_lock lock(mutex_);
  available_.wait(lock, [this] { return !idle_.empty(); });
  SqliteConnection* db = idle_.back();
  idle_.pop_back();
  return Lease(*this, db);
}

void SqliteStorage::giveBack(SqliteConnection* db) {
  {
    std::lock_guard lock(mutex_);
    idle_.push_back(db);
  }
  available_.notify_one();
}

// Accounts ---------------------------------------------------------------------------------

std::optional<PlayerRecord> SqliteStorage::createPlayer(const std::string& publicId, const std::string& displayName,
                                                        const std::string& passwordHash, std::int64_t nowMs) {
  auto db = lease();
  auto insert = db->prepare(
      "INSERT INTO players(public_id, display_name, password_hash, created_ms) VALUES(?1, ?2, ?3, ?4) "
      "ON CONFLICT DO NOTHING RETURNING key");
  insert->bind(1, publicId).bind(2, displayName).bind(3, passwordHash).bind(4, nowMs);
  if (!insert->step()) return std::nullopt;
  PlayerRecord record{insert->columnInt(0), publicId, displayName, passwordHash};
  insert->run();
  return record;
}

std::optional<PlayerRecord> SqliteStorage::findPlayerByName(const std::string& displayName) {
  auto db = lease();
  auto select = db->prepare("SELECT key, public_id, display_name, password_hash FROM players WHERE display_name = ?1");
  select->bind(1, displayName);
  if (!select->step()) return std::nullopt;
  return PlayerRecord{select->columnInt(0), select->columnText(1), select->columnText(2), select->columnText(3)};
}

void SqliteStorage::updatePasswordHash(std::int64_t playerKey, const std::string& passwordHash) {
  auto db = lease();
  auto update = db->prepare("UPDATE players SET password_hash = ?2 WHERE key = ?1");
  update->bind(1, playerKey).bind(2, passwordHash).run();
}

std::vector<PlayerProfile> SqliteStorage::findProfiles(const std::vector<std::string>& publicIds) {
  auto db = lease();
  Transaction tx(*db, Transaction::Mode::Read);
  std::vector<PlayerProfile> found;
  for (const auto& id : publicIds) {
    auto select = db->prepare("SELECT public_id, display_name FROM players WHERE public_id = ?1");
    select->bind(1, id);
    if (select->step()) found.push_back({select->columnText(0), select->columnText(1)});
  }
  tx.commit();
  return found;
}

// Sessions ---------------------------------------------------------------------------------

void SqliteStorage::createSession(std::int64_t playerKey, const SessionHashes& hashes, std::int64_t nowMs) {
  auto db = lease();
  auto insert = db->prepare(
      "INSERT INTO sessions(player, access_hash, access_expires_ms, refresh_hash, refresh_expires_ms, created_ms) "
      "VALUES(?1, ?2, ?3, ?4, ?5, ?6)");
  insert->bind(1, playerKey)
      .bind(2, hashes.accessHash)
      .bind(3, hashes.accessExpiresMs)
      .bind(4, hashes.refreshHash)
      .bind(5, hashes.refreshExpiresMs)
      .bind(6, nowMs)
      .run();
}

namespace {

SessionRecord readSession(Statement& row) {
  return SessionRecord{row.columnInt(0),  row.columnInt(1), row.columnText(2),
                       row.columnText(3), row.columnInt(4), row.columnInt(5)};
}

}  // namespace

std::optional<SessionRecord> SqliteStorage::findSessionByAccess(const std::string& accessHash) {
  auto db = lease();
  auto select = db->prepare(
      "SELECT s.id, s.player, p.public_id, p.display_name, s.access_expires_ms, s.refresh_expires_ms "
      "FROM sessions s JOIN players p ON p.key = s.player WHERE s.access_hash = ?1");
  select->bind(1, accessHash);
  if (!select->step()) return std::nullopt;
  return readSession(*select);
}

std::optional<SessionRecord> SqliteStorage::findSessionByRefresh(const std::string& refreshHash) {
  auto db = lease();
  auto select = db->prepare(
      "SELECT s.id, s.player, p.public_id, p.display_name, s.access_expires_ms, s.refresh_expires_ms "
      "FROM sessions s JOIN players p ON p.key = s.player WHERE s.refresh_hash = ?1");
  select->bind(1, refreshHash);
  if (!select->step()) return std::nullopt;
  return readSession(*select);
}

bool SqliteStorage::rotateSession(std::int64_t sessionId, const std::string& oldRefreshHash,
                                  const SessionHashes& next) {
  auto db = lease();
  auto update = db->prepare(
      "UPDATE sessions SET access_hash = ?3, access_expires_ms = ?4, refresh_hash = ?5, refresh_expires_ms = ?6 "
      "WHERE id = ?1 AND refresh_hash = ?2");
  update->bind(1, sessionId)
      .bind(2, oldRefreshHash)
      .bind(3, next.accessHash)
      .bind(4, next.accessExpiresMs)
      .bind(5, next.refreshHash)
      .bind(6, next.refreshExpiresMs)
      .run();
  return db->changes() == 1;
}

void SqliteStorage::deleteSession(std::int64_t sessionId) {
  auto db = lease();
  auto del = db->prepare("DELETE FROM sessions WHERE id = ?1");
  del->bind(1, sessionId).run();
}

// Saved games ------------------------------------------------------------------------------

namespace {

SaveSlot selectSave(SqliteConnection& db, std::int64_t playerKey, const std::string& name) {
  auto select = db.prepare(
      "SELECT version, data, modified_ms, unmerged_version, unmerged_data, unmerged_modified_ms, last_version "
      "FROM saves WHERE player = ?1 AND name = ?2");
  select->bind(1, playerKey).bind(2, name);
  SaveSlot slot;
  if (!select->step()) return slot;
  slot.exists = true;
  slot.stored = SaveVersion{select->columnInt(0), select->columnBlob(1), select->columnInt(2)};
  if (!select->columnIsNull(3))
    slot.unmerged = SaveVersion{select->columnInt(3), select->columnBlob(4), select->columnInt(5)};
  slot.lastVersion = select->columnInt(6);
  return slot;
}

}  // namespace

SaveSlot SqliteStorage::loadSave(std::int64_t playerKey, const std::string& name) {
  auto db = lease();
  return selectSave(*db, playerKey, name);
}

SaveChange SqliteStorage::changeSave(std::int64_t playerKey, const std::string& name, int maxSavesPerPlayer,
                                     const std::function<bool(SaveSlot&)>& change) {
  auto db = lease();
  Transaction tx(*db);
  SaveChange result;
  result.slot = selectSave(*db, playerKey, name);
  if (!result.slot.exists) {
    auto count = db->prepare("SELECT COUNT(*) FROM saves WHERE player = ?1");
    count->bind(1, playerKey);
    if (count->step() && count->columnInt(0) >= maxSavesPerPlayer) {
      result.tooMany = true;
      return result;
    }
  }
  SaveSlot edited = result.slot;
  if (!change(edited)) return result;
  auto upsert = db->prepare(
      "INSERT INTO saves(player, name, version, data, modified_ms, unmerged_version, unmerged_data, "
      "unmerged_modified_ms, last_version) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9) "
      "ON CONFLICT(player, name) DO UPDATE SET version = excluded.version, data = excluded.data, "
      "modified_ms = excluded.modified_ms, unmerged_version = excluded.unmerged_version, "
      "unmerged_data = excluded.unmerged_data, unmerged_modified_ms = excluded.unmerged_modified_ms, "
      "last_version = excluded.last_version");
  upsert->bind(1, playerKey).bind(2, name).bind(3, edited.stored.version).bindBlob(4, edited.stored.data);
  upsert->bind(5, edited.stored.modifiedMs);
  if (edited.unmerged) {
    upsert->bind(6, edited.unmerged->version).bindBlob(7, edited.unmerged->data).bind(8, edited.unmerged->modifiedMs);
  } else {
    upsert->bindNull(6).bindNull(7).bindNull(8);
  }
  upsert->bind(9, edited.lastVersion).run();
  tx.commit();
  edited.exists = true;
  result.slot = std::move(edited);
  result.applied = true;
  return result;
}

// Leaderboards -----------------------------------------------------------------------------

ScoreSubmission SqliteStorage::submitScore(const std::string& leaderboardId, std::int64_t playerKey, std::int64_t value,
                                           std::int64_t nowMs) {
  auto db = lease();
  Transaction tx(*db);
  auto upsert = db->prepare(
      "INSERT INTO scores(leaderboard, player, value, achieved_ms) VALUES(?1, ?2, ?3, ?4) "
      "ON CONFLICT(leaderboard, player) DO UPDATE SET value = excluded.value, achieved_ms = excluded.achieved_ms "
      "WHERE excluded.value > scores.value");
  upsert->bind(1, leaderboardId).bind(2, playerKey).bind(3, value).bind(4, nowMs).run();
  ScoreSubmission result;
  result.improved = db->changes() == 1;
  auto best = db->prepare("SELECT value FROM scores WHERE leaderboard = ?1 AND player = ?2");
  best->bind(1, leaderboardId).bind(2, playerKey);
  result.best = best->step() ? best->columnInt(0) : value;
  tx.commit();
  return result;
}

namespace {

std::int64_t countBetter(SqliteConnection& db, const std::string& leaderboardId, std::int64_t value) {
  auto count = db.prepare("SELECT COUNT(*) FROM scores WHERE leaderboard = ?1 AND value > ?2");
  count->bind(1, leaderboardId).bind(2, value);
  return count->step() ? count->columnInt(0) : 0;
}

}  // namespace

ScorePage SqliteStorage::loadScores(const std::string& leaderboardId, std::int64_t playerKey, std::int64_t offset,
                                    std::int64_t limit) {
  auto db = lease();
  Transaction tx(*db, Transaction::Mode::Read);
  ScorePage page;
  {
    auto total = db->prepare("SELECT players FROM leaderboard_totals WHERE leaderboard = ?1");
    total->bind(1, leaderboardId);
    page.total = total->step() ? total->columnInt(0) : 0;
  }
  {
    // The offset is skipped on the covering index alone; only the page's rows meet players.
    auto rows = db->prepare(
        "SELECT p.public_id, s.value FROM (SELECT player, value, achieved_ms FROM scores WHERE leaderboard = ?1 "
        "ORDER BY value DESC, achieved_ms, player LIMIT ?2 OFFSET ?3) s JOIN players p ON p.key = s.player "
        "ORDER BY s.value DESC, s.achieved_ms, s.player");
    rows->bind(1, leaderboardId).bind(2, limit).bind(3, offset);
    std::int64_t position = offset;
    while (rows->step()) {
      ScoreEntry entry{rows->columnText(0), rows->columnInt(1), 0};
      // Ranks share ties: a value equal to the row above takes its rank, any other value is
      // ranked by its position; only the first row of the page needs a count.
      if (!page.entries.empty() && page.entries.back().value == entry.value)
        entry.rank = page.entries.back().rank;
      else if (page.entries.empty())
        entry.rank = 1 + countBetter(*db, leaderboardId, entry.value);
      else
        entry.rank = position + 1;
      page.entries.push_back(std::move(entry));
      ++position;
    }
  }
  {
    auto own = db->prepare(
        "SELECT p.public_id, s.value FROM scores s JOIN players p ON p.key = s.player "
        "WHERE s.leaderboard = ?1 AND s.player = ?2");
    own->bind(1, leaderboardId).bind(2, playerKey);
    if (own->step()) page.own = ScoreEntry{own->columnText(0), own->columnInt(1), 0};
  }
  if (page.own) page.own->rank = 1 + countBetter(*db, leaderboardId, page.own->value);
  tx.commit();
  return page;
}

// Achievements -----------------------------------------------------------------------------

namespace {

AchievementRecord selectAchievement(SqliteConnection& db, std::int64_t playerKey, const std::string& id) {
  auto select = db.prepare("SELECT steps, unlocked_ms FROM achievements WHERE player = ?1 AND achievement = ?2");
  select->bind(1, playerKey).bind(2, id);
  AchievementRecord record{id, 0, 0};
  if (select->step()) {
    record.steps = select->columnInt(0);
    record.unlockedMs = select->columnInt(1);
  }
  return record;
}

}  // namespace

std::vector<AchievementRecord> SqliteStorage::loadAchievements(std::int64_t playerKey) {
  auto db = lease();
  auto select = db->prepare("SELECT achievement, steps, unlocked_ms FROM achievements WHERE player = ?1");
  select->bind(1, playerKey);
  std::vector<AchievementRecord> records;
  while (select->step()) records.push_back({select->columnText(0), select->columnInt(1), select->columnInt(2)});
  return records;
}

AchievementRecord SqliteStorage::applyAchievement(std::int64_t playerKey, const std::string& requestId,
                                                  const std::string& achievementId,
                                                  const std::function<void(AchievementRecord&)>& update,
                                                  std::int64_t nowMs, bool& duplicate) {
  auto db = lease();
  Transaction tx(*db);
  {
    auto remember = db->prepare(
        "INSERT INTO report_requests(player, request_id, created_ms) VALUES(?1, ?2, ?3) ON CONFLICT DO NOTHING");
    remember->bind(1, playerKey).bind(2, requestId).bind(3, nowMs).run();
  }
  duplicate = db->changes() == 0;
  AchievementRecord record = selectAchievement(*db, playerKey, achievementId);
  if (duplicate) return record;
  update(record);
  auto upsert = db->prepare(
      "INSERT INTO achievements(player, achievement, steps, unlocked_ms) VALUES(?1, ?2, ?3, ?4) "
      "ON CONFLICT(player, achievement) DO UPDATE SET steps = excluded.steps, unlocked_ms = excluded.unlocked_ms");
  upsert->bind(1, playerKey).bind(2, achievementId).bind(3, record.steps).bind(4, record.unlockedMs).run();
  tx.commit();
  return record;
}

void SqliteStorage::prune(std::int64_t nowMs, std::int64_t requestIdsBeforeMs) {
  auto db = lease();
  Transaction tx(*db);
  db->prepare("DELETE FROM sessions WHERE refresh_expires_ms <= ?1")->bind(1, nowMs).run();
  db->prepare("DELETE FROM report_requests WHERE created_ms < ?1")->bind(1, requestIdsBeforeMs).run();
  tx.commit();
}

}  // namespace tb::services
