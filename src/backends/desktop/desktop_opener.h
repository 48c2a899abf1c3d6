#pragma once
// Hands a file or a web link to the desktop's default handler (`xdg-open`), the way a file
// manager does. The handler runs as a process of its own with the target as its one argument,
// never through a shell. A watcher thread reaps it and logs one line when it found nothing to
// open with; the game never waits for it.
#include <sys/types.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tb {

class DesktopOpener {
 public:
  explicit DesktopOpener(std::string program = "xdg-open");
  ~DesktopOpener();
  DesktopOpener(const DesktopOpener&) = delete;
  DesktopOpener& operator=(const DesktopOpener&) = delete;

  // `target` is an absolute path or an http(s) link; anything else is refused, so no target can
  // pass for an option of the handler. False, with a log line, when it is refused or the
  // handler cannot be started.
  bool open(const std::string& target);

 private:
  struct Launched {
    pid_t pid;
    std::string target;
  };
  void watch();

  std::string program_;
  std::mutex mutex_;
  std::vector<Launched> running_;
  std::atomic<bool> stopping_{false};
  std::thread watcher_;
};

}  // namespace tb
