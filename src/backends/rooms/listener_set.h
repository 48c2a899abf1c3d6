#pragma once
// Listeners of the rooms client. A callback may add or remove listeners (a component that
// destroys itself on a callback, say): each one is called only while it is still registered.
#include <algorithm>
#include <vector>

#include "platform/services/rooms_service.h"

namespace tb::rooms {

class ListenerSet {
 public:
  void add(RoomsListener* l) {
    if (l && std::find(list_.begin(), list_.end(), l) == list_.end()) list_.push_back(l);
  }
  void remove(RoomsListener* l) { std::erase(list_, l); }

  template <class Fn>
  void each(Fn&& fn) {
    const std::vector<RoomsListener*> snapshot = list_;
    for (RoomsListener* l : snapshot)
      if (std::find(list_.begin(), list_.end(), l) != list_.end()) fn(*l);
  }

 private:
  std::vector<RoomsListener*> list_;
};

}  // namespace tb::rooms
