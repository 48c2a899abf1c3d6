// Load test of the rooms server: N players in rooms of 4, each streaming its avatar at 20 Hz and
// writing a player property at 2 Hz. Reports messages per second, the server thread's CPU per
// message, stream relay and property echo latency (p50, p99) and where the server spends a
// message's time. See kUsage.
#include <enet/enet.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "load_generator.h"
#include "platform/core/log.h"
#include "relay_server.h"
#include "server/rooms/rooms_server.h"

namespace {

using namespace tb::rooms;
using namespace tb::rooms::load;

constexpr const char* kUsage =
    "usage: rooms_load [--clients N] [--seconds S] [--threads T] [--server HOST:PORT ... | --relay]\n"
    "\n"
    "Simulated players in rooms of 4: each streams its avatar at 20 Hz and writes a player\n"
    "property at 2 Hz. Figures are taken after everybody has joined.\n"
    "\n"
    "  --clients N         players, 4 to 4000 (default 200)\n"
    "  --seconds S         measured seconds, at least 5 (default 20)\n"
    "  --threads T         load generator threads, 1 to 8 (default 1)\n"
    "  --server HOST:PORT  drive a rooms server that is already running. Every player comes from\n"
    "                      this machine's address, so start it with room for them, e.g.\n"
    "                        tottlebear-server --no-services --max-connections 4000 \\\n"
    "                          --rooms-per-address 4000 --rooms-address-rate 1000000 \\\n"
    "                          --rooms-address-connects 4000\n"
    "                      Only what the players see is measured then (no server CPU or breakdown).\n"
    "                      Given more than once: servers of one fleet (one lobby through Redis);\n"
    "                      three players of each room arrive at one server, the fourth at the next\n"
    "                      and is sent over, so joins across servers are timed too.\n"
    "  --relay             drive a logic-free ENet relay doing the same fan-out instead: the\n"
    "                      yardstick for the server's CPU per message\n"
    "  --help              this text\n"
    "\n"
    "Without --server or --relay the rooms server runs in this process on loopback (own thread).\n"
    "The last line sums the figures up as key=value pairs for scripts.\n";

struct Options {
  int clients = 200;
  int seconds = 20;
  int threads = 1;
  std::vector<std::string> servers;  // HOST:PORT of external servers
  bool relay = false;
};

// Exits with 2 for a wrong command line; a server that does not start makes main return 1.
[[noreturn]] void usageError(const std::string& why) {
  std::fprintf(stderr, "rooms_load: %s\n%s", why.c_str(), kUsage);
  std::exit(2);
}

// Accepts whole numbers from 0 to 1000000. The end pointer must reach the end of the text, so
// "12x" is refused, as are an empty text and a negative number.
int number(const char* flag, const char* text) {
  char* end = nullptr;
  const long v = std::strtol(text, &end, 10);
  if (!*text || *end || v < 0 || v > 1000000) usageError(std::string(flag) + " needs a number, got '" + text + "'");
  return static_cast<int>(v);
}

Options parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string flag = argv[i];
    if (flag == "--help" || flag == "-h") {
      std::printf("%s", kUsage);
      std::exit(0);
    }
    // Options without a value have to be handled before the check below, which expects another
    // word to follow.
    if (flag == "--relay") {
      o.relay = true;
      continue;
    }
    if (i + 1 >= argc)
      usageError(flag == "--clients" || flag == "--seconds" || flag == "--threads" || flag == "--server"
                     ? flag + " needs a value"
                     : "unknown option " + flag);
    // Moves on to the value, so from here the option's own name is argv[i - 1].
    const char* value = argv[++i];
    if (flag == "--clients")
      o.clients = number(argv[i - 1], value);
    else if (flag == "--seconds")
      o.seconds = number(argv[i - 1], value);
    else if (flag == "--threads")
      o.threads = number(argv[i - 1], value);
    else if (flag == "--server")
      o.servers.push_back(value);
    else
      usageError("unknown option " + flag);
  }
  if (o.relay && !o.servers.empty()) usageError("--server and --relay exclude each other");
  // Values out of range are pulled to the nearest limit without a message: --clients 2 runs 4
  // players and --seconds 1 measures 5 s.
  o.clients = std::clamp(o.clients, 4, 4000);
  o.threads = std::clamp(o.threads, 1, 8);
  o.seconds = std::max(o.seconds, 5);
  return o;
}

