#pragma once
// The panels the shop opens from one template: the detail panel of an item or skin (price,
// title, description, icon, close/back/buy buttons) and the not-enough-coins panel. The
// template's layout is "Panel/UiPrice", "Panel/UiTitle", "Panel/UiDescription", "Panel/Image",
// "Panel/ButtonClose", "Panel/buyIcon", "Panel/backIcon", "Panel/backPrice", "Panel/CoinIcon".
#include <functional>
#include <string>

#include "platform/core/object_ref.h"

namespace tb {

class GameObject;
class World;

namespace shop_panels {

inline constexpr const char* kNoMoneyTitle = "Not Enough Coin";
inline constexpr const char* kNoMoneyText = "Collect More Coin by Running";

struct Detail {
  std::string price, title, description, icon;  // icon: a sprite path
};

// A copy of `panelTemplate` under "Canvas", shown at the origin; null without a template.
GameObject* open(World& world, const Ref<GameObject>& panelTemplate);
// Fills the detail children under `prefix` ("Panel/" on an opened panel, "" on a fixed one).
void fill(GameObject& panel, const Detail& d, const std::string& prefix = "Panel/");
void setLabel(GameObject* button, const std::string& text);
void onClick(GameObject* button, std::function<void()> action);
// Destroys a panel opened by `open`.
void close(GameObject* panel);

// The not-enough-coins panel; both its buttons close it.
GameObject* openNoMoney(World& world, const Ref<GameObject>& panelTemplate);

}  // namespace shop_panels
}  // namespace tb
