// The daily bonus card of the run scene. It sits over the upper part of the screen, so the
// start-point buttons and the tap areas below it stay in reach while it is open.
#include "platform/core/world.h"
#include "rewards/daily_bonus.h"
#include "run/touch_control.h"
#include "scenes/common/ui_kit.h"
#include "scenes/rewards/reward_parts.h"

namespace tb::scenes::rewards {

GameObject& buildDailyBonus(World& world, GameObject& canvas, TouchControl& control) {
  (void)world;
  GameObject& card = ui::panel(canvas, {.name = "DailyBonus", .at = {360.0f, -330.0f}, .size = {620.0f, 420.0f}});
  ui::label(card, {.name = "UiTitle", .text = "", .at = {310.0f, -60.0f}, .size = {560.0f, 70.0f}, .fontSize = 44});
  ui::image(card, {.name = "CoinIcon", .at = {230.0f, -160.0f}, .size = {90.0f, 90.0f}, .sprite = "coin"});
  ui::label(card, {.name = "CoinShop", .text = "", .at = {360.0f, -160.0f}, .size = {200.0f, 80.0f}, .fontSize = 52});
  ui::button(card, {.name = "ButtonReserve",
                    .caption = "",
                    .at = {310.0f, -270.0f},
                    .size = {560.0f, 90.0f},
                    .onClick = {},
                    .fontSize = 28});
  // The reserve button's caption is set with the offer.
  ui::label(*card.find("ButtonReserve"), {.name = "Text",
                                          .text = "",
                                          .at = {280.0f, -45.0f},
                                          .size = {540.0f, 80.0f},
                                          .fontSize = 28,
                                          .colour = ui::kDark});
  ui::button(card, {.name = "ButtonClose",
                    .caption = "TAKE TODAY'S BONUS",
                    .at = {310.0f, -370.0f},
                    .size = {400.0f, 70.0f},
                    .onClick = {},
                    .colour = ui::kWhite,
                    .fontSize = 26});
  auto& bonus = card.addComponent<dailyBonus>();
  bonus.plyr = Ref<TouchControl>(&control);
  bonus.EffectSound = control.playBtn;
  return card;
}

}  // namespace tb::scenes::rewards
