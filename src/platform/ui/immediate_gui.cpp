/*
 * Turns the frame's touches into finished taps in top-left coordinates, then lets the active
 * drawers rebuild the item list. lateFrame fills the releases before it calls onGui, because
 * button() answers at once from them.
 */
#include "platform/ui/immediate_gui.h"

#include <algorithm>

#include "platform/core/world.h"

namespace tb {

int ImmediateGui::screenWidth() const { return world_.input().screenWidth(); }
int ImmediateGui::screenHeight() const { return world_.input().screenHeight(); }

// Flips y: on a screen 1000 pixels high, a touch at y 900 becomes 100.
Vec2 ImmediateGui::toGui(Vec2 screen) const { return {screen.x, static_cast<float>(screenHeight()) - screen.y}; }

void ImmediateGui::lateFrame(World& world) {
  releases_.clear();
  const auto& touches = world.input().touches();
  // Forgets presses whose finger is no longer reported, so a touch that vanished without an end
  // leaves no entry behind.
  std::erase_if(downAt_, [&](const auto& held) {
    return std::none_of(touches.begin(), touches.end(), [&](const Touch& t) { return t.fingerId == held.first; });
  });
  for (const Touch& t : touches) {
    if (t.phase == TouchPhase::Began) downAt_[t.fingerId] = toGui(t.position);
    if (t.phase == TouchPhase::Ended) {
      if (auto it = downAt_.find(t.fingerId); it != downAt_.end()) {
        releases_.push_back(Release{it->second, toGui(t.position)});
        downAt_.erase(it);
      }
    }
    if (t.phase == TouchPhase::Canceled) downAt_.erase(t.fingerId);
  }

  items_.clear();
  // Collected first: a drawer may create or destroy objects while it draws.
  std::vector<std::pair<Ref<Component>, GuiDrawer*>> drawers;
  for (GuiDrawer* d : world.enabledComponents<GuiDrawer>())
    drawers.emplace_back(Ref<Component>(dynamic_cast<Component*>(d)), d);
  // The Ref is resolved again before each call, so a drawer destroyed or disabled by an earlier
  // one in this pass is skipped and its raw pointer is not used.
  for (const auto& [ref, drawer] : drawers)
    if (Component* c = ref.get(); c && c->isActiveAndEnabled()) drawer->onGui(*this);
}

void ImmediateGui::label(const Rect& rect, std::string_view text) {
  items_.push_back(GuiItem{GuiItem::Kind::Label, rect, std::string(text), fontSize});
}

bool ImmediateGui::button(const Rect& rect, std::string_view text) {
  items_.push_back(GuiItem{GuiItem::Kind::Button, rect, std::string(text), fontSize});
  // A release is not used up by a match, so two overlapping buttons drawn in one pass can both
  // return true for the same tap.
  for (const Release& r : releases_)
    if (rect.contains(r.down) && rect.contains(r.up)) return true;
  return false;
}

void ImmediateGui::image(const Rect& rect, std::string_view sprite) {
  items_.push_back(GuiItem{GuiItem::Kind::Image, rect, std::string(sprite), fontSize});
}

}  // namespace tb
