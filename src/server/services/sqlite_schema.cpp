#include "server/services/sqlite_schema.h"

#include <array>
#include <string>

namespace tb::services {
namespace {

// Append only: a released migration is never edited, a change is a new entry.
constexpr std::array kMigrations = {
    R"sql(
CREATE TABLE players(
  key INTEGER PRIMARY KEY,
  public_id TEXT NOT NULL UNIQUE,
  display_name TEXT NOT NULL UNIQUE COLLATE NOCASE,
  password_hash TEXT NOT NULL,
  created_ms INTEGER NOT NULL);
CREATE TABLE sessions(
  id INTEGER PRIMARY KEY,
  player INTEGER NOT NULL REFERENCES players(key) ON DELETE CASCADE,
  access_hash TEXT NOT NULL UNIQUE,
  access_expires_ms INTEGER NOT NULL,
  refresh_hash TEXT NOT NULL UNIQUE,
  refresh_expires_ms INTEGER NOT NULL,
  created_ms INTEGER NOT NULL);
CREATE INDEX sessions_player ON sessions(player);
CREATE INDEX sessions_expiry ON sessions(refresh_expires_ms);
CREATE TABLE saves(
  player INTEGER NOT NULL REFERENCES players(key) ON DELETE CASCADE,
  name TEXT NOT NULL,
  version INTEGER NOT NULL,
  data BLOB NOT NULL,
  modified_ms INTEGER NOT NULL,
  unmerged_version INTEGER,
  unmerged_data BLOB,
  unmerged_modified_ms INTEGER,
  last_version INTEGER NOT NULL,
  PRIMARY KEY(player, name)) WITHOUT ROWID;
CREATE TABLE scores(
  leaderboard TEXT NOT NULL,
  player INTEGER NOT NULL REFERENCES players(key) ON DELETE CASCADE,
  value INTEGER NOT NULL,
  achieved_ms INTEGER NOT NULL,
  PRIMARY KEY(leaderboard, player)) WITHOUT ROWID;
CREATE INDEX scores_rank ON scores(leaderboard, value DESC, achieved_ms, player);
-- Counting a board's players would scan it; triggers keep the count instead.
CREATE TABLE leaderboard_totals(
  leaderboard TEXT PRIMARY KEY,
  players INTEGER NOT NULL) WITHOUT ROWID;
CREATE TRIGGER scores_added AFTER INSERT ON scores BEGIN
  INSERT INTO leaderboard_totals(leaderboard, players) VALUES(new.leaderboard, 1)
    ON CONFLICT(leaderboard) DO UPDATE SET players = players + 1;
END;
CREATE TRIGGER scores_removed AFTER DELETE ON scores BEGIN
  UPDATE leaderboard_totals SET players = players - 1 WHERE leaderboard = old.leaderboard;
END;
CREATE TABLE achievements(
  player INTEGER NOT NULL REFERENCES players(key) ON DELETE CASCADE,
  achievement TEXT NOT NULL,
  steps INTEGER NOT NULL,
  unlocked_ms INTEGER NOT NULL,
  PRIMARY KEY(player, achievement)) WITHOUT ROWID;
CREATE TABLE report_requests(
  player INTEGER NOT NULL REFERENCES players(key) ON DELETE CASCADE,
  request_id TEXT NOT NULL,
  created_ms INTEGER NOT NULL,
  PRIMARY KEY(player, request_id)) WITHOUT ROWID;
CREATE INDEX report_requests_age ON report_requests(created_ms);
)sql",
};

int currentVersion(SqliteConnection& db) {
  auto stmt = db.prepare("PRAGMA user_version");
  return stmt->step() ? static_cast<int>(stmt->columnInt(0)) : 0;
}

}  // namespace

int schemaVersion() { return static_cast<int>(kMigrations.size()); }

void migrateSchema(SqliteConnection& db) {
  const int found = currentVersion(db);
  if (found > schemaVersion())
    throw SqliteError("the services database has schema version " + std::to_string(found) +
                          ", newer than this server's " + std::to_string(schemaVersion()),
                      SQLITE_ERROR);
  for (int v = found; v < schemaVersion(); ++v) {
    Transaction tx(db);
    db.exec(kMigrations[static_cast<std::size_t>(v)]);
    // user_version takes no bound parameter; the value is our own counter.
    db.exec(("PRAGMA user_version = " + std::to_string(v + 1)).c_str());
    tx.commit();
  }
}

}  // namespace tb::services
