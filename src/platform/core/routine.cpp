/*
 * Runs coroutines that pause on waits, with one scheduler entry for each routine started. A
 * routine can await another, which gives a chain of handles linked by `child`; only the innermost
 * is resumed. start() runs a routine up to its first wait, then the two phase calls arm that wait,
 * test it and advance the routine. Entries are marked dead first and erased later, as a routine
 * may start or stop others, or itself, from inside its own step.
 */
#include "platform/core/routine.h"

#include <exception>
#include <string>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace tb {

namespace {

using Kind = RoutineWait::Kind;

Routine::Handle innermost(Routine::Handle h) {
  while (h.promise().child) h = h.promise().child;
  return h;
}

void destroyChain(Routine::Handle h) {
  while (h) {
    auto child = h.promise().child;
    h.destroy();
    h = child;
  }
}

// Gives a fresh wait its deadline, measured from the moment it began.
void arm(RoutineWait& w, const Time& now) {
  // A deadline of 0 or more means the wait is armed, so asking again in later frames does not
  // restart it.
  if (w.deadline >= 0.0) return;
  switch (w.kind) {
    case Kind::GameSeconds:
      w.deadline = now.time + w.amount;
      break;
    case Kind::RealSeconds:
      w.deadline = now.realtimeSinceStartup + w.amount;
      break;
    case Kind::Frames:
      // A wait of 3 frames begun in frame 10 is due in frame 13.
      w.deadline = now.frameCount + w.amount;
      break;
    case Kind::NextFrame:
      w.deadline = now.frameCount + 1;
      break;
    default:
      w.deadline = 0.0;
      break;
  }
}

bool ready(const RoutineWait& w, const Time& now, bool endOfFrame) {
  switch (w.kind) {
    case Kind::None:
      return !endOfFrame;
    case Kind::EndOfFrame:
      return endOfFrame;
    case Kind::NextFrame:
    case Kind::Frames:
      return !endOfFrame && now.frameCount >= w.deadline;
    case Kind::GameSeconds:
      return !endOfFrame && now.time >= w.deadline;
    case Kind::RealSeconds:
      return !endOfFrame && now.realtimeSinceStartup >= w.deadline;
    case Kind::Until:
      // The condition is asked again in each frame phase; an Until without one is never ready.
      return !endOfFrame && w.condition && w.condition();
  }
  return false;
}

}  // namespace

void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    log(std::string("routine stopped by an exception: ") + e.what());
  } catch (...) {
    logWarning("routine stopped by an unknown exception");
  }
}

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    destroyChain(handle_);
    handle_ = std::exchange(other.handle_, {});
  }
  return *this;
}

Routine::~Routine() { destroyChain(handle_); }

RoutineScheduler::~RoutineScheduler() {
  for (auto& e : entries_) destroyChain(e.root);
}

RoutineId RoutineScheduler::start(Routine routine, std::weak_ptr<Component> owner, const Time& now) {
  auto handle = routine.release();
  if (!handle) return 0;
  // The key is only compared, never dereferenced, so stopAllOf() can still match after the owner's
  // weak pointer has expired.
  const Component* key = owner.lock().get();
  const RoutineId id = nextId_++;
  entries_.push_back(Entry{id, handle, std::move(owner), key});
  // A new routine runs at once up to its first wait. Indices stay valid while running_ holds
  // off compaction, even if routines started meanwhile grow the vector.
  const std::size_t index = entries_.size() - 1;
  ++running_;
  if (advance(entries_[index].root, entries_[index].owner, now)) entries_[index].dead = true;
  --running_;
  compact();
  return id;
}

void RoutineScheduler::stop(RoutineId id) {
  for (auto& e : entries_)
    if (e.id == id) e.dead = true;
  compact();
}

void RoutineScheduler::stopAllOf(const Component* owner) {
  for (auto& e : entries_)
    if (e.ownerKey == owner) e.dead = true;
  compact();
}

bool RoutineScheduler::isRunning(RoutineId id) const {
  for (const auto& e : entries_)
    if (e.id == id) return !e.dead;
  return false;
}

std::size_t RoutineScheduler::count() const {
  std::size_t n = 0;
  for (const auto& e : entries_) n += e.dead ? 0 : 1;
  return n;
}

void RoutineScheduler::runFramePhase(const Time& now) { runPhase(now, false); }
void RoutineScheduler::runEndOfFramePhase(const Time& now) { runPhase(now, true); }

bool RoutineScheduler::ownerCanRun(const std::weak_ptr<Component>& weakOwner) {
  auto owner = weakOwner.lock();
  return owner && !owner->isDestroyed() && owner->gameObject().activeInHierarchy();
}

void RoutineScheduler::runPhase(const Time& now, bool endOfFrame) {
  ++running_;
  // Routines started during this pass have already run to their first wait, so they are left for
  // the next pass.
  const std::size_t n = entries_.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (entries_[i].dead) continue;
    // An inactive owner ends the routine for good; activating the object again does not resume it.
    if (!ownerCanRun(entries_[i].owner)) {
      entries_[i].dead = true;
      continue;
    }
    auto& wait = innermost(entries_[i].root).promise().wait;
    arm(wait, now);
    if (!ready(wait, now, endOfFrame)) continue;
    if (advance(entries_[i].root, entries_[i].owner, now)) entries_[i].dead = true;
  }
  --running_;
  compact();
}

// `owner` comes by value because a routine started inside the step can grow the vector and move
// the entry it was read from.
bool RoutineScheduler::advance(Routine::Handle root, std::weak_ptr<Component> owner, const Time& now) {
  for (;;) {
    auto inner = innermost(root);
    inner.promise().wait = RoutineWait{};
    inner.resume();
    if (!inner.done()) {
      if (innermost(inner) != inner) continue;  // it started a nested routine: run that at once
      arm(inner.promise().wait, now);
      return false;
    }
    if (inner == root) return true;
    // A nested routine finished: its parent goes on in the same step.
    auto parent = root;
    while (parent.promise().child != inner) parent = parent.promise().child;
    // Unlinked first, so the chain never points at a destroyed frame.
    parent.promise().child = nullptr;
    inner.destroy();
    // The nested routine may have destroyed or deactivated the owner, in which case the parent
    // must not go on.
    if (!ownerCanRun(owner)) return true;
  }
}

void RoutineScheduler::compact() {
  // running_ counts nested steps, so a start() or stop() called from inside a routine erases
  // nothing; the outermost step cleans up.
  if (running_ > 0) return;
  std::erase_if(entries_, [](Entry& e) {
    if (!e.dead) return false;
    destroyChain(e.root);
    return true;
  });
}

}  // namespace tb
