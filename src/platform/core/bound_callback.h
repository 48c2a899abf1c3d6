#pragma once
// Callbacks bound to a component: a button's listener, a service's answer. The callback holds a
// Ref to its receiver rather than a raw `this`, so it does nothing once the receiver is
// destroyed, however long its holder keeps it.
//
//   button.onClick.addListener(boundTo(*this, &Spinner::Reverse));
//   button.onClick.addListener(boundTo(*this, [point](Spinner& s) { s.aim(point); }));
#include <functional>
#include <type_traits>
#include <utility>

#include "platform/core/object_ref.h"

namespace tb {

// `f` is a member function of C or a callable taking C& first; the callback's own arguments
// follow. A call after the receiver's destruction is dropped (a callback with a result then
// returns a value-initialised one).
template <class C, class F>
auto boundTo(C& receiver, F f) {
  return [ref = Ref<C>(&receiver), f = std::move(f)](auto&&... args) {
    using R = std::invoke_result_t<const F&, C&, decltype(args)...>;
    if (C* self = ref.live()) return std::invoke(f, *self, std::forward<decltype(args)>(args)...);
    if constexpr (!std::is_void_v<R>) return R{};
  };
}

}  // namespace tb
