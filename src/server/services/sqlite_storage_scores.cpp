// Leaderboards of the SQLite store. Ranks come from the counts per value and per block of
// values (schema migration 2), never from counting the scores themselves.
#include "server/services/score_ranks.h"
#include "server/services/sqlite_storage.h"

namespace tb::services {
namespace {

// Players with a value strictly better than `value`.
std::int64_t countBetter(SqliteConnection& db, const std::string& board, std::int64_t value) {
  const std::int64_t block = scoreBlockOf(value);
  auto count = db.prepare(
      "SELECT (SELECT COALESCE(SUM(players), 0) FROM score_blocks WHERE leaderboard = ?1 AND block > ?3) + "
      "(SELECT COALESCE(SUM(players), 0) FROM score_counts WHERE leaderboard = ?1 AND value > ?2 AND value < ?4)");
  count->bind(1, board).bind(2, value).bind(3, block).bind(4, (block + 1) << kScoreBlockBits);
  return count->step() ? count->columnInt(0) : 0;
}

// Finds the value standing at `offset` (0 first) by walking the counts from the top, block by
// block and then value by value within the block; nullopt past the end.
std::optional<PageStart> findOffset(SqliteConnection& db, const std::string& board, std::int64_t offset) {
  std::int64_t seen = 0;
  std::optional<std::int64_t> block;
  {
    auto blocks = db.prepare("SELECT block, players FROM score_blocks WHERE leaderboard = ?1 ORDER BY block DESC");
    blocks->bind(1, board);
    while (blocks->step()) {
      const std::int64_t players = blocks->columnInt(1);
      if (seen + players > offset) {
        block = blocks->columnInt(0);
        break;
      }
      seen += players;
    }
  }
  if (!block) return std::nullopt;
  auto values = db.prepare(
      "SELECT value, players FROM score_counts WHERE leaderboard = ?1 AND value >= ?2 AND value < ?3 "
      "ORDER BY value DESC");
  values->bind(1, board).bind(2, *block << kScoreBlockBits).bind(3, (*block + 1) << kScoreBlockBits);
  while (values->step()) {
    const std::int64_t players = values->columnInt(1);
    if (seen + players > offset) return PageStart{values->columnInt(0), seen};
    seen += players;
  }
  return std::nullopt;  // counts out of step with the blocks: never with the triggers in place
}

// Keeps `run` as the player's (a verified best) or, empty, drops the one kept.
void keepRun(SqliteConnection& db, const std::string& board, std::int64_t playerKey, std::string_view run) {
  if (run.empty()) {
    auto drop = db.prepare("DELETE FROM score_runs WHERE leaderboard = ?1 AND player = ?2");
    drop->bind(1, board).bind(2, playerKey).run();
    return;
  }
  auto keep = db.prepare(
      "INSERT INTO score_runs(leaderboard, player, run) VALUES(?1, ?2, ?3) "
      "ON CONFLICT(leaderboard, player) DO UPDATE SET run = excluded.run");
  keep->bind(1, board).bind(2, playerKey).bindBlob(3, run).run();
}

}  // namespace

ScoreSubmission SqliteStorage::submitScore(const std::string& leaderboardId, std::int64_t playerKey, std::int64_t value,
                                           std::int64_t nowMs, bool verified, std::string_view run) {
  {
    // Most runs do not beat the player's best: answer those from a reader, without a write.
    auto db = lease();
    auto best = db->prepare("SELECT value, verified FROM scores WHERE leaderboard = ?1 AND player = ?2");
    best->bind(1, leaderboardId).bind(2, playerKey);
    if (best->step()) {
      const std::int64_t kept = best->columnInt(0);
      const bool keptVerified = best->columnInt(1) != 0;
      if (kept > value || (kept == value && (keptVerified || !verified))) return {kept, false, keptVerified};
    }
  }
  ScoreSubmission result;
  write([&](SqliteConnection& db) {
    auto upsert = db.prepare(
        "INSERT INTO scores(leaderboard, player, value, achieved_ms, verified) VALUES(?1, ?2, ?3, ?4, ?5) "
        "ON CONFLICT(leaderboard, player) DO UPDATE SET value = excluded.value, achieved_ms = excluded.achieved_ms, "
        "verified = excluded.verified WHERE excluded.value > scores.value");
    upsert->bind(1, leaderboardId).bind(2, playerKey).bind(3, value).bind(4, nowMs).bind(5, verified ? 1 : 0).run();
    result.improved = db.changes() == 1;
    bool marked = false;
    if (!result.improved && verified) {
      auto mark = db.prepare(
          "UPDATE scores SET verified = 1 WHERE leaderboard = ?1 AND player = ?2 AND value = ?3 AND verified = 0");
      mark->bind(1, leaderboardId).bind(2, playerKey).bind(3, value).run();
      marked = db.changes() == 1;
    }
    if (result.improved || marked) keepRun(db, leaderboardId, playerKey, verified ? run : std::string_view{});
    auto best = db.prepare("SELECT value, verified FROM scores WHERE leaderboard = ?1 AND player = ?2");
    best->bind(1, leaderboardId).bind(2, playerKey);
    if (best->step()) {
      result.best = best->columnInt(0);
      result.verified = best->columnInt(1) != 0;
    } else {
      result.best = value;
    }
    return true;
  });
  return result;
}

std::optional<KeptRun> SqliteStorage::loadRunAbove(const std::string& leaderboardId, std::int64_t playerKey) {
  auto db = lease();
  auto above = db->prepare(
      "SELECT p.public_id, p.display_name, s.value, r.run FROM scores s "
      "JOIN score_runs r ON r.leaderboard = s.leaderboard AND r.player = s.player JOIN players p ON p.key = s.player "
      "LEFT JOIN scores o ON o.leaderboard = ?1 AND o.player = ?2 "
      "WHERE s.leaderboard = ?1 AND s.verified = 1 AND s.player <> ?2 "
      // A bound the verified-rank index seeks to, so the walk starts at the player's own value.
      "AND s.value >= IFNULL((SELECT value FROM scores WHERE leaderboard = ?1 AND player = ?2), "
      "-9223372036854775807) "
      "AND (o.player IS NULL OR s.value > o.value OR (s.value = o.value AND (s.achieved_ms < o.achieved_ms "
      "OR (s.achieved_ms = o.achieved_ms AND s.player < o.player)))) "
      "ORDER BY s.value, s.achieved_ms DESC, s.player DESC LIMIT 1");
  above->bind(1, leaderboardId).bind(2, playerKey);
  if (!above->step()) return std::nullopt;
  return KeptRun{above->columnText(0), above->columnText(1), above->columnInt(2), above->columnBlob(3)};
}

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
  if (const auto start = offset < page.total ? findOffset(*db, leaderboardId, offset) : std::nullopt) {
    // From the first row of the start value, only the rest of its tie is skipped on the index.
    auto rows = db->prepare(
        "SELECT p.public_id, s.value, s.verified FROM (SELECT player, value, achieved_ms, verified FROM scores "
        "WHERE leaderboard = ?1 AND value <= ?4 ORDER BY value DESC, achieved_ms, player LIMIT ?2 OFFSET ?3) s "
        "JOIN players p ON p.key = s.player ORDER BY s.value DESC, s.achieved_ms, s.player");
    rows->bind(1, leaderboardId).bind(2, limit).bind(3, offset - start->better).bind(4, start->value);
    while (rows->step())
      page.entries.push_back(ScoreEntry{rows->columnText(0), rows->columnInt(1), 0, rows->columnInt(2) != 0});
    rankPage(page.entries, offset, *start, [&](std::int64_t value) { return countBetter(*db, leaderboardId, value); });
  }
  {
    auto own = db->prepare(
        "SELECT p.public_id, s.value, s.verified FROM scores s JOIN players p ON p.key = s.player "
        "WHERE s.leaderboard = ?1 AND s.player = ?2");
    own->bind(1, leaderboardId).bind(2, playerKey);
    if (own->step()) page.own = ScoreEntry{own->columnText(0), own->columnInt(1), 0, own->columnInt(2) != 0};
  }
  if (page.own) page.own->rank = 1 + countBetter(*db, leaderboardId, page.own->value);
  tx.commit();
  return page;
}

}  // namespace tb::services
