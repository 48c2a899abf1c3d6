/*
 * Builds shop panels by copying a template under the canvas and editing the copy through child
 * paths. `open` makes the copy, `fill` writes its texts and icon, `onClick` attaches actions and
 * `close` destroys it. `openNoMoney` runs that whole chain for the not-enough-coins case, so its
 * caller has nothing left to wire up.
 */
#include "shop/shop_panels.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/core/world.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "run/widgets.h"

namespace tb::shop_panels {

GameObject* open(World& world, const Ref<GameObject>& panelTemplate) {
  const GameObject* tmpl = panelTemplate.get();
  if (!tmpl) return nullptr;
  GameObject& panel = world.instantiate(*tmpl, world.find("Canvas"));
  const Ref<GameObject> ref(&panel);
  widgets::place(ref, {0.0f, 0.0f}, {0.0f, 0.0f});
  widgets::show(ref, true);
  return &panel;
}

void fill(GameObject& panel, const Detail& d, const std::string& prefix) {
  widgets::setText(panel.find(prefix + "UiPrice"), d.price);
  widgets::setText(panel.find(prefix + "UiTitle"), d.title);
  widgets::setText(panel.find(prefix + "UiDescription"), d.description);
  GameObject* icon = panel.find(prefix + "Image");
  Image* image = icon ? icon->getComponent<Image>() : nullptr;
  const Resources* resources = panel.world().system<Resources>();
  // Without an image, a resource system or a sprite at that path, the icon keeps the look it
  // already had.
  if (image && resources)
    if (const SpriteAsset* sprite = resources->sprite(d.icon)) {
      image->sprite = sprite->sprite;
      // The tint travels with the sprite, so refilling a panel does not leave the previous item's
      // colour on the new icon.
      image->color = sprite->colour;
    }
}

void setLabel(GameObject* button, const std::string& text) { widgets::setText(button, text); }

void onClick(GameObject* button, std::function<void()> action) {
  if (Button* b = button ? button->getComponent<Button>() : nullptr) b->onClick.addListener(std::move(action));
}

// Null and already destroyed panels are ignored, so a second close request does no harm.
void close(GameObject* panel) {
  if (panel && !panel->isDestroyed()) panel->world().destroy(*panel);
}

GameObject* openNoMoney(World& world, const Ref<GameObject>& panelTemplate) {
  GameObject* panel = open(world, panelTemplate);
  if (!panel) return nullptr;
  fill(*panel, {"", kNoMoneyTitle, kNoMoneyText, ""});
  for (const char* hidden : {"Panel/backPrice", "Panel/CoinIcon", "Panel/backIcon"})
    widgets::show(panel->find(hidden), false);
  GameObject* buy = panel->find("Panel/buyIcon");
  setLabel(buy, "CLOSE");
  // The click actions outlive this call, so they hold a reference by value and look the panel up
  // when clicked.
  const Ref<GameObject> self(panel);
  onClick(buy, [self] { close(self.get()); });
  onClick(panel->find("Panel/ButtonClose"), [self] { close(self.get()); });
  log("no money man");
  return panel;
}

}  // namespace tb::shop_panels
