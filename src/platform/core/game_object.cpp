/*
 * Carries the structural operations of the object tree: activation, reparenting, sibling order,
 * name lookup and attaching components. Each object caches whether it is active in the hierarchy,
 * in a template or in a scene, and refreshPlacement pushes those values down from parent to child.
 * setActive and setParent compare the cached active state before and after the change, and tell
 * the world only when it really flipped.
 */
#include "platform/core/game_object.h"

#include <algorithm>

#include "platform/core/world.h"

namespace tb {

GameObject::GameObject(World& world, std::string name)
    : world_(&world), name_(std::move(name)), transform_(*this, world.transformLog_) {}

GameObject::~GameObject() { world_->setCounted(*this, false); }

// Works top-down: a child reads its parent's freshly computed values, so the recursion must come
// last. A root takes its placement from its slot, and with neither parent nor slot it counts as
// neither template nor scene.
void GameObject::refreshPlacement() {
  activeInHierarchy_ = active_ && (!parent_ || parent_->activeInHierarchy_);
  inTemplate_ = parent_ ? parent_->inTemplate_ : slot_ && slot_->holdsTemplates;
  inScene_ = parent_ ? parent_->inScene_ : slot_ && !slot_->holdsTemplates;
  world_->setCounted(*this, inScene_ && !destroyed_);
  for (auto& child : children_) child->refreshPlacement();
}

bool GameObject::isTemplate() const { return inTemplate_; }

void GameObject::setActive(bool active) {
  if (active == active_ || destroyed_) return;
  const bool was = activeInHierarchy();
  active_ = active;
  // Under an inactive parent the flag changes but the hierarchy state stays false, so neither hook
  // below runs.
  refreshPlacement();
  const bool now = activeInHierarchy();
  if (!was && now)
    world_->onHierarchyActivated(*this);
  else if (was && !now)
    world_->onHierarchyDeactivated(*this);
}

bool GameObject::isChildOf(const GameObject& ancestor) const {
  for (const GameObject* o = parent_; o; o = o->parent_)
    if (o == &ancestor) return true;
  return false;
}

void GameObject::setParent(GameObject* newParent, bool worldPositionStays) {
  // Refusing a descendant as parent keeps the tree free of cycles, which the upward walks and the
  // recursion rely on.
  if (newParent == parent_ || newParent == this || (newParent && newParent->isChildOf(*this))) return;
  // The world pose has to be read before the move, since afterwards it would be computed through
  // the new parent.
  const Vec3 position = transform_.position();
  const Quat rotation = transform_.rotation();
  const Vec3 scale = transform_.lossyScale();
  const bool was = activeInHierarchy();

  // An object that becomes a root stays in the container of its old topmost ancestor, looked up
  // while the parent links still exist.
  SceneSlot* slot = nullptr;
  if (!newParent) {
    const GameObject* root = this;
    while (root->parent_) root = root->parent_;
    slot = root->slot_;
  }
  auto self = world_->detach(*this);
  world_->adopt(std::move(self), newParent, slot);
  transform_.touch();  // the world pose follows the new parent

  if (worldPositionStays) {
    transform_.setPosition(position);
    transform_.setRotation(rotation);
    const Vec3 parentScale = newParent ? newParent->transform().lossyScale() : Vec3(1.0f);
    // World scale 2 under a parent of scale 4 gives local scale 0.5. The floor avoids dividing by
    // zero.
    transform_.setLocalScale(scale / glm::max(parentScale, Vec3(1e-6f)));
  }
  const bool now = activeInHierarchy();
  if (!was && now)
    world_->onHierarchyActivated(*this);
  else if (was && !now)
    world_->onHierarchyDeactivated(*this);
}

std::size_t GameObject::siblingIndex() const {
  if (!parent_) return 0;
  const auto& siblings = parent_->children_;
  for (std::size_t i = 0; i < siblings.size(); ++i)
    if (siblings[i].get() == this) return i;
  return 0;
}

void GameObject::setSiblingIndex(std::size_t index) {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto& c) { return c.get() == this; });
  ++world_->shapeVersion_;
  // This copy of the pointer keeps the object alive while its entry is erased.
  auto self = *it;
  siblings.erase(it);
  // The index counts positions after removal: in A, B, C, moving A to 1 gives B, A, C. Too large
  // an index puts it last.
  siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(std::min(index, siblings.size())), std::move(self));
}

// "Panel/UiPrice" takes "Panel" first, then "UiPrice" among its children. An empty path returns
// this object. Of siblings with the same name only the first is followed, with no second try if
// the rest fails there.
GameObject* GameObject::find(std::string_view path) const {
  const GameObject* current = this;
  while (!path.empty()) {
    const auto slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    const GameObject* next = nullptr;
    for (const auto& c : current->children_)
      if (c->name_ == head && !c->destroyed_) {
        next = c.get();
        break;
      }
    if (!next) return nullptr;
    current = next;
  }
  return const_cast<GameObject*>(current);
}

// Depth first: everything below one child is searched before the next sibling is looked at.
GameObject* GameObject::findInDescendants(std::string_view name) {
  for (const auto& c : children_) {
    if (c->name_ == name && !c->destroyed_) return c.get();
    if (auto* found = c->findInDescendants(name)) return found;
  }
  return nullptr;
}

std::string GameObject::path() const { return parent_ ? parent_->path() + "/" + name_ : name_; }

Component* GameObject::getComponentByTypeName(std::string_view typeName) const {
  for (const auto& c : components_)
    if (!c->isDestroyed() && c->typeInfo().name == typeName) return c.get();
  return nullptr;
}

// The owner is set and the component listed before the world hears of it; activation follows
// registration, and only on an object active in the hierarchy.
Component& GameObject::attach(std::shared_ptr<Component> component) {
  component->owner_ = this;
  Component& ref = *component;
  components_.push_back(std::move(component));
  world_->registerComponent(ref);
  if (activeInHierarchy()) world_->activateComponent(ref);
  return ref;
}

}  // namespace tb
