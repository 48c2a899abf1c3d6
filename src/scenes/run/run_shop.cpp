// The shop of the run screen: the consumables a run uses (tape, vitamin, potion) on cards with
// how many the player holds, bought in the shop's detail panel, and the coins to spend.
#include "platform/core/world.h"
#include "platform/ui/image.h"
#include "run/run_controller.h"
#include "scenes/common/coin_plate.h"
#include "scenes/common/shop_kit.h"
#include "scenes/common/ui_kit.h"
#include "scenes/run/run_parts.h"

namespace tb::scenes::run {

namespace {
const Vec2 kListPanel{680.0f, 300.0f};
const Vec2 kCell{210.0f, 182.0f};
}  // namespace

void buildShop(World& world, GameObject& canvas, RunController& c) {
  GameObject& shop = ui::stretched(canvas, {.name = "ShopCanvas"});
  auto& background = shop.addComponent<Image>();
  background.color = {0.08f, 0.1f, 0.16f, 0.96f};
  background.raycastTarget = true;  // the run under it takes no taps while shopping

  ui::label(shop,
            {.name = "Title", .text = "SHOP", .at = {0, -300}, .size = {400, 80}, .anchor = {0.5f, 1}, .fontSize = 64});
  ui::label(shop, {.name = "Subtitle",
                   .text = "Take them on your next run",
                   .at = {0, -370},
                   .size = {600, 44},
                   .anchor = {0.5f, 1},
                   .fontSize = 30,
                   .colour = {0.8f, 0.84f, 0.92f, 1}});
  GameObject& coins = ui::coinPlate(shop, -72.0f);
  c.cointextShop = coins.find("Coins")->ref();

  // Consumables open their detail panel: they are bought, never tried on.
  GameObject& list = ui::panel(shop, {.name = "ShopPanel",
                                      .at = {0, -600},
                                      .size = kListPanel,
                                      .anchor = {0.5f, 1},
                                      .colour = {0.13f, 0.16f, 0.24f, 0.92f}});
  ui::shopList(world, list,
               {.at = {kListPanel.x * 0.5f, -30 - kCell.y},
                .cell = kCell,
                .dotsY = -kListPanel.y + 24,
                .listedFirst = TypeItem::Consumable,
                .detailPanel = ui::shopDetailPanelTemplate(world)});

  ui::button(shop, {.name = "CloseShopButton",
                    .caption = "CLOSE",
                    .at = {0, -1000.0f},
                    .size = {260.0f, 90.0f},
                    .anchor = {0.5f, 1},
                    .onClick = callOnControl(c, &RunController::CloseShop)});
  c.ShopCanvas = ui::hidden(shop);
}

}  // namespace tb::scenes::run
