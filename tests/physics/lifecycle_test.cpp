/*
 * Checks how colliders and bodies enter, leave and get copied within a world, and how their fields
 * are reached by name. The fixture tests start with physics present; the LifecycleOrder tests
 * build their own World, to add the system last or not at all. Collider and body counts show what
 * the system has taken on.
 */
#include "physics/physics_fixture.h"

namespace tb::test {
namespace {

using Lifecycle = PhysicsTest;

TEST_F(Lifecycle, CopiesOfATemplateAreIndependentBodies) {
  GameObject& crate = world.createTemplate("Crate");
  crate.addComponent<BoxCollider>().setSize(Vec3(2));
  crate.addComponent<Rigidbody>().mass = 3.0f;
  crate.addComponent<TriggerLog>(&log, "crate");
  frames(1);
  EXPECT_EQ(physics.colliderCount(), 0u) << "templates are not simulated";

  // Copies count as soon as they are made, before any step runs.
  GameObject& a = world.instantiate(crate, Vec3(0, 10, 0), identityRotation());
  GameObject& b = world.instantiate(crate, Vec3(10, 10, 0), identityRotation());
  EXPECT_EQ(physics.colliderCount(), 2u);
  EXPECT_EQ(physics.bodyCount(), 2u);
  EXPECT_EQ(b.getComponent<Rigidbody>()->mass, 3.0f);
  b.getComponent<Rigidbody>()->useGravity = false;
  frames(30);
  EXPECT_LT(a.transform().position().y, 9.0f);
  EXPECT_EQ(b.transform().position(), Vec3(10, 10, 0));
  EXPECT_EQ(crate.transform().position(), Vec3(0)) << "the template stays where it was";

  // Each copy has a collider of its own, sized as the template was when copied.
  crate.getComponent<BoxCollider>()->setSize(Vec3(20));
  RaycastHit hit;
  // The copy keeps size 2, so its top is at y = 11 and a ray from 20 travels 9. Had it followed
  // the template to size 20, its top would be at the ray's origin.
  ASSERT_TRUE(physics.raycast(Vec3(10, 20, 0), Vec3(0, -1, 0), kInfiniteDistance, kAllLayers, &hit));
  EXPECT_EQ(hit.gameObject(), &b);
  EXPECT_NEAR(hit.distance, 9.0f, 1e-3f);

  world.destroy(a);
  frames(1);
  EXPECT_EQ(physics.colliderCount(), 1u);
  EXPECT_TRUE(physics.raycast(Vec3(10, 20, 0), Vec3(0, -1, 0)));

  // A copy of a live object (not a template) is independent too.
  GameObject& c = world.instantiate(b);
  c.transform().setPosition(Vec3(-10, 10, 0));
  frames(1);
  EXPECT_EQ(physics.colliderCount(), 2u);
  EXPECT_EQ(b.transform().position(), Vec3(10, 10, 0));
  EXPECT_TRUE(physics.raycast(Vec3(-10, 20, 0), Vec3(0, -1, 0)));
}

TEST_F(Lifecycle, CopyStartsAtRestWithNothingPending) {
  GameObject& a = box("A", Vec3(0));
  Rigidbody& rb = body(a);
  rb.useGravity = false;
  rb.setVelocity(Vec3(5, 0, 0));
  fixedStep();
  rb.addForce(Vec3(0, 100, 0), ForceMode::VelocityChange);
  // Copied while the source has both a velocity and a waiting force. Either one carried over would
  // show in the copy as 5 along x or 100 along y. The exact zero also needs useGravity copied as
  // false.
  GameObject& copy = world.instantiate(a, Vec3(50, 0, 0), identityRotation());
  fixedStep();
  EXPECT_EQ(copy.getComponent<Rigidbody>()->velocity(), Vec3(0));
  EXPECT_NEAR(rb.velocity().y, 100.0f, 1e-3f);
}

TEST_F(Lifecycle, TriggersInCopiesReportToTheirOwnObjects) {
  GameObject& zoneTemplate = world.createTemplate("Zone");
  zoneTemplate.addComponent<BoxCollider>().setTrigger(true);
  zoneTemplate.addComponent<TriggerLog>(&log, "zone");
  world.instantiate(zoneTemplate, Vec3(0), identityRotation()).setName("Near");
  world.instantiate(zoneTemplate, Vec3(0, 0, 50), identityRotation()).setName("Far");
  box("Bear", Vec3(0));
  frames(3);
  // Both copies write the label "zone", so the single entry is what shows that the far one stayed
  // silent. Neither the zones nor the bear has a Rigidbody.
  EXPECT_EQ(log, (std::vector<std::string>{"zone.enter:Bear"}));
}

TEST(LifecycleOrder, SystemAddedAfterTheObjectsTakesThemOn) {
  World w;
  GameObject& ground = w.createObject("Ground");
  ground.addComponent<BoxCollider>().setSize(Vec3(10, 1, 10));
  GameObject& crate = w.createObject("Crate");
  crate.transform().setPosition(Vec3(0, 3, 0));
  crate.addComponent<BoxCollider>();
  crate.addComponent<Rigidbody>();
  // Added last on purpose: the system must pick up components that already exist. The crate then
  // falls from 3 and rests at 0.5 + 0.5 = 1.0.
  PhysicsSystem& physics = w.addSystem<PhysicsSystem>();
  for (int i = 0; i < 120; ++i) w.step(1 / 60.f);
  EXPECT_EQ(physics.colliderCount(), 2u);
  EXPECT_NEAR(crate.transform().position().y, 1.0f, 0.05f);
}

TEST(LifecycleOrder, WorldWithoutPhysicsStillHasColliderBounds) {
  World w;
  GameObject& o = w.createObject("O");
  auto& c = o.addComponent<BoxCollider>();
  // With no system to take up the force, the call and the step below must still run.
  o.addComponent<Rigidbody>().addForce(Vec3(1, 0, 0));
  w.step(1 / 60.f);
  EXPECT_EQ(physicsOf(w), nullptr);
  EXPECT_EQ(c.bounds().size(), Vec3(1));
}

TEST_F(Lifecycle, FieldsAreReflectedByName) {
  GameObject& o = box("O", Vec3(0));
  Rigidbody& rb = body(o);
  auto& c = *o.getComponent<BoxCollider>();
  // From here on this name hides the fixture's box() helper.
  const TypeInfo& box = c.typeInfo();
  EXPECT_EQ(box.name, "BoxCollider");
  ASSERT_NE(box.field("isTrigger"), nullptr);
  box.field("isTrigger")->set(c, Value(true));
  EXPECT_TRUE(c.isTrigger());
  box.field("size")->set(c, Value(Vec3(1, 2, 3)));
  EXPECT_EQ(c.size(), Vec3(1, 2, 3));
  const TypeInfo& rigid = rb.typeInfo();
  EXPECT_EQ(rigid.name, "Rigidbody");
  for (const char* name : {"mass", "useGravity", "isKinematic", "drag", "angularDrag", "constraints", "velocity"})
    EXPECT_NE(rigid.field(name), nullptr) << name;
  rb.setVelocity(Vec3(0, 0, 2));
  // Reads back the new velocity without a step; std::get throws if the field holds another type.
  EXPECT_EQ(std::get<Vec3>(rigid.field("velocity")->get(rb)), Vec3(0, 0, 2));
}

}  // namespace
}  // namespace tb::test
