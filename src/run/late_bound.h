#pragma once
// Reaching components that other parts of the game add later (the cloud save glue, for one) by
// their registered names, so the run works the same whether or not they exist yet.
#include <optional>
#include <string_view>

namespace tb {

class Component;
class World;

// The first component of that type name in the loaded scenes, or null.
Component* findComponentNamed(const World& world, std::string_view typeName);
// Calls a registered operation without arguments. False when the component or operation is missing.
bool callOperation(Component* component, std::string_view operation);
// A registered bool field, when there is one.
std::optional<bool> readBoolField(const Component* component, std::string_view field);

}  // namespace tb
