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
    // A rank is 1 + the players with a better value. Counting them in the scores index costs a
    // scan as long as the rank; these counts per value, and per block of 1024 values, answer
    // it with a walk over at most a few thousand small rows, and triggers keep them with the
    // scores, as the totals are kept.
    R"sql(
CREATE TABLE score_counts(
  leaderboard TEXT NOT NULL,
  value INTEGER NOT NULL,
  players INTEGER NOT NULL,
  PRIMARY KEY(leaderboard, value)) WITHOUT ROWID;
CREATE TABLE score_blocks(
  leaderboard TEXT NOT NULL,
  block INTEGER NOT NULL,
  players INTEGER NOT NULL,
  PRIMARY KEY(leaderboard, block)) WITHOUT ROWID;
INSERT INTO score_counts SELECT leaderboard, value, COUNT(*) FROM scores GROUP BY leaderboard, value;
INSERT INTO score_blocks SELECT leaderboard, value >> 10, COUNT(*) FROM scores GROUP BY leaderboard, value >> 10;
CREATE TRIGGER scores_counted AFTER INSERT ON scores BEGIN
  INSERT INTO score_counts VALUES(new.leaderboard, new.value, 1)
    ON CONFLICT(leaderboard, value) DO UPDATE SET players = players + 1;
  INSERT INTO score_blocks VALUES(new.leaderboard, new.value >> 10, 1)
    ON CONFLICT(leaderboard, block) DO UPDATE SET players = players + 1;
END;
CREATE TRIGGER scores_uncounted AFTER DELETE ON scores BEGIN
  UPDATE score_counts SET players = players - 1 WHERE leaderboard = old.leaderboard AND value = old.value;
  DELETE FROM score_counts WHERE leaderboard = old.leaderboard AND value = old.value AND players <= 0;
  UPDATE score_blocks SET players = players - 1 WHERE leaderboard = old.leaderboard AND block = old.value >> 10;
  DELETE FROM score_blocks WHERE leaderboard = old.leaderboard AND block = old.value >> 10 AND players <= 0;
END;
CREATE TRIGGER scores_recounted AFTER UPDATE OF leaderboard, value ON scores
  WHEN old.leaderboard IS NOT new.leaderboard OR old.value IS NOT new.value BEGIN
  UPDATE score_counts SET players = players - 1 WHERE leaderboard = old.leaderboard AND value = old.value;
  DELETE FROM score_counts WHERE leaderboard = old.leaderboard AND value = old.value AND players <= 0;
  UPDATE score_blocks SET players = players - 1 WHERE leaderboard = old.leaderboard AND block = old.value >> 10;
  DELETE FROM score_blocks WHERE leaderboard = old.leaderboard AND block = old.value >> 10 AND players <= 0;
  INSERT INTO score_counts VALUES(new.leaderboard, new.value, 1)
    ON CONFLICT(leaderboard, value) DO UPDATE SET players = players + 1;
  INSERT INTO score_blocks VALUES(new.leaderboard, new.value >> 10, 1)
    ON CONFLICT(leaderboard, block) DO UPDATE SET players = players + 1;
END;
)sql",
    // Scores reached by a run the server replayed carry a mark.
    R"sql(
ALTER TABLE scores ADD COLUMN verified INTEGER NOT NULL DEFAULT 0;
)sql",
    // The run of each verified best, apart from the scores so their index rows stay small.
    R"sql(
CREATE TABLE score_runs(
  leaderboard TEXT NOT NULL,
  player INTEGER NOT NULL REFERENCES players(key) ON DELETE CASCADE,
  run BLOB NOT NULL,
  PRIMARY KEY(leaderboard, player));
)sql",
    // The verified bests in the order a ghost race looks up the run just above a player's: the
    // lookup walks up from the player's own value instead of over the board's kept runs.
    R"sql(
CREATE INDEX scores_verified_rank ON scores(leaderboard, value, achieved_ms DESC, player DESC) WHERE verified = 1;
)sql",
};

int currentVersion(SqliteConnection& db) {
  // SQLite reports 0 for a database that never set user_version, so a new file starts at the first
  // migration. The statement is reset on return, which leaves no read open when the caller begins
  // its transaction.
  auto stmt = db.prepare("PRAGMA user_version");
  return stmt->step() ? static_cast<int>(stmt->columnInt(0)) : 0;
}

}  // namespace

// The version is simply the number of scripts, so appending one raises it by 1. Removing one would
// make databases already migrated look newer than the server, and reordering would leave them with
// a number that no longer matches the scripts they ran.
int schemaVersion() { return static_cast<int>(kMigrations.size()); }

// Must be called outside a transaction, since each step issues its own BEGIN and SQLite does not
// nest them. Calling it on a database that is already current changes nothing.
void migrateSchema(SqliteConnection& db) {
  const int found = currentVersion(db);
  // Checked before any write, so a database from a newer server is left as it was found.
  if (found > schemaVersion())
    throw SqliteError("the services database has schema version " + std::to_string(found) +
                          ", newer than this server's " + std::to_string(schemaVersion()),
                      SQLITE_ERROR);
  // The stored version is also the index of the next script. A new database starts at 0, runs
  // script 0 and is stamped 1, then runs script 1 and is stamped 2. One found at 1 runs only
  // script 1, and one found at 2 skips the loop.
  for (int v = found; v < schemaVersion(); ++v) {
    Transaction tx(db);
    // One script holds many statements, and exec() runs them in turn until one fails. The scripts
    // contain no BEGIN or COMMIT of their own, because those would break the transaction around
    // them.
    db.exec(kMigrations[static_cast<std::size_t>(v)]);
    // user_version takes no bound parameter; the value is our own counter.
    db.exec(("PRAGMA user_version = " + std::to_string(v + 1)).c_str());
    // The tables and the new version number become durable together. If anything above throws,
    // both are rolled back, so the next start repeats this script from a clean state while the
    // earlier ones stay applied.
    tx.commit();
  }
}

}  // namespace tb::services
