// The detail panel shown in place over the list: an item tried on at a tap shows its details
// there (the one opened over the screen is the shop's own, from shop_kit).
#include "platform/core/world.h"
#include "scenes/common/shop_kit.h"
#include "scenes/common/ui_kit.h"
#include "scenes/custom/custom_parts.h"
#include "scenes/custom/custom_tuning.h"

namespace tb::scenes::custom {

GameObject& buildFixedDetailPanel(GameObject& canvas) {
  GameObject& panel = ui::panel(canvas, {.name = "ItemDetail",
                                         .at = {0, kListY},
                                         .size = kListPanel,
                                         .anchor = {0.5f, 0},
                                         .colour = {0.98f, 0.97f, 0.94f, 1.0f}});
  ui::shopDetailChildren(panel, kListPanel);
  panel.setActive(false);
  return panel;
}

}  // namespace tb::scenes::custom
