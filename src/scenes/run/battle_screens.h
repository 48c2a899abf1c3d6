#pragma once
// The run controller's battle screens in the run scene: the battle panel (waiting, ready with
// the bet, the countdown, the prize and the room settings), the die panel (knocked down, and
// the results with their buttons), the revive bar and the race's finish label (on the
// track bar, which is built first).

namespace tb {
class GameObject;
class TouchControl;
}  // namespace tb

namespace tb::scenes::run {

void buildBattleScreens(GameObject& canvas, TouchControl& control);
// Puts the battle screens over whatever the scene added to the canvas after them (the world's
// records and milestone messages): the die panel dims all of it.
void raiseBattleScreens(TouchControl& control);

}  // namespace tb::scenes::run
