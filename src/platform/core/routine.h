#pragma once
// Routines: timed sequences written as C++20 coroutines. A component starts one with
// startRoutine(); it runs at once up to its first wait, then the world resumes it. A routine dies
// with its owner and stops when the owner's object is deactivated.
//
//   Routine Countdown::run() {
//     co_await waitSeconds(1.0f);      // game time
//     co_await waitRealSeconds(0.5f);  // ignores the time scale
//     co_await nextFrame();
//     co_await endOfFrame();
//     co_await waitUntil([this] { return ready; });
//     co_await other();                // a nested routine, finished before this one goes on
//   }
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/time.h"

namespace tb {

class Component;

struct RoutineWait {
  enum class Kind { None, NextFrame, EndOfFrame, GameSeconds, RealSeconds, Until, Frames };
  Kind kind = Kind::None;
  double amount = 0.0;     // seconds or frames asked for
  double deadline = -1.0;  // filled in by the scheduler when the wait begins
  std::function<bool()> condition;
};

class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    std::coroutine_handle<promise_type> child;  // nested routine being awaited
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  Handle release() { return std::exchange(handle_, {}); }

  // Awaiting a routine runs it as a nested step of the awaiting one.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  void await_suspend(Handle parent) noexcept { parent.promise().child = release(); }
  void await_resume() const noexcept {}

 private:
  Handle handle_;
};

namespace detail {
struct WaitAwaiter {
  RoutineWait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) noexcept { h.promise().wait = std::move(wait); }
  void await_resume() const noexcept {}
};
}  // namespace detail

namespace detail {
inline WaitAwaiter makeWait(RoutineWait::Kind kind, double amount, std::function<bool()> condition = {}) {
  return WaitAwaiter{RoutineWait{kind, amount, -1.0, std::move(condition)}};
}
}  // namespace detail

inline detail::WaitAwaiter waitSeconds(float seconds) {
  return detail::makeWait(RoutineWait::Kind::GameSeconds, seconds);
}
inline detail::WaitAwaiter waitRealSeconds(float seconds) {
  return detail::makeWait(RoutineWait::Kind::RealSeconds, seconds);
}
inline detail::WaitAwaiter nextFrame() { return detail::makeWait(RoutineWait::Kind::NextFrame, 0); }
inline detail::WaitAwaiter waitFrames(int frames) { return detail::makeWait(RoutineWait::Kind::Frames, frames); }
inline detail::WaitAwaiter endOfFrame() { return detail::makeWait(RoutineWait::Kind::EndOfFrame, 0); }
inline detail::WaitAwaiter waitUntil(std::function<bool()> condition) {
  return detail::makeWait(RoutineWait::Kind::Until, 0, std::move(condition));
}
inline detail::WaitAwaiter waitWhile(std::function<bool()> condition) {
  return waitUntil([c = std::move(condition)] { return !c(); });
}

using RoutineId = std::uint64_t;

// Owns every running routine of a world and resumes them at their phase of the frame.
class RoutineScheduler {
 public:
  RoutineScheduler() = default;
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;
  ~RoutineScheduler();

  RoutineId start(Routine routine, std::weak_ptr<Component> owner, const Time& now);
  void stop(RoutineId id);
  void stopAllOf(const Component* owner);
  bool isRunning(RoutineId id) const;

  // The routines phase (after update) and the end-of-frame phase.
  void runFramePhase(const Time& now);
  void runEndOfFramePhase(const Time& now);

  std::size_t count() const;

 private:
  struct Entry {
    RoutineId id;
    Routine::Handle root;
    std::weak_ptr<Component> owner;
    const Component* ownerKey;
    bool dead = false;
  };

  void runPhase(const Time& now, bool endOfFrame);
  // Resumes the innermost routine of an entry and keeps going while nested ones finish.
  // True when the whole routine is over.
  static bool advance(Routine::Handle root, std::weak_ptr<Component> owner, const Time& now);
  static bool ownerCanRun(const std::weak_ptr<Component>& owner);
  void compact();

  std::vector<Entry> entries_;
  RoutineId nextId_ = 1;
  int running_ = 0;
};

}  // namespace tb
