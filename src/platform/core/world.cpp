/*
 * Carries objects and components from creation to removal: it copies trees, wakes components, runs
 * the frame passes, answers searches and changes scenes. Objects hang in trees owned by scene
 * slots, linked by adopt and unlinked by detach; both bump a shape version that tells the cached
 * component orders when they are stale. Components wake through activateComponent, which puts them
 * on the pass lists, unless an open batch holds them back. Destruction has two stages, a mark made
 * at once and a later removal with callbacks. step ties this together, leaving queued removals,
 * list compaction and scene changes to the end of the frame, after the passes have finished
 * walking.
 */
#include "platform/core/world.h"

#include <algorithm>
#include <atomic>

#include "platform/core/log.h"

namespace tb {

std::size_t detail::nextTypeSlot() {
  // Atomic, so two threads asking for different types at the same moment still get different
  // slots.
  static std::atomic<std::size_t> next{0};
  return next++;
}

World::World()
    : active_(std::make_unique<SceneSlot>()),
      activeTemplates_(std::make_unique<SceneSlot>()),
      persistent_(std::make_unique<SceneSlot>()) {
  active_->name = "Untitled";
  activeTemplates_->holdsTemplates = true;
  persistent_->name = "DontDestroyOnLoad";
}

World::~World() {
  // Runs while the systems still exist, because the callbacks of dying components may reach them.
  // After an earlier shutdown() by the owner it finds no roots left from that call.
  shutdown();
  systems_.clear();
  // Objects kept alive elsewhere may outlive the world; they must not find themselves logged.
  transformLog_.stopRecording();
}

void World::shutdown() {
  // The flag lets worldEnding go out once, although shutdown() may be called by the owner and
  // again by the destructor.
  if (!tearingDown_)
    for (auto& s : systems_) s->worldEnding(*this);
  tearingDown_ = true;
  for (SceneSlot* slot : {active_.get(), persistent_.get()}) {
    // A copy, because destroyNow detaches each root from slot->roots during the loop. The copied
    // pointers also keep the objects alive until the slot is done.
    auto roots = slot->roots;
    // Every root is marked before the first callback runs, so an onDestroy that looks at another
    // object of this slot already sees it as destroyed.
    for (auto& r : roots) markDestroyed(*r);
    for (auto& r : roots) destroyNow(*r);
  }
  // Picks up whatever the callbacks above queued for destruction.
  processDestruction();
  activeTemplates_->roots.clear();
}

// ---- objects ---------------------------------------------------------------------------------

GameObject& World::createObject(std::string name, GameObject* parent) {
  auto object = std::make_shared<GameObject>(*this, std::move(name));
  // Taken before the move. The object stays where it is on the heap and only its ownership passes
  // to the parent's children or the scene's roots.
  GameObject& ref = *object;
  adopt(std::move(object), parent, parent ? nullptr : active_.get());
  return ref;
}

GameObject& World::createTemplate(std::string name) {
  auto object = std::make_shared<GameObject>(*this, std::move(name));
  // Set on the field before the object is adopted; it has no components yet that would need a
  // deactivation callback.
  object->active_ = false;
  GameObject& ref = *object;
  adopt(std::move(object), nullptr, activeTemplates_.get());
  return ref;
}

namespace {

// Copies an object tree without components, recording which copy belongs to which original.
std::shared_ptr<GameObject> copyTree(World& world, const GameObject& original, detail::CopyRemap& remap,
                                     std::vector<std::pair<const GameObject*, GameObject*>>& pairs,
                                     const std::function<void(std::shared_ptr<GameObject>, GameObject&)>& addChild) {
  auto copy = std::make_shared<GameObject>(world, original.name());
  copy->setTag(original.tag());
  copy->setLayer(original.layer());
  copy->transform().setLocalPosition(original.transform().localPosition());
  copy->transform().setLocalRotation(original.transform().localRotation());
  copy->transform().setLocalScale(original.transform().localScale());
  // shared_from_this needs the original to be owned by a shared_ptr already.
  remap.map(original.shared_from_this(), copy);
  // Recorded before the children are visited, so the pairs run from parent to child and the
  // components are later attached in that order.
  pairs.emplace_back(&original, copy.get());
  for (const auto& child : original.children()) {
    // A child marked destroyed gets no copy and no pair, so its whole subtree and its components
    // stay out.
    if (child->isDestroyed()) continue;
    auto childCopy = copyTree(world, *child, remap, pairs, addChild);
    // Only children get their own flag here; instantiate decides the flag of the root copy.
    childCopy->setActive(child->activeSelf());
    addChild(std::move(childCopy), *copy);
  }
  return copy;
}

}  // namespace

GameObject& World::instantiate(const GameObject& original, GameObject* parent) {
  // Holds back waking until the tree, its components and its placement are complete. Otherwise an
  // early awake() could look for a sibling that is not attached yet.
  beginBatch();
  std::vector<std::pair<const GameObject*, GameObject*>> pairs;
  std::vector<std::pair<GameObject*, std::shared_ptr<Component>>> components;
  std::shared_ptr<GameObject> root;
  {
    detail::CopyRemap remap;
    root = copyTree(*this, original, remap, pairs, [this](std::shared_ptr<GameObject> child, GameObject& parentCopy) {
      adopt(std::move(child), &parentCopy, nullptr);
    });
    for (auto [from, to] : pairs)
      for (const auto& c : from->components()) {
        if (c->isDestroyed()) continue;
        auto copy = c->clone();
        remap.map(c, copy);
        components.emplace_back(to, std::move(copy));
      }
    // Runs once every object and component has its copy on record, so a reference to something
    // later in the tree is resolved as well as one to something earlier.
    remap.apply();
  }
  GameObject& ref = *root;
  // A copy of a template is live; a copy of a live object keeps its active flag.
  root->active_ = original.isTemplate() ? true : original.activeSelf();
  adopt(std::move(root), parent, parent ? nullptr : active_.get());
  // Attached in the order collected, after the root has its place in the world; the batch still
  // delays their awake().
  for (auto& [owner, component] : components) owner->attach(std::move(component));
  endBatch();
  return ref;
}

GameObject& World::instantiate(const GameObject& original, const Vec3& position, const Quat& rotation,
                               GameObject* parent) {
  // Place the copy before its components wake, so awake() sees the final pose.
  beginBatch();
  // The inner call opens its own batch, so the depth goes from 1 to 2 and back to 1. The
  // components stay pending until the endBatch below brings it to 0.
  GameObject& copy = instantiate(original, parent);
  copy.transform().setPosition(position);
  copy.transform().setRotation(rotation);
  endBatch();
  return copy;
}

void World::destroy(GameObject& object, float delaySeconds) {
  if (object.destroyed_) return;
  if (delaySeconds > 0.0f) {
    // Due in scaled game time: a call at time 10 with a delay of 2 is due at 12, and a time scale
    // of 0 stops the wait. Until then the object is not marked and behaves as usual.
    delayed_.push_back(DelayedDestroy{object.weak_from_this(), {}, time_.time + delaySeconds});
    return;
  }
  // The mark takes effect at once for the whole subtree, while onDisable, onDestroy and the
  // unlinking wait for processDestruction. A second call returns at the top, so an object is
  // queued once.
  markDestroyed(object);
  destroyQueue_.push_back(object.weak_from_this());
}

void World::destroy(Component& component, float delaySeconds) {
  if (component.destroyed_) return;
  if (delaySeconds > 0.0f) {
    delayed_.push_back(DelayedDestroy{{}, component.weak_from_this(), time_.time + delaySeconds});
    return;
  }
  // From here callable() refuses the component, so the rest of a running pass skips it even though
  // it is still attached.
  component.destroyed_ = true;
  componentDestroyQueue_.push_back(component.weak_from_this());
}

void World::dontDestroyOnLoad(GameObject& object) {
  // Climbs to the topmost ancestor, since only roots belong to a slot: asking for a child moves
  // the entire tree it sits in.
  GameObject* root = &object;
  while (root->parent_) root = root->parent_;
  if (root->slot_ == persistent_.get() || root->isTemplate()) return;
  // Holds ownership between the two trees; without it the object could be freed before adopt takes
  // it.
  auto self = detach(*root);
  adopt(std::move(self), nullptr, persistent_.get());
}

// Makes the object a child of parent or, when that is null, a root of slot, which must then be
// valid. slot_ is set on roots only, so an object has either a parent or a slot. Ownership moves
// into the chosen list.
void World::adopt(std::shared_ptr<GameObject> object, GameObject* parent, SceneSlot* slot) {
  ++shapeVersion_;
  // The pointer is moved away below, so the object is reached through this reference for the final
  // refresh.
  GameObject& o = *object;
  if (parent) {
    object->parent_ = parent;
    object->transform_.parent_ = &parent->transform_;
    object->slot_ = nullptr;
    parent->children_.push_back(std::move(object));
  } else {
    object->parent_ = nullptr;
    object->transform_.parent_ = nullptr;
    object->slot_ = slot;
    slot->roots.push_back(std::move(object));
  }
  o.refreshPlacement();
}

// Unlinks the object and hands its ownership to the caller; dropping the result may free it. The
// object must have a parent or a slot on entry. If it is missing from its list the result is null
// and nothing changes.
std::shared_ptr<GameObject> World::detach(GameObject& object) {
  auto& siblings = object.parent_ ? object.parent_->children_ : object.slot_->roots;
  auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& o) { return o.get() == &object; });
  if (it == siblings.end()) return nullptr;
  ++shapeVersion_;
  auto self = std::move(*it);
  siblings.erase(it);
  object.parent_ = nullptr;
  object.transform_.parent_ = nullptr;
  object.slot_ = nullptr;
  object.refreshPlacement();
  return self;
}

