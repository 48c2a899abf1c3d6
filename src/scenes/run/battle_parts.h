#pragma once
// The battle's pieces of the run scene: the networked templates (avatar, bot, pick-ups, bomb,
// trap), the item button, the energy bar and the track bar, and the networked-object, bot and
// item components on "_NetworkManager".

namespace tb {
class TouchControl;
class World;
}  // namespace tb

namespace tb::scenes::run {

void buildBattleParts(World& world, TouchControl& control);

}  // namespace tb::scenes::run
