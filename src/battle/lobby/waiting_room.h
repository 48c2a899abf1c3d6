#pragma once
// WaitingRoom: the scene the lobby controllers load in their room. It stands one bear per
// player of the room in a row, each with its nickname over it, and shows the room's name and
// how many are in it. Leave takes the player out of the room and back to the main menu.
#include <string>
#include <utility>
#include <vector>

#include "platform/core/component.h"

namespace tb {

class WaitingRoom : public Behaviour<WaitingRoom> {
 public:
  static constexpr std::string_view kTypeName = "WaitingRoom";
  static void reflect(Reflector<WaitingRoom>& r);

  Ref<GameObject> bearTemplate;  // a bear with a 3D label child "PlayerName"
  Ref<GameObject> title;         // the room's name and head count
  float spacing = 2.5f;          // metres between the bears
  int menuScene = 2;             // where Leave goes

  void Leave();
  int bearCount() const { return static_cast<int>(bears_.size()); }

  void update() override;

 private:
  void standBears(const std::vector<std::pair<int, std::string>>& players);

  std::vector<std::pair<int, std::string>> shown_;  // actor number and nickname, in room order
  std::vector<Ref<GameObject>> bears_;
  std::string shownTitle_;
};

}  // namespace tb
