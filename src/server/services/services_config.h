#pragma once
// Everything the game-services server can be told. The defaults suit production; tests lower
// the password cost and raise the rate limits.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "server/services/password_hasher.h"

namespace tb::services {

class RunVerifier;

struct ServicesLimits {
  std::size_t maxBodyBytes = 256 * 1024;  // any request body, sized or chunked (413)
  std::size_t maxHeadBytes = 32 * 1024;   // request line and headers together (431)
  std::size_t maxHeaderFields = 100;      // (431)
  std::size_t maxTargetBytes = 8 * 1024;  // the request target, path and query (414)
  // Open connections in total and from one address. At a cap the connection idle the longest
  // makes room; with none idle the newcomer gets 503. Behind a proxy (trustForwardedFor) every
  // peer is the proxy, so the per-address cap is not applied; 0 switches it off.
  int maxConnections = 512;
  int maxConnectionsPerAddress = 32;
  std::size_t maxSaveBytes = 64 * 1024;  // one saved game's data (a save record is a few hundred bytes)
  int maxSavesPerPlayer = 16;
  std::int64_t minScore = 0;
  std::int64_t maxScore = 1'000'000;  // whole metres; far past the 42 km milestone is not a real run
  int maxPageSize = 100;
  // The run kept with a verified best, raced as a ghost by the players below; a longer one
  // keeps its score but no run. The 256 KiB body limit holds about 190 KiB of base64 run.
  std::size_t maxKeptRunBytes = 192 * 1024;
  int maxProfileIds = 100;
  std::int64_t maxIncrementSteps = 100'000;
  // Per client address: every request, and the stricter budget of register / sign-in / refresh.
  double requestsPerSecond = 20;
  double requestBurst = 60;
  double authPerSecond = 0.2;
  double authBurst = 10;
};

struct ServicesConfig {
  std::string bindAddress = "127.0.0.1";
  int port = 0;  // 0: the system picks a free port; ServicesServer::port() tells which
  // A SQLite file, or a PostgreSQL URL (postgresql://...) shared by several servers.
  std::string databasePath;
  // Redis ("HOST:PORT"): rate limits shared by every server using it. Empty: per process.
  std::string redisAddress;
  ServicesLimits limits;
  PasswordCost passwordCost;
  std::chrono::seconds accessTokenLifetime{std::chrono::hours(1)};
  std::chrono::seconds refreshTokenLifetime{std::chrono::hours(24 * 30)};
  std::string latestAppVersion = "1.0";
  int latestVersionCode = 1;
  // Threads that run handlers. Reading and writing are asynchronous: a slow or idle client holds
  // none of them.
  int workerThreads = 8;
  // How long an idle kept-alive connection is held; 0 closes after every answer.
  int keepAliveSeconds = 5;
  // The whole head must arrive within headTimeout of the connection (or of the first byte after
  // an idle wait), the body within bodyTimeout after it, else 408.
  std::chrono::seconds headTimeout{10};
  std::chrono::seconds bodyTimeout{30};
  std::chrono::seconds writeTimeout{10};
  int databaseConnections = 4;
  bool syncEveryCommit = true;
  // Behind a TLS-terminating proxy the peer is the proxy; then the client is the last address
  // the proxy appended to X-Forwarded-For. Only enable it when such a proxy is the only way in.
  bool trustForwardedFor = false;
  bool logEveryRequest = false;  // failures are always logged
  std::chrono::seconds housekeepingInterval{60};
  // Replays the runs leaderboard reports bring (null: none can be checked, and their scores
  // are kept unverified). Checks run on their own threads, at most `verifyQueue` waiting, each
  // given up (kept unverified) after `verifyBudget`.
  std::shared_ptr<RunVerifier> runVerifier;
  int verifyThreads = 2;
  std::size_t verifyQueue = 16;
  // Within the game client's 10 s wait for an answer, so a slow check never makes it report twice.
  std::chrono::milliseconds verifyBudget{8'000};
  // Unix time in milliseconds; the system clock when empty. Tests move it to expire tokens.
  std::function<std::int64_t()> clock;
};

}  // namespace tb::services
