#pragma once
// The link between a physics component and the system that simulates it. It is engine state:
// a copy of the component starts unlinked and gets its own link when it is enabled.

namespace tb {

class PhysicsSystem;

struct PhysicsHandle {
  PhysicsSystem* system = nullptr;
  int slot = -1;

  PhysicsHandle() = default;
  PhysicsHandle(const PhysicsHandle&) {}
  PhysicsHandle& operator=(const PhysicsHandle&) { return *this; }
  bool linked() const { return system != nullptr; }
  void reset() {
    system = nullptr;
    slot = -1;
  }
};

}  // namespace tb
