#pragma once
// Scene sync: when the rooms service asks for a scene (this client's own synced load, or the
// master's load followed with scene sync on), the world loads it by name. The app keeps one for
// the game's rooms client for the whole run.
#include <string>

#include "platform/services/rooms_service.h"

namespace tb {

class World;

class RoomsSceneSync : public RoomsListener {
 public:
  RoomsSceneSync(World& world, RoomsService& rooms);
  ~RoomsSceneSync() override;
  RoomsSceneSync(const RoomsSceneSync&) = delete;
  RoomsSceneSync& operator=(const RoomsSceneSync&) = delete;

  void onSceneLoadRequested(const std::string& scene) override;

 private:
  World& world_;
  RoomsService& rooms_;
};

}  // namespace tb
