#pragma once
// The listeners of an update service by subscription id. A listener may unsubscribe itself, or
// another, from inside its callback: each is called from a copy, and the next one is found
// afresh, so a removed listener is never called.
#include <map>
#include <utility>

#include "platform/services/app_update_service.h"

namespace tb {

class AppUpdateListeners {
 public:
  int add(AppUpdateListener listener) {
    listeners_.emplace(nextId_, std::move(listener));
    return nextId_++;
  }
  void remove(int id) { listeners_.erase(id); }

  template <class Call>
  void each(Call&& call) {
    for (auto it = listeners_.begin(); it != listeners_.end();) {
      const int id = it->first;
      const AppUpdateListener listener = it->second;
      call(listener);
      it = listeners_.upper_bound(id);
    }
  }

 private:
  std::map<int, AppUpdateListener> listeners_;
  int nextId_ = 1;
};

}  // namespace tb