void World::markDestroyed(GameObject& object) {
  object.destroyed_ = true;
  // setCounted ignores a repeat, so a child destroyed earlier than its parent lowers the live
  // count once.
  setCounted(object, false);
  for (auto& c : object.components_) c->destroyed_ = true;
  for (auto& child : object.children_) markDestroyed(*child);
}

void World::destroyNow(GameObject& object) {
  // Children first, so a parent's onDestroy still finds itself whole.
  auto children = object.children_;
  for (auto& child : children) destroyNow(*child);
  for (auto& c : object.components_) {
    if (c->enabledCalled_) {
      // Cleared before the callback, so a nested deactivation does not call onDisable a second
      // time. The component also leaves the enabled sets first.
      c->enabledCalled_ = false;
      enabledChanged(*c, false);
      c->onDisable();
    }
    // A component that never woke gets no onDestroy, which keeps awake() and onDestroy() paired.
    if (c->awoken_) c->onDestroy();
    routines_.stopAllOf(c.get());
  }
  if (object.parent_ || object.slot_) detach(object);
}

void World::processDestruction() {
  // Repeats because onDisable and onDestroy may queue further objects or components; those are
  // removed in the same call.
  while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
    // Taken out first, so a callback that calls destroy() appends to a fresh queue and does not
    // disturb the loop.
    auto objects = std::move(destroyQueue_);
    destroyQueue_.clear();
    for (auto& weak : objects)
      if (auto o = weak.lock()) destroyNow(*o);
    auto components = std::move(componentDestroyQueue_);
    componentDestroyQueue_.clear();
    for (auto& weak : components) {
      auto c = weak.lock();
      if (!c || !c->owner_) continue;
      if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        enabledChanged(*c, false);
        c->onDisable();
      }
      if (c->awoken_) c->onDestroy();
      routines_.stopAllOf(c.get());
      // Drops the owner's reference; the local pointer c keeps the component alive until this turn
      // of the loop ends.
      std::erase(c->owner_->components_, c);
    }
  }
}

