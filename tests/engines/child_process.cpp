/*
 * Starts, waits for and stops child processes on POSIX systems, and provides the port, folder and
 * file helpers that go with them. spawn() does the fork and exec; runToEnd() adds a blocking wait,
 * while stopChild() ends a process that was left running. Failures are reported through return
 * values: -1, 0 or an empty string.
 */
#include "engines/child_process.h"

#include <fcntl.h>
#include <grp.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace tb::test {

std::optional<RunAs> engineUser() {
  // No value means that the child keeps the current user. That is also the result for root when
  // neither account exists.
  if (geteuid() != 0) return std::nullopt;
  for (const char* name : {"postgres", "nobody"})
    if (const passwd* pw = getpwnam(name)) return RunAs{pw->pw_uid, pw->pw_gid, name};
  return std::nullopt;
}

pid_t spawn(const std::vector<std::string>& argv, const SpawnOptions& options) {
  // The argument array is built before the fork because allocating memory is not
  // async-signal-safe. It points into argv's strings without copying them.
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid != 0) return pid;
  // The child: only async-signal-safe calls from here to exec.
  const int in = open("/dev/null", O_RDONLY);
  const int out = options.logFile.empty() ? open("/dev/null", O_WRONLY)
                                          : open(options.logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  // The caller already has a pid by now, so failures in the child show only as its exit status:
  // 126 for the setup, 127 when exec fails.
  if (in < 0 || out < 0) _exit(126);
  dup2(in, 0);
  dup2(out, 1);
  dup2(out, 2);
  for (int fd = 3; fd < 1024; ++fd) close(fd);
  setsid();  // a terminal's Ctrl-C goes to the tests, which then stop the engines themselves
  if (options.runAs) {
    // The order matters: once the user id is given up, the process may no longer change its
    // groups. The log file was opened earlier, with the original user's rights.
    if (setgroups(0, nullptr) != 0 || setgid(options.runAs->gid) != 0 || setuid(options.runAs->uid) != 0) _exit(126);
  }
  // After the change of user, which clears it.
  if (options.deathSignal) {
    prctl(PR_SET_PDEATHSIG, options.deathSignal);
    // If the parent ended before prctl took effect, the signal would never come. A changed parent
    // pid reveals that case.
    if (getppid() != parent) _exit(0);
  }
  execv(args[0], args.data());
  _exit(127);
}

int runToEnd(const std::vector<std::string>& argv, const SpawnOptions& options) {
  const pid_t pid = spawn(argv, options);
  if (pid < 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  // A child killed by a signal has no exit status and gives -1 as well.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void stopChild(pid_t pid, int signal, std::chrono::milliseconds patience) {
  // kill() takes 0 and negative numbers as groups of processes, and -1 as every process it may
  // signal.
  if (pid <= 0) return;
  kill(pid, signal);
  const auto deadline = std::chrono::steady_clock::now() + patience;
  int status = 0;
  while (std::chrono::steady_clock::now() < deadline) {
    const pid_t done = waitpid(pid, &status, WNOHANG);
    // ECHILD means there is no such child left to wait for, so waiting on would only use up the
    // patience.
    if (done == pid || (done < 0 && errno == ECHILD)) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
}

int freeLoopbackPort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the kernel choose a free port, which getsockname then reads back. Once the socket
  // is closed another process can take it, so callers should be ready to retry.
  addr.sin_port = 0;
  socklen_t len = sizeof addr;
  int port = 0;
  if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
    port = ntohs(addr.sin_port);
  close(fd);
  return port;
}

std::string makeEngineFolder(const std::string& prefix, const std::optional<RunAs>& owner) {
  std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
  // mkdtemp replaces the six X characters in place, so afterwards the string holds the real path.
  if (!mkdtemp(pattern.data())) return {};
  chmod(pattern.c_str(), 0700);
  if (owner && chown(pattern.c_str(), owner->uid, owner->gid) != 0) return {};
  return pattern;
}

void removeFolder(const std::string& path) {
  std::error_code ec;
  if (!path.empty()) std::filesystem::remove_all(path, ec);
}

std::string readFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  // A file that cannot be opened gives an empty string.
  s << in.rdbuf();
  return s.str();
}

}  // namespace tb::test