// Splits at the last colon and refuses an empty host. An empty port is refused by number(), and
// port 0 here, since nobody can connect to it.
ENetAddress resolve(const std::string& hostPort) {
  const auto colon = hostPort.rfind(':');
  if (colon == std::string::npos || colon == 0) usageError("--server needs HOST:PORT, got '" + hostPort + "'");
  const std::string host = hostPort.substr(0, colon);
  const int port = number("--server", hostPort.c_str() + colon + 1);
  if (port == 0 || port > 65535) usageError("--server: no such port in '" + hostPort + "'");
  ENetAddress address{};
  if (enet_address_set_host(&address, host.c_str()) != 0) usageError("--server: cannot resolve '" + host + "'");
  address.port = static_cast<std::uint16_t>(port);
  return address;
}

ENetAddress loopback(std::uint16_t port) {
  ENetAddress address{};
  enet_address_set_host_ip(&address, "127.0.0.1");
  address.port = port;
  return address;
}

// Picks the element at q * (size - 1), rounded down, and turns microseconds into milliseconds.
// With five samples and q = 0.99 that is 3.96, so index 3, the fourth smallest. The list is partly
// reordered on the way, which is why it is not const; an empty list gives 0.
double percentile(std::vector<std::int64_t>& v, double q) {
  if (v.empty()) return 0.0;
  auto k = static_cast<std::size_t>(q * static_cast<double>(v.size() - 1));
  std::nth_element(v.begin(), v.begin() + static_cast<long>(k), v.end());
  return static_cast<double>(v[k]) / 1000.0;
}

// User plus system time of the whole process, generator threads included, so it is more than the
// server's own share.
double processCpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

// What the server side reports, whichever server it is.
struct ServerFigures {
  std::uint64_t messagesIn = 0;
  std::uint64_t messagesOut = 0;
  std::uint64_t bytesIn = 0;
  std::uint64_t bytesOut = 0;
  double cpuSeconds = 0.0;
  // Set just for the rooms server running in this process; main() prints the breakdown when it is
  // present.
  std::optional<RoomsServerStats> stats;  // the rooms server's own, with the breakdown
};

}  // namespace