// ---- component lifecycle ---------------------------------------------------------------------

void World::registerComponent(Component& c) {
  // The stored index lets unregisterComponent find the slot without a search. made_ is raised
  // before use, so the first component gets number 1.
  c.registryIndex_ = registry_.size();
  registry_.push_back(&c);
  c.made_ = ++made_;
  c.type_ = &c.typeInfo();
  c.callbacks_ = c.frameCallbacks();
}

// Keeps each pass list sorted by creation number. With slots made 2, 5 and 9, a component made 7
// goes in at index 2 and the 9 moves to index 3.
void World::joinPasses(Component& c) {
  for (std::size_t p = 0; p < kPassCount; ++p) {
    if (!(c.callbacks_ & kPassCallbacks[p])) continue;
    auto& list = passes_[p];
    // Mostly the newest; one woken after components made later than itself goes further up.
    const auto at = list.empty() || list.back().made < c.made_
                        ? list.end()
                        : std::lower_bound(list.begin(), list.end(), c.made_,
                                           [](const PassSlot& s, std::uint64_t made) { return s.made < made; });
    const auto k = static_cast<std::size_t>(at - list.begin());
    list.insert(at, PassSlot{&c, c.made_});
    // The insertion moved everything from k on by one place, so the stored indexes must follow.
    // Null slots have no component to tell.
    for (std::size_t i = k; i < list.size(); ++i)
      if (list[i].component) list[i].component->passIndex_[p] = i;
    // Keeps a pass under way on course. With passAt_ 2 and passEnd_ 5, an insertion at 1 makes
    // them 3 and 6, so the running component is not called twice. An insertion at 4 of one made
    // before the pass only raises the end to 6. One made since the pass began sorts behind
    // passEnd_ and waits.
    if (runningPass_ == &list) {
      if (k <= passAt_) {
        ++passAt_;  // behind the one being called: reached in the next pass
        ++passEnd_;
      } else if (c.made_ <= passMadeBefore_) {
        ++passEnd_;  // made before the pass began and ahead: reached in this one
      }
    }
  }
}

