#pragma once
// Work posted from other threads (network, HTTP workers) to run on the game's main thread.
// The engine drains it between frames, so platform-service callbacks never race game state.
#include <functional>
#include <mutex>
#include <vector>

namespace tb {

class MainThreadQueue {
 public:
  using Task = std::function<void()>;

  // Safe from any thread.
  void post(Task task);

  // Runs every task posted so far, in order. Main thread only. Returns how many ran.
  int drain();

 private:
  std::mutex mutex_;
  std::vector<Task> pending_;
};

}  // namespace tb
