#pragma once
// The world: every object, template and scene of a running game, the frame loop that calls the
// components, and the one point at the end of each frame where destruction and scene changes
// happen. See docs/architecture.md for the frame order.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/core/engine_system.h"
#include "platform/core/game_object.h"
#include "platform/core/input.h"
#include "platform/core/main_thread_queue.h"
#include "platform/core/random.h"
#include "platform/core/routine.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/core/wall_clock.h"

namespace tb {

namespace detail {
// A number of its own for each type that is asked about, the same in every world: the world keeps
// its services in a list at these numbers, found without hashing the type's name.
std::size_t nextTypeSlot();
template <class T>
std::size_t typeSlot() {
  static const std::size_t slot = nextTypeSlot();
  return slot;
}
}  // namespace detail

// The version of the game this build is; recordings and the servers compare it.
inline constexpr const char* kGameVersion = "1.0";

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  Time& time() { return time_; }
  Random& random() { return random_; }
  Input& input() { return input_; }
  WallClock& clock() { return clock_; }
  MainThreadQueue& mainThread() { return mainThread_; }
  RoutineScheduler& routines() { return routines_; }
  TransformLog& transformLog() { return transformLog_; }
  std::string appVersion = kGameVersion;

  // Objects. New objects go to the active scene (or under `parent`).
  GameObject& createObject(std::string name, GameObject* parent = nullptr);
  // A template: inactive, held by the active scene's data, invisible to every find.
  GameObject& createTemplate(std::string name);
  // A deep copy with its components; references inside the original point into the copy.
  GameObject& instantiate(const GameObject& original, GameObject* parent = nullptr);
  GameObject& instantiate(const GameObject& original, const Vec3& position, const Quat& rotation,
                          GameObject* parent = nullptr);
  void destroy(GameObject& object, float delaySeconds = 0.0f);
  void destroy(Component& component, float delaySeconds = 0.0f);
  // Keeps a root object (and its children) alive across scene changes.
  void dontDestroyOnLoad(GameObject& object);