// Sets up one target, starts the generators on their threads and sleeps through the joining phase.
// Server figures and counters are read at both ends of the measured period, and the rates come
// from the differences. Latencies are worked out after the generators have stopped.
int main(int argc, char** argv) {
  const Options opt = parse(argc, argv);
  tb::setLogToStderr(false);
  // Comes before the address lookups and the hosts created below, which rely on ENet being
  // initialised.
  enet_initialize();

  // At most one of these two is set. With both empty the target is external, and its inner figures
  // cannot be read.
  std::unique_ptr<RoomsServer> server;
  std::unique_ptr<RelayServer> relay;
  std::vector<ENetAddress> targets;
  const char* against = "rooms server in this process";
  if (!opt.servers.empty()) {
    for (const std::string& s : opt.servers) targets.push_back(resolve(s));
    against = opt.servers.size() > 1 ? "external rooms fleet" : "external rooms server";
  } else if (opt.relay) {
    relay = std::make_unique<RelayServer>(opt.clients + 16);
    targets.push_back(loopback(relay->port()));
    against = "logic-free ENet relay";
  } else {
    RoomsServerConfig config;
    config.bindAddress = "127.0.0.1";
    // Port 0 asks the system for a free port, which is read back after the start.
    config.port = 0;
    // The 16 on top leaves some headroom over the number of players.
    config.maxConnections = opt.clients + 16;
    // Every simulated player comes from 127.0.0.1.
    config.maxConnectionsPerAddress = opt.clients + 16;
    config.addressConnectBurst = opt.clients + 16;
    // The whole load counts against one address, so the limits grow with it. For 200 players the
    // rate is 20000 a second, while together they send about 4400 (20 stream and 2 property writes
    // each).
    config.addressRequestsPerSecond = 100.0 * opt.clients;
    config.addressRequestBurst = 200.0 * opt.clients;
    config.maxRooms = opt.clients / 4 + 16;
    // As long as the players' own ENet timeout, so neither end gives up much earlier than the
    // other under load.
    config.peerTimeoutMs = 30000;
    server = std::make_unique<RoomsServer>(config);
    std::string why;
    if (!server->start(&why)) {
      std::fprintf(stderr, "rooms_load: server did not start: %s\n", why.c_str());
      return 1;
    }
    targets.push_back(loopback(server->port()));
  }
  // Takes one snapshot of the running totals. For an external server it stays at zero.
  auto serverFigures = [&] {
    ServerFigures f;
    if (server) {
      RoomsServerStats s = server->stats();
      // Filled by position, so the order must match the fields of ServerFigures.
      f = {s.messagesIn, s.messagesOut, s.bytesIn, s.bytesOut, s.cpuSeconds, s};
    } else if (relay) {
      f.messagesIn = relay->messagesIn();
      f.messagesOut = relay->messagesOut();
      f.cpuSeconds = relay->cpuSeconds();
    }
    return f;
  };

  // Joining takes a moment at large N; measure only the steady state after it.
  const auto start = Clock::now();
  // Whole seconds by integer division: 200 players get 3 s to join, 4000 get 11 s.
  const auto measureFrom = start + std::chrono::seconds(3 + opt.clients / 500);
  const auto end = measureFrom + std::chrono::seconds(opt.seconds);

  // Declared before the generators, which keep a reference to it and so must go first.
  Samples samples;
  std::vector<std::unique_ptr<Generator>> generators;
  const Peer peer = relay ? Peer::Relay : Peer::RoomsServer;
  // Rounded up so that nobody is left out: 10 players on 3 threads give 4, 4 and 2. Rounding can
  // also need fewer generators than threads, as 9 players on 8 threads make 5 generators of at
  // most 2.
  const int per = (opt.clients + opt.threads - 1) / opt.threads;
  for (int first = 0; first < opt.clients; first += per)
    generators.push_back(
        std::make_unique<Generator>(first, std::min(per, opt.clients - first), targets, peer, samples, measureFrom));
  std::vector<std::thread> threads;
  // The reference to the list element stays good because the list is complete before the first
  // thread starts.
  for (auto& g : generators) threads.emplace_back([&g, end] { g->run(end); });

  std::this_thread::sleep_until(measureFrom);
  const ServerFigures before = serverFigures();
  const std::uint64_t sentBefore = samples.sent, receivedBefore = samples.received;
  const double cpuBefore = processCpuSeconds();
  // Read when measuring begins, so players who enter a room later are missing from this number.
  const int joined = samples.inRoom;
  std::this_thread::sleep_until(end);
  // Read before the threads are joined, so the disconnects at the end stay out of the figures.
  const ServerFigures after = serverFigures();
  const std::uint64_t sentAfter = samples.sent, receivedAfter = samples.received;
  const double cpuAfter = processCpuSeconds();
  // The generators disconnect as they finish, so the server or relay must stay up until they are
  // done.
  for (auto& t : threads) t.join();
  // Worked out before the relay is reset below; afterwards its pointer is empty and it would look
  // like an external server.
  const bool serverSide = server || relay;
  const char* targetKey = relay ? "relay" : (server ? "inprocess" : (opt.servers.size() > 1 ? "fleet" : "external"));
  if (server) server->stop();
  relay.reset();

  const double secs = static_cast<double>(opt.seconds);
  const double in = static_cast<double>(after.messagesIn - before.messagesIn);
  const double serverCpu = (after.cpuSeconds - before.cpuSeconds) / secs;
  // Guarded against a period without messages, and for external servers, where both totals are
  // zero. As an example, 0.88 s of CPU over 88000 messages is 10 us each.
  const double cpuPerMessageUs = in > 0 ? (after.cpuSeconds - before.cpuSeconds) / in * 1e6 : 0.0;
  std::lock_guard lock(samples.mutex);
  const double streamP50 = percentile(samples.streamMicros, 0.50), streamP99 = percentile(samples.streamMicros, 0.99);
  const double echoP50 = percentile(samples.propertyMicros, 0.50), echoP99 = percentile(samples.propertyMicros, 0.99);
  // Joins are recorded from the very start, unlike the other two lists, because most of them
  // should happen before the measured period.
  const double joinP50 = percentile(samples.joinMicros, 0.50), joinP99 = percentile(samples.joinMicros, 0.99);

  std::printf("%s: clients %d (in rooms when measuring: %d, failures: %d), %d s measured, %d generator thread(s)\n",
              against, opt.clients, joined, samples.failed.load(), opt.seconds, opt.threads);
  std::printf("players sent %10.0f /s, received %10.0f /s\n", (sentAfter - sentBefore) / secs,
              (receivedAfter - receivedBefore) / secs);
  if (serverSide) {
    std::printf("server messages in  %10.0f /s  (%.1f MB/s)\n", in / secs,
                (after.bytesIn - before.bytesIn) / secs / 1e6);
    std::printf("server messages out %10.0f /s  (%.1f MB/s)\n", (after.messagesOut - before.messagesOut) / secs,
                (after.bytesOut - before.bytesOut) / secs / 1e6);
    // The last figure covers several threads, so it can go above 100%.
    std::printf("server cpu %.0f%% of one core, %.2f us per message in; this process in all %.0f%%\n", serverCpu * 100,
                cpuPerMessageUs, (cpuAfter - cpuBefore) / secs * 100);
  }
  std::printf("stream relay latency   p50 %7.2f ms  p99 %7.2f ms  (%zu samples)\n", streamP50, streamP99,
              samples.streamMicros.size());
  std::printf("property echo latency  p50 %7.2f ms  p99 %7.2f ms  (%zu samples)\n", echoP50, echoP99,
              samples.propertyMicros.size());
  // The relay has no rooms to join, so its list is empty and the line is left out.
  if (!samples.joinMicros.empty())
    std::printf("join latency           p50 %7.2f ms  p99 %7.2f ms  (%zu joins, %d sent to another server)\n", joinP50,
                joinP99, samples.joinMicros.size(), samples.redirected.load());

  // These stay at zero when there is no breakdown, and the summary prints them that way.
  double decodeP99 = 0, batchP99 = 0, flushP99 = 0;
  if (after.stats) {
    // The histograms run from the server's start, so the earlier snapshot is taken off to leave
    // the measured period. It is present whenever the later one is, since both come from the same
    // server.
    const LatencySnapshot decode = after.stats->decodeWait.since(before.stats->decodeWait);
    const LatencySnapshot batch = after.stats->batchingWait.since(before.stats->batchingWait);
    const LatencySnapshot flush = after.stats->encodeToFlush.since(before.stats->encodeToFlush);
    decodeP99 = decode.percentileMs(0.99);
    batchP99 = batch.percentileMs(0.99);
    flushP99 = flush.percentileMs(0.99);
    std::printf("server breakdown                p50        p99\n");
    std::printf("  client -> server decode  %7.2f ms %7.2f ms  (from reaching the socket, at the earliest)\n",
                decode.percentileMs(0.5), decodeP99);
    std::printf("  batching wait            %7.2f ms %7.2f ms  (a stream value waiting for its room's relay)\n",
                batch.percentileMs(0.5), batchP99);
    std::printf("  encode -> flush          %7.2f ms %7.2f ms  (a relay from its encoding to the socket)\n",
                flush.percentileMs(0.5), flushP99);
  } else if (!serverSide) {
    // An estimate from the players' side: a stream p50 of 12.0 ms and an echo p50 of 2.5 ms give
    // 9.5 ms. Noise can make the echo the slower one, so the result is held at zero.
    std::printf(
        "server breakdown: not visible from outside; the stream's extra wait over the echo is about\n"
        "  %.2f ms at p50, mostly the batching wait\n",
        std::max(0.0, streamP50 - echoP50));
  }
  // Prints the same keys for every target, so a script can read the line without knowing the mode;
  // what could not be measured is 0.
  std::printf(
      "summary: target=%s clients=%d joined=%d failures=%d in_per_s=%.0f server_cpu=%.3f cpu_us_per_msg=%.3f "
      "stream_p50_ms=%.2f stream_p99_ms=%.2f echo_p50_ms=%.2f echo_p99_ms=%.2f decode_p99_ms=%.2f "
      "batching_p99_ms=%.2f flush_p99_ms=%.2f join_p50_ms=%.2f join_p99_ms=%.2f redirected=%d\n",
      targetKey, opt.clients, joined, samples.failed.load(), in / secs, serverCpu, cpuPerMessageUs, streamP50,
      streamP99, echoP50, echoP99, decodeP99, batchP99, flushP99, joinP50, joinP99, samples.redirected.load());
  return 0;
}
