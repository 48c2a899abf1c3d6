/*
 * Looks up components, operations and fields by registered name at call time, and turns a failed
 * lookup into null, false or an empty optional.
 */
#include "run/late_bound.h"

#include <variant>

#include "platform/core/game_object.h"
#include "platform/core/world.h"

namespace tb {

Component* findComponentNamed(const World& world, std::string_view typeName) {
  GameObject* o = world.findWithComponent(typeName);
  return o ? o->getComponentByTypeName(typeName) : nullptr;
}

bool callOperation(Component* component, std::string_view operation) {
  if (!component) return false;
  const OperationInfo* op = component->typeInfo().operation(operation);
  // The call below passes an empty argument list, so an operation that declares parameters is
  // refused in the same way as a missing one.
  if (!op || !op->parameterKinds.empty()) return false;
  op->invoke(*component, {});
  return true;
}

std::optional<bool> readBoolField(const Component* component, std::string_view field) {
  if (!component) return std::nullopt;
  const FieldInfo* f = component->typeInfo().field(field);
  if (!f) return std::nullopt;
  const Value v = f->get(*component);
  if (const bool* b = std::get_if<bool>(&v)) return *b;
  return std::nullopt;
}

}  // namespace tb
