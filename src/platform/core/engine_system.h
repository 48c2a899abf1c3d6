#pragma once
// A subsystem the world drives at fixed points of the frame (physics, the interface's event
// system). Components reach one through World::system<T>().

namespace tb {

class World;
struct SceneInfo;

class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  // After input is applied, before the fixed steps (the interface dispatches pointer events).
  virtual void frameStart(World&) {}
  // After every component's fixedUpdate of one fixed step (physics steps, triggers fire).
  virtual void fixedStep(World&, float) {}
  // After late update, before rendering.
  virtual void lateFrame(World&) {}
  // A scene change, before the old scene's objects go (they are all still there).
  virtual void sceneEnding(World&) {}
  // A scene change, after the old scene went and the generator took the new scene's seed,
  // before the new scene is built.
  virtual void sceneStarting(World&, const SceneInfo&) {}
  // The world is shutting down, before its objects go.
  virtual void worldEnding(World&) {}
};

}  // namespace tb
