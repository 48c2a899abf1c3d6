#pragma once
// Scenes: the scene data registers each scene by build index and name with a function that
// builds its objects and templates; the world loads one at a time.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tb {

class World;
class GameObject;

using SceneBuilder = std::function<void(World&)>;

struct SceneInfo {
  int buildIndex = -1;
  std::string name;
  SceneBuilder build;
};

class SceneRegistry {
 public:
  void add(int buildIndex, std::string name, SceneBuilder build);
  const SceneInfo* byIndex(int buildIndex) const;
  const SceneInfo* byName(const std::string& name) const;
  const std::vector<SceneInfo>& all() const { return scenes_; }

 private:
  std::vector<SceneInfo> scenes_;
};

// Root objects of one loaded scene, or of a template store.
struct SceneSlot {
  std::string name;
  int buildIndex = -1;
  bool holdsTemplates = false;
  std::vector<std::shared_ptr<GameObject>> roots;
};

// A background scene load: progress reaches 0.9 once the scene is ready, and 1 with isDone once
// it has been switched to (which waits for allowSceneActivation).
struct AsyncOperation {
  float progress = 0.0f;
  bool isDone = false;
  bool allowSceneActivation = true;
};

}  // namespace tb
