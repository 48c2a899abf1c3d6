// Load on the game-services server over loopback: a store seeded with many players (a fresh
// SQLite file, or a PostgreSQL database), then score reports and leaderboard queries from
// several keep-alive clients at once, spread over one or more servers on that store. Prints the
// rate and the latency percentiles of each. Every loop is bounded in count and time.
//
//   services_load [--players N] [--clients N] [--seconds S] [--sync full|normal]
//                 [--database postgresql://...] [--servers N]
#include <sodium.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <pqxx/pqxx>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "server/services/httplib_include.h"
#include "server/services/postgres_pool.h"
#include "server/services/postgres_storage.h"
#include "server/services/services_server.h"
#include "server/services/sqlite_storage.h"
#include "server/services/tokens.h"

namespace {

using Clock = std::chrono::steady_clock;
using tb::services::ServicesStorage;

// Defaults for whatever the command line leaves out; parse fills the rest and keeps the values in
// range.
struct Options {
  int players = 100000;
  int clients = 8;
  double seconds = 5.0;
  bool syncFull = true;
  // No flag sets this. Together with the deadline it bounds the loop in drive: a client stops at
  // whichever comes first.
  long maxRequestsPerClient = 200000;
  std::string database;  // empty: a fresh SQLite file
  int servers = 1;
};

const char* kUsage =
    "usage: services_load [--players N] [--clients N] [--seconds S] [--sync full|normal]\n"
    "  --players N   players seeded with a score (default 100000)\n"
    "  --clients N   keep-alive clients, each its own player (default 8, at most 64)\n"
    "  --seconds S   length of each phase (default 5)\n"
    "  --sync MODE   full: every commit synced to disk (the server's default); normal: not\n"
    "  --database URL  an empty PostgreSQL database (postgresql://USER@HOST:PORT/DB) instead of a\n"
    "                fresh SQLite file; it keeps the seeded players afterwards\n"
    "  --servers N   services servers on the one database, clients spread over them (default 1;\n"
    "                more than one needs PostgreSQL)\n";

// Flags come in pairs with their value, hence the step of two; only --help stands alone. Wrong
// usage exits with 2 before a folder, database or server is touched.
Options parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; i += 2) {
    const std::string flag = argv[i];
    if (flag == "--help" || flag == "-h") {
      std::fputs(kUsage, stdout);
      std::exit(0);
    }
    if (i + 1 >= argc) {
      std::fprintf(stderr, "services_load: %s needs a value\n%s", flag.c_str(), kUsage);
      std::exit(2);
    }
    const std::string value = argv[i + 1];
    // Text that atoi cannot read counts as 0 and is then raised to the lowest allowed value:
    // "--clients abc" gives 1, "--clients 100" gives 64. For --sync, anything but "normal" means
    // full.
    if (flag == "--players")
      o.players = std::max(1, std::atoi(value.c_str()));
    else if (flag == "--clients")
      o.clients = std::clamp(std::atoi(value.c_str()), 1, 64);
    else if (flag == "--seconds")
      o.seconds = std::clamp(std::atof(value.c_str()), 0.5, 120.0);
    else if (flag == "--sync")
      o.syncFull = value != "normal";
    else if (flag == "--database")
      o.database = value;
    else if (flag == "--servers")
      o.servers = std::clamp(std::atoi(value.c_str()), 1, 16);
    else {
      std::fprintf(stderr, "services_load: unknown option %s\n%s", flag.c_str(), kUsage);
      std::exit(2);
    }
  }
  if (!o.database.empty() && !tb::services::isPostgresUrl(o.database)) {
    std::fprintf(stderr, "services_load: --database takes a postgresql:// URL\n");
    std::exit(2);
  }
  if (o.servers > 1 && o.database.empty()) {
    std::fprintf(stderr, "services_load: several servers share a PostgreSQL database (--database)\n");
    std::exit(2);
  }
  return o;
}

// Holds one client's part as well as the merged total. In a part, seconds stays 0, since drive
// measures time only for the whole phase. latenciesMs has one unsorted entry per request, failed
// ones included.
struct Result {
  long requests = 0;
  long failures = 0;
  double seconds = 0;
  std::vector<double> latenciesMs;
};

