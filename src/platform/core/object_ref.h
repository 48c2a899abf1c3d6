#pragma once
// Ref<T>: a reference to an engine object or component that tests as null once its target has
// been destroyed. The engine alone owns objects (shared_ptr); every other holder keeps a Ref,
// so nothing can dangle.
//
// Destruction is deferred: between World::destroy and the end of the frame the target is still
// there (get() and operator bool see it) but takes no part in the game any more. live() is the
// one test for "still in the game": null once the target is gone or marked for destruction.
#include <cassert>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace tb {

class GameObject;
class Component;

namespace detail {

// While a template is copied, a Ref copied inside it that points into the template is queued
// here and pointed at the matching part of the copy once every part exists. Parts are matched
// by their owning control block, so this works for any T, complete or not.
class CopyRemap {
 public:
  static CopyRemap* active();

  CopyRemap();
  ~CopyRemap();
  CopyRemap(const CopyRemap&) = delete;
  CopyRemap& operator=(const CopyRemap&) = delete;

  // `from` is a part of the original (an object or a component), `to` its copy.
  void map(std::shared_ptr<const void> from, std::shared_ptr<void> to);

  // The copy of whatever `target` points into, or null when it is outside the original.
  template <class T>
  std::shared_ptr<T> remapped(const std::shared_ptr<T>& target) const {
    auto it = parts_.find(std::weak_ptr<const void>(target));
    if (it == parts_.end()) return nullptr;
    // Same dynamic type on both sides, so T sits at the same offset inside the copy.
    const auto offset = reinterpret_cast<const char*>(target.get()) - static_cast<const char*>(it->second.original);
    T* inCopy = reinterpret_cast<T*>(static_cast<char*>(it->second.copy.get()) + offset);
    return std::shared_ptr<T>(it->second.copy, inCopy);
  }

  void defer(const void* ref, std::function<void()> fixup);
  void cancel(const void* ref) { pending_.erase(ref); }
  // Points every queued Ref at the copy and ends the remapping.
  void apply();

 private:
  struct Part {
    const void* original;
    std::shared_ptr<void> copy;
  };
  CopyRemap* previous_;
  std::map<std::weak_ptr<const void>, Part, std::owner_less<std::weak_ptr<const void>>> parts_;
  std::unordered_map<const void*, std::function<void()>> pending_;
};

}  // namespace detail

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(const std::shared_ptr<T>& target) : ptr_(target), raw_(target.get()) {}
  // Also from a raw pointer to an engine-owned object or component.
  explicit Ref(T* target) {
    if (!target) return;
    const std::shared_ptr<T> owned = std::static_pointer_cast<T>(target->shared_from_this());
    ptr_ = owned;
    raw_ = owned.get();
  }
  template <class U>
  requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>) Ref(const Ref<U>& other)
      : ptr_(other.weak()), raw_(other.raw_) {}

  Ref(const Ref& other) : ptr_(other.ptr_), raw_(other.raw_) { remapIfCopying(); }
  Ref& operator=(const Ref& other) {
    ptr_ = other.ptr_;
    raw_ = other.raw_;
    remapIfCopying();
    return *this;
  }
  Ref(Ref&&) noexcept = default;
  Ref& operator=(Ref&&) noexcept = default;
  ~Ref() {
    if (auto* ctx = detail::CopyRemap::active()) ctx->cancel(this);
  }

  // The target is read without locking it: the engine owns it and frees it on the thread that
  // runs its world, so while the control block says it lives the pointer is good.
  T* get() const { return ptr_.expired() ? nullptr : raw_; }
  // The target while it is neither gone nor marked for destruction.
  T* live() const {
    T* p = get();
    return p && !p->isDestroyed() ? p : nullptr;
  }
  T* operator->() const {
    T* p = get();
    assert(p && "dereferenced a null or destroyed reference");
    return p;
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return !ptr_.expired(); }
  bool operator==(std::nullptr_t) const { return ptr_.expired(); }
  template <class U>
  bool operator==(const Ref<U>& other) const {
    return get() == other.get();
  }
  bool operator==(const T* other) const { return get() == other; }
  void reset() {
    ptr_.reset();
    raw_ = nullptr;
  }
  const std::weak_ptr<T>& weak() const { return ptr_; }

 private:
  template <class U>
  friend class Ref;

  void remapIfCopying() {
    auto* ctx = detail::CopyRemap::active();
    if (!ctx || ptr_.expired()) return;
    ctx->defer(this, [this, ctx, target = ptr_] {
      if (auto t = target.lock())
        if (auto copy = ctx->remapped(t)) {
          ptr_ = copy;
          raw_ = copy.get();
        }
    });
  }

  std::weak_ptr<T> ptr_;
  T* raw_ = nullptr;  // what ptr_ points at, valid while ptr_ has not expired
};

}  // namespace tb
