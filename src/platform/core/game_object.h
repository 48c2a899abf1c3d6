#pragma once
// Game objects: a name, a tag, a layer, an active flag, a transform, ordered children and
// components. Objects are owned by their parent, their scene or the template store, never by
// game code, which holds Ref<GameObject>.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/transform.h"

namespace tb {

class World;
struct SceneSlot;

class GameObject : public std::enable_shared_from_this<GameObject> {
 public:
  GameObject(World& world, std::string name);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  World& world() const { return *world_; }
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Ref<GameObject> ref() { return Ref<GameObject>(shared_from_this()); }

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }
  bool compareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void setLayer(int layer) { layer_ = layer; }

  bool activeSelf() const { return active_; }
  // Kept up to date by every change of an active flag or a parent, so asking is free.
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void setActive(bool active);
  bool isDestroyed() const { return destroyed_; }
  bool isTemplate() const;

  // Hierarchy.
  GameObject* parent() const { return parent_; }
  const std::vector<std::shared_ptr<GameObject>>& children() const { return children_; }
  std::size_t childCount() const { return children_.size(); }
  GameObject* child(std::size_t index) const { return index < children_.size() ? children_[index].get() : nullptr; }
  // Keeps the world pose when worldPositionStays, else keeps the local values.
  void setParent(GameObject* newParent, bool worldPositionStays = true);
  void setSiblingIndex(std::size_t index);
  std::size_t siblingIndex() const;
  // A child path relative to this object: "Panel/UiPrice". Inactive children are found too.
  GameObject* find(std::string_view path) const;
  GameObject* findInDescendants(std::string_view name);
  bool isChildOf(const GameObject& ancestor) const;
  std::string path() const;

  // Components.
  template <class T, class... A>
  T& addComponent(A&&... args);
  template <class T>
  T* getComponent() const;
  template <class T>
  std::vector<T*> getComponents() const;
  template <class T>
  T* getComponentInChildren(bool includeInactive = false);
  template <class T>
  std::vector<T*> getComponentsInChildren(bool includeInactive = false);
  template <class T>
  T* getComponentInParent() const;
  Component* getComponentByTypeName(std::string_view typeName) const;
  const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

 private:
  friend class World;
  friend class Component;

  Component& attach(std::shared_ptr<Component> component);
  template <class F>
  void forEachInSubtree(F&& f, bool includeInactive);
  // Recomputes what this object and everything below it take from above (active in hierarchy,
  // template or in a scene) and keeps the world's count of objects in its scenes.
  void refreshPlacement();

  World* world_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool active_ = true;
  bool activeInHierarchy_ = true;
  bool inTemplate_ = false;
  bool inScene_ = false;
  bool counted_ = false;  // in a scene, not marked for destruction: one of World::liveObjectCount
  bool destroyed_ = false;
  GameObject* parent_ = nullptr;
  SceneSlot* slot_ = nullptr;  // the container of a root object (scene or template store)
  Transform transform_;
  std::vector<std::shared_ptr<GameObject>> children_;
  std::vector<std::shared_ptr<Component>> components_;
};

template <class T, class... A>
T& GameObject::addComponent(A&&... args) {
  auto component = std::make_shared<T>(std::forward<A>(args)...);
  T& ref = *component;
  attach(std::move(component));
  return ref;
}

// c as a T, or null. A final T that is its own behaviour is known by its type description (kept
// on the component once attached, so without a virtual call), a pointer comparison where
// dynamic_cast walks the class tree and compares type names.
template <class T>
inline constexpr bool kKnownByTypeInfo = std::is_final_v<T>&& std::is_base_of_v<Behaviour<T>, T>;

template <class T>
T* componentAs(Component* c) {
  if constexpr (kKnownByTypeInfo<T>)
    return c->knownType() == &typeInfoOf<T>() ? static_cast<T*>(c) : nullptr;
  else
    return dynamic_cast<T*>(c);
}

template <class T>
T* GameObject::getComponent() const {
  if constexpr (kKnownByTypeInfo<T>) {
    // The wanted description once, not per component: this is asked millions of times a run.
    const TypeInfo* wanted = &typeInfoOf<T>();
    for (const auto& c : components_)
      if (c->knownType() == wanted && !c->destroyed_) return static_cast<T*>(c.get());
  } else {
    for (const auto& c : components_)
      if (auto* t = componentAs<T>(c.get()); t && !c->isDestroyed()) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::getComponents() const {
  std::vector<T*> out;
  for (const auto& c : components_)
    if (auto* t = componentAs<T>(c.get()); t && !c->isDestroyed()) out.push_back(t);
  return out;
}

template <class F>
void GameObject::forEachInSubtree(F&& f, bool includeInactive) {
  if (!includeInactive && !active_) return;
  f(*this);
  for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->forEachInSubtree(f, includeInactive);
}

template <class T>
T* GameObject::getComponentInChildren(bool includeInactive) {
  if (!includeInactive && !activeInHierarchy()) return nullptr;
  T* found = nullptr;
  forEachInSubtree(
      [&](GameObject& o) {
        if (!found) found = o.getComponent<T>();
      },
      includeInactive);
  return found;
}

template <class T>
std::vector<T*> GameObject::getComponentsInChildren(bool includeInactive) {
  std::vector<T*> out;
  if (!includeInactive && !activeInHierarchy()) return out;
  forEachInSubtree(
      [&](GameObject& o) {
        for (T* t : o.getComponents<T>()) out.push_back(t);
      },
      includeInactive);
  return out;
}

template <class T>
T* GameObject::getComponentInParent() const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (T* t = o->getComponent<T>()) return t;
  return nullptr;
}

template <class T>
T* Component::getComponent() const {
  return owner_->getComponent<T>();
}

}  // namespace tb
