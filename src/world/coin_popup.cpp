/*
 * Shows a text in a child label and counts its time down each frame, hiding the label when the
 * time runs out. Another show replaces the text and restarts the full time.
 */
#include "world/coin_popup.h"

#include "platform/core/game_object.h"
#include "run/widgets.h"
#include "world/world_support.h"

namespace tb {

void CoinPopup::show(const std::string& text) {
  GameObject* label = gameObject().find("Text");
  world_support::setLabel(label, text);
  widgets::show(label, true);
  remaining = showTime;
}

void CoinPopup::start() {
  // show may already have run before start; a positive remaining time then keeps its text visible.
  if (remaining <= 0.0f) widgets::show(gameObject().find("Text"), false);
}

void CoinPopup::update() {
  if (remaining <= 0.0f) return;
  remaining -= time().deltaTime;
  if (remaining <= 0.0f) widgets::show(gameObject().find("Text"), false);
}

}  // namespace tb
