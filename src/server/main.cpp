// tottlebear-server: the rooms service for battles (ENet over UDP) and the game-services server
// (HTTP JSON over SQLite or PostgreSQL), one process.
#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <thread>

#include "platform/core/log.h"
#include "server/redis/redis_connection.h"
#include "server/rooms/rooms_server.h"
#include "server/services/run_verifier.h"
#include "server/services/services_server.h"

namespace {

// A signal handler may do very little, so it only sets this flag, whose type is the one the
// language lets a handler write. The wait at the end of main polls it every 200 ms, so shutdown
// begins up to that long after the signal and runs on the main thread.
volatile std::sig_atomic_t stopRequested = 0;
void onSignal(int) { stopRequested = 1; }

// The defaults quoted here are plain text, not built from the configs. A default changed in main
// or in a config struct has to be changed here too, such as 8085 for the HTTP port.
const char* kUsage =
    "usage: tottlebear-server [options]\n"
    "  --bind ADDRESS          address both services listen on (default 0.0.0.0 for rooms, 127.0.0.1 for HTTP)\n"
    "  --rooms-port N          UDP port of the rooms service (default 5055; 0 = any)\n"
    "  --services-port N       TCP port of the game-services API (default 8085; 0 = any)\n"
    "  --database FILE|URL     SQLite file of accounts, saves, scores (default ./tottlebear-services.sqlite),\n"
    "                          or postgresql://USER@HOST:PORT/DB shared by several servers (a password\n"
    "                          belongs in PGPASSFILE or ~/.pgpass, not on the command line)\n"
    "  --redis HOST:PORT       Redis shared by several servers: rate limits per address across them,\n"
    "                          and with --rooms-shard one lobby across rooms servers\n"
    "                          (a password comes from TOTTLEBEAR_REDIS_PASSWORD)\n"
    "  --rooms-shard ID        this rooms server's name in a fleet sharing one lobby through --redis\n"
    "                          (letters, digits, '-', '_', '.'; unique in the fleet)\n"
    "  --rooms-public-address HOST[:PORT]  where players of the other servers reach this one\n"
    "                          (needed with --rooms-shard; the port defaults to the rooms port)\n"
    "  --rooms-spread N        a new room goes to the least loaded server of the fleet when that one\n"
    "                          has N players fewer than this one (default 16; 0 = always here)\n"
    "  --latest-version TEXT   application version the update notice compares with (default 1.0)\n"
    "  --latest-version-code N its version code (default 1)\n"
    "  --no-rooms | --no-services   run only one of the two\n"
    "  --trust-forwarded-for   the HTTP server sits behind a TLS proxy that appends X-Forwarded-For\n"
    "  --services-threads N    threads running game-services requests (default 8)\n"
    "  --verify-threads N      threads replaying the runs leaderboard reports bring (default 2)\n"
    "  --verify-seconds S      time one run's check may take before its score is kept unverified (default 8)\n"
    "  --max-http-connections N             open HTTP connections in all (default 512)\n"
    "  --max-http-connections-per-address N from one address, 0 = no cap (default 32; off behind a proxy)\n"
    "  --http-keep-alive S     seconds an idle HTTP connection is kept, 0 = none (default 5)\n"
    "  --http-head-timeout S   seconds a request head may take to arrive (default 10)\n"
    "  --max-connections N     rooms connections (default 1024)\n"
    "  --rooms-per-address N   rooms connections from one IP address, and how many it may open at once (default 16)\n"
    "  --rooms-address-rate N  rooms messages per second from one IP address, all its connections together\n"
    "                          (default 1000, bursts of twice that)\n"
    "  --rooms-address-connects N  new rooms connections per second from one IP address after that (default 2)\n"
    "  --help\n";

// Reads a whole decimal number from 0 to 4194240 (65535 * 64), the one ceiling shared by ports,
// counts, seconds and version codes. On failure it returns false and leaves out as it was.
bool parseInt(const char* text, int& out) {
  char* end = nullptr;
  const long v = std::strtol(text, &end, 10);
  // The first test catches an empty string, the second anything left after the digits: "80x" stops
  // at the x and is refused. A number too large for long comes back from strtol as the largest
  // long, so the upper bound refuses it as well, and the cast below cannot overflow.
  if (!*text || *end || v < 0 || v > 65535 * 64) return false;
  out = static_cast<int>(v);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  tb::rooms::RoomsServerConfig rooms;
  tb::services::ServicesConfig services;
  services.port = 8085;
  services.databasePath = "tottlebear-services.sqlite";
  bool runRooms = true, runServices = true;
  std::string shardId, publicAddress;
  // Taken from a default ShardConfig, so leaving out --rooms-spread keeps the struct's own value.
  // It is held here because the shard config is only built after the loop, once all options are
  // known.
  int spreadMargin = tb::rooms::ShardConfig{}.spreadMargin;

  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Hands out the argument after the current option and moves i onto it, so the loop does not
    // read the value as an option. Call it exactly once per option that takes a value.
    auto next = [&]() -> const char* {
      if (i + 1 >= argc) {
        std::cerr << "tottlebear-server: " << a << " needs a value\n";
        // Wrong usage ends with status 2, here and throughout the option parsing; a service that
        // fails to start ends with 1.
        std::exit(2);
      }
      return argv[++i];
    };
    int n = 0;
    // Goes around next(), as in number(next()): a missing value is reported first, then one that
    // is not a number. It returns only when the number was good.
    auto number = [&](const char* text) {
      if (!parseInt(text, n)) {
        std::cerr << "tottlebear-server: " << a << " needs a number, got '" << text << "'\n";
        std::exit(2);
      }
      return n;
    };
    // Options are handled from left to right, so a bad one before --help still ends the program
    // with its own error.
    if (a == "--help") {
      std::cout << kUsage;
      return 0;
    } else if (a == "--bind") {
      // One value sets both addresses. Without this option each config keeps its own default, and
      // the two differ.
      rooms.bindAddress = services.bindAddress = next();
    } else if (a == "--rooms-port") {
      rooms.port = static_cast<std::uint16_t>(number(next()));
    } else if (a == "--services-port") {
      services.port = number(next());
    } else if (a == "--database") {
      services.databasePath = next();
    } else if (a == "--redis") {
      services.redisAddress = next();
      std::string why;
      // Checked at once, so a malformed address is reported as a usage error before any service
      // starts.
      if (!tb::redis::parseRedisAddress(services.redisAddress, &why)) {
        std::cerr << "tottlebear-server: --redis: " << why << "\n";
        return 2;
      }
    } else if (a == "--rooms-shard") {
      shardId = next();
      if (const std::string why = tb::rooms::checkShardId(shardId); !why.empty()) {
        std::cerr << "tottlebear-server: --rooms-shard: " << why << "\n";
        return 2;
      }
    } else if (a == "--rooms-public-address") {
      publicAddress = next();
    } else if (a == "--rooms-spread") {
      spreadMargin = number(next());
    } else if (a == "--latest-version") {
      services.latestAppVersion = next();
    } else if (a == "--latest-version-code") {
      services.latestVersionCode = number(next());
    } else if (a == "--no-rooms") {
      runRooms = false;
    } else if (a == "--no-services") {
      runServices = false;
    } else if (a == "--trust-forwarded-for") {
      services.trustForwardedFor = true;
    } else if (a == "--services-threads") {
      services.workerThreads = std::max(1, number(next()));
    } else if (a == "--verify-threads") {
      services.verifyThreads = std::max(1, number(next()));
    } else if (a == "--verify-seconds") {
      services.verifyBudget = std::chrono::seconds(std::max(1, number(next())));
    } else if (a == "--max-http-connections") {
      services.limits.maxConnections = std::max(1, number(next()));
    } else if (a == "--max-http-connections-per-address") {
      // No lower bound of 1 as for the total above, because 0 has a meaning here: no cap.
      services.limits.maxConnectionsPerAddress = number(next());
    } else if (a == "--http-keep-alive") {
      services.keepAliveSeconds = number(next());
    } else if (a == "--http-head-timeout") {
      services.headTimeout = std::chrono::seconds(std::max(1, number(next())));
    } else if (a == "--max-connections") {
      rooms.maxConnections = number(next());
    } else if (a == "--rooms-per-address") {
      rooms.maxConnectionsPerAddress = std::max(1, number(next()));
      // The burst follows the cap, so one address can open all the connections it is allowed at
      // once: with 4, four in a row, before the rate of --rooms-address-connects applies.
      rooms.addressConnectBurst = rooms.maxConnectionsPerAddress;
    } else if (a == "--rooms-address-rate") {
      rooms.addressRequestsPerSecond = std::max(1, number(next()));
      // Recomputed with the rate to keep the burst at twice its size: 500 messages per second
      // allow a burst of 1000.
      rooms.addressRequestBurst = 2.0 * rooms.addressRequestsPerSecond;
    } else if (a == "--rooms-address-connects") {
      rooms.addressConnectsPerSecond = std::max(1, number(next()));
    } else {
      std::cerr << "tottlebear-server: unknown option " << a << "\n" << kUsage;
      return 2;
    }
  }

