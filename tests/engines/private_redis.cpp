/*
 * Runs one redis-server child for a test. start() finds the binary, makes a folder and tries up to
 * five ports; launch() spawns the server and sends PING until it answers. stop() kills the child,
 * and restart() launches again on the number still in port_, so address() stays the same. pid_ is
 * -1 while no child is held.
 */
#include "engines/private_redis.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "engines/child_process.h"
#include "server/redis/redis_connection.h"

namespace tb::test {

std::unique_ptr<PrivateRedis> PrivateRedis::start(std::string& why) {
  std::unique_ptr<PrivateRedis> redis(new PrivateRedis);
  // There is no break, so when both files are executable the later one, in /usr/local/bin, wins.
  for (const char* candidate : {"/usr/bin/redis-server", "/usr/local/bin/redis-server"})
    if (access(candidate, X_OK) == 0) redis->binary_ = candidate;
  if (redis->binary_.empty()) {
    why = "redis-server was not found (scripts/install-deps.sh installs it)";
    return nullptr;
  }
  redis->folder_ = makeEngineFolder("tb-redis", std::nullopt);
  for (int attempt = 0; attempt < 5; ++attempt) {
    // A port that was free when asked for can be taken before the server binds it, so a failed
    // attempt picks a new one.
    redis->port_ = freeLoopbackPort();
    if (redis->launch(why)) return redis;
  }
  return nullptr;
}

bool PrivateRedis::launch(std::string& why) {
  SpawnOptions options;
  options.logFile = folder_ + "/redis.log";
  options.deathSignal = SIGKILL;
  pid_ = spawn({binary_, "--port", std::to_string(port_), "--bind", "127.0.0.1", "--save", "", "--appendonly", "no",
                "--dir", folder_, "--daemonize", "no"},
               options);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline) {
    redis::RedisConnection probe({"127.0.0.1", port_, ""}, std::chrono::milliseconds(200));
    if (auto pong = probe.command({"PING"}); pong && !pong->isError()) return true;
    if (waitpid(pid_, nullptr, WNOHANG) == pid_) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  why = "redis-server did not start: " + readFile(options.logFile);
  stopChild(pid_, SIGKILL);
  pid_ = -1;
  return false;
}

void PrivateRedis::stop() {
  stopChild(pid_, SIGKILL);
  pid_ = -1;
}

bool PrivateRedis::restart(std::string& why) {
  stop();
  // Its port may linger a moment after the kill.
  for (int attempt = 0; attempt < 50; ++attempt) {
    if (launch(why)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

// The kill comes first because the server works and logs inside the folder.
PrivateRedis::~PrivateRedis() {
  stop();
  removeFolder(folder_);
}

}  // namespace tb::test