void World::unregisterComponent(Component& c) {
  // The slot is compared with the component too, because an index alone does not prove that the
  // component is on the list.
  if (c.registryIndex_ < registry_.size() && registry_[c.registryIndex_] == &c) {
    registry_[c.registryIndex_] = nullptr;
    slotsFreed_ = true;
  }
  for (std::size_t p = 0; p < kPassCount; ++p) {
    auto& list = passes_[p];
    if (c.passIndex_[p] < list.size() && list[c.passIndex_[p]].component == &c) {
      // Emptied, not erased: a pass may be walking this list by index, and erasing would shift the
      // components behind it.
      list[c.passIndex_[p]].component = nullptr;
      slotsFreed_ = true;
    }
  }
}

namespace {

// Drops a list's null slots; `renumber` gets each moved component with its new place. Slots
// before the first null keep their numbers.
template <class Slot, class Of, class F>
void dropNullSlots(std::vector<Slot>& list, Of&& of, F&& renumber) {
  auto empty = [&](const Slot& s) { return of(s) == nullptr; };
  // For A, null, B, C the first gap is 1; the list becomes A, B, C, and only B and C are
  // renumbered, to 1 and 2.
  const auto first = std::find_if(list.begin(), list.end(), empty);
  const auto end = std::remove_if(first, list.end(), empty);
  list.erase(end, list.end());
  for (auto i = static_cast<std::size_t>(first - list.begin()); i < list.size(); ++i) renumber(*of(list[i]), i);
}

}  // namespace

// Must not run inside a pass, since it moves slots under the running index. step calls it after
// the passes.
void World::compactLists() {
  dropNullSlots(
      registry_, [](Component* c) { return c; }, [](Component& c, std::size_t i) { c.registryIndex_ = i; });
  for (std::size_t p = 0; p < kPassCount; ++p)
    dropNullSlots(
        passes_[p], [](const PassSlot& s) { return s.component; },
        [p](Component& c, std::size_t i) { c.passIndex_[p] = i; });
  slotsFreed_ = false;
}

std::size_t World::componentSlots() const {
  std::size_t slots = registry_.size();
  for (const auto& list : passes_) slots += list.size();
  return slots;
}

