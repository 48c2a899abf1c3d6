// rayHits must answer exactly as raycast would, however the world changed since it last asked
// the same ray: its remembered answers are checked here against raycast after every kind of
// change near (and far from) the ray.
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "physics/physics_fixture.h"

namespace tb::test {
namespace {

const Vec3 kDown(0, -1, 0);

// The ground (top at y = 0) and, over it, a ray that reaches it and one that stops in the air.
class RayHits : public PhysicsTest {
 protected:
  void SetUp() override {
    ground = &box("Ground", Vec3(0, -0.5f, 0), Vec3(20, 1, 20));
    frames(1);
  }

  struct Ray {
    Vec3 origin;
    Vec3 direction = kDown;
    float length = 1.0f;
    LayerMask mask = kDefaultRaycastLayers;
    QueryTriggers triggers = QueryTriggers::Ignore;
  };
  const Ray kToGround{Vec3(0, 0.3f, 0)};
  const Ray kInTheAir{Vec3(0, 3, 0)};

  bool hits(const Ray& r) { return physics.rayHits(r.origin, r.direction, r.length, r.mask, r.triggers); }
  bool reference(const Ray& r) { return physics.raycast(r.origin, r.direction, r.length, r.mask, nullptr, r.triggers); }
  // Asks rayHits, checks it against raycast, and tells whether the answer came from memory.
  bool askRemembered(const Ray& r, bool& answer) {
    const std::uint64_t before = physics.rayHitsRemembered();
    answer = hits(r);
    EXPECT_EQ(answer, reference(r));
    return physics.rayHitsRemembered() != before;
  }

  // The air ray's answers over that many fixed steps, each asked twice: "y" and "n" for each
  // run of the same answer.
  std::string answersOverSteps(int steps) {
    std::string seen;
    for (int i = 0; i < steps; ++i) {
      fixedStep();
      bool answer = false;
      askRemembered(kInTheAir, answer);
      askRemembered(kInTheAir, answer);
      if (seen.empty() || seen.back() != (answer ? 'y' : 'n')) seen += answer ? 'y' : 'n';
    }
    return seen;
  }

