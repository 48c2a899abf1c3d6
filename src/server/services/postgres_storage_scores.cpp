// Leaderboards of the PostgreSQL store. Ranks come from the counts per value and per block of
// values, as on SQLite. Here the store keeps the counts itself, in the transaction that changes
// the score, and always locks their rows in one order (values ascending, then blocks
// ascending, then the total), so two reports never wait on each other in a circle.
#include "server/services/postgres_storage.h"
#include "server/services/score_ranks.h"

namespace tb::services {
namespace {

// Players with a value strictly better than `value`.
std::int64_t countBetter(PgRead& tx, const std::string& board, std::int64_t value) {
  const std::int64_t block = scoreBlockOf(value);
  return tx.exec_prepared1("scores_better", board, value, block, (block + 1) << kScoreBlockBits)[0].as<std::int64_t>();
}

// The value standing at `offset` (0 first): the block holding it from the running sums of the
// blocks, then the value within that block the same way.
std::optional<PageStart> findOffset(PgRead& tx, const std::string& board, std::int64_t offset) {
  const pqxx::result block = tx.exec_prepared("scores_block_at", board, offset);
  if (block.empty()) return std::nullopt;
  const std::int64_t b = block[0][0].as<std::int64_t>();
  const std::int64_t before = block[0][1].as<std::int64_t>();
  const pqxx::result value =
      tx.exec_prepared("scores_value_at", board, b << kScoreBlockBits, (b + 1) << kScoreBlockBits, offset - before);
  if (value.empty()) return std::nullopt;
  return PageStart{value[0][0].as<std::int64_t>(), before + value[0][1].as<std::int64_t>()};
}

void addToCount(PgWrite& tx, const std::string& board, std::int64_t value) {
  tx.exec_prepared("count_add", board, value);
}

void takeFromCount(PgWrite& tx, const std::string& board, std::int64_t value) {
  const pqxx::result left = tx.exec_prepared("count_take", board, value);
  if (!left.empty() && left[0][0].as<std::int64_t>() <= 0) tx.exec_prepared("count_drop", board, value);
}

void addToBlock(PgWrite& tx, const std::string& board, std::int64_t block) {
  tx.exec_prepared("block_add", board, block);
}

void takeFromBlock(PgWrite& tx, const std::string& board, std::int64_t block) {
  const pqxx::result left = tx.exec_prepared("block_take", board, block);
  if (!left.empty() && left[0][0].as<std::int64_t>() <= 0) tx.exec_prepared("block_drop", board, block);
}

// Keeps `run` as the player's (a verified best) or, empty, drops the one kept.
void keepRun(PgWrite& tx, const std::string& board, std::int64_t playerKey, std::string_view run) {
  if (run.empty()) {
    tx.exec_prepared("run_drop", board, playerKey);
    return;
  }
  tx.exec_prepared("run_keep", board, playerKey, pqxx::binarystring(run.data(), run.size()));
}

}  // namespace

void PostgresStorage::prepareScores(pqxx::connection& db) {
  db.prepare("score_best", "SELECT value, verified FROM scores WHERE leaderboard = $1 AND player = $2");
  db.prepare("score_lock", "SELECT value, verified FROM scores WHERE leaderboard = $1 AND player = $2 FOR UPDATE");
  db.prepare("score_insert",
             "INSERT INTO scores(leaderboard, player, value, achieved_ms, verified) VALUES($1, $2, $3, $4, $5) "
             "ON CONFLICT DO NOTHING RETURNING value");
  db.prepare("score_raise",
             "INSERT INTO scores(leaderboard, player, value, achieved_ms, verified) VALUES($1, $2, $3, $4, $5) "
             "ON CONFLICT(leaderboard, player) DO UPDATE SET value = excluded.value, "
             "achieved_ms = excluded.achieved_ms, verified = excluded.verified WHERE excluded.value > scores.value "
             "RETURNING value");
  db.prepare("score_mark_verified", "UPDATE scores SET verified = TRUE WHERE leaderboard = $1 AND player = $2");
  db.prepare("run_keep",
             "INSERT INTO score_runs(leaderboard, player, run) VALUES($1, $2, $3) "
             "ON CONFLICT(leaderboard, player) DO UPDATE SET run = excluded.run");
  db.prepare("run_drop", "DELETE FROM score_runs WHERE leaderboard = $1 AND player = $2");
  db.prepare(
      "run_above",
      "SELECT p.public_id, p.display_name, s.value, r.run FROM scores s "
      "JOIN score_runs r ON r.leaderboard = s.leaderboard AND r.player = s.player JOIN players p ON p.key = s.player "
      "LEFT JOIN scores o ON o.leaderboard = $1 AND o.player = $2 "
      "WHERE s.leaderboard = $1 AND s.verified AND s.player <> $2 "
      // A bound the verified-rank index seeks to, so the walk starts at the player's own value.
      "AND s.value >= COALESCE((SELECT value FROM scores WHERE leaderboard = $1 AND player = $2), "
      "-9223372036854775807) "
      "AND (o.player IS NULL OR s.value > o.value OR (s.value = o.value AND (s.achieved_ms < o.achieved_ms "
      "OR (s.achieved_ms = o.achieved_ms AND s.player < o.player)))) "
      "ORDER BY s.value, s.achieved_ms DESC, s.player DESC LIMIT 1");
  db.prepare("count_add",
             "INSERT INTO score_counts VALUES($1, $2, 1) "
             "ON CONFLICT(leaderboard, value) DO UPDATE SET players = score_counts.players + 1");
  db.prepare("count_take",
             "UPDATE score_counts SET players = players - 1 WHERE leaderboard = $1 AND value = $2 RETURNING players");
  db.prepare("count_drop", "DELETE FROM score_counts WHERE leaderboard = $1 AND value = $2 AND players <= 0");
  db.prepare("block_add",
             "INSERT INTO score_blocks VALUES($1, $2, 1) "
             "ON CONFLICT(leaderboard, block) DO UPDATE SET players = score_blocks.players + 1");
  db.prepare("block_take",
             "UPDATE score_blocks SET players = players - 1 WHERE leaderboard = $1 AND block = $2 RETURNING players");
  db.prepare("block_drop", "DELETE FROM score_blocks WHERE leaderboard = $1 AND block = $2 AND players <= 0");
  db.prepare("total_add",
             "INSERT INTO leaderboard_totals VALUES($1, 1) "
             "ON CONFLICT(leaderboard) DO UPDATE SET players = leaderboard_totals.players + 1");

  db.prepare("scores_total", "SELECT players FROM leaderboard_totals WHERE leaderboard = $1");
  db.prepare("scores_better",
             "SELECT (SELECT COALESCE(SUM(players), 0) FROM score_blocks WHERE leaderboard = $1 AND block > $3) + "
             "(SELECT COALESCE(SUM(players), 0) FROM score_counts WHERE leaderboard = $1 AND value > $2 "
             "AND value < $4)");
  db.prepare("scores_block_at",
             "SELECT block, running - players FROM (SELECT block, players, SUM(players) OVER (ORDER BY block DESC) "
             "AS running FROM score_blocks WHERE leaderboard = $1) b WHERE running > $2 ORDER BY block DESC LIMIT 1");
  db.prepare("scores_value_at",
             "SELECT value, running - players FROM (SELECT value, players, SUM(players) OVER (ORDER BY value DESC) "
             "AS running FROM score_counts WHERE leaderboard = $1 AND value >= $2 AND value < $3) c "
             "WHERE running > $4 ORDER BY value DESC LIMIT 1");
  // From the first row of the start value, only the rest of its tie is skipped on the index.
  db.prepare("scores_page",
             "SELECT p.public_id, s.value, s.verified FROM (SELECT player, value, achieved_ms, verified FROM scores "
             "WHERE leaderboard = $1 AND value <= $4 ORDER BY value DESC, achieved_ms, player LIMIT $2 OFFSET $3) s "
             "JOIN players p ON p.key = s.player ORDER BY s.value DESC, s.achieved_ms, s.player");
  db.prepare("scores_own",
             "SELECT p.public_id, s.value, s.verified FROM scores s JOIN players p ON p.key = s.player "
             "WHERE s.leaderboard = $1 AND s.player = $2");
}

ScoreSubmission PostgresStorage::submitScore(const std::string& leaderboardId, std::int64_t playerKey,
                                             std::int64_t value, std::int64_t nowMs, bool verified,
                                             std::string_view run) {
  struct Kept {
    std::int64_t value;
    bool verified;
  };
  // A report that neither beats the kept best nor verifies it changes nothing.
  auto unchanged = [&](const Kept& k) { return k.value > value || (k.value == value && (k.verified || !verified)); };
  // Most runs do not beat the player's best: those are answered by a read, without a lock.
  const std::optional<Kept> best = pool_->run<PgRead>([&](PgRead& tx) -> std::optional<Kept> {
    const pqxx::result r = tx.exec_prepared("score_best", leaderboardId, playerKey);
    return r.empty() ? std::nullopt : std::optional(Kept{r[0][0].as<std::int64_t>(), r[0][1].as<bool>()});
  });
  if (best && unchanged(*best)) return {best->value, false, best->verified};

  return pool_->run<PgWrite>([&](PgWrite& tx) -> ScoreSubmission {
    for (;;) {
      const pqxx::result held = tx.exec_prepared("score_lock", leaderboardId, playerKey);
      if (held.empty()) {
        // A first score. Another device of the same player may insert at the same moment:
        // then the row exists, and the next turn locks it.
        if (tx.exec_prepared("score_insert", leaderboardId, playerKey, value, nowMs, verified).empty()) continue;
        addToCount(tx, leaderboardId, value);
        addToBlock(tx, leaderboardId, scoreBlockOf(value));
        tx.exec_prepared("total_add", leaderboardId);
        if (verified) keepRun(tx, leaderboardId, playerKey, run);
        return {value, true, verified};
      }
      const Kept kept{held[0][0].as<std::int64_t>(), held[0][1].as<bool>()};
      const std::int64_t old = kept.value;
      if (unchanged(kept)) return {old, false, kept.verified};
      if (old == value) {
        tx.exec_prepared("score_mark_verified", leaderboardId, playerKey);
        keepRun(tx, leaderboardId, playerKey, run);
        return {old, false, true};
      }
      tx.exec_prepared("score_raise", leaderboardId, playerKey, value, nowMs, verified);
      keepRun(tx, leaderboardId, playerKey, verified ? run : std::string_view{});
      // old < value, so the count of old comes first, and likewise its block.
      takeFromCount(tx, leaderboardId, old);
      addToCount(tx, leaderboardId, value);
      if (scoreBlockOf(old) != scoreBlockOf(value)) {
        takeFromBlock(tx, leaderboardId, scoreBlockOf(old));
        addToBlock(tx, leaderboardId, scoreBlockOf(value));
      }
      return {value, true, verified};
    }
  });
}

std::optional<KeptRun> PostgresStorage::loadRunAbove(const std::string& leaderboardId, std::int64_t playerKey) {
  return pool_->run<PgRead>([&](PgRead& tx) -> std::optional<KeptRun> {
    const pqxx::result r = tx.exec_prepared("run_above", leaderboardId, playerKey);
    if (r.empty()) return std::nullopt;
    return KeptRun{r[0][0].as<std::string>(), r[0][1].as<std::string>(), r[0][2].as<std::int64_t>(),
                   pqxx::binarystring(r[0][3]).str()};
  });
}

ScorePage PostgresStorage::loadScores(const std::string& leaderboardId, std::int64_t playerKey, std::int64_t offset,
                                      std::int64_t limit) {
  return pool_->run<PgRead>([&](PgRead& tx) {
    ScorePage page;
    if (const pqxx::result total = tx.exec_prepared("scores_total", leaderboardId); !total.empty())
      page.total = total[0][0].as<std::int64_t>();
    if (const auto start = offset < page.total ? findOffset(tx, leaderboardId, offset) : std::nullopt) {
      for (const auto& row :
           tx.exec_prepared("scores_page", leaderboardId, limit, offset - start->better, start->value))
        page.entries.push_back(ScoreEntry{row[0].as<std::string>(), row[1].as<std::int64_t>(), 0, row[2].as<bool>()});
      rankPage(page.entries, offset, *start, [&](std::int64_t value) { return countBetter(tx, leaderboardId, value); });
    }
    if (const pqxx::result own = tx.exec_prepared("scores_own", leaderboardId, playerKey); !own.empty()) {
      page.own = ScoreEntry{own[0][0].as<std::string>(), own[0][1].as<std::int64_t>(), 0, own[0][2].as<bool>()};
      page.own->rank = 1 + countBetter(tx, leaderboardId, page.own->value);
    }
    return page;
  });
}

}  // namespace tb::services