// Each client is one player with its own session and keep-alive connection.
Result drive(const std::vector<int>& ports, const std::vector<std::string>& tokens, const Options& o,
             const std::function<httplib::Result(httplib::Client&, std::mt19937&)>& request) {
  // Sized before the first thread starts, so the slots never move and each thread writes its own
  // without a lock.
  std::vector<Result> parts(tokens.size());
  std::vector<std::thread> threads;
  const auto start = Clock::now();
  // One deadline for all clients. It is checked between requests only, so a request under way
  // still finishes and the phase can last a little longer than o.seconds.
  const auto deadline = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(o.seconds));
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    // i is copied because the loop changes it while the thread runs; everything else outlives the
    // threads, which are joined below.
    threads.emplace_back([&, i] {
      // Clients go round the servers in turn: with 3 servers, clients 0, 3 and 6 share the first.
      httplib::Client client("127.0.0.1", ports[i % ports.size()]);
      client.set_keep_alive(true);
      client.set_tcp_nodelay(true);
      // Bounds a request that gets no answer, which the deadline alone could not interrupt.
      client.set_read_timeout(30, 0);
      client.set_default_headers({{"Authorization", "Bearer " + tokens[i]}});
      // A fixed seed per client (1, 7920, 15839, ...) makes it draw the same sequence in every
      // run, and again from the start in each phase.
      std::mt19937 rng(static_cast<unsigned>(i) * 7919u + 1u);
      Result& r = parts[i];
      r.latenciesMs.reserve(1 << 16);
      while (Clock::now() < deadline && r.requests < o.maxRequestsPerClient) {
        const auto t0 = Clock::now();
        auto res = request(client, rng);
        const auto t1 = Clock::now();
        ++r.requests;
        // An empty res means no response arrived, so it is tested before the status is read.
        // Failures still count as requests and leave a latency, so they weigh on the rate and
        // percentiles too.
        if (!res || res->status != 200) ++r.failures;
        r.latenciesMs.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
      }
    });
  }
  for (auto& t : threads) t.join();
  Result total;
  // Wall time from before the first thread was launched until the last one was joined, so the rate
  // is that of all clients together.
  total.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  for (auto& p : parts) {
    total.requests += p.requests;
    total.failures += p.failures;
    total.latenciesMs.insert(total.latenciesMs.end(), p.latenciesMs.begin(), p.latenciesMs.end());
  }
  return total;
}

// Takes a copy because nth_element reorders it, which is cheaper than a full sort. The index is
// rounded down without interpolation: for 200 samples and p = 0.99, 0.99 * 199 = 197.01 picks
// index 197. No samples give 0.
double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  const auto k = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1));
  std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(k), v.end());
  return v[k];
}

void report(const char* what, const Result& r) {
  std::printf("%-22s %9.0f req/s  p50 %7.3f ms  p99 %7.3f ms  (%ld requests, %ld failed, %.1f s)\n", what,
              static_cast<double>(r.requests) / r.seconds, percentile(r.latenciesMs, 0.50),
              percentile(r.latenciesMs, 0.99), r.requests, r.failures, r.seconds);
}

}  // namespace