// Wakes a component in two parts: awake() once in its life, even when it is disabled, and
// onEnable() each time it becomes enabled on an active object. Within a batch it is only queued,
// and endBatch calls back here.
void World::activateComponent(Component& c) {
  if (c.destroyed_ || c.owner_->isTemplate()) return;
  if (batchDepth_ > 0) {
    pendingActivation_.push_back(c.weak_from_this());
    return;
  }
  if (!c.awoken_) {
    // Set before awake(), so a nested activation from inside the callback does not wake it again.
    c.awoken_ = true;
    joinPasses(c);
    c.awake();
  }
  // Tested after awake(), which may itself have disabled or destroyed the component or switched
  // off its object.
  if (c.enabled_ && !c.enabledCalled_ && !c.destroyed_ && c.owner_->activeInHierarchy()) {
    c.enabledCalled_ = true;
    enabledChanged(c, true);
    c.onEnable();
  }
}

void World::deactivateComponent(Component& c) {
  if (c.enabledCalled_) {
    c.enabledCalled_ = false;
    enabledChanged(c, false);
    c.onDisable();
  }
  // Stopped even when onEnable was never called, since a woken but disabled component may own
  // routines too.
  routines_.stopAllOf(&c);
}

void World::onHierarchyActivated(GameObject& root) {
  // Collect first: callbacks may change the hierarchy.
  std::vector<std::weak_ptr<Component>> found;
  root.forEachInSubtree(
      [&](GameObject& o) {
        for (auto& c : o.components_) found.push_back(c);
      },
      false);
  // Each one is checked again, because an earlier callback may have freed it or switched its
  // object off.
  for (auto& weak : found)
    if (auto c = weak.lock(); c && c->owner_->activeInHierarchy()) activateComponent(*c);
}

void World::onHierarchyDeactivated(GameObject& root) {
  std::vector<std::weak_ptr<Component>> found;
  // Tests the flag of the children but not of the root, which may already be off when this runs. A
  // child with its own flag off was inactive before, so its subtree is passed over.
  std::function<void(GameObject&)> collect = [&](GameObject& o) {
    for (auto& c : o.components_) found.push_back(c);
    for (auto& child : o.children_)
      if (child->active_) collect(*child);
  };
  collect(root);
  for (auto& weak : found)
    if (auto c = weak.lock()) deactivateComponent(*c);
}

void World::endBatch() {
  if (--batchDepth_ > 0) return;
  // Moved out first, since awake() may open batches of its own and queue more. Components whose
  // object is inactive are let go here and wake through onHierarchyActivated later.
  auto pending = std::move(pendingActivation_);
  pendingActivation_.clear();
  for (auto& weak : pending)
    if (auto c = weak.lock(); c && c->owner_->activeInHierarchy()) activateComponent(*c);
}

template <class F>
void World::forEachInPass(Pass pass, F&& f) {
  // By place: a callback may wake components, and so grow the list (see joinPasses).
  std::vector<PassSlot>& list = passes_[pass];
  runningPass_ = &list;
  // The end is fixed here and moved only by joinPasses, so growth of the list does not by itself
  // lengthen the pass. These fields describe a single pass, so passes must not be nested.
  passEnd_ = list.size();
  passMadeBefore_ = made_;
  for (passAt_ = 0; passAt_ < passEnd_; ++passAt_) {
    Component* c = list[passAt_].component;
    if (c && callable(*c)) f(*c);
  }
  runningPass_ = nullptr;
}

// ---- finding ---------------------------------------------------------------------------------

void World::forEachObject(const std::function<void(GameObject&)>& visit, bool includeInactive) const {
  for (SceneSlot* slot : {active_.get(), persistent_.get()}) {
    const auto roots = slot->roots;  // visits may create objects
    for (const auto& r : roots)
      if (!r->destroyed_)
        r->forEachInSubtree(
            [&](GameObject& o) {
              if (!o.destroyed_) visit(o);
            },
            includeInactive);
  }
}

GameObject* World::find(std::string_view path) const {
  // For "Canvas/Panel/UiPrice" the head is "Canvas" and the rest "Panel/UiPrice". The first live
  // root named like the head decides the result, even if the rest is not found under it.
  const auto slash = path.find('/');
  const std::string_view head = path.substr(0, slash);
  const std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  for (SceneSlot* slot : {active_.get(), persistent_.get()})
    for (const auto& r : slot->roots)
      if (r->name_ == head && !r->destroyed_) return rest.empty() ? r.get() : r->find(rest);
  return nullptr;
}

