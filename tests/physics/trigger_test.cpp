/*
 * Checks which enter and exit events trigger colliders report, to whom and in what order, as
 * colliders move, change or go away. The fixture places a trigger zone around z = 10, and most
 * tests bring a box into it from z = 0, then change something and compare the log. The zone and
 * the movers write to one shared log, so a comparison also covers the order between the two sides
 * of a pair. Events come out of fixed steps, so frames have to run between a change and its check.
 * Small behaviours destroy, create or switch colliders from inside a callback to test delivery
 * while the world changes.
 */
#include "physics/physics_fixture.h"

namespace tb::test {
namespace {

using Strings = std::vector<std::string>;

// Checks, as the exit arrives, that the leaving collider is destroyed but still whole.
struct Check : Behaviour<Check> {
  static constexpr std::string_view kTypeName = "Check";
  int exits = 0;
  void onTriggerExit(Collider& other) override {
    ++exits;
    EXPECT_EQ(other.gameObject().name(), "Bear");
    EXPECT_TRUE(other.gameObject().isDestroyed());
    EXPECT_FALSE(other.gameObject().components().empty()) << "its components are still attached";
  }
};

// Destroys every object tagged "Bear" when anything enters.
struct Sweeper : Behaviour<Sweeper> {
  static constexpr std::string_view kTypeName = "Sweeper";
  void onTriggerEnter(Collider&) override {
    for (auto* o : world().findAllWithTag("Bear")) world().destroy(*o);
  }
};

// Makes a second zone around the bear and turns the bear's collider off and on again.
struct Spawner : Behaviour<Spawner> {
  static constexpr std::string_view kTypeName = "Spawner";
  // Must be set before anything enters, as it is handed on to the new zone's log.
  std::vector<std::string>* log = nullptr;
  bool done = false;
  void onTriggerEnter(Collider& other) override {
    // The bear enters again once its collider is back on, and without the flag each of those
    // enters would make another zone. The name check keeps the new zone, which also enters this
    // trigger, from setting it off.
    if (done || other.gameObject().name() != "Bear") return;
    done = true;
    // A second zone around the bear, and the bear's collider turned off and on again.
    GameObject& extra = world().createObject("Extra");
    extra.transform().setPosition(other.transform().position());
    extra.addComponent<BoxCollider>().setTrigger(true);
    extra.addComponent<TriggerLog>(log, "extra");
    other.setEnabled(false);
    other.setEnabled(true);
  }
};

class Triggers : public PhysicsTest {
 protected:
  // A trigger volume 2 m deep around z = 10, and a mover that starts at z = 0 with a log.
  void SetUp() override {
    GameObject& zone = box("Zone", Vec3(0, 0, 10), Vec3(2), true);
    zone.addComponent<TriggerLog>(&log, "zone");
  }
  GameObject& mover(const std::string& name = "Bear", float z = 0.0f) {
    GameObject& o = box(name, Vec3(0, 0, z));
    o.addComponent<TriggerLog>(&log, name);
    return o;
  }
  // Setting the position reports nothing by itself; the frames after it give a fixed step the
  // chance to find the overlap and deliver its events.
  void moveTo(GameObject& o, float z) {
    o.transform().setPosition(Vec3(0, 0, z));
    frames(3);
  }
};

enum class Drive { Transform, Kinematic, Dynamic };

TEST_F(Triggers, EnterOnceAndLeaveOnceAsAColliderMovesThrough) {
  for (Drive drive : {Drive::Transform, Drive::Kinematic, Drive::Dynamic}) {
    SCOPED_TRACE(static_cast<int>(drive));
    log.clear();
    GameObject& bear = mover();
    if (drive == Drive::Kinematic) body(bear).isKinematic = true;
    if (drive == Drive::Dynamic) {
      Rigidbody& rb = body(bear);
      // With ordinary gravity the bear would drop about 5 m in the second it needs to reach z =
      // 10, and miss the zone.
      rb.useGravity = false;
      rb.setVelocity(Vec3(0, 0, 10));
      frames(150);  // 2.5 s at 10 m/s
    } else {
      // Steps of 0.1 m take the bear from z = 0 to z = 20, so it is inside the 2 m zone, from z =
      // 9 to z = 11, for many frames.
      for (int i = 0; i <= 200; ++i) {
        bear.transform().setPosition(Vec3(0, 0, static_cast<float>(i) * 0.1f));
        frames(1);
      }
    }
    // Proves that the bear got well past the zone's far side at z = 11, so the exits below come
    // from leaving it and not from the cleanup.
    EXPECT_GT(bear.transform().position().z, 19.0f);
    EXPECT_EQ(log, (Strings{"zone.enter:Bear", "Bear.enter:Zone", "zone.exit:Bear", "Bear.exit:Zone"}));
    world.destroy(bear);
    frames(1);
  }
}

TEST_F(Triggers, EventsWaitForTheFixedStepAndReachEveryEnabledComponent) {
  GameObject& bear = mover();
  bear.addComponent<TriggerLog>(&log, "second");
  bear.addComponent<TriggerLog>(&log, "off").setEnabled(false);
  bear.transform().setPosition(Vec3(0, 0, 10));
  EXPECT_TRUE(log.empty());
  world.step(0.001f);  // no fixed step in this frame
  EXPECT_TRUE(log.empty());
  frames(2);
  // The zone's side is told first, then the bear's components in the order they were added; the
  // disabled one is missing.
  EXPECT_EQ(log, (Strings{"zone.enter:Bear", "Bear.enter:Zone", "second.enter:Zone"}));
}

struct Removal {
  const char* name;
  void (*remove)(World&, GameObject& bear);
  Strings expected;  // after the enter events
};

TEST_F(Triggers, ColliderThatGoesAwayInsideATriggerLeavesIt) {
  // A destroyed or deactivated bear is not told of its own exit, so only the zone reports. When
  // just the collider goes, the bear is still active and hears it too.
  const Removal cases[] = {
      {"destroyed", [](World& w, GameObject& b) { w.destroy(b); }, {"zone.exit:Bear"}},
      {"parent destroyed", [](World& w, GameObject& b) { w.destroy(*b.parent()); }, {"zone.exit:Bear"}},
      {"deactivated", [](World&, GameObject& b) { b.setActive(false); }, {"zone.exit:Bear"}},
      {"parent deactivated", [](World&, GameObject& b) { b.parent()->setActive(false); }, {"zone.exit:Bear"}},
      {"collider disabled",
       [](World&, GameObject& b) { b.getComponent<BoxCollider>()->setEnabled(false); },
       {"zone.exit:Bear", "Bear.exit:Zone"}},
      {"collider destroyed",
       [](World& w, GameObject& b) { w.destroy(*b.getComponent<BoxCollider>()); },
       {"zone.exit:Bear", "Bear.exit:Zone"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    log.clear();
    // Held by a Ref because one case destroys the rig itself; the cleanup below tests it before
    // destroying it.
    Ref<GameObject> rig = world.createObject("Rig").ref();
    GameObject& bear = mover();
    bear.setParent(rig.get());
    moveTo(bear, 10);
    ASSERT_EQ(log.size(), 2u);
    log.clear();
    c.remove(world, bear);
    frames(5);
    EXPECT_EQ(log, c.expected);
    if (rig) world.destroy(*rig);
    frames(1);
  }
}

TEST_F(Triggers, LeaveComesWhileBothCollidersAreStillAlive) {
  auto& check = world.find("Zone")->addComponent<Check>();
  GameObject& bear = mover();
  moveTo(bear, 10);
  world.destroy(bear);  // in the middle of a frame: the exit comes at the end of it
  frames(1);
  EXPECT_EQ(check.exits, 1);
}

TEST_F(Triggers, ReenablingInsideEntersAgain) {
  GameObject& bear = mover();
  moveTo(bear, 10);
  bear.setActive(false);
  bear.setActive(true);
  frames(3);
  // Going off and on between two frames still counts as leaving and entering. The bear gets no
  // exit of its own, although it is active again when the frames run.
  EXPECT_EQ(log,
            (Strings{"zone.enter:Bear", "Bear.enter:Zone", "zone.exit:Bear", "zone.enter:Bear", "Bear.enter:Zone"}));
}

TEST_F(Triggers, ADestroyedObjectReceivesNothingMore) {
  GameObject& bear = mover();
  moveTo(bear, 10);
  log.clear();
  world.destroy(*world.find("Zone"));
  world.destroy(bear);
  frames(5);
  EXPECT_TRUE(log.empty()) << "both gone: nobody left to tell";

  GameObject& late = mover("Late", 10);  // created inside the zone's place and gone the same frame
  world.destroy(late);
  frames(5);
  EXPECT_TRUE(log.empty());
}

TEST_F(Triggers, TriggerDestroyedAroundAColliderTellsTheCollider) {
  GameObject& bear = mover();
  moveTo(bear, 10);
  log.clear();
  world.destroy(*world.find("Zone"));
  frames(2);
  EXPECT_EQ(log, (Strings{"Bear.exit:Zone"}));
}

// Destroys whatever enters its object's trigger.
struct Crusher : Behaviour<Crusher> {
  static constexpr std::string_view kTypeName = "Crusher";
  void onTriggerEnter(Collider& other) override { world().destroy(other.gameObject()); }
};

TEST_F(Triggers, CallbackThatDestroysTheOtherObjectDuringEnter) {
  GameObject& zone = *world.find("Zone");
  zone.addComponent<Crusher>();
  // Added after the crusher, so it shows that the zone's remaining components still get the enter
  // once the bear has been destroyed.
  zone.addComponent<TriggerLog>(&log, "after");
  GameObject& bear = mover();
  // The bear is gone after the move, so its plain reference must not be used from there on; the
  // Ref can still be asked.
  Ref<GameObject> ref = bear.ref();
  moveTo(bear, 10);
  EXPECT_FALSE(ref);
  EXPECT_EQ(log, (Strings{"zone.enter:Bear", "after.enter:Bear", "zone.exit:Bear", "after.exit:Bear"}))
      << "the bear, destroyed, hears nothing; the zone sees it leave";
  frames(5);
  EXPECT_EQ(log.size(), 4u);
}

TEST_F(Triggers, EnterQueuedForAnObjectDestroyedMeanwhileIsDroppedWithItsExit) {
  // Two colliders enter in the same step; the first enter destroys both of them.
  world.find("Zone")->addComponent<Sweeper>();
  GameObject& a = mover("A");
  GameObject& b = mover("B");
  a.setTag("Bear");
  b.setTag("Bear");
  a.transform().setPosition(Vec3(0, 0, 10));
  b.transform().setPosition(Vec3(0, 0, 10));
  frames(5);
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0], "zone.enter:A");
  EXPECT_EQ(log[1], "zone.exit:A") << "B never entered, so it never leaves";
}

TEST_F(Triggers, CallbacksMayCreateAndDisableCollidersWhileEventsAreDelivered) {
  world.find("Zone")->addComponent<Spawner>().log = &log;
  GameObject& bear = mover();
  moveTo(bear, 10);
  frames(3);
  // Four events from the first enter and its exit, then six from three new pairs: bear and zone,
  // bear and extra, zone and extra. It also guards the iterator arithmetic below.
  ASSERT_EQ(log.size(), 10u);
  EXPECT_EQ(Strings(log.begin(), log.begin() + 4),
            (Strings{"zone.enter:Bear", "Bear.enter:Zone", "zone.exit:Bear", "Bear.exit:Zone"}))
      << "the bear's enter was under way when its collider went off: it completes, then the exit";
  // The order among the three new pairs is not part of the check, so they are sorted.
  Strings next(log.begin() + 4, log.end());
  std::sort(next.begin(), next.end());
  EXPECT_EQ(next, (Strings{"Bear.enter:Extra", "Bear.enter:Zone", "extra.enter:Bear", "extra.enter:Zone",
                           "zone.enter:Bear", "zone.enter:Extra"}))
      << "the re-enabled collider and the new zone enter at the next step";
}

TEST_F(Triggers, WhichPairsReport) {
  log.clear();
  // Static overlaps report too: a trigger placed over a resting collider, two triggers.
  GameObject& rock = box("Rock", Vec3(0, 0, 10.6f));
  rock.addComponent<TriggerLog>(&log, "rock");
  GameObject& other = box("Other", Vec3(0, 0, 9.5f), Vec3(1), true);
  other.addComponent<TriggerLog>(&log, "other");
  // Two solid colliders never report, and neither do two colliders of one object; each pair of
  // colliders reports on its own (the zone now has two).
  GameObject& stone = box("Stone", Vec3(0, 0, 11.0f));
  stone.addComponent<TriggerLog>(&log, "stone");
  GameObject& zone = *world.find("Zone");
  // This second collider is solid, so it pairs with the trigger Other but not with the rock or the
  // stone. That gives four pairs, Other twice and rock and stone once each, with two events
  // apiece: eight entries.
  zone.addComponent<BoxCollider>();
  frames(3);
  std::sort(log.begin(), log.end());
  EXPECT_EQ(log, (Strings{"other.enter:Zone", "other.enter:Zone", "rock.enter:Zone", "stone.enter:Zone",
                          "zone.enter:Other", "zone.enter:Other", "zone.enter:Rock", "zone.enter:Stone"}));
  frames(30);
  EXPECT_EQ(log.size(), 8u) << "resting pairs stay entered";
}

TEST_F(Triggers, TurningATriggerSolidEndsItsPairs) {
  GameObject& bear = mover();
  moveTo(bear, 10);
  log.clear();
  // The boxes still overlap and both objects live on, so both sides hear the exit.
  world.find("Zone")->getComponent<BoxCollider>()->setTrigger(false);
  frames(3);
  EXPECT_EQ(log, (Strings{"zone.exit:Bear", "Bear.exit:Zone"}));
}

TEST_F(Triggers, AddingABodyToAColliderInsideATriggerKeepsThePair) {
  GameObject& bear = mover();
  moveTo(bear, 10);
  log.clear();
  Rigidbody& rb = body(bear);
  // Keeps the bear in place, so that only gaining or losing the body could disturb the pair.
  rb.useGravity = false;
  frames(3);
  world.destroy(rb);
  frames(3);
  EXPECT_TRUE(log.empty());
}

}  // namespace
}  // namespace tb::test