  GameObject* ground = nullptr;
};

TEST_F(RayHits, AnswersAsRaycastAfterEveryChangeNearARememberedRay) {
  struct Crate {
    Vec3 at;
    Vec3 size = Vec3(1);
    bool trigger = false;
    int layer = layers::Default;
    bool body = false;
  };
  struct Case {
    const char* what;
    Ray ray;
    Crate crate;
    std::function<void(GameObject& crate)> change;
    bool before;
    bool after;
    bool stillRemembered;
  };
  auto moveTo = [](Vec3 at) { return [at](GameObject& c) { c.transform().setPosition(at); }; };
  auto resizeTo = [this](Vec3 size) {
    return [this, size](GameObject& c) {
      c.getComponent<BoxCollider>()->setSize(size);
      fixedStep();  // a new size on an unmoved object is taken at the next step
    };
  };
  auto layerTo = [](int layer) { return [layer](GameObject& c) { c.setLayer(layer); }; };
  auto triggerTo = [](bool trigger) {
    return [trigger](GameObject& c) { c.getComponent<BoxCollider>()->setTrigger(trigger); };
  };
  const Vec3 inTheWay(0, 2.2f, 0), aside(5, 2.2f, 0), farAway(40, 2, 40);
  const Case cases[] = {
      {"a box added in the way",
       kInTheAir,
       {farAway},
       [this](GameObject&) { box("New", Vec3(0, 2.2f, 0)); },
       false,
       true,
       false},
      {"a box moved into the ray", kInTheAir, {aside}, moveTo(inTheWay), false, true, false},
      {"a box moved out of the ray", kInTheAir, {inTheWay}, moveTo(aside), true, false, false},
      {"a box moved within the ray", kInTheAir, {inTheWay}, moveTo(inTheWay + Vec3(0.2f, 0, 0)), true, true, false},
      {"a box turned into the ray",
       kInTheAir,
       {Vec3(0.9f, 2.2f, 0), Vec3(0.5f, 1, 3)},
       [](GameObject& c) { c.transform().setEulerAngles(Vec3(0, 90, 0)); },
       false,
       true,
       false},
      {"a box grown into the ray", kInTheAir, {Vec3(1.2f, 2.2f, 0)}, resizeTo(Vec3(3, 1, 1)), false, true, false},
      {"a box shrunk out of the ray",
       kInTheAir,
       {Vec3(1.2f, 2.2f, 0), Vec3(3, 1, 1)},
       resizeTo(Vec3(1)),
       true,
       false,
       false},
      {"a box switched off",
       kInTheAir,
       {inTheWay},
       [](GameObject& c) { c.getComponent<BoxCollider>()->setEnabled(false); },
       true,
       false,
       false},
      {"a box destroyed, before the frame ends",
       kInTheAir,
       {inTheWay},
       [this](GameObject& c) { world.destroy(c); },
       true,
       false,
       false},
      {"a box turned into a trigger", kInTheAir, {inTheWay}, triggerTo(true), true, false, false},
      {"a trigger made solid", kInTheAir, {inTheWay, Vec3(1), true}, triggerTo(false), false, true, false},
      {"a trigger, asked with triggers",
       {Vec3(0, 3, 0), kDown, 1.0f, kDefaultRaycastLayers, QueryTriggers::Collide},
       {aside, Vec3(1), true},
       moveTo(inTheWay),
       false,
       true,
       false},
      {"a box put on the ignored layer", kInTheAir, {inTheWay}, layerTo(layers::IgnoreRaycast), true, false, false},
      {"a box taken off the ignored layer",
       kInTheAir,
       {inTheWay, Vec3(1), false, layers::IgnoreRaycast},
       layerTo(layers::Default),
       false,
       true,
       false},
      {"a box moved so the ray starts inside it", kInTheAir, {aside}, moveTo(Vec3(0, 3, 0)), false, false, false},
      {"a box the ray started in moved down into its way",
       kInTheAir,
       {Vec3(0, 3, 0)},
       moveTo(Vec3(0, 2.2f, 0)),
       false,
       true,
       false},
      {"the ground moved down out of reach",
       kToGround,
       {farAway},
       [this](GameObject&) { ground->transform().setPosition(Vec3(0, -2, 0)); },
       true,
       false,
       false},
      {"the ground destroyed, before the frame ends",
       kToGround,
       {farAway},
       [this](GameObject&) { world.destroy(*ground); },
       true,
       false,
       false},
      {"the ground's parent moved",
       kToGround,
       {farAway},
       [this, farAway](GameObject& c) {
         ground->setParent(&c, true);
         c.transform().setPosition(farAway + Vec3(0, 5, 0));
       },
       true,
       false,
       false},
      {"a box too big for the fine grid moved out of reach",
       {Vec3(100, 0.3f, 100)},
       {Vec3(0, -0.5f, 0), Vec3(400, 1, 400)},
       moveTo(Vec3(0, -3, 0)),
       true,
       false,
       false},
      {"a box too big for either grid moved out of reach",
       {Vec3(100, 0.3f, 100)},
       {Vec3(0, -0.5f, 0), Vec3(800, 1, 800)},
       moveTo(Vec3(0, -3, 0)),
       true,
       false,
       false},
      {"a box far away moved", kToGround, {farAway}, moveTo(farAway + Vec3(2, 0, 0)), true, true, true},
      {"a box far away destroyed",
       kToGround,
       {farAway},
       [this](GameObject& c) {
         world.destroy(c);
         frames(1);
       },
       true,
       true,
       true},
      {"a fixed step with nothing moving", kToGround, {farAway}, [this](GameObject&) { frames(3); }, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    World& w = world;
    for (const char* name : {"Crate", "New"})
      while (GameObject* o = w.find(name)) {
        w.destroy(*o);
        frames(1);
      }
    if (!w.find("Ground")) ground = &box("Ground", Vec3(0, -0.5f, 0), Vec3(20, 1, 20));
    ground->setParent(nullptr, true);
    ground->transform().setPosition(Vec3(0, -0.5f, 0));
    GameObject& crate = box("Crate", c.crate.at, c.crate.size, c.crate.trigger);
    crate.setLayer(c.crate.layer);
    frames(2);
    bool answer = false;
    askRemembered(c.ray, answer);
    EXPECT_EQ(answer, c.before);
    EXPECT_TRUE(askRemembered(c.ray, answer)) << "the same ray of an unchanged world";
    EXPECT_EQ(answer, c.before);
    c.change(crate);
    EXPECT_EQ(askRemembered(c.ray, answer), c.stillRemembered);
    EXPECT_EQ(answer, c.after);
    EXPECT_TRUE(askRemembered(c.ray, answer)) << "asked again";
    EXPECT_EQ(answer, c.after);
  }
}

// A body dropped from above falls through the ray: every frame, asked twice, the answer is
// raycast's, and it turns from no to yes and back as the body passes.
TEST_F(RayHits, ABodyFallingThroughTheRay) {
  GameObject& crate = box("Crate", Vec3(0.1f, 6, 0), Vec3(0.5f));
  body(crate);
  ground->setActive(false);
  EXPECT_EQ(answersOverSteps(120), "nyn");
}

// A body gliding slowly sideways into the ray stays inside the grown box the broadphase gave it
// when it first moved: only its pose tells that the ray now meets it.
TEST_F(RayHits, ABodyGlidingSlowlyIntoTheRay) {
  GameObject& crate = box("Crate", Vec3(-0.55f, 2.2f, 0));
  Rigidbody& glider = body(crate);
  glider.useGravity = false;
  glider.setVelocity(Vec3(0.05f, 0, 0));
  EXPECT_EQ(answersOverSteps(80), "ny");
}

// A ray that passes more colliders than an answer keeps is asked afresh each time: here the
// last of a stack of ignored boxes comes onto a layer the ray sees, which marks nothing.
TEST_F(RayHits, ARayPastManyColliders) {
  std::vector<GameObject*> stack;
  for (int i = 0; i < 12; ++i) {
    stack.push_back(&box("Slab", Vec3(0, 0.5f + 0.25f * static_cast<float>(i), 0), Vec3(1, 0.1f, 1)));
    stack.back()->setLayer(layers::IgnoreRaycast);
  }
  ground->setActive(false);
  frames(2);
  const Ray down{Vec3(0, 3.5f, 0), kDown, 3.2f};
  bool answer = true;
  askRemembered(down, answer);
  EXPECT_FALSE(answer);
  EXPECT_FALSE(askRemembered(down, answer));
  // Each in turn: Bullet's order decides which ones an answer would have room for.
  for (GameObject* slab : stack) {
    slab->setLayer(layers::Default);
    askRemembered(down, answer);
    EXPECT_TRUE(answer);
    slab->setLayer(layers::IgnoreRaycast);
    askRemembered(down, answer);
    EXPECT_FALSE(answer);
  }
}

// A box still beside the ray keeps the broadphase's grown box for a step or two after it
// stopped, then Bullet shrinks it back: a ray just outside the box must get raycast's answer
// at each of those steps, at every gap from touching to well clear.
TEST_F(RayHits, BoxesComingToRestBesideTheRay) {
  GameObject& crate = box("Crate", Vec3(5, 2.2f, 0));
  frames(2);
  for (int gap = 0; gap <= 12; ++gap) {
    SCOPED_TRACE("gap " + std::to_string(gap) + " cm");
    crate.transform().setPosition(Vec3(3, 2.2f, 0));
    fixedStep();
    crate.transform().setPosition(Vec3(0.5f + 0.01f * static_cast<float>(gap), 2.2f, 0));
    for (int step = 0; step < 5; ++step) {
      bool answer = false;
      askRemembered(kInTheAir, answer);
      askRemembered(kInTheAir, answer);
      fixedStep();
    }
  }
}

// A hundred still animals, each with its ray: every one is remembered, even those whose rays
// happen to hash alike.
TEST_F(RayHits, AHundredStillRaysAreAllRemembered) {
  std::vector<Ray> rays;
  for (int i = 0; i < 100; ++i) rays.push_back({Vec3(-9.0f + 1.8f * (i % 10), 0.3f, -9.0f + 1.9f * (i / 10))});
  bool answer = false;
  for (const Ray& r : rays) askRemembered(r, answer);
  int remembered = 0;
  for (const Ray& r : rays) {
    remembered += askRemembered(r, answer) ? 1 : 0;
    EXPECT_TRUE(answer);
  }
  EXPECT_EQ(remembered, 100);
}

// A ray too long for the change grid is answered afresh every time, and rightly.
TEST_F(RayHits, LongRaysAreAnsweredEveryTime) {
  box("Wall", Vec3(0, 1, 3000), Vec3(4, 2, 1));
  frames(1);
  const std::uint64_t before = physics.rayHitsRemembered();
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(physics.rayHits(Vec3(0, 1, 0), Vec3(0, 0, 1)));
  EXPECT_FALSE(physics.rayHits(Vec3(0, 1, 0), Vec3(0, 0, -1)));
  EXPECT_FALSE(physics.rayHits(Vec3(0, 1, 0), Vec3(0), 5.0f)) << "no direction";
  EXPECT_FALSE(physics.rayHits(Vec3(0, 1, 0), Vec3(0, 0, 1), 0.0f)) << "no length";
  EXPECT_EQ(physics.rayHitsRemembered(), before);
}

// Many rays, asked again and again of a world that keeps changing in every way a game changes
// it: rayHits never differs from raycast, and most answers come from memory.
TEST(RayHitsRandomized, NeverDiffersFromRaycastInAChangingWorld) {
  World world;
  PhysicsSystem& physics = world.addSystem<PhysicsSystem>();
  std::mt19937 random(1234);
  auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
  auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
  for (int i = 0; i < 4; ++i) {
    GameObject& tile = world.createObject("Tile");
    tile.transform().setPosition({0.0f, -0.5f, 10.0f * static_cast<float>(i)});
    tile.addComponent<BoxCollider>().setSize({12.0f, 1.0f, 10.0f});
  }
  std::vector<GameObject*> boxes;
  auto addBox = [&] {
    GameObject& o = world.createObject("Box");
    o.transform().setPosition({uniform(-6, 6), uniform(0, 4), uniform(-5, 35)});
    o.transform().setEulerAngles({0.0f, uniform(0, 90), 0.0f});
    auto& c = o.addComponent<BoxCollider>();
    c.setSize({uniform(0.2f, 2), uniform(0.2f, 2), uniform(0.2f, 2)});
    c.setTrigger(pick(5) == 0);
    if (pick(6) == 0) o.addComponent<Rigidbody>();
    boxes.push_back(&o);
  };
  for (int i = 0; i < 40; ++i) addBox();
  struct Ray {
    Vec3 origin, direction;
    float length;
  };
  std::vector<Ray> rays;
  for (int i = 0; i < 60; ++i) {
    const Vec3 dir = i % 3 == 0 ? Vec3(uniform(-1, 1), uniform(-1, 0.2f), uniform(-1, 1)) : kDown;
    rays.push_back({{uniform(-6, 6), uniform(0, 4), uniform(-5, 35)}, dir, uniform(0.3f, 4)});
  }
  world.step(0.02f);
  const LayerMask masks[] = {kDefaultRaycastLayers, layerBit(layers::Default)};
  int asked = 0, differ = 0;
  for (int round = 0; round < 400; ++round) {
    const int changes = pick(3);
    for (int k = 0; k < changes && !boxes.empty(); ++k) {
      const std::size_t i = static_cast<std::size_t>(pick(static_cast<int>(boxes.size())));
      GameObject& o = *boxes[i];
      auto* c = o.getComponent<BoxCollider>();
      switch (pick(9)) {
        case 0:
          o.transform().translate({uniform(-0.3f, 0.3f), uniform(-0.3f, 0.3f), 0.0f});
          break;
        case 1:
          o.transform().setPosition({uniform(-6, 6), uniform(0, 4), uniform(-5, 35)});
          break;
        case 2:
          c->setSize({uniform(0.2f, 2), uniform(0.2f, 2), uniform(0.2f, 2)});
          break;
        case 3:
          c->setTrigger(!c->isTrigger());
          break;
        case 4:
          o.setLayer(o.layer() == layers::Default ? layers::IgnoreRaycast : layers::Default);
          break;
        case 5:
          o.setActive(!o.activeSelf());
          break;
        case 6:
          world.destroy(o);
          boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(i));
          break;
        case 7:
          addBox();
          break;
        default:
          o.transform().rotate({0.0f, uniform(-10, 10), 0.0f});
          break;
      }
    }
    if (pick(2) == 0) world.step(0.02f);
    for (const Ray& r : rays) {
      for (const LayerMask mask : masks) {
        for (const QueryTriggers triggers : {QueryTriggers::Ignore, QueryTriggers::Collide}) {
          ++asked;
          const bool fast = physics.rayHits(r.origin, r.direction, r.length, mask, triggers);
          if (fast != physics.raycast(r.origin, r.direction, r.length, mask, nullptr, triggers)) ++differ;
        }
      }
    }
  }
  EXPECT_EQ(differ, 0) << "of " << asked;
  EXPECT_GT(physics.rayHitsRemembered(), static_cast<std::uint64_t>(asked / 4));
}

}  // namespace
}  // namespace tb::test
