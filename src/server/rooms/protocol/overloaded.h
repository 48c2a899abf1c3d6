#pragma once
// The usual visitor helper: one lambda per alternative of a variant.

namespace tb::rooms {

template <class... Ts>
struct Overloaded : Ts... {
  using Ts::operator()...;
};
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

}  // namespace tb::rooms
