#pragma once
// Behaviour components: the game's code, attached to game objects and called by the world.
//
//   class Spinner : public Behaviour<Spinner> {
//    public:
//     static constexpr std::string_view kTypeName = "Spinner";
//     static void reflect(Reflector<Spinner>& r) { r.field("speed", &Spinner::speed); }
//     float speed = 90.0f;
//     void update() override { transform().rotate({0, speed * time().deltaTime, 0}); }
//   };
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/core/object_ref.h"
#include "platform/core/reflection.h"
#include "platform/core/routine.h"

namespace tb {

class GameObject;
class Transform;
class World;
class Collider;
struct Time;
class Random;
class Input;

// The per-frame callbacks a component type defines; the world's passes skip the others.
enum FrameCallback : unsigned {
  kStartCallback = 1,
  kFixedUpdateCallback = 2,
  kUpdateCallback = 4,
  kLateUpdateCallback = 8,
};

class Component : public std::enable_shared_from_this<Component> {
 public:
  Component() = default;
  virtual ~Component();

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  World& world() const;
  const Time& time() const;
  Random& random() const;
  Input& input() const;
  const std::string& name() const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  bool isActiveAndEnabled() const;
  bool isDestroyed() const { return destroyed_; }

  template <class T>
  T* getComponent() const;

  RoutineId startRoutine(Routine routine);
  void stopRoutine(RoutineId id);
  void stopAllRoutines();

  virtual const TypeInfo& typeInfo() const = 0;
  virtual std::shared_ptr<Component> clone() const = 0;
  // FrameCallback bits of the concrete type (every one unless the type says otherwise).
  virtual unsigned frameCallbacks() const {
    return kStartCallback | kFixedUpdateCallback | kUpdateCallback | kLateUpdateCallback;
  }

  // Callbacks, in the order of the frame (see docs/architecture.md).
  virtual void awake() {}
  virtual void onEnable() {}
  virtual void start() {}
  virtual void fixedUpdate() {}
  virtual void onTriggerEnter(Collider&) {}
  virtual void onTriggerExit(Collider&) {}
  virtual void update() {}
  virtual void lateUpdate() {}
  virtual void onDisable() {}
  virtual void onDestroy() {}

 protected:
  Component(const Component& other) : std::enable_shared_from_this<Component>(), enabled_(other.enabled_) {}
  Component& operator=(const Component&) = delete;

 private:
  friend class GameObject;
  friend class World;
  template <class T>
  friend T* componentAs(Component* c);

  GameObject* owner_ = nullptr;
  std::size_t registryIndex_ = 0;
  std::uint64_t made_ = 0;          // when the world took it in: the passes call in this order
  const TypeInfo* type_ = nullptr;  // typeInfo(), kept when the world takes it in
  const TypeInfo* knownType() const { return type_ ? type_ : &typeInfo(); }
  unsigned callbacks_ = 0;  // frameCallbacks(), asked once: the passes skip the empty ones
  // Its places in the world's lists of the frame passes it takes part in (see World::Pass),
  // from its awake on.
  std::array<std::size_t, 3> passIndex_{};
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // onEnable ran and onDisable has not
  bool destroyed_ = false;
};

// Base of every concrete component: supplies copying, the type description and which frame
// callbacks the type defines (a callback declared by D, or by a class between Component and D).
// `Base` is a shared base of several concrete types (itself a Component without a type of its own).
template <class D, class Base = Component>
class Behaviour : public Base {
  static_assert(std::is_base_of_v<Component, Base>, "a behaviour's base is a component");

 public:
  static void reflect(Reflector<D>&) {}
  const TypeInfo& typeInfo() const override { return typeInfoOf<D>(); }
  std::shared_ptr<Component> clone() const override { return std::make_shared<D>(static_cast<const D&>(*this)); }
  unsigned frameCallbacks() const override {
    using Inherited = void (Component::*)();
    return (std::is_same_v<decltype(&D::start), Inherited> ? 0u : kStartCallback) |
           (std::is_same_v<decltype(&D::fixedUpdate), Inherited> ? 0u : kFixedUpdateCallback) |
           (std::is_same_v<decltype(&D::update), Inherited> ? 0u : kUpdateCallback) |
           (std::is_same_v<decltype(&D::lateUpdate), Inherited> ? 0u : kLateUpdateCallback);
  }
};

}  // namespace tb
