#pragma once
// The game's resource folders: objects and sprites the scene data registers by path
// ("Equipment/TopHat", "Equipment/icon/TopHat") and the game loads by path when it needs them.
// Paths compare without regard to ASCII case, as resource paths do on the platforms the game
// ships on. An object is built as a template of the active scene on first use and built again
// after a scene change has taken it away.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine_system.h"
#include "platform/core/math.h"
#include "platform/core/object_ref.h"

namespace tb {

class GameObject;
class World;

// A picture of the interface: the sprite (shape) the renderer draws and its tint.
struct SpriteAsset {
  std::string sprite;
  Vec4 colour{1.0f, 1.0f, 1.0f, 1.0f};  // RGBA, 0..1
};

class Resources : public EngineSystem {
 public:
  // Makes the object: a template (World::createTemplate) named as the last part of its path.
  using Builder = std::function<GameObject&(World&)>;

  // A taken path is replaced.
  void addObject(std::string path, Builder build);
  void addSprite(std::string path, SpriteAsset sprite);

  // The object at `path`, or null when there is none.
  GameObject* load(World& world, std::string_view path);
  // Every object directly in `folder` (not in its subfolders), in the order they were added.
  std::vector<GameObject*> loadAll(World& world, std::string_view folder);
  const SpriteAsset* sprite(std::string_view path) const;

  static std::string normalised(std::string_view path);

 private:
  struct ObjectEntry {
    std::string key;  // normalised path
    Builder build;
    Ref<GameObject> built;
  };
  struct SpriteEntry {
    std::string key;
    SpriteAsset sprite;
  };
  GameObject* materialise(World& world, ObjectEntry& entry);

  std::vector<ObjectEntry> objects_;
  std::vector<SpriteEntry> sprites_;
};

}  // namespace tb
