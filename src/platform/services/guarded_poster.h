#pragma once
// Posts callbacks to the main-thread queue on behalf of an owner, and drops those still queued
// once the owner is gone, so a drain after the owner's destruction never reaches freed memory.
// Owner and queue drains both live on the main thread, so no lock is needed.
#include <functional>
#include <memory>
#include <utility>

#include "platform/core/main_thread_queue.h"

namespace tb {

class GuardedPoster {
 public:
  explicit GuardedPoster(MainThreadQueue& queue) : queue_(queue) {}
  GuardedPoster(const GuardedPoster&) = delete;
  GuardedPoster& operator=(const GuardedPoster&) = delete;

  void post(std::function<void()> task) {
    queue_.post([alive = std::weak_ptr<int>(token_), task = std::move(task)] {
      if (!alive.expired()) task();
    });
  }

  // For objects that may outlive the owner and must check it before calling it.
  std::weak_ptr<int> ownerToken() const { return token_; }

 private:
  MainThreadQueue& queue_;
  std::shared_ptr<int> token_ = std::make_shared<int>(0);
};

}  // namespace tb
