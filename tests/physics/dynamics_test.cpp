/*
 * Steps small worlds forward and compares positions and velocities with values worked out by hand.
 * Tests build boxes, add bodies, then call fixedStep() where the number of steps matters or
 * frames() for elapsed time. The table tests share one world among their cases, so each case
 * destroys its object before the next begins.
 */
#include "physics/physics_fixture.h"

namespace tb::test {
namespace {

using Dynamics = PhysicsTest;

TEST_F(Dynamics, BodyFallsUnderGravityAndComesToRestOnAStaticBox) {
  box("Ground", Vec3(0, 0, 0), Vec3(10, 1, 10));  // top at y = 0.5
  GameObject& crate = box("Crate", Vec3(0, 5, 0));
  body(crate);

  for (int i = 0; i < 25; ++i) fixedStep();  // 0.5 s of free fall
  // Free fall gives 5 - 1.226 = 3.774. Summing 25 steps with velocity updated before position
  // drops about 1.275 instead, a gap the tolerance covers.
  EXPECT_NEAR(crate.transform().position().y, 5.0f - 0.5f * 9.81f * 0.25f, 0.1f);
  EXPECT_NEAR(crate.getComponent<Rigidbody>()->velocity().y, -9.81f * 0.5f, 0.1f);

  // Three seconds leave time to land and settle. The ground's top at 0.5 plus half the crate's
  // height, 0.5, gives 1.0.
  frames(180);
  EXPECT_NEAR(crate.transform().position().y, 1.0f, 0.05f) << "rests on the ground's top face";
  EXPECT_NEAR(glm::length(crate.getComponent<Rigidbody>()->velocity()), 0.0f, 0.05f);
  EXPECT_NEAR(crate.transform().position().x, 0.0f, 1e-3f);
}

TEST_F(Dynamics, GravityIsSettableAndEachBodyMayIgnoreIt) {
  EXPECT_EQ(physics.gravity(), Vec3(0, -9.81f, 0));
  GameObject& floating = box("Floating", Vec3(0, 5, 0));
  body(floating).useGravity = false;
  GameObject& sideways = box("Sideways", Vec3(10, 5, 0));
  body(sideways);
  // Both bodies already exist, so the change has to reach them too. It replaces the whole vector:
  // sideways loses its pull along y and ends near x = 11 after one second.
  physics.setGravity(Vec3(2, 0, 0));

  frames(60);
  EXPECT_EQ(floating.transform().position(), Vec3(0, 5, 0));
  EXPECT_NEAR(sideways.transform().position().y, 5.0f, 1e-4f);
  EXPECT_NEAR(sideways.transform().position().x, 10.0f + 0.5f * 2.0f * 1.0f, 0.1f);
}

TEST_F(Dynamics, BodyWithoutColliderMovesButTouchesNothing) {
  box("Ground", Vec3(0, 0, 0), Vec3(10, 1, 10));
  GameObject& rig = world.createObject("Rig");
  rig.transform().setPosition(Vec3(0, 2, 0));
  body(rig);
  // One second of fall covers about 4.9 m, from y = 2 to about -2.9.
  frames(60);
  EXPECT_LT(rig.transform().position().y, -2.0f) << "fell through the ground";
}

// One row of the constraint table. A free axis moves by its velocity times one second, so
// expectedPosition is that velocity with frozen axes zeroed, relative to the start.
struct ConstraintCase {
  const char* name;
  int constraints;
  Vec3 velocity;
  Vec3 angularVelocity;
  Vec3 expectedPosition;  // after one second without gravity
  bool rotates;
};

TEST_F(Dynamics, FrozenAxesDoNotMove) {
  using C = RigidbodyConstraints;
  const ConstraintCase cases[] = {
      {"none", C::None, Vec3(1, 2, 3), Vec3(0), Vec3(1, 2, 3), false},
      {"freeze x", C::FreezePositionX, Vec3(1, 2, 3), Vec3(0), Vec3(0, 2, 3), false},
      {"freeze y and z", C::FreezePositionY | C::FreezePositionZ, Vec3(1, 2, 3), Vec3(0), Vec3(1, 0, 0), false},
      {"freeze position", C::FreezePosition, Vec3(1, 2, 3), Vec3(0), Vec3(0), false},
      {"spins freely", C::None, Vec3(0), Vec3(0, 2, 0), Vec3(0), true},
      {"freeze rotation", C::FreezeRotation, Vec3(0), Vec3(1, 2, 3), Vec3(0), false},
      {"freeze rotation y only", C::FreezeRotationY, Vec3(0), Vec3(0, 2, 0), Vec3(0), false},
  };
  int i = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Vec3 start(static_cast<float>(i++) * 10.0f, 0, 0);
    GameObject& o = box(c.name, start);
    Rigidbody& rb = body(o);
    rb.useGravity = false;
    // Keeps the spin undamped: 2 rad/s for one second turns the box about 2 rad, well past 0.5.
    rb.angularDrag = 0.0f;
    rb.constraints = c.constraints;
    rb.setVelocity(c.velocity);
    rb.setAngularVelocity(c.angularVelocity);
    for (int s = 0; s < 50; ++s) fixedStep();
    const Vec3 moved = o.transform().position() - start;
    EXPECT_NEAR(moved.x, c.expectedPosition.x, 1e-3f);
    EXPECT_NEAR(moved.y, c.expectedPosition.y, 1e-3f);
    EXPECT_NEAR(moved.z, c.expectedPosition.z, 1e-3f);
    const float turned = glm::angle(o.transform().rotation());
    if (c.rotates)
      EXPECT_GT(turned, 0.5f);
    else
      EXPECT_NEAR(turned, 0.0f, 1e-4f);
    world.destroy(o);
  }
}

// Force divides by mass and multiplies by time, giving 0.1. Acceleration leaves out the mass for
// 0.2, Impulse leaves out the time for 5, and VelocityChange leaves out both for 10.
struct ForceCase {
  ForceMode mode;
  float expectedSpeed;  // after one fixed step of 0.02 s, mass 2, force 10
};

TEST_F(Dynamics, ForceModesChangeVelocityAsTheirUnitsSay) {
  const ForceCase cases[] = {
      {ForceMode::Force, 10.0f / 2.0f * 0.02f},
      {ForceMode::Acceleration, 10.0f * 0.02f},
      {ForceMode::Impulse, 10.0f / 2.0f},
      {ForceMode::VelocityChange, 10.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    GameObject& o = box("Pushed", Vec3(0, 0, 0));
    Rigidbody& rb = body(o);
    rb.mass = 2.0f;
    rb.useGravity = false;
    rb.addForce(Vec3(0, 0, 10), c.mode);
    fixedStep();
    EXPECT_NEAR(rb.velocity().z, c.expectedSpeed, 1e-4f);
    fixedStep();
    EXPECT_NEAR(rb.velocity().z, c.expectedSpeed, 1e-4f) << "a force lasts one step";
    world.destroy(o);
  }
}

TEST_F(Dynamics, KinematicBodyFollowsItsTransformAndIgnoresForces) {
  GameObject& bear = box("Bear", Vec3(0, 1.25f, 0));
  Rigidbody& rb = body(bear);
  rb.isKinematic = true;
  rb.addForce(Vec3(0, 100, 0), ForceMode::VelocityChange);
  frames(10);
  EXPECT_EQ(bear.transform().position(), Vec3(0, 1.25f, 0)) << "no gravity, no force";

  GameObject& crate = box("Crate", Vec3(0, 5, 0));
  body(crate).useGravity = false;
  // With boxes 1 deep, the bear's face at z = -0.4 reaches 0.1 past the crate's face at -0.5. Only
  // the crate may give way.
  bear.transform().setPosition(Vec3(0, 5, -0.9f));  // the kinematic box moves into the crate
  frames(10);
  EXPECT_EQ(bear.transform().position(), Vec3(0, 5, -0.9f));
  EXPECT_GT(crate.transform().position().z, 0.05f) << "pushed out of the kinematic box";

  rb.movePosition(Vec3(3, 3, 3));
  EXPECT_EQ(bear.transform().position(), Vec3(0, 5, -0.9f)) << "waits for the fixed step";
  fixedStep();
  EXPECT_EQ(bear.transform().position(), Vec3(3, 3, 3));
}

TEST_F(Dynamics, MovingADynamicBodysTransformTeleportsItAndKeepsItsVelocity) {
  GameObject& crate = box("Crate", Vec3(0, 0, 0));
  Rigidbody& rb = body(crate);
  rb.useGravity = false;
  rb.setVelocity(Vec3(1, 0, 0));
  fixedStep();
  // This also resets x to 0, so the 0.02 expected below is the second step's travel alone; keeping
  // the first step's would give 0.04.
  crate.transform().setPosition(Vec3(0, 50, 0));
  fixedStep();
  EXPECT_NEAR(crate.transform().position().y, 50.0f, 1e-4f);
  EXPECT_NEAR(crate.transform().position().x, 0.02f, 1e-4f);
  EXPECT_NEAR(rb.velocity().x, 1.0f, 1e-4f);
}

TEST_F(Dynamics, DragSlowsABody) {
  GameObject& o = box("Dragged", Vec3(0));
  Rigidbody& rb = body(o);
  rb.useGravity = false;
  rb.drag = 1.0f;
  rb.setVelocity(Vec3(10, 0, 0));
  for (int i = 0; i < 50; ++i) fixedStep();
  // Each step keeps 1 / (1 + drag·dt) of the speed.
  EXPECT_NEAR(rb.velocity().x, 10.0f * std::pow(1.0f / 1.02f, 50.0f), 0.05f);
}

TEST_F(Dynamics, AddingAndRemovingABodySwitchesAColliderBetweenStaticAndDynamic) {
  GameObject& o = box("Crate", Vec3(0, 5, 0));
  frames(30);
  EXPECT_EQ(o.transform().position(), Vec3(0, 5, 0));
  Rigidbody& rb = body(o);
  // Checked before any step: the new body takes over the existing collider, which must not be
  // counted twice.
  EXPECT_EQ(physics.colliderCount(), 1u);
  EXPECT_EQ(physics.bodyCount(), 1u);
  frames(30);
  EXPECT_LT(o.transform().position().y, 4.0f);
  // Removes only the component; the object and its BoxCollider stay in the world.
  world.destroy(rb);
  frames(1);
  const Vec3 stopped = o.transform().position();
  frames(30);
  EXPECT_EQ(o.transform().position(), stopped);
  EXPECT_EQ(physics.bodyCount(), 0u);
  EXPECT_TRUE(physics.raycast(stopped + Vec3(0, 5, 0), Vec3(0, -1, 0))) << "still a collider";
}

}  // namespace
}  // namespace tb::test
