#pragma once
// A subsystem the world drives at fixed points of the frame (physics, the interface's event
// system). Components reach one through World::system<T>().

namespace tb {

class World;

class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  // After input is applied, before the fixed steps (the interface dispatches pointer events).
  virtual void frameStart(World&) {}
  // After every component's fixedUpdate of one fixed step (physics steps, triggers fire).
  virtual void fixedStep(World&, float) {}
  // After late update, before rendering.
  virtual void lateFrame(World&) {}
};

}  // namespace tb
