/*
 * Draws each runner's progress along a bar from the texts of the player-list rows, and reorders
 * those rows by score. Once the battle has started, update spawns the icons a single time and from
 * then on sets their heights every frame. An icon finds its row through the number in "TextDist",
 * which it carries as its own name, so the link survives the reordering done by reRank.
 */
#include "battle/hud/battle_track.h"

#include <cstdlib>
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "run/touch_control.h"
#include "run/widgets.h"

namespace tb {

namespace {

// A row's number text ("TextDist", "ready") as a number; 0 when absent or not a number.
float numberIn(const GameObject& row, const char* child) {
  GameObject* element = row.find(child);
  if (!element) return 0.0f;
  const std::string text = widgets::textOf(element->ref());
  char* end = nullptr;
  const float value = std::strtof(text.c_str(), &end);
  // strtof leaves end at the start of the text when it finds no number. Trailing text is ignored,
  // so "12 m" reads as 12.
  return end == text.c_str() ? 0.0f : value;
}

std::vector<GameObject*> rowsOf(const GameObject* list) {
  std::vector<GameObject*> rows;
  if (!list) return rows;
  for (const auto& child : list->children())
    if (!child->isDestroyed()) rows.push_back(child.get());
  return rows;
}

}  // namespace

void BattleTrack::reflect(Reflector<BattleTrack>& r) {
  r.field("SpawnOnce", &BattleTrack::SpawnOnce)
      .field("runEverySecond", &BattleTrack::runEverySecond)
      .op("ResetTrack", &BattleTrack::ResetTrack);
}

void BattleTrack::clearIcons() {
  for (Ref<GameObject>& icon : ListTrackIcon)
    if (GameObject* o = icon.live()) world().destroy(*o);
  ListTrackIcon.clear();
}

void BattleTrack::ResetTrack() {
  clearIcons();
  SpawnOnce = false;
}

void BattleTrack::update() {
  const TouchControl* tc = plyr.live();
  if (!tc) return;
  if (tc->isBattleRestart) ResetTrack();
  if (!tc->isBattleStart()) return;
  // The countdown runs only during a battle. Each pass it starts waits another second inside
  // reRank before it touches the rows.
  runEverySecond -= time().deltaTime;
  if (runEverySecond <= 0.0f) {
    startRoutine(reRank());
    runEverySecond = 1.0f;
  }
  if (!SpawnOnce) spawnIcons();
  placeIcons(tc->finnishKM);
}

void BattleTrack::spawnIcons() {
  SpawnOnce = true;
  clearIcons();
  bool first = true;
  for (GameObject* row : rowsOf(playerListContent.get())) {
    // The row's picture and its icon share this colour, which is how a player tells whose icon is
    // whose.
    const Colour colour{random().value(), random().value(), random().value(), 1.0f};
    if (GameObject* image = row->find("Image"))
      if (auto* img = image->getComponent<Image>()) img->color = colour;
    // The first row in the list is taken to be the local player's.
    const GameObject* original = (first ? IconTrackYou : IconTrackOther).get();
    first = false;
    if (!original) continue;
    GameObject& icon = world().instantiate(*original, &gameObject());
    icon.setActive(true);
    icon.setName(std::to_string(static_cast<int>(numberIn(*row, "TextDist"))));
    if (auto* img = icon.getComponent<Image>()) img->color = colour;
    ListTrackIcon.push_back(icon.ref());
  }
}

void BattleTrack::placeIcons(float distance) {
  const std::vector<GameObject*> rows = rowsOf(playerListContent.get());
  for (Ref<GameObject>& ref : ListTrackIcon) {
    GameObject* icon = ref.live();
    if (!icon) continue;
    const int number = std::atoi(icon->name().c_str());
    float score = 0.0f;
    for (GameObject* row : rows)  // the last row with that number wins (bots may share one)
      if (static_cast<int>(numberIn(*row, "TextDist")) == number) score = numberIn(*row, "ready");
    // A score of 250 over a distance of 1000 gives 0.25, a height of about 138. Scores past the
    // finish stay at the top, and a distance of 0 keeps the icon at the bottom.
    const float share = distance > 0.0f ? clamp01(score / distance) : 0.0f;
    if (auto* rect = icon->getComponent<RectTransform>()) rect->anchoredPosition = Vec2(0.0f, kBarHeight * share);
  }
}

// One pass: a row scoring more than one above it moves up a place.
Routine BattleTrack::reRank() {
  co_await waitSeconds(1.0f);
  // Gathered after the wait, because row pointers taken before it could belong to objects
  // destroyed in the meantime.
  std::vector<GameObject*> rows = rowsOf(playerListContent.get());
  for (std::size_t i = 0; i < rows.size(); ++i)
    for (std::size_t j = i + 1; j < rows.size(); ++j)
      if (numberIn(*rows[i], "ready") < numberIn(*rows[j], "ready")) {
        // The row passes its direct neighbour, which need not be rows[i], so one pass may leave
        // the list partly sorted: 10, 20, 30 becomes 20, 30, 10, and the next pass gives 30, 20,
        // 10. The swap keeps the vector in step with the sibling order.
        rows[j]->setSiblingIndex(rows[j - 1]->siblingIndex());
        std::swap(rows[j], rows[j - 1]);
      }
}

}  // namespace tb
