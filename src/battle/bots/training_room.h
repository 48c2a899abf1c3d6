#pragma once
// The training race's room: the local player's alone, on the rooms service the game hosts
// itself. It is made invisible and with one seat, so nobody can find or join it, and the bots
// are seated through the same spawner as in an online room: training and battles share one
// path, and the race needs no other player and no shared server.
#include <string>

#include "platform/core/component.h"

namespace tb {

class TrainingRoom : public Behaviour<TrainingRoom> {
 public:
  static constexpr std::string_view kTypeName = "TrainingRoom";
  static void reflect(Reflector<TrainingRoom>& r);

  static constexpr float kConnectTimeout = 10.0f;

  bool ready = false;   // in the room, bots asked for
  bool failed = false;  // the service could not be reached or refused the room
  std::string roomName;

  // Connects when needed, makes the room and spawns one or two bots in it.
  void open();

 private:
  Routine hosting();
};

}  // namespace tb
