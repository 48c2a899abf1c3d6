/*
 * Follows objects and components from creation to the end of the frame in which they are
 * destroyed, and checks which callbacks arrive, in which order, and when references turn null.
 * Destruction has two stages: destroy marks the target at once, and the next step frees it. A
 * Ref's get reads its target until that step, while live is null from the destroy call on. The
 * callback tests let components write into a log vector and compare it after a call or a step;
 * clearing it in between leaves just the events that follow.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "core/test_components.h"
#include "platform/core/bound_callback.h"

namespace tb::test {
namespace {

struct Spawner : Behaviour<Spawner> {
  static constexpr std::string_view kTypeName = "Spawner";
  std::vector<std::string>* log = nullptr;
  bool done = false;
  void update() override {
    // Spawns once; otherwise later steps would add more journals to the same log.
    if (done) return;
    done = true;
    world().createObject("Spawned").addComponent<Journal>(log, "s");
  }
};

TEST(Lifetime, ReferenceTestsNullOnlyAfterTheEndOfTheFrame) {
  World w;
  auto& a = w.createObject("A");
  auto& child = w.createObject("Child", &a);
  auto& j = child.addComponent<Journal>();
  Ref<GameObject> refA = a.ref();
  Ref<GameObject> refChild = child.ref();
  Ref<Journal> refJ(&j);

  w.destroy(a);
  EXPECT_TRUE(refA) << "still there until the frame ends";
  EXPECT_TRUE(a.isDestroyed());
  EXPECT_TRUE(j.isDestroyed()) << "children's components stop at once";
  w.step(1 / 60.f);
  EXPECT_FALSE(refA);
  EXPECT_FALSE(refChild);
  EXPECT_FALSE(refJ);
  EXPECT_EQ(refJ.get(), nullptr);
  EXPECT_EQ(w.find("A"), nullptr);
}

// However a reference was made, it reads its own target until that is freed, then null, also
// after other objects have been made in the freed object's place.
TEST(Lifetime, EveryWayOfMakingAReferenceReadsItsTargetUntilItIsFreed) {
  World w;
  auto& a = w.createObject("A");
  Journal& j = w.createObject("Child", &a).addComponent<Journal>();
  Journal& elsewhere = w.createObject("Other").addComponent<Journal>();  // lives on
  const Ref<Journal> original(&j);
  // The makers capture the objects by reference and run in the loop below, so they have to be
  // called before A is destroyed.
  struct Case {
    const char* how;
    std::function<Ref<Component>()> make;
  };
  const std::vector<Case> cases = {
      {"from the raw pointer", [&] { return Ref<Component>(static_cast<Component*>(&j)); }},
      {"from the owning pointer", [&] { return Ref<Component>(j.shared_from_this()); }},
      {"converted from a Ref of the type", [&] { return Ref<Component>(original); }},
      {"copied",
       [&] {
         const Ref<Component> first(original);
         Ref<Component> copy(first);
         return copy;
       }},
      {"assigned over another target",
       [&] {
         // Starts on a journal that lives on: an assignment that did not take would still read it
         // after the target is freed.
         Ref<Component> r(static_cast<Component*>(&elsewhere));
         const Ref<Component> source(original);
         r = source;
         return r;
       }},
      {"moved",
       [&] {
         Ref<Component> from(original);
         Ref<Component> to(std::move(from));
         EXPECT_EQ(from.get(), nullptr) << "a moved-from reference is empty";
         return to;
       }},
  };
  std::vector<Ref<Component>> refs;
  for (const Case& c : cases) {
    // The vector grows as it fills, so earlier references are also moved or copied to new storage
    // and must still work.
    refs.push_back(c.make());
    EXPECT_EQ(refs.back().get(), &j) << c.how;
  }
  Ref<Component> reset(original);
  reset.reset();
  EXPECT_EQ(reset.get(), nullptr);

  w.destroy(a);
  w.step(1 / 60.f);
  // New journals may land in the memory just freed; a reference that knew its target by address
  // alone would then read a newcomer.
  for (int i = 0; i < 50; ++i) w.createObject("Newcomer").addComponent<Journal>();
  for (std::size_t i = 0; i < refs.size(); ++i) {
    EXPECT_EQ(refs[i].get(), nullptr) << cases[i].how;
    EXPECT_EQ(refs[i].live(), nullptr) << cases[i].how;
    EXPECT_FALSE(refs[i]) << cases[i].how;
  }
  EXPECT_EQ(original.get(), nullptr);
}

TEST(Lifetime, LiveIsNullFromTheDestroyCallOn) {
  World w;
  auto& a = w.createObject("A");
  auto& j = w.createObject("Child", &a).addComponent<Journal>();
  Ref<GameObject> refA = a.ref();
  Ref<Journal> refJ(&j);
  ASSERT_EQ(refA.live(), &a);
  ASSERT_EQ(refJ.live(), &j);

  w.destroy(a);
  EXPECT_EQ(refA.live(), nullptr) << "marked objects are out of the game at once";
  EXPECT_EQ(refJ.live(), nullptr) << "so are the components below them";
  EXPECT_EQ(refA.get(), &a) << "while the object itself stays until the frame ends";
  w.step(1 / 60.f);
  EXPECT_EQ(refA.live(), nullptr);
  EXPECT_EQ(Ref<GameObject>().live(), nullptr);
}

TEST(Lifetime, BoundCallbacksStopWithTheirReceiver) {
  World w;
  auto& o = w.createObject("O");
  auto& j = o.addComponent<Journal>();
  int calls = 0;
  // The bound function gets the receiver first and then the caller's arguments, so the resulting
  // callable has the signature without the receiver.
  std::function<void()> poke = boundTo(j, [&calls](Journal&) { ++calls; });
  std::function<int(int)> twice = boundTo(j, [](Journal&, int x) { return 2 * x; });
  poke();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(twice(21), 42);

  w.destroy(j);
  poke();
  EXPECT_EQ(calls, 1) << "a receiver marked for destruction hears nothing more";
  EXPECT_EQ(twice(21), 0) << "and a callback with a result gives the empty one";
  w.step(1 / 60.f);
  poke();  // the receiver is freed now: the call must not reach it
  EXPECT_EQ(calls, 1);
}

TEST(Lifetime, DestroyedObjectReceivesNoFurtherCallbacks) {
  std::vector<std::string> log;  // outlives the world, whose teardown still reports
  World w;
  auto& o = w.createObject("O");
  o.addComponent<Journal>(&log, "o");
  w.step(1 / 60.f);
  log.clear();
  w.destroy(o);
  w.step(1 / 60.f);
  // No update appears, although the destroy call came before the step, and onDisable comes ahead
  // of onDestroy.
  EXPECT_EQ(log, (std::vector<std::string>{"o.onDisable", "o.onDestroy"}));
}

TEST(Lifetime, DelayedDestructionWaitsForGameTime) {
  World w;
  auto& o = w.createObject("O");
  Ref<GameObject> ref = o.ref();
  w.destroy(o, 0.5f);
  for (int i = 0; i < 20; ++i) w.step(1 / 60.f);  // 0.333 s
  EXPECT_TRUE(ref);
  // The object is due near step 30; checking after 20 and after 35 keeps rounding of the summed
  // times from deciding the result.
  for (int i = 0; i < 15; ++i) w.step(1 / 60.f);  // 0.583 s
  EXPECT_FALSE(ref);
}

TEST(Lifetime, DestroyingAComponentLeavesItsObject) {
  World w;
  auto& o = w.createObject("O");
  Ref<Journal> j(&o.addComponent<Journal>());
  w.destroy(*j);
  EXPECT_EQ(o.getComponent<Journal>(), nullptr) << "a destroyed component is not found";
  w.step(1 / 60.f);
  EXPECT_FALSE(j);
  EXPECT_NE(w.find("O"), nullptr);
}

TEST(Lifetime, CallbackOrderWithinAFrame) {
  std::vector<std::string> log;  // outlives the world, whose teardown still reports
  World w;
  auto& o = w.createObject("O");
  o.addComponent<Journal>(&log, "o");
  EXPECT_EQ(log, (std::vector<std::string>{"o.awake", "o.onEnable"})) << "awake at creation";
  log.clear();
  w.step(0.02f);  // exactly one fixed step
  EXPECT_EQ(log, (std::vector<std::string>{"o.start", "o.fixedUpdate", "o.update", "o.lateUpdate"}));
}

// Types that define one frame callback each: the world calls only what a type defines, and
// still starts a late-only type before its first late update.
struct LateOnly : Behaviour<LateOnly> {
  static constexpr std::string_view kTypeName = "LateOnly";
  std::vector<std::string>* log = nullptr;
  // Writes without a null check, so log has to be set before the first step; setting it after
  // addComponent is early enough, since this type defines no awake.
  void lateUpdate() override { log->push_back("late"); }
};
struct StartOnly : Behaviour<StartOnly> {
  static constexpr std::string_view kTypeName = "StartOnly";
  std::vector<std::string>* log = nullptr;
  void start() override { log->push_back("start"); }
};
struct Inert : Behaviour<Inert> {
  static constexpr std::string_view kTypeName = "Inert";
};

TEST(Lifetime, EachTypeGetsTheFrameCallbacksItDefines) {
  std::vector<std::string> log;
  World w;
  auto& o = w.createObject("O");
  o.addComponent<LateOnly>().log = &log;
  o.addComponent<StartOnly>().log = &log;
  EXPECT_EQ(o.addComponent<Inert>().frameCallbacks(), 0u);
  EXPECT_EQ(o.getComponent<LateOnly>()->frameCallbacks(), unsigned{kLateUpdateCallback});
  w.step(1 / 60.f);
  w.step(1 / 60.f);
  // StartOnly was added second but its start comes first: starts run ahead of the late updates of
  // the same frame. The second frame adds just one more late, since start runs once.
  EXPECT_EQ(log, (std::vector<std::string>{"start", "late", "late"}));
}

TEST(Lifetime, FixedStepsFollowTheAccumulatedTime) {
  std::vector<std::string> log;  // outlives the world, whose teardown still reports
  World w;
  w.createObject("O").addComponent<Journal>(&log, "o");
  auto fixedCount = [&] { return std::count(log.begin(), log.end(), "o.fixedUpdate"); };
  // 60 frames hold 50 fixed steps, so some frames pass without one: after the first frame 0.0167 s
  // have gathered, less than the 0.02 s a step takes.
  for (int i = 0; i < 60; ++i) w.step(1 / 60.f);
  EXPECT_EQ(fixedCount(), 50) << "one second holds 50 steps of 0.02 s";
  log.clear();
  // Frames still run, but they add no game time for fixed steps to use up.
  w.time().timeScale = 0.0f;
  for (int i = 0; i < 10; ++i) w.step(1 / 60.f);
  EXPECT_EQ(fixedCount(), 0) << "a stopped clock takes no steps";
}

TEST(Lifetime, InactiveObjectsAndDisabledComponentsReceiveNothing) {
  std::vector<std::string> log;  // outlives the world, whose teardown still reports
  World w;
  auto& parent = w.createObject("P");
  auto& child = w.createObject("C", &parent);
  auto& j = child.addComponent<Journal>(&log, "c");
  w.step(1 / 60.f);
  log.clear();

  parent.setActive(false);
  EXPECT_EQ(log, (std::vector<std::string>{"c.onDisable"}));
  EXPECT_FALSE(child.activeInHierarchy());
  log.clear();
  w.step(1 / 60.f);
  EXPECT_TRUE(log.empty());

  parent.setActive(true);
  // The parent is active again, so the component's own switch is now the one thing that holds its
  // callbacks back.
  j.setEnabled(false);
  log.clear();
  w.step(1 / 60.f);
  EXPECT_TRUE(log.empty());
  j.setEnabled(true);
  EXPECT_EQ(log, (std::vector<std::string>{"c.onEnable"}));
}

TEST(Lifetime, AwakeWaitsUntilTheObjectIsFirstActive) {
  std::vector<std::string> log;  // outlives the world, whose teardown still reports
  World w;
  auto& o = w.createObject("O");
  // Done before the component is added; on an active object awake would run inside addComponent.
  o.setActive(false);
  o.addComponent<Journal>(&log, "o");
  EXPECT_TRUE(log.empty());
  o.setActive(true);
  EXPECT_EQ(log, (std::vector<std::string>{"o.awake", "o.onEnable"}));
}

TEST(Lifetime, NoCallbacksForComponentsCreatedDuringAPhaseUntilTheNextFrame) {
  // A component added in update starts on the next frame, not in the middle of this one.
  std::vector<std::string> log;  // outlives the world, whose teardown still reports
  World w;
  w.createObject("Root").addComponent<Spawner>().log = &log;
  // Spawner's update creates the journal inside this step: awake and onEnable come at once, but it
  // gets no start or lateUpdate in the same frame.
  w.step(1 / 60.f);
  EXPECT_EQ(log, (std::vector<std::string>{"s.awake", "s.onEnable"}));
  log.clear();
  w.step(1 / 60.f);
  // The fixedUpdate follows from the time: two frames of 1/60 s give 0.033 s, enough for one step
  // of 0.02 s.
  EXPECT_EQ(log, (std::vector<std::string>{"s.start", "s.fixedUpdate", "s.update", "s.lateUpdate"}));
}

}  // namespace
}  // namespace tb::test
