#pragma once
// Starting the engines the tests run against (PostgreSQL, Redis) as child processes: as
// another user when the tests run as root (PostgreSQL refuses root), output to a log file,
// and killed with the process that started them, so a crashed test leaves nothing running.
#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace tb::test {

struct RunAs {
  uid_t uid = 0;
  gid_t gid = 0;
  std::string name;
};

// Who the engines run as: nobody changes when not root; as root, the "postgres" user when the
// system has one, else "nobody".
std::optional<RunAs> engineUser();

struct SpawnOptions {
  std::optional<RunAs> runAs;
  std::string logFile;  // stdout and stderr; /dev/null when empty
  int deathSignal = 0;  // sent to the child when the spawning thread ends; 0 for none
};

// -1 when it could not be started.
pid_t spawn(const std::vector<std::string>& argv, const SpawnOptions& options);
// Runs to its end; the exit status, or -1.
int runToEnd(const std::vector<std::string>& argv, const SpawnOptions& options);
// Signals and waits (up to `patience`, then SIGKILL).
void stopChild(pid_t pid, int signal, std::chrono::milliseconds patience = std::chrono::seconds(10));
// A loopback TCP port nobody listens on right now.
int freeLoopbackPort();
// A fresh folder under the temp dir, owned by `owner` when given.
std::string makeEngineFolder(const std::string& prefix, const std::optional<RunAs>& owner);
void removeFolder(const std::string& path);
std::string readFile(const std::string& path);

}  // namespace tb::test
