#pragma once
// The battle lobby of the run scene: the room controller on "_NetworkManager" with its lobby
// (room list and row template, create panel with its sliders and private switch, join by code,
// the no-coin dialog), the player list with its rows, the banners and problem panels, the lane
// markers, the spawn point, the finish effects, the spawn effect and the tombstone.

#include "platform/core/object_ref.h"

namespace tb {
class GameObject;
class TouchControl;
class World;
}  // namespace tb

namespace tb::scenes::run {

// Adds the room controller and its interface; `manager` is "_NetworkManager".
void buildBattleLobby(World& world, GameObject& manager, TouchControl& control, const Ref<GameObject>& avatar);
// Once the world is built: the track generator the room restarts; the lobby and the room's
// notices raised over the rest of the screen.
void wireBattleLobby(World& world);
// Binds the battle screens' buttons that act on the room (ready, cancel, the room settings,
// giving up, the rematch) to the room controller, where the screens are built.
void bindBattleHud(World& world, TouchControl& control);

}  // namespace tb::scenes::run
