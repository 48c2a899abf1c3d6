/*
 * Starts a handler process for a target and collects its exit status from a polling thread. open
 * runs on the caller's thread and adds each started process to running_; watch goes through that
 * list about every 100 ms under the same mutex. Destruction raises stopping_ and joins, so it can
 * wait for one last sleep.
 */
#include "backends/desktop/desktop_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstring>

#include "platform/core/log.h"

extern char** environ;

namespace tb {

namespace {

bool isOpenable(const std::string& target) {
  return (!target.empty() && target[0] == '/') || target.rfind("https://", 0) == 0 || target.rfind("http://", 0) == 0;
}

}  // namespace

// watcher_ is declared last, so the mutex, list and flag that watch uses exist before the thread
// starts.
DesktopOpener::DesktopOpener(std::string program) : program_(std::move(program)), watcher_([this] { watch(); }) {}

DesktopOpener::~DesktopOpener() {
  stopping_ = true;
  watcher_.join();
  // Handlers still running are left to finish on their own.
}

bool DesktopOpener::open(const std::string& target) {
  if (!isOpenable(target)) {
    log("desktop: not opening \"" + target + "\": only absolute paths and web links are handed on");
    return false;
  }
  std::vector<char*> argv{program_.data(), const_cast<char*>(target.c_str()), nullptr};
  pid_t pid = 0;
  const int error = ::posix_spawnp(&pid, program_.c_str(), nullptr, nullptr, argv.data(), environ);
  if (error != 0) {
    logWarning("desktop: nothing to open " + target + " with (" + program_ + ": " + std::strerror(error) + ")");
    return false;
  }
  std::lock_guard lock(mutex_);
  running_.push_back({pid, target});
  return true;
}

void DesktopOpener::watch() {
  while (!stopping_) {
    {
      std::lock_guard lock(mutex_);
      for (auto it = running_.begin(); it != running_.end();) {
        int status = 0;
        // WNOHANG gives 0 while the handler runs. A finished one is dropped from the list, with a
        // warning unless it exited with 0; an error from waitpid drops the entry silently.
        const pid_t done = ::waitpid(it->pid, &status, WNOHANG);
        if (done == 0) {
          ++it;
          continue;
        }
        if (done == it->pid && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
          logWarning("desktop: nothing could open " + it->target + " (" + program_ + " gave up)");
        it = running_.erase(it);
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}

}  // namespace tb
