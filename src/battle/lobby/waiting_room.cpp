/*
 * Polls the room every frame and rebuilds the scene only when something changed. update gathers
 * the players' actor numbers and nicknames, compares them with shown_ and hands a differing list
 * to standBears, which replaces the whole row. The title is cached in the same way in shownTitle_.
 */
#include "battle/lobby/waiting_room.h"

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/render/text_label_3d.h"
#include "platform/services/rooms_service.h"
#include "run/widgets.h"

namespace tb {

void WaitingRoom::reflect(Reflector<WaitingRoom>& r) {
  r.field("spacing", &WaitingRoom::spacing)
      .field("menuScene", &WaitingRoom::menuScene)
      .property("bearCount", [](const WaitingRoom& w) { return w.bearCount(); })
      .op("Leave", &WaitingRoom::Leave);
  r.reference("bearTemplate", &WaitingRoom::bearTemplate).reference("title", &WaitingRoom::title);
}

void WaitingRoom::Leave() {
  if (RoomsService* rooms = world().service<RoomsService>(); rooms && rooms->inRoom()) rooms->leaveRoom();
  // The menu loads even when there was no room to leave.
  world().loadScene(menuScene);
}

void WaitingRoom::update() {
  const RoomsService* rooms = world().service<RoomsService>();
  const RoomState* room = rooms ? rooms->currentRoom() : nullptr;
  std::vector<std::pair<int, std::string>> players;
  if (room)
    for (const RoomPlayer& p : rooms->playerList()) players.emplace_back(p.actorNumber, p.nickName);
  // Pairs are compared in order, so a join, a departure, a changed nickname or a new order each
  // rebuilds the row. Outside a room the list is empty, which clears the bears.
  if (players != shown_) standBears(players);

  const std::string text = room ? room->name + "\n" + std::to_string(players.size()) + " in the room" : "Not in a room";
  if (text != shownTitle_) {
    widgets::setText(title, text);
    shownTitle_ = text;
  }
}

// The row is centred on the room: the first player on the left.
void WaitingRoom::standBears(const std::vector<std::pair<int, std::string>>& players) {
  for (const Ref<GameObject>& bear : bears_)
    if (GameObject* b = bear.get()) world().destroy(*b);
  bears_.clear();
  // Recorded before the template check, so a missing template does not cause a new attempt every
  // frame.
  shown_ = players;
  GameObject* original = bearTemplate.get();
  if (!original) return;
  // Three players at a spacing of 2.5 give a first offset of -2.5, so the bears stand at -2.5, 0
  // and 2.5 along x.
  const float first = -spacing * static_cast<float>(players.size() - 1) * 0.5f;
  for (std::size_t i = 0; i < players.size(); ++i) {
    const Vec3 at = transform().position() + Vec3(first + spacing * static_cast<float>(i), 0.0f, 0.0f);
    GameObject& bear = world().instantiate(*original, at, transform().rotation());
    bear.setActive(true);
    if (GameObject* name = bear.find("PlayerName"))
      if (auto* label = name->getComponent<TextLabel3D>()) label->text = players[i].second;
    bears_.push_back(bear.ref());
  }
}

}  // namespace tb
