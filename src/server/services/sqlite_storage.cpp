/*
 * Keeps players, sessions, saved games and achievements in one SQLite file. Changes are passed as
 * jobs to write(), which hands them to the writer and its single connection; lookups lease a
 * query-only connection from a fixed pool and may run beside it. Jobs capture locals by reference
 * and their results are read straight after write(), so this code relies on the job having
 * finished by then. Operations that read, decide and then store do all of it inside one job, so
 * that no other job can change the row in between.
 */
#include "server/services/sqlite_storage.h"

#include <algorithm>

#include "server/services/sqlite_schema.h"

namespace tb::services {

SqliteStorage::SqliteStorage(const std::string& path, const SqliteOptions& options) {
  // In WAL mode FULL syncs the log at each commit. NORMAL skips that sync, so a power loss may
  // drop the latest commits but does not corrupt the database.
  const char* sync = options.syncEveryCommit ? "PRAGMA synchronous = FULL" : "PRAGMA synchronous = NORMAL";
  auto writer = std::make_unique<SqliteConnection>(path);
  // WAL lets readers work while the writer commits. The mode is stored in the database file, so
  // the connections opened below inherit it, whereas synchronous, foreign_keys and query_only must
  // be set on each connection.
  writer->exec("PRAGMA journal_mode = WAL");
  migrateSchema(*writer);
  writer->exec(sync);
  // The ON DELETE CASCADE clauses and the player references take effect only with this on. It is
  // set after the migrations, outside a transaction, where SQLite would ignore it.
  writer->exec("PRAGMA foreign_keys = ON");
  // Must exist before the hook below is installed, because the hook dereferences it on commit.
  checkpointer_ = std::make_unique<SqliteCheckpointer>(path);
  writer->onWalCommit([this](int pages) { checkpointer_->committed(pages); });
  writer_ = std::make_unique<SqliteWriter>(std::move(writer));
  // At least one connection is opened even if the option is 0 or negative; with an empty pool
  // lease() would wait forever.
  for (int i = 0; i < std::max(1, options.connections); ++i) {
    auto db = std::make_unique<SqliteConnection>(path);
    db->exec(sync);
    db->exec("PRAGMA query_only = ON");  // every write goes through the writer
    // idle_ holds plain pointers while connections_ owns the objects. Moving the unique_ptr does
    // not move the connection, so the pointer stays valid.
    idle_.push_back(db.get());
    connections_.push_back(std::move(db));
  }
}

SqliteStorage::~SqliteStorage() = default;

void SqliteStorage::write(const SqliteWriter::Job& job) { writer_->run(job); }

SqliteStorage::Lease SqliteStorage::lease() {
  std::unique_lock lock(mutex_);
  // Blocks while all connections are out. A caller must not lease a second one while holding the
  // first: with a pool of one it would wait for itself.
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
  std::optional<PlayerRecord> record;
  write([&](SqliteConnection& db) {
    auto insert = db.prepare(
        "INSERT INTO players(public_id, display_name, password_hash, created_ms) VALUES(?1, ?2, ?3, ?4) "
        "ON CONFLICT DO NOTHING RETURNING key");
    insert->bind(1, publicId).bind(2, displayName).bind(3, passwordHash).bind(4, nowMs);
    // No row comes back when the public id or the name is taken. Names compare without regard to
    // ASCII case, so "ada" is refused once "Ada" exists, and the caller gets nullopt.
    if (!insert->step()) return true;
    record = PlayerRecord{insert->columnInt(0), publicId, displayName, passwordHash};
    // The key is read first, as this steps past the returned row to complete the INSERT.
    insert->run();
    return true;
  });
  return record;
}

std::optional<PlayerRecord> SqliteStorage::findPlayerByName(const std::string& displayName) {
  auto db = lease();
  // Declared after the lease and so destroyed before it: the statement is reset before the
  // connection can go to another thread. The column's NOCASE collation applies here too, and the
  // record carries the name as it was registered.
  auto select = db->prepare("SELECT key, public_id, display_name, password_hash FROM players WHERE display_name = ?1");
  select->bind(1, displayName);
  if (!select->step()) return std::nullopt;
  return PlayerRecord{select->columnInt(0), select->columnText(1), select->columnText(2), select->columnText(3)};
}

void SqliteStorage::updatePasswordHash(std::int64_t playerKey, const std::string& passwordHash) {
  write([&](SqliteConnection& db) {
    db.prepare("UPDATE players SET password_hash = ?2 WHERE key = ?1")->bind(1, playerKey).bind(2, passwordHash).run();
    return true;
  });
}

std::vector<PlayerProfile> SqliteStorage::findProfiles(const std::vector<std::string>& publicIds) {
  auto db = lease();
  // One read transaction gives all the lookups the same snapshot. Unknown ids are left out, so the
  // result can be shorter than the input and must be matched by id, not by position.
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
  write([&](SqliteConnection& db) {
    auto insert = db.prepare(
        "INSERT INTO sessions(player, access_hash, access_expires_ms, refresh_hash, refresh_expires_ms, created_ms) "
        "VALUES(?1, ?2, ?3, ?4, ?5, ?6)");
    insert->bind(1, playerKey)
        .bind(2, hashes.accessHash)
        .bind(3, hashes.accessExpiresMs)
        .bind(4, hashes.refreshHash)
        .bind(5, hashes.refreshExpiresMs)
        .bind(6, nowMs)
        .run();
    return true;
  });
}

namespace {

// Both session lookups select these six columns in this order; a change to one query must be made
// in the other and here.
SessionRecord readSession(Statement& row) {
  return SessionRecord{row.columnInt(0),  row.columnInt(1), row.columnText(2),
                       row.columnText(3), row.columnInt(4), row.columnInt(5)};
}

}  // namespace

// Expiry is not checked here: an expired session is still returned until it is pruned, and the
// caller has to compare the times in the record.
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
  bool rotated = false;
  write([&](SqliteConnection& db) {
    // The old refresh hash in the WHERE clause makes this a compare-and-swap. If two requests
    // present the same refresh token, the first replaces the hash and the second matches no row,
    // so it gets false.
    auto update = db.prepare(
        "UPDATE sessions SET access_hash = ?3, access_expires_ms = ?4, refresh_hash = ?5, refresh_expires_ms = ?6 "
        "WHERE id = ?1 AND refresh_hash = ?2");
    update->bind(1, sessionId)
        .bind(2, oldRefreshHash)
        .bind(3, next.accessHash)
        .bind(4, next.accessExpiresMs)
        .bind(5, next.refreshHash)
        .bind(6, next.refreshExpiresMs)
        .run();
    rotated = db.changes() == 1;
    return true;
  });
  return rotated;
}