int main(int argc, char** argv) {
  const Options o = parse(argc, argv);
  if (sodium_init() < 0) return 1;
  const auto dir = std::filesystem::temp_directory_path() / ("tb-services-load-" + tb::services::randomHex(6));
  std::filesystem::create_directories(dir);
  const bool postgres = !o.database.empty();
  const std::string db = postgres ? o.database : (dir / "services.db").string();
  const char* board = "leaderboard_farthest_runner";
  std::vector<std::string> tokens;

  // Seed without syncing every commit: only the measured part runs with the chosen setting
  // (PostgreSQL: for this database, until the seeding is done).
  auto syncCommits = [&](bool on) {
    // SQLite needs nothing here: its seeding store is opened with syncing off, and the servers get
    // their own setting.
    if (!postgres) return;
    pqxx::connection c(db);
    pqxx::nontransaction t(c);
    // The name is asked of the server rather than cut out of the URL, and quoted because ALTER
    // DATABASE takes an identifier, not a parameter.
    const std::string name = t.exec1("SELECT current_database()")[0].as<std::string>();
    t.exec0("ALTER DATABASE " + t.quote_name(name) +
            (on ? " RESET synchronous_commit" : " SET synchronous_commit = off"));
  };
  // A database setting reaches only sessions opened after it. So this runs before the seeding
  // store connects, and the reset runs once that store is gone but before the servers connect.
  syncCommits(false);
  {
    std::unique_ptr<ServicesStorage> store;
    if (postgres)
      store = std::make_unique<tb::services::PostgresStorage>(db, tb::services::PostgresOptions{8});
    else
      store = std::make_unique<tb::services::SqliteStorage>(db, tb::services::SqliteOptions{1, false});
    ServicesStorage& seed = *store;
    const std::string hash = "$argon2id$v=19$m=8,t=1,p=1$c2FsdHNhbHQ$aGFzaGhhc2hoYXNoaGFzaA";  // never verified
    const auto t0 = Clock::now();
    // Several seeding threads, so that their writes share commits.
    constexpr int kSeeders = 8;
    std::vector<std::thread> seeders;
    std::vector<std::vector<std::string>> seededTokens(kSeeders);
    for (int t = 0; t < kSeeders; ++t) {
      seeders.emplace_back([&, t] {
        std::mt19937 rng(42 + t);
        std::uniform_int_distribution<int> metres(0, 20000);  // coarse, so many ties
        // Each thread takes every eighth player, thread 3 for example 3, 11, 19, so no number is
        // used twice and no counter is shared.
        for (int i = t; i < o.players; i += kSeeders) {
          auto player = seed.createPlayer(tb::services::randomHex(8), "Bear" + std::to_string(i), hash, 0);
          if (!player) continue;
          seed.submitScore(board, player->key, metres(rng), i);
          // Only the first o.clients players get a session. drive starts one client per token, so
          // --players 3 with --clients 8 runs 3 clients.
          if (i < o.clients) {
            const std::string access = tb::services::randomToken();
            // The store is given hashes; the plain access token is kept for the Authorization
            // header. The second token's plain text is dropped, as no phase sends it.
            seed.createSession(player->key,
                               {tb::services::hashToken(access), tb::services::hashToken(tb::services::randomToken()),
                                std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::max()},
                               0);
            seededTokens[static_cast<std::size_t>(t)].push_back(access);
          }
        }
      });
    }
    for (auto& s : seeders) s.join();
    // Merged after the join, grouped by seeding thread rather than by player number; the order
    // does not matter, as each token is a player of its own.
    for (auto& list : seededTokens) tokens.insert(tokens.end(), list.begin(), list.end());
    std::printf("seeded %d players with scores in %.1f s\n", o.players,
                std::chrono::duration<double>(Clock::now() - t0).count());
  }
  syncCommits(true);

  tb::services::ServicesConfig config;
  config.databasePath = db;
  config.syncEveryCommit = o.syncFull;
  config.limits.requestsPerSecond = 0;  // measuring the server, not its limiter
  // Applies to each server: 2 clients still give 8 workers, 64 clients give 64 on every server,
  // however the clients are spread.
  config.workerThreads = std::max(8, o.clients);
  config.databaseConnections = 8;
  std::vector<std::unique_ptr<tb::services::ServicesServer>> servers;
  std::vector<int> ports;
  for (int i = 0; i < o.servers; ++i) {
    servers.push_back(std::make_unique<tb::services::ServicesServer>(config));
    if (!servers.back()->start()) return 1;
    // The config names no port, so it is read from the server once that has started.
    ports.push_back(servers.back()->port());
  }
  std::printf("store %s, %d server(s), clients %d, %d s per phase%s\n", postgres ? "PostgreSQL" : "SQLite", o.servers,
              o.clients, static_cast<int>(o.seconds),
              postgres ? "" : (o.syncFull ? ", synchronous=FULL" : ", synchronous=NORMAL"));

  // Queries first, while the clients' own scores sit anywhere in the table (their own rank is
  // part of every answer and costs more the lower they stand).
  const std::string scorePath = std::string("/v1/leaderboards/") + board + "/scores";
  const Result top =
      drive(ports, tokens, o, [&](httplib::Client& c, std::mt19937&) { return c.Get(scorePath + "?limit=25"); });
  report("leaderboard top 25", top);

  const Result deep = drive(ports, tokens, o, [&](httplib::Client& c, std::mt19937& rng) {
    // Both ends are included, so the last offset still leaves a full page: 100000 players give 0
    // to 99975. With 25 players or fewer it is always 0.
    const int offset = std::uniform_int_distribution<int>(0, std::max(0, o.players - 25))(rng);
    return c.Get(scorePath + "?limit=25&offset=" + std::to_string(offset));
  });
  report("leaderboard any page", deep);

  // Most runs do not beat the player's best: the report then writes nothing.
  const Result reports = drive(ports, tokens, o, [&](httplib::Client& c, std::mt19937& rng) {
    // The same range as the seeded scores, so a client's best soon nears 20000 and further reports
    // seldom beat it.
    const int score = std::uniform_int_distribution<int>(0, 20000)(rng);
    return c.Post(scorePath, "{\"score\":" + std::to_string(score) + "}", "application/json");
  });
  report("score reports", reports);

  // Every report a new best: each one is a committed write.
  std::atomic<int> next{100000};
  // The shared counter starts above the 20000 of the earlier phases and rises with every request,
  // so each client's scores keep climbing. This phase has to be last: afterwards the clients stand
  // at the top of the board and no score from the phase before could beat theirs.
  const Result bests = drive(ports, tokens, o, [&](httplib::Client& c, std::mt19937&) {
    return c.Post(scorePath, "{\"score\":" + std::to_string(next++) + "}", "application/json");
  });
  report("score reports, new best", bests);

  // Stopped before the folder is removed, because the SQLite file in use lies there.
  for (auto& server : servers) server->stop();
  std::error_code ec;
  // With an error code, a failed removal does not throw, and the exit status depends on the
  // requests alone.
  std::filesystem::remove_all(dir, ec);
  return reports.failures + bests.failures + top.failures + deep.failures == 0 ? 0 : 1;
}
