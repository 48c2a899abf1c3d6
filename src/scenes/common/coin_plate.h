#pragma once
// The coin counter the menus show in their top-right corner: a plate with the coin icon, the
// count (getPlayerCoin) and the "FlyCoin" label that shows what changed.
namespace tb {
class GameObject;
}

namespace tb::scenes::ui {

// "CoinPlate" on `canvas`, its right edge 20 units from the canvas's, centred `fromTop` down.
GameObject& coinPlate(GameObject& canvas, float fromTop);

}  // namespace tb::scenes::ui