  // Checked after the loop because the options may come in any order. Either fleet option calls
  // for all three, while --redis alone is fine: it then serves the shared rate limits.
  if (!shardId.empty() || !publicAddress.empty()) {
    if (shardId.empty() || publicAddress.empty() || services.redisAddress.empty()) {
      std::cerr << "tottlebear-server: a rooms fleet needs --rooms-shard, --rooms-public-address and --redis\n";
      return 2;
    }
    tb::rooms::ShardConfig shard;
    shard.id = shardId;
    shard.redisAddress = services.redisAddress;
    shard.spreadMargin = spreadMargin;
    // Splits at the last colon: "host:5056" gives "host" and 5056. Without a colon, npos makes
    // substr take the whole text as the host, and publicPort keeps its default.
    const auto colon = publicAddress.rfind(':');
    shard.publicHost = publicAddress.substr(0, colon);
    if (colon != std::string::npos) {
      int port = 0;
      // Port 0 means "any" for listening, but here players must be able to connect to it, so it is
      // refused. "host:" fails too, as its port text is empty.
      if (!parseInt(publicAddress.c_str() + colon + 1, port) || port == 0 || port > 65535) {
        std::cerr << "tottlebear-server: --rooms-public-address: not a port in '" << publicAddress << "'\n";
        return 2;
      }
      shard.publicPort = static_cast<std::uint16_t>(port);
    }
    if (shard.publicHost.empty()) {
      std::cerr << "tottlebear-server: --rooms-public-address needs a host\n";
      return 2;
    }
    rooms.shard = shard;
  }

