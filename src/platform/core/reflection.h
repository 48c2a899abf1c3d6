#pragma once
// Fields and operations that components register by name, so the scenario runner can read and
// write fields and call operations, and a debug listing can show them. Simple types only.
// Components also name the references their scene data wires, so tests can check the wiring.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/object_ref.h"

namespace tb {

class Component;
class GameObject;

using Value = std::variant<bool, int, float, std::string, Vec3>;

std::string valueToText(const Value& value);

// Parses a scenario argument into the kind of `like`. Returns false with a reason when it cannot.
bool parseValueLike(const Value& like, const std::vector<std::string>& tokens, Value& out, std::string& error);

struct FieldInfo {
  std::string name;
  std::function<Value(const Component&)> get;
  std::function<void(Component&, const Value&)> set;  // empty for read-only fields
};

struct OperationInfo {
  std::string name;
  std::vector<Value> parameterKinds;  // a default value of each parameter's kind
  std::function<std::optional<Value>(Component&, const std::vector<Value>&)> invoke;
};

// A reference the scene data wires: one object, component or clip, or a list of them. A
// slot's target is the object it points at, or the object of the component it points at
// (null for an empty slot, a destroyed target, and for clips, which live outside the world).
struct ReferenceSlot {
  bool set = false;
  GameObject* target = nullptr;
};
struct ReferenceInfo {
  std::string name;
  bool isList = false;
  std::function<std::vector<ReferenceSlot>(const Component&)> slots;
};

struct TypeInfo {
  std::string name;
  std::vector<FieldInfo> fields;
  std::vector<OperationInfo> operations;
  std::vector<ReferenceInfo> references;

  const FieldInfo* field(std::string_view fieldName) const;
  const OperationInfo* operation(std::string_view operationName) const;
  const ReferenceInfo* reference(std::string_view referenceName) const;
};

namespace detail {
template <class T>
struct ValueKind {
  static constexpr bool supported = std::is_same_v<T, bool> || std::is_same_v<T, int> || std::is_same_v<T, float> ||
                                    std::is_same_v<T, std::string> || std::is_same_v<T, Vec3>;
};
template <class T>
using Plain = std::remove_cvref_t<T>;
}  // namespace detail

// One slot of a reference: a Ref to an object or a component (complete here, so its object can
// be named), or a shared clip.
template <class T>
ReferenceSlot referenceSlot(const Ref<T>& ref) {
  T* target = ref.get();
  if (!target) return {};
  if constexpr (std::is_same_v<T, GameObject>)
    return {true, target};
  else
    return {true, &target->gameObject()};
}
template <class T>
ReferenceSlot referenceSlot(const std::shared_ptr<T>& shared) {
  return {shared != nullptr, nullptr};
}

// The one declaration a component writes: `static void reflect(Reflector<Me>& r)`.
template <class D>
class Reflector {
 public:
  explicit Reflector(TypeInfo& info) : info_(info) {}

  // Members may be declared by D or by a base of D (a base shared by several component types).
  template <class F, class C>
  requires std::is_base_of_v<C, D> Reflector& field(std::string name, F C::*member) {
    static_assert(detail::ValueKind<F>::supported, "fields are bool, int, float, string or Vec3");
    info_.fields.push_back(
        FieldInfo{std::move(name), [member](const Component& c) { return Value(static_cast<const D&>(c).*member); },
                  [member](Component& c, const Value& v) { static_cast<D&>(c).*member = std::get<F>(v); }});
    return *this;
  }

  // A computed field: a getter of a supported kind, and optionally a setter taking that kind.
  template <class G>
  Reflector& property(std::string name, G getter) {
    info_.fields.push_back(FieldInfo{
        std::move(name), [getter](const Component& c) { return Value(getter(static_cast<const D&>(c))); }, {}});
    return *this;
  }
  template <class G, class S>
  Reflector& property(std::string name, G getter, S setter) {
    using Kind = detail::Plain<decltype(getter(std::declval<const D&>()))>;
    info_.fields.push_back(
        FieldInfo{std::move(name), [getter](const Component& c) { return Value(getter(static_cast<const D&>(c))); },
                  [setter](Component& c, const Value& v) { setter(static_cast<D&>(c), std::get<Kind>(v)); }});
    return *this;
  }

  // A reference the scene data sets (Ref<T>, a shared clip, or a vector of either), so wiring
  // tests can find the ones a scene builder left empty. State a component finds for itself at
  // run time is not registered here.
  template <class F, class C>
  requires std::is_base_of_v<C, D> Reflector& reference(std::string name, F C::*member) {
    ReferenceInfo info{std::move(name), false, {}};
    if constexpr (requires(const F& f) { f.begin(); }) {
      info.isList = true;
      info.slots = [member](const Component& c) {
        std::vector<ReferenceSlot> out;
        for (const auto& entry : static_cast<const D&>(c).*member) out.push_back(referenceSlot(entry));
        return out;
      };
    } else {
      info.slots = [member](const Component& c) {
        return std::vector<ReferenceSlot>{referenceSlot(static_cast<const D&>(c).*member)};
      };
    }
    info_.references.push_back(std::move(info));
    return *this;
  }

  // References held in the component's own records (the tile models of each band): `getter`
  // lists their slots with referenceSlot().
  template <class G>
  Reflector& references(std::string name, G getter) {
    info_.references.push_back(ReferenceInfo{
        std::move(name), true, [getter](const Component& c) { return getter(static_cast<const D&>(c)); }});
    return *this;
  }

  template <class R, class C, class... A>
  requires std::is_base_of_v<C, D> Reflector& op(std::string name, R (C::*method)(A...)) {
    static_assert((detail::ValueKind<detail::Plain<A>>::supported && ...), "operation arguments are simple types");
    OperationInfo info;
    info.name = std::move(name);
    info.parameterKinds = {Value(detail::Plain<A>{})...};
    info.invoke = [method](Component& c, const std::vector<Value>& args) -> std::optional<Value> {
      return call(static_cast<D&>(c), method, args, std::index_sequence_for<A...>{});
    };
    info_.operations.push_back(std::move(info));
    return *this;
  }

 private:
  template <class R, class C, class... A, std::size_t... I>
  static std::optional<Value> call(D& self, R (C::*method)(A...), const std::vector<Value>& args,
                                   std::index_sequence<I...>) {
    if constexpr (std::is_void_v<R>) {
      (self.*method)(std::get<detail::Plain<A>>(args[I])...);
      return std::nullopt;
    } else if constexpr (detail::ValueKind<detail::Plain<R>>::supported) {
      return Value((self.*method)(std::get<detail::Plain<A>>(args[I])...));
    } else {
      (self.*method)(std::get<detail::Plain<A>>(args[I])...);
      return std::nullopt;
    }
  }

  TypeInfo& info_;
};

// The type description of component D, built once from D::kTypeName and D::reflect.
template <class D>
const TypeInfo& typeInfoOf() {
  static const TypeInfo info = [] {
    TypeInfo t;
    t.name = std::string(D::kTypeName);
    Reflector<D> r(t);
    D::reflect(r);
    return t;
  }();
  return info;
}

}  // namespace tb