GameObject* World::findWithTag(std::string_view tag, bool includeInactive) const {
  return firstObject([&](const GameObject& o) { return o.tag_ == tag && (includeInactive || o.activeInHierarchy()); },
                     includeInactive);
}

std::vector<GameObject*> World::findAllWithTag(std::string_view tag, bool includeInactive) const {
  std::vector<GameObject*> out;
  forEachObject(
      [&](GameObject& o) {
        if (o.tag_ == tag) out.push_back(&o);
      },
      includeInactive);
  return out;
}

GameObject* World::findByName(std::string_view name, bool includeInactive) const {
  return firstObject([&](const GameObject& o) { return o.name_ == name; }, includeInactive);
}

GameObject* World::findWithComponent(std::string_view typeName, bool includeInactive) const {
  return firstObject([&](const GameObject& o) { return o.getComponentByTypeName(typeName) != nullptr; },
                     includeInactive);
}

// ---- component sets ----------------------------------------------------------------------------

bool World::ComponentIndex::holds(const Component& c) {
  // The answer depends on the dynamic type alone, so the cast behind matches runs once per type
  // and is then read from the map.
  auto [it, added] = matchesType.try_emplace(&c.typeInfo(), false);
  if (added) it->second = matches(c);
  return it->second;
}

// The first question about a type builds its set from the components already enabled; from then on
// enabledChanged keeps it current.
World::ComponentIndex& World::indexFor(std::type_index type, bool (*matches)(const Component&)) {
  auto& slot = indexes_[type];
  if (!slot) {
    slot = std::make_unique<ComponentIndex>();
    slot->matches = matches;
    for (Component* c : registry_)
      if (c && c->enabledCalled_ && slot->holds(*c)) slot->members.push_back(c);
    // The raw pointer stays good when indexes_ grows, because each index lives in its own
    // allocation.
    indexList_.push_back(slot.get());
  }
  return *slot;
}

void World::enabledChanged(Component& c, bool enabled) {
  for (ComponentIndex* index : indexList_) {
    if (enabled ? index->holds(c)
                : std::find(index->members.begin(), index->members.end(), &c) != index->members.end()) {
      if (enabled)
        index->members.push_back(&c);
      else
        std::erase(index->members, &c);
      // Only marks the order as stale; sorting waits until somebody asks for the set, so many
      // changes in a row cost one sort.
      index->orderValid = false;
    }
  }
}

namespace {

// Where a component comes in a walk over the world: its scene (the active one first), the
// positions of its object and the object's ancestors among their siblings, from the root down,
// then its place on its object.
std::vector<std::size_t> walkPosition(const Component& c, const SceneSlot& active, const SceneSlot& persistent) {
  // Built from the component up, then reversed. An object's components come before its
  // children (a 0 before their place, a 1 before a child's place).
  std::vector<std::size_t> key;
  const GameObject* o = &c.gameObject();
  const auto& components = o->components();
  std::size_t place = 0;
  while (place < components.size() && components[place].get() != &c) ++place;
  key.insert(key.end(), {place, 0});
  for (; o->parent(); o = o->parent()) key.insert(key.end(), {o->siblingIndex(), 1});
  auto rootPlace = [o](const SceneSlot& slot) {
    std::size_t i = 0;
    while (i < slot.roots.size() && slot.roots[i].get() != o) ++i;
    return i < slot.roots.size() ? std::optional<std::size_t>(i) : std::nullopt;
  };
  if (auto i = rootPlace(active)) {
    key.insert(key.end(), {*i, 0});
  } else if (auto j = rootPlace(persistent)) {
    key.insert(key.end(), {*j, 1});
  } else {
    key.insert(key.end(), {0, 2});  // leaving the world: it is skipped anyway
  }
  // For component 1 on child 2 of root 0 in the active scene, the key is built as 1, 0, 2, 1, 0, 0
  // and turned into 0, 0, 1, 2, 0, 1. Read from the front: scene, root, child mark, child place,
  // component mark, component place.
  std::reverse(key.begin(), key.end());
  return key;
}

}  // namespace