  // Finds over every loaded scene (the active one, then the surviving objects).
  GameObject* find(std::string_view path) const;  // "Canvas/Panel/UiPrice", inactive ones too
  GameObject* findWithTag(std::string_view tag, bool includeInactive = false) const;
  std::vector<GameObject*> findAllWithTag(std::string_view tag, bool includeInactive = false) const;
  GameObject* findByName(std::string_view name, bool includeInactive = true) const;
  GameObject* findWithComponent(std::string_view typeName, bool includeInactive = true) const;
  template <class T>
  T* findObjectOfType(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> findObjectsOfType(bool includeInactive = false) const;
  void forEachObject(const std::function<void(GameObject&)>& visit, bool includeInactive = true) const;
  // Objects in the loaded scenes and not marked for destruction (templates do not count); kept
  // as objects come and go, so the runner's statistics need no walk.
  std::size_t liveObjectCount() const { return liveObjects_; }
  // Slots of the world's lists of components (all of them, and the frame passes' lists); a freed
  // component's slot goes at the end of the frame that freed it.
  std::size_t componentSlots() const;
  // The enabled components of type T (a component class or an interface one implements) on
  // active objects, in hierarchy order as findObjectsOfType gives them. The world keeps the set
  // as components are enabled and disabled, so engine passes ask it every frame instead of
  // walking the tree.
  template <class T>
  std::vector<T*> enabledComponents();

  // Scenes.
  SceneRegistry& scenes() { return scenes_; }
  const SceneSlot& activeScene() const { return *active_; }
  // Takes effect at the end of the current frame (or at once between frames, see applyPending).
  bool loadScene(int buildIndex);
  bool loadScene(const std::string& name);
  std::shared_ptr<AsyncOperation> loadSceneAsync(int buildIndex);
  std::shared_ptr<AsyncOperation> loadSceneAsync(const std::string& name);
  // Runs the end-of-frame work now: destruction and a pending scene change. For callers
  // between frames (the scenario runner, tests).
  void applyPending();
  // Objects or components marked destroyed that the end of the frame has not removed yet.
  bool destructionPending() const { return !destroyQueue_.empty() || !componentDestroyQueue_.empty(); }

  // Systems (owned) and platform services (not owned), looked up by type.
  template <class T, class... A>
  T& addSystem(A&&... args);
  template <class T>
  T* system() const;
  template <class T>
  void provide(T* service);
  template <class T>
  T* service() const;
  // True the first time `key` is asked about in this world: for lines logged once per world.
  bool firstNotice(std::string_view key) const { return notices_.emplace(key).second; }
  // State that belongs to this world and to no object (the mesh library, the ad pacing): made on
  // first use, kept across scene changes, gone with the world. Nothing is shared between two
  // worlds in one process.
  template <class T>
  T& local();
  template <class T>
  T* findLocal() const;

  // One frame of `deltaSeconds` real time.
  void step(float deltaSeconds);
  // The scaled time owed to the fixed steps (less than one step): part of the state a recorded
  // scene starts from.
  double fixedAccumulator() const { return fixedAccumulator_; }
  void setFixedAccumulator(double seconds) { fixedAccumulator_ = seconds; }
  void setRenderCallback(std::function<void()> render) { render_ = std::move(render); }

  // Destroys every object and template, with their callbacks, leaving an empty world; the
  // owner calls it before tearing down the services those callbacks may use.
  void shutdown();

  void quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

 private:
  friend class GameObject;
  friend class Component;

  struct DelayedDestroy {
    std::weak_ptr<GameObject> object;
    std::weak_ptr<Component> component;
    double due;
  };
  struct PendingScene {
    const SceneInfo* info;
    std::shared_ptr<AsyncOperation> operation;
    bool readyFrameSeen = false;
  };

  // The first object that `take` accepts, in forEachObject's order; the walk stops there.
  template <class P>
  GameObject* firstObject(P&& take, bool includeInactive) const;
  template <class P>
  static GameObject* firstInSubtree(GameObject& o, P& take, bool includeInactive);

  // Component lifecycle.
  void registerComponent(Component& c);
  void unregisterComponent(Component& c);
  void activateComponent(Component& c);
  void deactivateComponent(Component& c);
  void onHierarchyActivated(GameObject& root);
  void onHierarchyDeactivated(GameObject& root);
  void beginBatch() { ++batchDepth_; }
  void endBatch();

  // Ownership.
  void adopt(std::shared_ptr<GameObject> object, GameObject* parent, SceneSlot* slot);
  std::shared_ptr<GameObject> detach(GameObject& object);
  void markDestroyed(GameObject& object);
  void setCounted(GameObject& object, bool counted);
  void destroyNow(GameObject& object);
  void processDestruction();
  void changeScene(const SceneInfo& info);
  void updateAsyncLoads();
  bool requestScene(const SceneInfo* info, std::shared_ptr<AsyncOperation> operation);

  // The frame passes. A component takes part in a pass when its type defines one of the pass's
  // callbacks (start comes first wherever a component is met first, and late update waits for
  // it); a type's callbacks never change, so each pass keeps its own list.
  enum Pass : std::size_t { kFixedPass, kUpdatePass, kLatePass, kPassCount };
  static constexpr std::array<unsigned, kPassCount> kPassCallbacks = {
      kStartCallback | kFixedUpdateCallback | kLateUpdateCallback,
      kStartCallback | kUpdateCallback | kLateUpdateCallback,
      kLateUpdateCallback,
  };
  // Calls f for every active, enabled component on the pass's list, in creation order;
  // components made meanwhile wait for the next pass.
  template <class F>
  void forEachInPass(Pass pass, F&& f);
  // Puts a component that has just woken on the lists of its passes, at its place by creation:
  // one that never wakes (on a template, or never active) is never walked. A pass under way
  // reaches it when its place is ahead and it was made before the pass began, as if it had
  // been on the list all along.
  void joinPasses(Component& c);
  // Component::isActiveAndEnabled without the call, for the passes' inner loops.
  static bool callable(const Component& c) {
    return c.enabled_ && !c.destroyed_ && c.awoken_ && c.owner_->activeInHierarchy_;
  }
  // Drops the slots of freed components and renumbers the rest.
  void compactLists();

  // The sets behind enabledComponents, one per type asked about.
  struct ComponentIndex {
    bool (*matches)(const Component&) = nullptr;
    std::unordered_map<const TypeInfo*, bool> matchesType;  // dynamic type -> matches, asked once
    std::vector<Component*> members;                        // unordered
    std::vector<Component*> ordered;                        // members in hierarchy order
    std::uint64_t orderedAt = 0;                            // shapeVersion_ of `ordered`
    bool orderValid = false;
    bool holds(const Component& c);
  };
  ComponentIndex& indexFor(std::type_index type, bool (*matches)(const Component&));
  const std::vector<Component*>& inHierarchyOrder(ComponentIndex& index);
  void enabledChanged(Component& c, bool enabled);  // after onEnable, before onDisable

  // First, so it is destroyed last: components' teardown may still use it.
  std::unordered_map<std::type_index, std::shared_ptr<void>> locals_;
  TransformLog transformLog_;  // outlives every transform of the world's own objects
  Time time_;
  Random random_;
  Input input_;
  WallClock clock_;
  MainThreadQueue mainThread_;
  RoutineScheduler routines_;
  SceneRegistry scenes_;

  std::unique_ptr<SceneSlot> active_;
  std::unique_ptr<SceneSlot> activeTemplates_;
  std::unique_ptr<SceneSlot> persistent_;

  std::vector<Component*> registry_;  // creation order; a freed component leaves a null slot
  // Per frame pass, the woken components in creation order: a freed one leaves its slot null
  // (its `made` stays, to keep the list sorted), until the end of the frame.
  struct PassSlot {
    Component* component;
    std::uint64_t made;
  };
  std::array<std::vector<PassSlot>, kPassCount> passes_;
  bool slotsFreed_ = false;
  std::uint64_t made_ = 0;  // components taken in so far
  // The pass under way: its list, the place being called, the end it will stop at and the
  // components made when it began.
  std::vector<PassSlot>* runningPass_ = nullptr;
  std::size_t passAt_ = 0;
  std::size_t passEnd_ = 0;
  std::uint64_t passMadeBefore_ = 0;
  std::vector<std::weak_ptr<Component>> pendingActivation_;
  int batchDepth_ = 0;
  std::vector<std::weak_ptr<GameObject>> destroyQueue_;
  std::vector<std::weak_ptr<Component>> componentDestroyQueue_;
  std::vector<DelayedDestroy> delayed_;
  std::optional<PendingScene> pendingScene_;

  std::unordered_map<std::type_index, std::unique_ptr<ComponentIndex>> indexes_;
  std::vector<ComponentIndex*> indexList_;
  std::uint64_t shapeVersion_ = 1;  // bumped whenever an object joins, leaves or moves in a tree
  std::size_t liveObjects_ = 0;

  std::vector<std::unique_ptr<EngineSystem>> systems_;
  std::vector<void*> services_;  // at detail::typeSlot of the type each was provided as
  mutable std::unordered_set<std::string> notices_;
  std::function<void()> render_;
  double fixedAccumulator_ = 0.0;
  bool quitRequested_ = false;
  bool tearingDown_ = false;
};

template <class T, class... A>
T& World::addSystem(A&&... args) {
  auto s = std::make_unique<T>(std::forward<A>(args)...);
  T& ref = *s;
  systems_.push_back(std::move(s));
  return ref;
}

template <class T>
T* World::system() const {
  for (const auto& s : systems_) {
    // A final system is known by its exact type, far cheaper than dynamic_cast's class walk.
    if constexpr (std::is_final_v<T>) {
      if (typeid(*s) == typeid(T)) return static_cast<T*>(s.get());
    } else if (auto* t = dynamic_cast<T*>(s.get())) {
      return t;
    }
  }
  return nullptr;
}

template <class T>
void World::provide(T* service) {
  const std::size_t slot = detail::typeSlot<std::remove_cv_t<T>>();
  if (services_.size() <= slot) services_.resize(slot + 1, nullptr);
  services_[slot] = service;
}

template <class T>
T* World::service() const {
  const std::size_t slot = detail::typeSlot<std::remove_cv_t<T>>();
  return slot < services_.size() ? static_cast<T*>(services_[slot]) : nullptr;
}

template <class T>
std::vector<T*> World::enabledComponents() {
  ComponentIndex& index =
      indexFor(std::type_index(typeid(T)), [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; });
  std::vector<T*> out;
  for (Component* c : inHierarchyOrder(index))
    if (!c->isDestroyed()) out.push_back(dynamic_cast<T*>(c));
  return out;
}

template <class T>
T& World::local() {
  auto& slot = locals_[std::type_index(typeid(T))];
  if (!slot) slot = std::make_shared<T>();
  return *static_cast<T*>(slot.get());
}

template <class T>
T* World::findLocal() const {
  auto it = locals_.find(std::type_index(typeid(T)));
  return it == locals_.end() ? nullptr : static_cast<T*>(it->second.get());
}

template <class P>
GameObject* World::firstInSubtree(GameObject& o, P& take, bool includeInactive) {
  if (!includeInactive && !o.active_) return nullptr;
  if (!o.destroyed_ && take(o)) return &o;
  for (std::size_t i = 0; i < o.children_.size(); ++i)
    if (GameObject* found = firstInSubtree(*o.children_[i], take, includeInactive)) return found;
  return nullptr;
}

template <class P>
GameObject* World::firstObject(P&& take, bool includeInactive) const {
  for (SceneSlot* slot : {active_.get(), persistent_.get()})
    for (const auto& r : slot->roots)
      if (!r->destroyed_)
        if (GameObject* found = firstInSubtree(*r, take, includeInactive)) return found;
  return nullptr;
}

template <class T>
T* World::findObjectOfType(bool includeInactive) const {
  T* found = nullptr;
  firstObject(
      [&](GameObject& o) {
        if (includeInactive || o.activeInHierarchy()) found = o.getComponent<T>();
        return found != nullptr;
      },
      includeInactive);
  return found;
}

template <class T>
std::vector<T*> World::findObjectsOfType(bool includeInactive) const {
  std::vector<T*> out;
  forEachObject(
      [&](GameObject& o) {
        if (includeInactive || o.activeInHierarchy())
          for (T* t : o.getComponents<T>()) out.push_back(t);
      },
      includeInactive);
  return out;
}

}  // namespace tb
