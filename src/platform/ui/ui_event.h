#pragma once
// A list of listeners an interface control calls (a button's click, a slider's value change).
//
// Listeners are added at run time and are not copied with their component: a copied template
// starts with none, since a listener may capture the original's objects. Bind them on the copy.
#include <functional>
#include <vector>

namespace tb {

template <class... A>
class UiEvent {
 public:
  using Listener = std::function<void(A...)>;

  UiEvent() = default;
  UiEvent(const UiEvent&) {}
  UiEvent& operator=(const UiEvent&) { return *this; }

  void addListener(Listener listener) { listeners_.push_back(std::move(listener)); }
  void removeAllListeners() { listeners_.clear(); }
  std::size_t listenerCount() const { return listeners_.size(); }

  // Listeners may add or remove listeners while they run; this call sees the list as it was.
  void invoke(A... args) const {
    const auto snapshot = listeners_;
    for (const auto& l : snapshot) l(args...);
  }

 private:
  std::vector<Listener> listeners_;
};

}  // namespace tb