// Reuses the last order while neither the members nor the shape of the trees has changed. The
// returned list belongs to the index and is rewritten by a later rebuild, so callers should not
// hold on to it.
const std::vector<Component*>& World::inHierarchyOrder(ComponentIndex& index) {
  if (index.orderValid && index.orderedAt == shapeVersion_) return index.ordered;
  index.ordered = index.members;
  if (index.ordered.size() > 1) {
    std::vector<std::pair<std::vector<std::size_t>, Component*>> keyed;
    keyed.reserve(index.ordered.size());
    // Keys are computed once per component, since each one takes a walk up to the root that the
    // sort would otherwise repeat for every comparison.
    for (Component* c : index.ordered) keyed.emplace_back(walkPosition(*c, *active_, *persistent_), c);
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < keyed.size(); ++i) index.ordered[i] = keyed[i].second;
  }
  index.orderValid = true;
  index.orderedAt = shapeVersion_;
  return index.ordered;
}

void World::setCounted(GameObject& object, bool counted) {
  // Makes repeated calls harmless, which markDestroyed relies on when it passes over a subtree
  // twice.
  if (object.counted_ == counted) return;
  object.counted_ = counted;
  if (counted)
    ++liveObjects_;
  else
    --liveObjects_;
}

// ---- scenes ----------------------------------------------------------------------------------

bool World::requestScene(const SceneInfo* info, std::shared_ptr<AsyncOperation> operation) {
  if (!info) {
    logWarning("scene not in the build");
    return false;
  }
  // There is room for one pending scene, so a later request replaces an earlier one. An unknown
  // scene returns above and leaves the earlier request standing.
  pendingScene_ = PendingScene{info, std::move(operation)};
  return true;
}

bool World::loadScene(int buildIndex) { return requestScene(scenes_.byIndex(buildIndex), nullptr); }
bool World::loadScene(const std::string& name) { return requestScene(scenes_.byName(name), nullptr); }

std::shared_ptr<AsyncOperation> World::loadSceneAsync(int buildIndex) {
  auto op = std::make_shared<AsyncOperation>();
  return requestScene(scenes_.byIndex(buildIndex), op) ? op : nullptr;
}

std::shared_ptr<AsyncOperation> World::loadSceneAsync(const std::string& name) {
  auto op = std::make_shared<AsyncOperation>();
  return requestScene(scenes_.byName(name), op) ? op : nullptr;
}

void World::changeScene(const SceneInfo& info) {
  // Systems hear of the end while the old objects still exist. Only the active slot and its
  // templates are emptied; persistent objects stay.
  for (auto& s : systems_) s->sceneEnding(*this);
  auto roots = active_->roots;
  for (auto& r : roots) markDestroyed(*r);
  for (auto& r : roots) destroyNow(*r);
  processDestruction();
  activeTemplates_->roots.clear();
  delayed_.clear();
  active_ = std::make_unique<SceneSlot>();
  active_->name = info.name;
  active_->buildIndex = info.buildIndex;
  // Seeded from the clock, so a manual clock set to the same time gives the same seed.
  random_.seedScene(clock_.ticks());
  for (auto& s : systems_) s->sceneStarting(*this, info);
  // The batch lets the scene's components wake only when the builder has finished, so awake() can
  // find objects built after its own.
  beginBatch();
  if (info.build) info.build(*this);
  endBatch();
}

void World::updateAsyncLoads() {
  if (!pendingScene_) return;
  auto& pending = *pendingScene_;
  if (pending.operation && !pending.readyFrameSeen) {
    // One frame of loading before the scene may be switched to.
    pending.readyFrameSeen = true;
    pending.operation->progress = 0.9f;
    return;
  }
  // A finished load stays pending, frame after frame, until its operation allows the switch.
  if (pending.operation && !pending.operation->allowSceneActivation) return;
  // Taken out before the change, because callbacks or the new scene's builder may request another
  // scene, and that request must survive.
  PendingScene taken = std::move(pending);
  pendingScene_.reset();
  changeScene(*taken.info);
  if (taken.operation) {
    taken.operation->progress = 1.0f;
    taken.operation->isDone = true;
  }
}

