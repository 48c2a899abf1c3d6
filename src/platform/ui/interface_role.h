#pragma once
// The interface's roles (Graphic, Selectable, PointerHandler, DragHandler, RaycastFilter) are
// mixins beside a component's base, so finding one takes a cross-cast. Whether a concrete type has
// a role never changes, so dynamic_cast is asked only for the types that have it: a component
// without the role costs a table look-up instead of a walk over its class tree.
#include <typeinfo>
#include <unordered_map>

#include "platform/core/component.h"

namespace tb {

template <class Role, class C>
Role* roleOf(C* component) {
  static_assert(std::is_base_of_v<Component, std::remove_const_t<C>>);
  if (!component) return nullptr;
  // Per thread: worlds may run on several (verifying runs).
  thread_local std::unordered_map<const std::type_info*, bool> hasRole;
  const std::type_info* type = &typeid(*component);
  auto known = hasRole.find(type);
  if (known == hasRole.end()) known = hasRole.emplace(type, dynamic_cast<Role*>(component) != nullptr).first;
  return known->second ? dynamic_cast<Role*>(component) : nullptr;
}

}  // namespace tb
