/*
 * Keeps requested hints in one ordered list, where an entry with no panel is waiting and one with
 * a live panel is on screen. Requests and lookups prune stale entries first, so the board needs no
 * separate notice that a panel was closed. The line only advances through next(), which a new
 * request also calls.
 */
#include "run/hint_board.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/ui/image.h"
#include "run/in_game_tutorial.h"
#include "run/widgets.h"

namespace tb {

namespace {

constexpr float kBlockSeconds = 1.5f;

}  // namespace

HintBoard& HintBoard::of(World& world) { return world.local<HintBoard>(); }

void HintBoard::prune() {
  // A closed panel leaves the board; a waiting hint leaves with the scene of its template.
  std::erase_if(line_, [](const Entry& e) { return e.panel ? !e.panel.live() : !e.request.panelTemplate.live(); });
}

bool HintBoard::anyOpen() const {
  return std::any_of(line_.begin(), line_.end(), [](const Entry& e) { return e.panel.live(); });
}

bool HintBoard::holds(int index) {
  prune();
  return std::any_of(line_.begin(), line_.end(), [index](const Entry& e) { return e.request.index == index; });
}

GameObject* HintBoard::panelOf(int index) {
  prune();
  for (const Entry& e : line_)
    if (e.request.index == index && e.panel) return e.panel.get();
  return nullptr;
}

// True means the hint was accepted, not that it shows: with another panel open, or no Canvas
// found, it stays in line for a later next().
bool HintBoard::request(World& world, Request request) {
  if (holds(request.index) || !request.panelTemplate.live()) return false;
  line_.push_back({std::move(request), {}});
  next(world);
  return true;
}

void HintBoard::next(World& world) {
  prune();
  if (anyOpen()) return;
  for (Entry& e : line_) {
    open(world, e);
    // open() leaves the panel unset when it cannot build one, and then the following entry gets
    // its chance.
    if (e.panel) return;
  }
}

void HintBoard::open(World& world, Entry& entry) {
  GameObject* canvas = world.find("Canvas");
  const GameObject* source = entry.request.panelTemplate.get();
  if (!canvas || !source) return;
  if (GameObject* block = entry.request.touchBlock.get())
    world.destroy(world.instantiate(*block, canvas), kBlockSeconds);
  GameObject& panel = world.instantiate(*source, canvas);
  // The copy needs its own index, because closing it sets the seen flag for that number.
  if (auto* hint = panel.getComponent<inGameTutorial>()) hint->index = entry.request.index;
  widgets::setText(panel.find("Image/Text"), entry.request.text);
  if (GameObject* iconObject = panel.find("Image/Image"))
    if (Image* image = iconObject->getComponent<Image>()) image->sprite = entry.request.icon;
  panel.setActive(true);
  // From here on the entry counts as open and holds back the others.
  entry.panel = panel.ref();
}

}  // namespace tb