  // Installed before the services start, so a signal during startup is remembered and leads to an
  // orderly stop instead of ending the process on the spot.
  std::signal(SIGINT, onSignal);
  std::signal(SIGTERM, onSignal);

  // The servers receive their configs on construction, so the shard above and the run verifier
  // below must be filled in first. Both objects exist even when one service is switched off; only
  // start() depends on the switches.
  tb::rooms::RoomsServer roomsServer(rooms);
  services.runVerifier = tb::services::makeRegisteredRunVerifier();
  tb::services::ServicesServer servicesServer(services);
  if (runRooms) {
    std::string error;
    if (!roomsServer.start(&error)) {
      std::cerr << "tottlebear-server: rooms service: " << error << "\n";
      return 1;
    }
    // Logs the port the server reports, not the configured one, since with 0 the real port is
    // known only after start().
    tb::log("rooms service on udp " + rooms.bindAddress + ":" + std::to_string(roomsServer.port()));
  }
  if (runServices) {
    if (!servicesServer.start()) {
      std::cerr << "tottlebear-server: game services could not start (see the log above)\n";
      return 1;
    }
    tb::log("game services on http://" + services.bindAddress + ":" + std::to_string(servicesServer.port()));
  }
  while (!stopRequested) std::this_thread::sleep_for(std::chrono::milliseconds(200));
  tb::log("stopping");
  // Stops in the reverse order of starting. Both calls are made whatever --no-rooms or
  // --no-services said, so stop() must also accept a server that was never started.
  servicesServer.stop();
  roomsServer.stop();
  return 0;
}