void World::applyPending() {
  processDestruction();
  if (pendingScene_) {
    // Switches at once: neither the loading frame of updateAsyncLoads nor allowSceneActivation is
    // waited for here.
    PendingScene taken = std::move(*pendingScene_);
    pendingScene_.reset();
    changeScene(*taken.info);
    if (taken.operation) {
      taken.operation->progress = 1.0f;
      taken.operation->isDone = true;
    }
  }
}

// ---- the frame -------------------------------------------------------------------------------

void World::step(float deltaSeconds) {
  time_.unscaledDeltaTime = deltaSeconds;
  time_.realtimeSinceStartup += deltaSeconds;
  ++time_.frameCount;
  clock_.advance(deltaSeconds);

  mainThread_.drain();
  input_.beginFrame();
  for (auto& s : systems_) s->frameStart(*this);

  // Caps a long frame before scaling: 0.5 s with a maximum of 0.1 and a scale of 2 gives 0.2 of
  // game time, while the real-time counters above take the full 0.5.
  const float scaled = std::min(deltaSeconds, time_.maximumDeltaTime) * time_.timeScale;
  time_.deltaTime = scaled;
  time_.time += scaled;

  // start() comes first wherever a component is met first; it may switch its component off.
  auto started = [](Component& c) {
    if (c.started_) return true;
    // Set before the call, so start() runs once even if it switches the component off; the late
    // pass reads the same flag.
    c.started_ = true;
    c.start();
    return callable(c);
  };
  fixedAccumulator_ += scaled;
  const double fixed = time_.fixedDeltaTime;
  // With 0.05 owed and steps of 0.02, two steps run and 0.01 is carried over. The small tolerance
  // keeps a rounding error from putting a due step off to the next frame.
  while (fixedAccumulator_ + 1e-7 >= fixed) {
    fixedAccumulator_ -= fixed;
    time_.fixedTime += fixed;
    time_.inFixedStep = true;
    time_.deltaTime = time_.fixedDeltaTime;
    forEachInPass(kFixedPass, [&](Component& c) {
      // The mask is tested because a component with only start() or lateUpdate() is on this list
      // too, just to be started.
      if (started(c) && (c.callbacks_ & kFixedUpdateCallback)) c.fixedUpdate();
    });
    for (auto& s : systems_) s->fixedStep(*this, time_.fixedDeltaTime);
    time_.inFixedStep = false;
    // Puts the frame's own delta back for the update pass and the routines, after fixedUpdate()
    // has seen the fixed one.
    time_.deltaTime = scaled;
  }

  forEachInPass(kUpdatePass, [&](Component& c) {
    if (started(c) && (c.callbacks_ & kUpdateCallback)) c.update();
  });
  routines_.runFramePhase(time_);
  forEachInPass(kLatePass, [](Component& c) {
    // A component that woke too late to be started this frame waits, so lateUpdate() does not come
    // before start().
    if (c.started_) c.lateUpdate();
  });
  for (auto& s : systems_) s->lateFrame(*this);
  if (render_) render_();
  routines_.runEndOfFramePhase(time_);

  // The one point where the world changes shape.
  for (auto& d : delayed_)
    if (d.due <= time_.time) {
      // destroy without a delay only fills the destruction queues, so delayed_ does not grow under
      // this loop.
      if (auto o = d.object.lock()) destroy(*o);
      if (auto c = d.component.lock()) destroy(*c);
      d.due = -1.0;
    }
  // Removes the entries just carried out, marked by the negative due time, and those whose target
  // has gone some other way.
  std::erase_if(delayed_,
                [](const DelayedDestroy& d) { return d.due < 0.0 || (d.object.expired() && d.component.expired()); });
  processDestruction();
  // Follows the removals, so the slots they freed go in the same frame. Slots freed by the scene
  // change below wait for the next frame's compaction.
  if (slotsFreed_) compactLists();
  updateAsyncLoads();
}

}  // namespace tb
