// The lobby's room list: one row per listed room, rebuilt on every update of the list.
#include "battle/protocol/battle_properties.h"
#include "battle/protocol/battle_protocol.h"
#include "battle/room/race_rules.h"
#include "battle/room/room_controller.h"
#include "platform/core/bound_callback.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/ui/button.h"
#include "run/widgets.h"

namespace tb {

// Stores the whole list before drawing it, rooms the lobby doesn't list included, because each
// join button later hands JoinRoom a position in createdRooms.
void RoomController::onRoomListUpdate(const std::vector<RoomInfo>& list) {
  if (!inCharge()) return;
  createdRooms = list;
  buildRoomRows();
}

// Clears the old rows before it looks at the template, so without a template the list stays empty
// instead of showing stale rooms.
void RoomController::buildRoomRows() {
  GameObject* container = LobbyScrollView.get();
  if (!container) return;
  for (const auto& row : container->children()) world().destroy(*row);
  const GameObject* rowTemplate = RoomListItem.get();
  if (!rowTemplate) return;
  for (std::size_t i = 0; i < createdRooms.size(); ++i) {
    const RoomInfo& room = createdRooms[i];
    if (!battle::listedInLobby(room)) continue;
    const battle::RoomRow row = battle::roomRow(room);
    GameObject& copy = world().instantiate(*rowTemplate, container);
    copy.setActive(true);
    widgets::setText(copy.find("Text"), row.name);
    widgets::setText(copy.find("infoText"), row.info);
    widgets::setText(copy.find("usertext"), row.users);
    widgets::setText(copy.find("bettext"), row.bet);
    widgets::setText(copy.find("distancetext"), row.distance);
    GameObject* join = copy.find("Button");
    widgets::show(join, row.joinable);
    if (Button* button = join ? join->getComponent<Button>() : nullptr) {
      // The position in createdRooms, not the row number. If the second of three rooms is skipped,
      // the third room stands in the second row but still joins with index 2.
      const int index = static_cast<int>(i);
      // The listener takes plain numbers, since the next update replaces the vector that room
      // refers to. A room without a readable stake passes 0.
      const int bet = battle::readInt(room.customProperties, battle::room_key::bet).value_or(0);
      const int fin = battle::readInt(room.customProperties, battle::room_key::fin).value_or(0);
      button->onClick.addListener(
          boundTo(*this, [index, bet, fin](RoomController& c) { c.JoinRoom(index, bet, fin); }));
    }
  }
}

}  // namespace tb
