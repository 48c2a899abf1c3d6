#include "server/services/postgres_schema.h"

#include <array>
#include <stdexcept>
#include <string>

namespace tb::services {
namespace {

// Held by the transaction that migrates; any number that no other program uses on this database.
constexpr long kMigrationLock = 0x7b7e5e;

// Append only: a released migration is never edited, a change is a new entry.
constexpr std::array kMigrations = {
    R"sql(
CREATE TABLE players(
  key BIGSERIAL PRIMARY KEY,
  public_id TEXT NOT NULL UNIQUE,
  display_name TEXT NOT NULL,
  password_hash TEXT NOT NULL,
  created_ms BIGINT NOT NULL);
-- Names are unique without regard to ASCII case, as SQLite's NOCASE: the "C" collation keeps
-- lower() to ASCII whatever the database's locale.
CREATE UNIQUE INDEX players_name ON players(lower(display_name COLLATE "C"));
CREATE TABLE sessions(
  id BIGSERIAL PRIMARY KEY,
  player BIGINT NOT NULL REFERENCES players(key) ON DELETE CASCADE,
  access_hash TEXT NOT NULL UNIQUE,
  access_expires_ms BIGINT NOT NULL,
  refresh_hash TEXT NOT NULL UNIQUE,
  refresh_expires_ms BIGINT NOT NULL,
  created_ms BIGINT NOT NULL);
CREATE INDEX sessions_player ON sessions(player);
CREATE INDEX sessions_expiry ON sessions(refresh_expires_ms);
CREATE TABLE saves(
  player BIGINT NOT NULL REFERENCES players(key) ON DELETE CASCADE,
  name TEXT NOT NULL,
  version BIGINT NOT NULL,
  data BYTEA NOT NULL,
  modified_ms BIGINT NOT NULL,
  unmerged_version BIGINT,
  unmerged_data BYTEA,
  unmerged_modified_ms BIGINT,
  last_version BIGINT NOT NULL,
  PRIMARY KEY(player, name));
CREATE TABLE scores(
  leaderboard TEXT NOT NULL,
  player BIGINT NOT NULL REFERENCES players(key) ON DELETE CASCADE,
  value BIGINT NOT NULL,
  achieved_ms BIGINT NOT NULL,
  PRIMARY KEY(leaderboard, player));
CREATE INDEX scores_rank ON scores(leaderboard, value DESC, achieved_ms, player);
-- Ranks and totals come from these counts (per board, per value, per block of 1024 values),
-- kept by the store in the transaction that changes a score.
CREATE TABLE leaderboard_totals(
  leaderboard TEXT PRIMARY KEY,
  players BIGINT NOT NULL);
CREATE TABLE score_counts(
  leaderboard TEXT NOT NULL,
  value BIGINT NOT NULL,
  players BIGINT NOT NULL,
  PRIMARY KEY(leaderboard, value));
CREATE TABLE score_blocks(
  leaderboard TEXT NOT NULL,
  block BIGINT NOT NULL,
  players BIGINT NOT NULL,
  PRIMARY KEY(leaderboard, block));
CREATE TABLE achievements(
  player BIGINT NOT NULL REFERENCES players(key) ON DELETE CASCADE,
  achievement TEXT NOT NULL,
  steps BIGINT NOT NULL,
  unlocked_ms BIGINT NOT NULL,
  PRIMARY KEY(player, achievement));
CREATE TABLE report_requests(
  player BIGINT NOT NULL REFERENCES players(key) ON DELETE CASCADE,
  request_id TEXT NOT NULL,
  created_ms BIGINT NOT NULL,
  PRIMARY KEY(player, request_id));
CREATE INDEX report_requests_age ON report_requests(created_ms);
)sql",
    // Scores reached by a run the server replayed carry a mark.
    R"sql(
ALTER TABLE scores ADD COLUMN verified BOOLEAN NOT NULL DEFAULT FALSE;
)sql",
    // The run of each verified best, apart from the scores so their index rows stay small.
    R"sql(
CREATE TABLE score_runs(
  leaderboard TEXT NOT NULL,
  player BIGINT NOT NULL REFERENCES players(key) ON DELETE CASCADE,
  run BYTEA NOT NULL,
  PRIMARY KEY(leaderboard, player));
)sql",
    // The verified bests in the order a ghost race looks up the run just above a player's: the
    // lookup walks up from the player's own value instead of over the board's kept runs.
    R"sql(
CREATE INDEX scores_verified_rank ON scores(leaderboard, value, achieved_ms DESC, player DESC) WHERE verified;
)sql",
};

}  // namespace

int postgresSchemaVersion() { return static_cast<int>(kMigrations.size()); }

void migratePostgres(pqxx::connection& db) {
  pqxx::work tx(db);
  tx.exec_params("SELECT pg_advisory_xact_lock($1)", kMigrationLock);
  tx.exec("CREATE TABLE IF NOT EXISTS schema_migrations(version INT PRIMARY KEY, applied_ms BIGINT NOT NULL)");
  const int found = tx.exec1("SELECT COALESCE(MAX(version), 0) FROM schema_migrations")[0].as<int>();
  if (found > postgresSchemaVersion())
    throw std::runtime_error("the services database has schema version " + std::to_string(found) +
                             ", newer than this server's " + std::to_string(postgresSchemaVersion()));
  for (int v = found; v < postgresSchemaVersion(); ++v) {
    tx.exec(kMigrations[static_cast<std::size_t>(v)]);
    tx.exec_params(
        "INSERT INTO schema_migrations(version, applied_ms) "
        "VALUES($1, (EXTRACT(EPOCH FROM clock_timestamp()) * 1000)::BIGINT)",
        v + 1);
  }
  tx.commit();
}

}  // namespace tb::services
