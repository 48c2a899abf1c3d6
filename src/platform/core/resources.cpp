/*
 * Keeps objects and sprites in lists keyed by normalised path and finds them by linear search, so
 * the order of registration is kept. An object entry holds a builder and a Ref to what it last
 * built; load() and loadAll() both go through materialise(), which builds only when that Ref has
 * no usable target. Sprites are plain data and are handed out in place.
 */
#include "platform/core/resources.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/world.h"

namespace tb {

// Lowers ASCII letters only and drops trailing slashes: "Equipment/Icon/" becomes
// "equipment/icon".
std::string Resources::normalised(std::string_view path) {
  std::string out;
  out.reserve(path.size());
  for (char c : path) out += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  while (!out.empty() && out.back() == '/') out.pop_back();
  return out;
}

void Resources::addObject(std::string path, Builder build) {
  const std::string key = normalised(path);
  auto it = std::find_if(objects_.begin(), objects_.end(), [&](const ObjectEntry& e) { return e.key == key; });
  if (it != objects_.end()) {
    it->build = std::move(build);
    // The old object is forgotten here, not destroyed; the next load uses the new builder.
    it->built = nullptr;
    return;
  }
  objects_.push_back({key, std::move(build), nullptr});
}

void Resources::addSprite(std::string path, SpriteAsset sprite) {
  const std::string key = normalised(path);
  auto it = std::find_if(sprites_.begin(), sprites_.end(), [&](const SpriteEntry& e) { return e.key == key; });
  if (it != sprites_.end())
    it->sprite = std::move(sprite);
  else
    sprites_.push_back({key, std::move(sprite)});
}

GameObject* Resources::materialise(World& world, ObjectEntry& entry) {
  // An object marked for destruction still answers get(), so isDestroyed() is asked too.
  if (GameObject* built = entry.built.get(); built && !built->isDestroyed()) return built;
  entry.built = entry.build(world).ref();
  return entry.built.get();
}

GameObject* Resources::load(World& world, std::string_view path) {
  const std::string key = normalised(path);
  for (ObjectEntry& e : objects_)
    if (e.key == key) return materialise(world, e);
  return nullptr;
}

std::vector<GameObject*> Resources::loadAll(World& world, std::string_view folder) {
  // The slash keeps "equipment" from matching "equipmentold/hat".
  const std::string prefix = normalised(folder) + "/";
  std::vector<GameObject*> out;
  for (ObjectEntry& e : objects_) {
    if (e.key.size() <= prefix.size() || e.key.compare(0, prefix.size(), prefix) != 0) continue;
    if (e.key.find('/', prefix.size()) != std::string::npos) continue;  // in a subfolder
    if (GameObject* o = materialise(world, e)) out.push_back(o);
  }
  return out;
}

// The pointer can go stale when a later addSprite() grows the list.
const SpriteAsset* Resources::sprite(std::string_view path) const {
  const std::string key = normalised(path);
  for (const SpriteEntry& e : sprites_)
    if (e.key == key) return &e.sprite;
  return nullptr;
}

}  // namespace tb
