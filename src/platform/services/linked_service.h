#pragma once
// A typed link from one subsystem to a service that another one provides (World::provide<T>),
// such as the run's pause asking the save record's keeper to save. A scene may lack the
// provider: then the link is null, the call it would have made does nothing, and the world logs
// one line the first time, so a missing provider is seen without flooding the log.
//
//   if (CloudSave* save = linkedService<CloudSave>(world())) save->SaveDataAll();
//
// T names itself with `static constexpr std::string_view kServiceName`.
#include <string>

#include "platform/core/log.h"
#include "platform/core/world.h"

namespace tb {

template <class T>
T* linkedService(const World& world) {
  T* service = world.service<T>();
  if (!service && world.firstNotice(T::kServiceName))
    log("No " + std::string(T::kServiceName) + " in this world: calls to it do nothing");
  return service;
}

}  // namespace tb