void SqliteStorage::deleteSession(std::int64_t sessionId) {
  write([&](SqliteConnection& db) {
    db.prepare("DELETE FROM sessions WHERE id = ?1")->bind(1, sessionId).run();
    return true;
  });
}

// Saved games ------------------------------------------------------------------------------

namespace {

// A missing save gives a default slot with exists left as it was constructed. The three unmerged
// columns are written together, so testing the version for NULL is enough to know whether a second
// copy is held.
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
  SaveChange result;
  write([&](SqliteConnection& db) {
    result.slot = selectSave(db, playerKey, name);
    // The limit applies to new names only: a player with 10 saves and a limit of 10 can still
    // overwrite any of them, but an eleventh name sets tooMany and nothing is written.
    if (!result.slot.exists) {
      auto count = db.prepare("SELECT COUNT(*) FROM saves WHERE player = ?1");
      count->bind(1, playerKey);
      if (count->step() && count->columnInt(0) >= maxSavesPerPlayer) {
        result.tooMany = true;
        return false;
      }
    }
    // The callback edits a copy. If it declines by returning false, result.slot still shows what
    // is stored and applied is not set.
    SaveSlot edited = result.slot;
    if (!change(edited)) return false;
    auto upsert = db.prepare(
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
      // Explicit NULLs make the upsert erase an unmerged copy that the callback has dropped.
      upsert->bindNull(6).bindNull(7).bindNull(8);
    }
    upsert->bind(9, edited.lastVersion).run();
    edited.exists = true;
    result.slot = std::move(edited);
    result.applied = true;
    return true;
  });
  return result;
}

// Achievements -----------------------------------------------------------------------------

namespace {

AchievementRecord selectAchievement(SqliteConnection& db, std::int64_t playerKey, const std::string& id) {
  auto select = db.prepare("SELECT steps, unlocked_ms FROM achievements WHERE player = ?1 AND achievement = ?2");
  select->bind(1, playerKey).bind(2, id);
  // An achievement with no row yet reads as zero steps and not unlocked, so the update callback
  // needs no special case for the first report.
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

// Applies a report at most once for each player and request id, as long as the id is remembered.
// If a report adding one step arrives twice, the first raises steps from 0 to 1; the second finds
// its id taken, sets duplicate and returns the record with 1 unchanged.
AchievementRecord SqliteStorage::applyAchievement(std::int64_t playerKey, const std::string& requestId,
                                                  const std::string& achievementId,
                                                  const std::function<void(AchievementRecord&)>& update,
                                                  std::int64_t nowMs, bool& duplicate) {
  AchievementRecord record;
  write([&](SqliteConnection& db) {
    db.prepare("INSERT INTO report_requests(player, request_id, created_ms) VALUES(?1, ?2, ?3) ON CONFLICT DO NOTHING")
        ->bind(1, playerKey)
        .bind(2, requestId)
        .bind(3, nowMs)
        .run();
    // Must directly follow the insert, because changes() describes the latest completed write.
    // Zero means the conflict clause skipped the row.
    duplicate = db.changes() == 0;
    record = selectAchievement(db, playerKey, achievementId);
    if (duplicate) return true;
    update(record);
    auto upsert = db.prepare(
        "INSERT INTO achievements(player, achievement, steps, unlocked_ms) VALUES(?1, ?2, ?3, ?4) "
        "ON CONFLICT(player, achievement) DO UPDATE SET steps = excluded.steps, unlocked_ms = excluded.unlocked_ms");
    upsert->bind(1, playerKey).bind(2, achievementId).bind(3, record.steps).bind(4, record.unlockedMs).run();
    return true;
  });
  return record;
}

void SqliteStorage::prune(std::int64_t nowMs, std::int64_t requestIdsBeforeMs) {
  write([&](SqliteConnection& db) {
    // Sessions go by their refresh expiry, not the access expiry, since a session whose access
    // token has run out can still be renewed.
    db.prepare("DELETE FROM sessions WHERE refresh_expires_ms <= ?1")->bind(1, nowMs).run();
    // Once an id is deleted, a repeat of that request counts as new, so the cutoff must lie
    // further back than clients retry. An id created exactly at the cutoff is kept.
    db.prepare("DELETE FROM report_requests WHERE created_ms < ?1")->bind(1, requestIdsBeforeMs).run();
    return true;
  });
}

}  // namespace tb::services
