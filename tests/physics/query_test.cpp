#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

#include "physics/physics_fixture.h"

namespace tb::test {
namespace {

// The ground (top at y = 0, layer Ground), a wall across the way at z 9.5 to 10.5, a trigger
// at z 4.5 to 5.5, and a wall on the "Ignore Raycast" layer at z 19.5 to 20.5.
class Queries : public PhysicsTest {
 protected:
  void SetUp() override {
    box("Ground", Vec3(0, -0.5f, 0), Vec3(100, 1, 100)).setLayer(layers::Ground);
    box("Wall", Vec3(0, 1, 10), Vec3(4, 2, 1));
    box("Ghost", Vec3(0, 1, 5), Vec3(4, 2, 1), true);
    box("Hidden", Vec3(0, 1, 20), Vec3(4, 2, 1)).setLayer(layers::IgnoreRaycast);
    frames(1);
  }
  // Gives "" when the hit has no object, so a bad hit fails a name comparison instead of
  // dereferencing null.
  static std::string nameOf(const RaycastHit& hit) { return hit.gameObject() ? hit.gameObject()->name() : ""; }
};

// One ray and its outcome. An empty expected name means a miss, and distance is then not looked
// at.
struct RayCase {
  const char* name;
  Vec3 origin;
  Vec3 direction;
  float maxDistance;
  LayerMask mask;
  QueryTriggers triggers;
  const char* expected;  // "" for a miss
  float distance;
};

TEST_F(Queries, RaycastHonoursLengthLayerMaskAndTriggers) {
  const Vec3 start(0, 1, 0), ahead(0, 0, 1), down(0, -1, 0);
  const float inf = kInfiniteDistance;
  const LayerMask def = kDefaultRaycastLayers;
  const auto ign = QueryTriggers::Ignore, col = QueryTriggers::Collide;
  // Distances run to the near face: from z 15 to Hidden at 19.5 is 4.5. A ray that starts inside a
  // collider does not report it, so from z 10, within Wall, the first hit is Hidden at 19.5 - 10 =
  // 9.5. The direction's length does not scale the result.
  const RayCase cases[] = {
      {"unlimited", start, ahead, inf, def, ign, "Wall", 9.5f},
      {"too short", start, ahead, 9.4f, def, ign, "", 0},
      {"just long enough", start, ahead, 9.6f, def, ign, "Wall", 9.5f},
      {"unnormalised direction", start, ahead * 5.0f, inf, def, ign, "Wall", 9.5f},
      {"mask without the wall's layer", start, ahead, inf, layerBit(layers::Ground), ign, "", 0},
      {"triggers included", start, ahead, inf, def, col, "Ghost", 4.5f},
      {"down onto the ground", start, down, inf, layerBit(layers::Ground), ign, "Ground", 1.0f},
      {"ground masked out", start, down, inf, layerBit(layers::Default), ign, "", 0},
      {"ignore-raycast layer skipped by default", Vec3(0, 1, 15), ahead, inf, def, ign, "", 0},
      {"ignore-raycast layer asked for", Vec3(0, 1, 15), ahead, inf, kAllLayers, ign, "Hidden", 4.5f},
      {"origin inside the wall", Vec3(0, 1, 10), ahead, inf, kAllLayers, ign, "Hidden", 9.5f},
      {"zero direction", start, Vec3(0), inf, kAllLayers, ign, "", 0},
      {"zero length", start, ahead, 0.0f, kAllLayers, ign, "", 0},
      {"nothing there", start, Vec3(0, 1, 0), inf, kAllLayers, ign, "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RaycastHit hit;
    const bool found = physics.raycast(c.origin, c.direction, c.maxDistance, c.mask, &hit, c.triggers);
    EXPECT_EQ(found, *c.expected != '\0');
    // The hit output is optional, and leaving it out must not change the answer.
    EXPECT_EQ(physics.raycast(c.origin, c.direction, c.maxDistance, c.mask, nullptr, c.triggers), found);
    // Misses must stop here: the zero-direction row would otherwise reach normalize below, which
    // divides by the length.
    if (!found) continue;
    EXPECT_EQ(nameOf(hit), c.expected);
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    const Vec3 expectedPoint = c.origin + glm::normalize(c.direction) * c.distance;
    EXPECT_NEAR(glm::length(hit.point - expectedPoint), 0.0f, 1e-3f);
  }
}

TEST_F(Queries, RaycastHitCarriesTheSurfaceNormalAndASafeColliderReference) {
  RaycastHit hit;
  ASSERT_TRUE(physics.raycast(Vec3(0, 1, 0), Vec3(0, 0, 1), kInfiniteDistance, kAllLayers, &hit));
  EXPECT_NEAR(glm::length(hit.normal - Vec3(0, 0, -1)), 0.0f, 1e-4f);
  EXPECT_EQ(hit.transform(), &world.find("Wall")->transform());
  EXPECT_EQ(hit.rigidbody(), nullptr);
  world.destroy(*world.find("Wall"));
  frames(1);
  // The hit does not keep its collider alive. Once the frame has completed the destruction, the
  // reference reads null, and so does the object reached through it.
  EXPECT_EQ(hit.collider.get(), nullptr);
  EXPECT_EQ(hit.gameObject(), nullptr);
}

TEST_F(Queries, RaycastAllListsEveryColliderNearestFirst) {
  const auto hits =
      physics.raycastAll(Vec3(0, 1, 0), Vec3(0, 0, 1), kInfiniteDistance, kAllLayers, QueryTriggers::Collide);
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(nameOf(hits[0]), "Ghost");
  EXPECT_EQ(nameOf(hits[1]), "Wall");
  EXPECT_EQ(nameOf(hits[2]), "Hidden");
  EXPECT_NEAR(hits[2].distance, 19.5f, 1e-3f);
  // Hidden at 19.5 lies beyond 15 m, and Ghost is left out because triggers are not collected by
  // default, so just Wall remains.
  EXPECT_EQ(physics.raycastAll(Vec3(0, 1, 0), Vec3(0, 0, 1), 15.0f).size(), 1u);
}

TEST_F(Queries, QueriesSeeMovesAndDestructionAtOnce) {
  GameObject& wall = *world.find("Wall");
  wall.transform().setPosition(Vec3(0, 1, 30));  // no physics step in between
  RaycastHit hit;
  // A stale position would report Wall at 9.5. With Wall really at z 30, its face at 29.5 is out
  // of the 25 m reach and Hidden comes first.
  ASSERT_TRUE(physics.raycast(Vec3(0, 1, 0), Vec3(0, 0, 1), 25.0f, kAllLayers, &hit));
  EXPECT_EQ(nameOf(hit), "Hidden");
  world.destroy(*world.find("Hidden"));
  // No frame has run since the destroy call, yet Hidden must already be gone from the results.
  EXPECT_TRUE(physics.raycast(Vec3(0, 1, 0), Vec3(0, 0, 1), kInfiniteDistance, kAllLayers, &hit));
  EXPECT_EQ(nameOf(hit), "Wall");
  EXPECT_NEAR(hit.distance, 29.5f, 1e-3f);
  wall.getComponent<BoxCollider>()->setEnabled(false);
  EXPECT_FALSE(physics.raycast(Vec3(0, 1, 0), Vec3(0, 0, 1), kInfiniteDistance, kAllLayers));
}

// Between two fixed steps a query brings up to date only what changed since the last one: every
// way a collider can come to stand elsewhere must be seen, however deep it sits in its tree.
TEST_F(Queries, QueriesBetweenStepsSeeEveryWayACollidersPoseChanges) {
  GameObject& rig = world.createObject("Rig");
  GameObject& arm = world.createObject("Arm", &rig);
  GameObject& hand = box("Hand", Vec3(0, 1, 40));
  hand.setParent(&arm, true);
  GameObject& other = world.createObject("Other");
  other.transform().setPosition(Vec3(0, 0, -25));
  fixedStep();
  auto nearest = [&] {
    RaycastHit hit;
    return physics.raycast(Vec3(0, 1, 0), Vec3(0, 0, 1), 18.0f, kAllLayers, &hit)
               ? nameOf(hit) + "@" + std::to_string(std::lround(hit.distance * 10))
               : std::string("miss");
  };
  world.find("Wall")->transform().setPosition(Vec3(0, 1, 60));  // out of the way of every case
  GameObject* fresh = nullptr;
  struct Step {
    const char* what;
    std::function<void()> change;
    const char* expected;  // nearest collider ahead within 18 m, and its distance in decimetres
  };
  const Step steps[] = {
      {"nothing moved yet", [] {}, "miss"},
      {"the root two levels up moves", [&] { rig.transform().setPosition(Vec3(0, 0, -30)); }, "Hand@95"},
      {"the middle one turns", [&] { arm.transform().setLocalEulerAngles(Vec3(0, 180, 0)); }, "miss"},
      {"and turns back", [&] { arm.transform().setLocalEulerAngles(Vec3(0)); }, "Hand@95"},
      {"the root grows", [&] { rig.transform().setLocalScale(Vec3(0.5f)); }, "miss"},
      {"and shrinks back", [&] { rig.transform().setLocalScale(Vec3(1)); }, "Hand@95"},
      {"moved under another parent, keeping its local pose", [&] { hand.setParent(&other, false); }, "Hand@145"},
      {"moved twice before one query",
       [&] {
         hand.transform().setPosition(Vec3(0, 1, 3));
         hand.transform().setPosition(Vec3(0, 1, 7));
       },
       "Hand@65"},
      {"a new collider enabled between queries", [&] { fresh = &box("New", Vec3(0, 1, 2)); }, "New@15"},
      {"switched off", [&] { fresh->setActive(false); }, "Hand@65"},
      {"and on again after its parent moved",
       [&] {
         fresh->setParent(&rig, true);
         rig.transform().setPosition(Vec3(0, 0, -29));
         fresh->setActive(true);
       },
       "New@25"},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.what);
    s.change();
    EXPECT_EQ(nearest(), s.expected);
    EXPECT_EQ(nearest(), s.expected);  // asking again changes nothing
  }
}

// A ray asked again at an unchanged collider is answered from memory: what changes in between
// must still be seen. The farther wall is the one whose answer was "nothing nearer than the
// wall in front" while the near one stood; it must be asked again once that one is gone.
TEST_F(Queries, RepeatedRaysSeeWhatChangedSinceTheyWereLastAsked) {
  GameObject& wall = *world.find("Wall");
  GameObject& nearBox = box("Near", Vec3(5, 1, 5));
  auto nearest = [&] {
    RaycastHit hit;
    return physics.raycast(Vec3(0, 1, 0), Vec3(0, 0, 1), 30.0f, layerBit(layers::Default), &hit)
               ? nameOf(hit) + "@" + std::to_string(std::lround(hit.distance * 10))
               : std::string("miss");
  };
  auto moveNear = [&](float x) { return [&, x] { nearBox.transform().setPosition(Vec3(x, 1, 5)); }; };
  struct Step {
    const char* what;
    std::function<void()> change;
    const char* expected;
  };
  // The wall is rebuilt half way, which changes where it sits in Bullet's tree and so whether
  // the ray meets it before or after the near box.
  const Step steps[] = {
      {"the wall alone", [] {}, "Wall@95"},
      {"a box steps in front", moveNear(0), "Near@45"},
      {"the box steps aside", moveNear(5), "Wall@95"},
      {"and back", moveNear(0), "Near@45"},
      {"switched off", [&] { nearBox.setActive(false); }, "Wall@95"},
      {"the wall grows thicker where it stands",
       [&] {
         wall.getComponent<BoxCollider>()->setSize(Vec3(4, 2, 3));
         fixedStep();
       },
       "Wall@85"},
      {"the box is back in front", [&] { nearBox.setActive(true); }, "Near@45"},
      {"and aside again", moveNear(5), "Wall@85"},
      {"the wall moves away", [&] { wall.transform().setPosition(Vec3(0, 1, 40)); }, "miss"},
      {"and comes back", [&] { wall.transform().setPosition(Vec3(0, 1, 10)); }, "Wall@85"},
      {"the wall goes", [&] { wall.setActive(false); }, "miss"},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.what);
    s.change();
    EXPECT_EQ(nearest(), s.expected);
    EXPECT_EQ(nearest(), s.expected);
  }
}

// Boxes in a row across the ray, stepping aside front first and coming back last first. The
// ray runs along the row both ways, so Bullet meets the boxes near to far in one of them: the
// farther ones were then silent only because a nearer one stood in front. Two corner posts
// keep the world's bounds, and so the ray's length, the same throughout.
TEST(RepeatedRays, ARowOfBoxesLeavingFrontFirst) {
  for (bool forward : {true, false}) {
    SCOPED_TRACE(forward ? "forward" : "backward");
    World w;
    PhysicsSystem& physics = w.addSystem<PhysicsSystem>();
    std::vector<GameObject*> row;
    auto place = [&](int i, float x) {
      const float z = 2.0f + 2.0f * static_cast<float>(forward ? i : 7 - i);
      row[static_cast<std::size_t>(i)]->transform().setPosition(Vec3(x, 0, z));
    };
    for (int i = 0; i < 8; ++i) {
      GameObject& o = w.createObject("Box" + std::to_string(i));
      o.addComponent<BoxCollider>().setSize(Vec3(1));
      row.push_back(&o);
      place(i, 0.0f);
    }
    for (const Vec3& corner : {Vec3(-10, -2, -10), Vec3(10, 2, 30)}) {
      GameObject& post = w.createObject("Post");
      post.transform().setPosition(corner);
      post.addComponent<BoxCollider>();
    }
    w.step(0.02f);
    const Vec3 from = forward ? Vec3(0) : Vec3(0, 0, 18);
    const Vec3 dir = forward ? Vec3(0, 0, 1) : Vec3(0, 0, -1);
    auto nearest = [&] {
      RaycastHit hit;
      return physics.raycast(from, dir, 40.0f, kAllLayers, &hit) ? hit.gameObject()->name() : "miss";
    };
    for (int i = 0; i < 8; ++i) {
      EXPECT_EQ(nearest(), "Box" + std::to_string(i));
      EXPECT_EQ(nearest(), "Box" + std::to_string(i));
      place(i, 5.0f);
    }
    EXPECT_EQ(nearest(), "miss");
    for (int i = 7; i >= 0; --i) {
      place(i, 0.0f);
      EXPECT_EQ(nearest(), "Box" + std::to_string(i));
    }
  }
}

// Answers from memory are Bullet's own answers to the bit, for the nearest hit and for every
// hit, whichever of the two asked first: compared with a world that never saw the ray before.
TEST(RepeatedRays, AnswerToTheBitAsAFreshWorldDoes) {
  struct Field {
    World world;
    PhysicsSystem& physics = world.addSystem<PhysicsSystem>();
    Field() {
      // Turned boxes side by side and behind one another, so rays graze edges and corners.
      for (int i = 0; i < 6; ++i) {
        GameObject& o = world.createObject("Box" + std::to_string(i));
        o.transform().setPosition(Vec3(-2.5f + i, 0.3f * i, 3.0f + 1.7f * (i % 3)));
        o.transform().setEulerAngles(Vec3(7.0f * i, 31.0f * i, 11.0f * i));
        o.addComponent<BoxCollider>().setSize(Vec3(1.1f, 0.9f + 0.2f * i, 1.3f));
      }
      world.step(0.02f);
    }
    std::string nearest(const Vec3& from, const Vec3& dir) {
      RaycastHit hit;
      if (!physics.raycast(from, dir, 20.0f, kAllLayers, &hit)) return "miss";
      return describe(hit);
    }
    std::string every(const Vec3& from, const Vec3& dir) {
      std::string out;
      for (const RaycastHit& hit : physics.raycastAll(from, dir, 20.0f, kAllLayers)) out += describe(hit) + ";";
      return out;
    }
    static std::string describe(const RaycastHit& hit) {
      char text[160];
      std::snprintf(text, sizeof text, "%s %a %a %a %a", hit.gameObject()->name().c_str(), hit.distance, hit.normal.x,
                    hit.normal.y, hit.normal.z);
      return text;
    }
  };
  Field warm;
  int hits = 0;
  for (int i = 0; i < 48; ++i) {
    const Vec3 from(-3.0f + 0.13f * i, -0.5f + 0.05f * i, -1.0f);
    const Vec3 dir = glm::normalize(Vec3(0.02f * (i % 7) - 0.06f, 0.015f * (i % 5) - 0.03f, 1.0f));
    SCOPED_TRACE(i);
    std::string nearest, every;
    {
      Field cold;
      nearest = cold.nearest(from, dir);
    }
    {
      Field cold;
      every = cold.every(from, dir);
    }
    hits += nearest != "miss";
    const bool nearestFirst = i % 2 == 0;
    for (int round = 0; round < 2; ++round) {
      if (nearestFirst) {
        EXPECT_EQ(warm.nearest(from, dir), nearest);
      }
      EXPECT_EQ(warm.every(from, dir), every);
      if (!nearestFirst) {
        EXPECT_EQ(warm.nearest(from, dir), nearest);
      }
    }
  }
  EXPECT_GT(hits, 10) << "the rays must meet the boxes";
}

TEST_F(Queries, SphereCastSweepsAVolume) {
  box("Pole", Vec3(1.5f, 1, 5), Vec3(0.2f, 2, 0.2f));  // x 1.4 to 1.6: beside the ray's path
  RaycastHit hit;
  // At height 1.5 a sphere of radius 1 clears the ground by 0.5 and passes the pole, whose near
  // side is at x 1.4, by 0.4. Distance is measured by the centre, so it stops at 9.5 - 1 = 8.5.
  ASSERT_TRUE(physics.sphereCast(Vec3(0, 1.5f, 0), 1.0f, Vec3(0, 0, 1), kInfiniteDistance, kAllLayers, &hit));
  EXPECT_EQ(nameOf(hit), "Wall");
  EXPECT_NEAR(hit.distance, 8.5f, 0.01f) << "stops where the sphere touches the wall";
  EXPECT_NEAR(hit.point.z, 9.5f, 0.01f);

  ASSERT_TRUE(physics.sphereCast(Vec3(0, 1.5f, 0), 1.5f, Vec3(0, 0, 1), kInfiniteDistance, kAllLayers, &hit));
  EXPECT_EQ(nameOf(hit), "Pole") << "the wider sphere catches the pole";
  // The sphere meets the pole's near edge at x 1.4, z 4.9. At contact the centre is sqrt(2.25 -
  // 1.96), about 0.54, short of that edge in z, so it has travelled about 4.36.
  EXPECT_NEAR(hit.distance, 4.9f - std::sqrt(1.5f * 1.5f - 1.4f * 1.4f), 0.02f);

  // Contact comes at 8.5, half a metre past this limit.
  EXPECT_FALSE(physics.sphereCast(Vec3(0, 1.5f, 0), 1.0f, Vec3(0, 0, 1), 8.0f, kAllLayers)) << "length";
  EXPECT_FALSE(physics.sphereCast(Vec3(0, 1.5f, 0), 1.0f, Vec3(0, 0, 1), kInfiniteDistance, layerBit(layers::Ground)))
      << "mask";
  ASSERT_TRUE(physics.sphereCast(Vec3(0, 1.5f, 0), 1.0f, Vec3(0, 0, 1), kInfiniteDistance, kAllLayers, &hit,
                                 QueryTriggers::Collide));
  EXPECT_EQ(nameOf(hit), "Ghost");
}

TEST_F(Queries, SphereCastSkipsWhatTheSphereTouchesAtItsStart) {
  RaycastHit hit;
  // Starts against the wall and resting on the ground: both skipped, the hidden wall is next.
  ASSERT_TRUE(physics.sphereCast(Vec3(0, 1, 9), 1.0f, Vec3(0, 0, 1), kInfiniteDistance, kAllLayers, &hit));
  EXPECT_EQ(nameOf(hit), "Hidden");
  // The centre starts at z 9 and stops one radius before Hidden's face: 19.5 - 1 - 9 = 9.5.
  EXPECT_NEAR(hit.distance, 9.5f, 0.01f);
  EXPECT_TRUE(physics.sphereCast(Vec3(0, 1.5f, 0), 0.0f, Vec3(0, 0, 1), kInfiniteDistance, kAllLayers, &hit))
      << "a zero radius casts a ray";
  EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
}

TEST_F(Queries, OverlapAndCheckSphere) {
  // Sorts the names so that the comparisons do not depend on the order in which colliders are
  // found.
  auto names = [&](const std::vector<Collider*>& found) {
    std::vector<std::string> out;
    for (Collider* c : found) out.push_back(c->gameObject().name());
    std::sort(out.begin(), out.end());
    return out;
  };
  EXPECT_EQ(names(physics.overlapSphere(Vec3(0, 1, 9), 0.6f)), (std::vector<std::string>{"Wall"}));
  // Lowering the centre from 1 to 0.5 takes the sphere's bottom from 0.4 to -0.1, which brings in
  // the ground. In z it reaches 9.6, just past the wall's face at 9.5.
  EXPECT_EQ(names(physics.overlapSphere(Vec3(0, 0.5f, 9), 0.6f)), (std::vector<std::string>{"Ground", "Wall"}));
  EXPECT_EQ(names(physics.overlapSphere(Vec3(0, 0.5f, 9), 0.6f, layerBit(layers::Ground))),
            (std::vector<std::string>{"Ground"}));
  EXPECT_FALSE(physics.checkSphere(Vec3(0, 1.5f, 7), 1.0f));
  EXPECT_TRUE(physics.checkSphere(Vec3(0, 1, 7), 1.0f)) << "touching the ground counts";
  // The point is inside Ghost, a trigger, which counts only when asked for.
  EXPECT_FALSE(physics.checkSphere(Vec3(0, 1, 5), 0.1f));
  EXPECT_TRUE(physics.checkSphere(Vec3(0, 1, 5), 0.1f, kAllLayers, QueryTriggers::Collide));
  // The wall's side is at x 2, so the centre is 0.3 away: 0.31 reaches it and 0.29 does not.
  EXPECT_TRUE(physics.checkSphere(Vec3(2.3f, 1, 10), 0.31f)) << "near the wall's side";
  EXPECT_FALSE(physics.checkSphere(Vec3(2.3f, 1, 10), 0.29f));
}

TEST(Bounds, ColliderBoundsFollowPositionRotationScaleAndCenter) {
  World w;
  GameObject& o = w.createObject("O");
  o.transform().setPosition(Vec3(10, 0, 0));
  o.transform().setEulerAngles(Vec3(0, 90, 0));
  o.transform().setLocalScale(Vec3(1, 1, 3));
  auto& c = o.addComponent<BoxCollider>();
  c.setCenter(Vec3(0, 1, 0));
  c.setSize(Vec3(2));
  const Bounds b = c.bounds();  // no physics system needed
  EXPECT_NEAR(glm::length(b.center - Vec3(10, 1, 0)), 0.0f, 1e-4f);
  EXPECT_NEAR(glm::length(b.extents - Vec3(3, 1, 1)), 0.0f, 1e-4f);
}

TEST(Bounds, ContainsIntersectsAndEncapsulates) {
  // The second argument is the full size, so 2 spans -1 to 1.
  Bounds b(Vec3(0), Vec3(2));
  EXPECT_EQ(b.min(), Vec3(-1));
  EXPECT_EQ(b.max(), Vec3(1));
  EXPECT_TRUE(b.contains(Vec3(1, 0, 0))) << "the surface is inside";
  EXPECT_FALSE(b.contains(Vec3(1.01f, 0, 0)));
  // Boxes that merely share a face, here at x 1, intersect; a 0.1 gap separates them.
  EXPECT_TRUE(b.intersects(Bounds(Vec3(2, 0, 0), Vec3(2))));
  EXPECT_FALSE(b.intersects(Bounds(Vec3(2.1f, 0, 0), Vec3(2))));
  b.encapsulate(Vec3(3, 0, 0));
  EXPECT_EQ(b.min(), Vec3(-1));
  EXPECT_EQ(b.max(), Vec3(3, 1, 1));
  // A box of zero size acts as a point: it pulls the lower y to -5, and the centre follows to (-5
  // + 1) / 2 = -2.
  b.encapsulate(Bounds(Vec3(0, -5, 0), Vec3(0)));
  EXPECT_EQ(b.min(), Vec3(-1, -5, -1));
  EXPECT_EQ(b.center, Vec3(1, -2, 0));
}

}  // namespace
}  // namespace tb::test

namespace tb::test {
namespace {

// A run's flat ground is kilometres long: a short ray just above it must still find it.
TEST(LongGround, ShortRaysJustAboveItFindIt) {
  for (float length : {200.0f, 2000.0f, 100000.0f}) {
    World w;
    w.addSystem<PhysicsSystem>();
    auto& ground = w.createObject("Ground");
    ground.setLayer(layers::Ground);
    ground.transform().setPosition({0.0f, -0.5f, length / 2.0f - 100.0f});
    ground.addComponent<BoxCollider>().setSize({60.0f, 1.0f, length});
    w.step(0.02f);
    RaycastHit hit;
    ASSERT_TRUE(physicsOf(w)->raycast({0.0f, 0.3f, 40.0f}, {0.0f, -1.0f, 0.0f}, 1.0f, layerBit(layers::Ground), &hit))
        << "ground " << length << " m long";
    EXPECT_NEAR(hit.distance, 0.3f, 0.01f) << "ground " << length << " m long";
  }
}

}  // namespace
}  // namespace tb::test
