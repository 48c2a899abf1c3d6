#include "server/services/postgres_storage.h"

#include "server/services/postgres_schema.h"

namespace tb::services {

void PostgresStorage::prepare(pqxx::connection& db) {
  db.prepare("player_create",
             "INSERT INTO players(public_id, display_name, password_hash, created_ms) VALUES($1, $2, $3, $4) "
             "ON CONFLICT DO NOTHING RETURNING key");
  db.prepare("player_by_name",
             "SELECT key, public_id, display_name, password_hash FROM players "
             "WHERE lower(display_name COLLATE \"C\") = lower($1 COLLATE \"C\")");
  db.prepare("player_rehash", "UPDATE players SET password_hash = $2 WHERE key = $1");
  db.prepare("player_profile", "SELECT public_id, display_name FROM players WHERE public_id = $1");
  db.prepare("player_lock", "SELECT 1 FROM players WHERE key = $1 FOR NO KEY UPDATE");

  db.prepare("session_create",
             "INSERT INTO sessions(player, access_hash, access_expires_ms, refresh_hash, refresh_expires_ms, "
             "created_ms) VALUES($1, $2, $3, $4, $5, $6)");
  const std::string session =
      "SELECT s.id, s.player, p.public_id, p.display_name, s.access_expires_ms, s.refresh_expires_ms "
      "FROM sessions s JOIN players p ON p.key = s.player ";
  db.prepare("session_by_access", session + "WHERE s.access_hash = $1");
  db.prepare("session_by_refresh", session + "WHERE s.refresh_hash = $1");
  db.prepare("session_rotate",
             "UPDATE sessions SET access_hash = $3, access_expires_ms = $4, refresh_hash = $5, "
             "refresh_expires_ms = $6 WHERE id = $1 AND refresh_hash = $2");
  db.prepare("session_delete", "DELETE FROM sessions WHERE id = $1");

  const std::string save =
      "SELECT version, data, modified_ms, unmerged_version, unmerged_data, unmerged_modified_ms, last_version "
      "FROM saves WHERE player = $1 AND name = $2";
  db.prepare("save_load", save);
  db.prepare("save_lock", save + " FOR UPDATE");
  db.prepare("save_count", "SELECT COUNT(*) FROM saves WHERE player = $1");
  db.prepare("save_put",
             "INSERT INTO saves(player, name, version, data, modified_ms, unmerged_version, unmerged_data, "
             "unmerged_modified_ms, last_version) VALUES($1, $2, $3, $4, $5, $6, $7, $8, $9) "
             "ON CONFLICT(player, name) DO UPDATE SET version = excluded.version, data = excluded.data, "
             "modified_ms = excluded.modified_ms, unmerged_version = excluded.unmerged_version, "
             "unmerged_data = excluded.unmerged_data, unmerged_modified_ms = excluded.unmerged_modified_ms, "
             "last_version = excluded.last_version");

  db.prepare("achievements_load", "SELECT achievement, steps, unlocked_ms FROM achievements WHERE player = $1");
  db.prepare("achievement_request",
             "INSERT INTO report_requests(player, request_id, created_ms) VALUES($1, $2, $3) "
             "ON CONFLICT DO NOTHING RETURNING 1");
  db.prepare("achievement_seed",
             "INSERT INTO achievements(player, achievement, steps, unlocked_ms) VALUES($1, $2, 0, 0) "
             "ON CONFLICT DO NOTHING");
  db.prepare("achievement_lock",
             "SELECT steps, unlocked_ms FROM achievements WHERE player = $1 AND achievement = $2 FOR UPDATE");
  db.prepare("achievement_put",
             "UPDATE achievements SET steps = $3, unlocked_ms = $4 WHERE player = $1 AND achievement = $2");

  db.prepare("prune_sessions", "DELETE FROM sessions WHERE refresh_expires_ms <= $1");
  db.prepare("prune_requests", "DELETE FROM report_requests WHERE created_ms < $1");
  prepareScores(db);
}

PostgresStorage::PostgresStorage(const std::string& url, const PostgresOptions& options)
    : pool_(std::make_unique<PostgresPool>(url, options.connections, &PostgresStorage::prepare)) {
  migratePostgres(*pool_->connectDirect());
}

PostgresStorage::~PostgresStorage() = default;

// Accounts ---------------------------------------------------------------------------------

std::optional<PlayerRecord> PostgresStorage::createPlayer(const std::string& publicId, const std::string& displayName,
                                                          const std::string& passwordHash, std::int64_t nowMs) {
  return pool_->run<PgWrite>([&](PgWrite& tx) -> std::optional<PlayerRecord> {
    // ON CONFLICT without a target covers both the public id and the name index.
    const pqxx::result r = tx.exec_prepared("player_create", publicId, displayName, passwordHash, nowMs);
    if (r.empty()) return std::nullopt;
    return PlayerRecord{r[0][0].as<std::int64_t>(), publicId, displayName, passwordHash};
  });
}

std::optional<PlayerRecord> PostgresStorage::findPlayerByName(const std::string& displayName) {
  return pool_->run<PgRead>([&](PgRead& tx) -> std::optional<PlayerRecord> {
    const pqxx::result r = tx.exec_prepared("player_by_name", displayName);
    if (r.empty()) return std::nullopt;
    return PlayerRecord{r[0][0].as<std::int64_t>(), r[0][1].as<std::string>(), r[0][2].as<std::string>(),
                        r[0][3].as<std::string>()};
  });
}

void PostgresStorage::updatePasswordHash(std::int64_t playerKey, const std::string& passwordHash) {
  pool_->run<PgWrite>([&](PgWrite& tx) { tx.exec_prepared("player_rehash", playerKey, passwordHash); });
}

std::vector<PlayerProfile> PostgresStorage::findProfiles(const std::vector<std::string>& publicIds) {
  return pool_->run<PgRead>([&](PgRead& tx) {
    std::vector<PlayerProfile> found;
    for (const auto& id : publicIds) {
      const pqxx::result r = tx.exec_prepared("player_profile", id);
      if (!r.empty()) found.push_back({r[0][0].as<std::string>(), r[0][1].as<std::string>()});
    }
    return found;
  });
}

// Sessions ---------------------------------------------------------------------------------

void PostgresStorage::createSession(std::int64_t playerKey, const SessionHashes& hashes, std::int64_t nowMs) {
  pool_->run<PgWrite>([&](PgWrite& tx) {
    tx.exec_prepared("session_create", playerKey, hashes.accessHash, hashes.accessExpiresMs, hashes.refreshHash,
                     hashes.refreshExpiresMs, nowMs);
  });
}

namespace {

std::optional<SessionRecord> readSession(const pqxx::result& r) {
  if (r.empty()) return std::nullopt;
  const pqxx::row row = r[0];
  return SessionRecord{row[0].as<std::int64_t>(), row[1].as<std::int64_t>(), row[2].as<std::string>(),
                       row[3].as<std::string>(),  row[4].as<std::int64_t>(), row[5].as<std::int64_t>()};
}

}  // namespace

std::optional<SessionRecord> PostgresStorage::findSessionByAccess(const std::string& accessHash) {
  return pool_->run<PgRead>([&](PgRead& tx) { return readSession(tx.exec_prepared("session_by_access", accessHash)); });
}

std::optional<SessionRecord> PostgresStorage::findSessionByRefresh(const std::string& refreshHash) {
  return pool_->run<PgRead>(
      [&](PgRead& tx) { return readSession(tx.exec_prepared("session_by_refresh", refreshHash)); });
}

bool PostgresStorage::rotateSession(std::int64_t sessionId, const std::string& oldRefreshHash,
                                    const SessionHashes& next) {
  // The row lock of the UPDATE lets one of two racing refreshes match the old hash; the other
  // then finds it gone and changes nothing.
  return pool_->run<PgWrite>([&](PgWrite& tx) {
    const pqxx::result r = tx.exec_prepared("session_rotate", sessionId, oldRefreshHash, next.accessHash,
                                            next.accessExpiresMs, next.refreshHash, next.refreshExpiresMs);
    return r.affected_rows() == 1;
  });
}

void PostgresStorage::deleteSession(std::int64_t sessionId) {
  pool_->run<PgWrite>([&](PgWrite& tx) { tx.exec_prepared("session_delete", sessionId); });
}

// Saved games ------------------------------------------------------------------------------

namespace {

SaveSlot readSave(const pqxx::result& r) {
  SaveSlot slot;
  if (r.empty()) return slot;
  const pqxx::row row = r[0];
  slot.exists = true;
  slot.stored = SaveVersion{row[0].as<std::int64_t>(), pqxx::binarystring(row[1]).str(), row[2].as<std::int64_t>()};
  if (!row[3].is_null())
    slot.unmerged = SaveVersion{row[3].as<std::int64_t>(), pqxx::binarystring(row[4]).str(), row[5].as<std::int64_t>()};
  slot.lastVersion = row[6].as<std::int64_t>();
  return slot;
}

}  // namespace

SaveSlot PostgresStorage::loadSave(std::int64_t playerKey, const std::string& name) {
  return pool_->run<PgRead>([&](PgRead& tx) { return readSave(tx.exec_prepared("save_load", playerKey, name)); });
}

SaveChange PostgresStorage::changeSave(std::int64_t playerKey, const std::string& name, int maxSavesPerPlayer,
                                       const std::function<bool(SaveSlot&)>& change) {
  return pool_->run<PgWrite>([&](PgWrite& tx) {
    SaveChange result;
    result.slot = readSave(tx.exec_prepared("save_lock", playerKey, name));
    if (!result.slot.exists) {
      // A new slot: whoever creates one of this player's slots holds the player row, so two
      // first writes of one slot, or of two slots past the limit, take turns. Once through,
      // the slot may have been made meanwhile.
      tx.exec_prepared("player_lock", playerKey);
      result.slot = readSave(tx.exec_prepared("save_lock", playerKey, name));
    }
    if (!result.slot.exists && tx.exec_prepared1("save_count", playerKey)[0].as<std::int64_t>() >= maxSavesPerPlayer) {
      result.tooMany = true;
      return result;
    }
    SaveSlot edited = result.slot;
    if (!change(edited)) return result;
    const pqxx::binarystring data(edited.stored.data);
    if (edited.unmerged) {
      const pqxx::binarystring unmerged(edited.unmerged->data);
      tx.exec_prepared("save_put", playerKey, name, edited.stored.version, data, edited.stored.modifiedMs,
                       edited.unmerged->version, unmerged, edited.unmerged->modifiedMs, edited.lastVersion);
    } else {
      tx.exec_prepared("save_put", playerKey, name, edited.stored.version, data, edited.stored.modifiedMs, nullptr,
                       nullptr, nullptr, edited.lastVersion);
    }
    edited.exists = true;
    result.slot = std::move(edited);
    result.applied = true;
    return result;
  });
}

// Achievements -----------------------------------------------------------------------------

std::vector<AchievementRecord> PostgresStorage::loadAchievements(std::int64_t playerKey) {
  return pool_->run<PgRead>([&](PgRead& tx) {
    std::vector<AchievementRecord> records;
    for (const auto& row : tx.exec_prepared("achievements_load", playerKey))
      records.push_back({row[0].as<std::string>(), row[1].as<std::int64_t>(), row[2].as<std::int64_t>()});
    return records;
  });
}

AchievementRecord PostgresStorage::applyAchievement(std::int64_t playerKey, const std::string& requestId,
                                                    const std::string& achievementId,
                                                    const std::function<void(AchievementRecord&)>& update,
                                                    std::int64_t nowMs, bool& duplicate) {
  return pool_->run<PgWrite>([&](PgWrite& tx) {
    // The request id first: a retry racing its original waits on the id's row and then finds
    // it taken.
    duplicate = tx.exec_prepared("achievement_request", playerKey, requestId, nowMs).empty();
    // A row to lock even the first time, so two first reports add up instead of overwriting.
    if (!duplicate) tx.exec_prepared("achievement_seed", playerKey, achievementId);
    const pqxx::result held = tx.exec_prepared("achievement_lock", playerKey, achievementId);
    AchievementRecord record{achievementId, 0, 0};
    if (!held.empty()) {
      record.steps = held[0][0].as<std::int64_t>();
      record.unlockedMs = held[0][1].as<std::int64_t>();
    }
    if (duplicate) return record;
    update(record);
    tx.exec_prepared("achievement_put", playerKey, achievementId, record.steps, record.unlockedMs);
    return record;
  });
}

void PostgresStorage::prune(std::int64_t nowMs, std::int64_t requestIdsBeforeMs) {
  pool_->run<PgWrite>([&](PgWrite& tx) {
    tx.exec_prepared("prune_sessions", nowMs);
    tx.exec_prepared("prune_requests", requestIdsBeforeMs);
  });
}

}  // namespace tb::services
