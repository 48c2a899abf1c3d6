#pragma once
// The one guard for callbacks that may outlive their receiver: work posted to the main thread
// from a network or worker thread, and handlers given to a service that keeps them. Both run
// only while the owner lives; a drain or a call after the owner's destruction does nothing.
//
// post() may be called from any thread while the owner lives (owners stop their threads before
// they go); guarded callbacks run, and the owner dies, on the main thread, so no lock is needed.
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "platform/core/main_thread_queue.h"

namespace tb {

class GuardedPoster {
 public:
  explicit GuardedPoster(MainThreadQueue& queue) : queue_(queue) {}
  GuardedPoster(const GuardedPoster&) = delete;
  GuardedPoster& operator=(const GuardedPoster&) = delete;

  void post(std::function<void()> task) {
    queue_.post([alive = std::weak_ptr<const int>(token_), task = std::move(task)] {
      if (!alive.expired()) task();
    });
  }

  // `f` wrapped so that a call after the owner is gone is dropped (a callback with a result
  // then returns a value-initialised one).
  template <class F>
  auto guard(F f) const {
    return [alive = std::weak_ptr<const int>(token_), f = std::move(f)](auto&&... args) mutable {
      using R = std::invoke_result_t<F&, decltype(args)...>;
      if (!alive.expired()) return f(std::forward<decltype(args)>(args)...);
      if constexpr (!std::is_void_v<R>) return R{};
    };
  }

  MainThreadQueue& queue() const { return queue_; }

 private:
  MainThreadQueue& queue_;
  const std::shared_ptr<const int> token_ = std::make_shared<const int>(0);
};

}  // namespace tb
