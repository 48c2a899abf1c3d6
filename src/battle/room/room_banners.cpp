// Banners: a message written into every player's "msg" for a while, so the room reads it too.
// One banner at a time per client; the next waits for the one in flight.
#include "battle/protocol/battle_properties.h"
#include "battle/protocol/battle_protocol.h"
#include "battle/room/room_controller.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "run/widgets.h"

namespace tb {

void RoomController::showTextMessage(const std::string& message, float duration) {
  startRoutine(bannerRelay(message, duration));
}

void RoomController::writeMessageToAll(const std::string& text) const {
  RoomsService* service = rooms();
  if (!service || !service->inRoom()) return;
  for (const RoomPlayer& p : service->playerList())
    service->setPlayerProperties(p.actorNumber, {{std::string(battle::player_key::msg), battle::text(text)}});
}

Routine RoomController::bannerRelay(std::string message, float duration) {
  co_await waitSeconds(random().range(0.1f, 0.3f));
  co_await waitWhile([this] { return isSendMessage; });
  isSendMessage = true;
  bannerText_ = message;
  writeMessageToAll(message);
  co_await waitSeconds(duration);
  writeMessageToAll("");
  isSendMessage = false;
}

void RoomController::updateBanner(const std::vector<RoomPlayer>& players) {
  if (!isSendMessage) {
    widgets::setText(PlayerLeftText, "");
    widgets::show(PlayerLeftText, false);
    return;
  }
  for (const RoomPlayer& p : players) {
    const std::optional<std::string> text = battle::readText(p.customProperties, battle::player_key::msg);
    if (!text) continue;
    widgets::setText(PlayerLeftText, *text);
    widgets::show(PlayerLeftText, !text->empty());
  }
}

}  // namespace tb
