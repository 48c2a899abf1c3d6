/*
 * Builds the coin counter as a small tree: the plate holds the icon and the count label, and the
 * count's object carries getPlayerCoin and is the parent of the FlyCoin label.
 */
#include "scenes/common/coin_plate.h"

#include "platform/core/game_object.h"
#include "profile/get_player_coin.h"
#include "scenes/common/ui_kit.h"

namespace tb::scenes::ui {

GameObject& coinPlate(GameObject& canvas, float fromTop) {
  const Vec2 size{250.0f, 84.0f};
  // Anchored to the canvas's top-right corner, so x is -125 - 20 = -145. fromTop is used unchanged
  // as y, which grows upwards, so a plate below the top edge needs a negative value.
  GameObject& plate = panel(canvas, {.name = "CoinPlate",
                                     .at = {-size.x * 0.5f - 20.0f, fromTop},
                                     .size = size,
                                     .anchor = {1, 1},
                                     .colour = {1, 1, 1, 0.88f}});
  image(plate,
        {.name = "CoinIcon", .at = {44, -42}, .size = {60, 60}, .sprite = "coin", .colour = {1.0f, 0.8f, 0.2f, 1}});
  GameObject& count = label(plate, {.name = "Coins",
                                    .at = {150, -42},
                                    .size = {150, 56},
                                    .fontSize = 40,
                                    .alignment = TextAnchor::MiddleRight,
                                    .colour = kDark});
  count.addComponent<getPlayerCoin>();
  label(count, {.name = "FlyCoin",
                .at = {75, -80},
                .size = {150, 40},
                .fontSize = 28,
                .alignment = TextAnchor::MiddleRight,
                .colour = {0.95f, 0.55f, 0.1f, 1}});
  return plate;
}

}  // namespace tb::scenes::ui
