#pragma once
// A world with physics and small helpers shared by the physics tests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/world.h"
#include "platform/physics/physics.h"

namespace tb::test {

// Writes "<label>.enter:<other>" and "<label>.exit:<other>" for every trigger event it receives.
class TriggerLog : public Behaviour<TriggerLog> {
 public:
  static constexpr std::string_view kTypeName = "TriggerLog";
  TriggerLog(std::vector<std::string>* out = nullptr, std::string label = "t") : label(std::move(label)), out(out) {}
  std::string label;
  std::vector<std::string>* out;
  void onTriggerEnter(Collider& other) override { note("enter", other); }
  void onTriggerExit(Collider& other) override { note("exit", other); }

 private:
  void note(const char* what, Collider& other) {
    if (out) out->push_back(label + "." + what + ":" + other.gameObject().name());
  }
};

// A box collider object at `position`.
inline GameObject& boxObject(World& world, const std::string& name, const Vec3& position, const Vec3& size = Vec3(1.0f),
                             bool trigger = false) {
  GameObject& o = world.createObject(name);
  o.transform().setPosition(position);
  auto& c = o.addComponent<BoxCollider>();
  c.setSize(size);
  c.setTrigger(trigger);
  return o;
}

class PhysicsTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  GameObject& box(const std::string& name, const Vec3& position, const Vec3& size = Vec3(1.0f), bool trigger = false) {
    return boxObject(world, name, position, size, trigger);
  }
  Rigidbody& body(GameObject& o) { return o.addComponent<Rigidbody>(); }

  void frames(int n) {
    for (int i = 0; i < n; ++i) world.step(kFrame);
  }
  // One frame that runs exactly one fixed step.
  void fixedStep() { world.step(world.time().fixedDeltaTime); }

  std::vector<std::string> log;  // outlives the world, whose teardown still runs callbacks
  World world;
  PhysicsSystem& physics = world.addSystem<PhysicsSystem>();
};

}  // namespace tb::test
