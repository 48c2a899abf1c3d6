/*
 * Pins down the rules of the core building blocks: seeded random numbers, per-frame input, a
 * manually set clock, access to fields and operations by name, tasks from other threads, the log
 * book, and state and services held per world. The tests build their own objects, so what they
 * share is the stderr switch for logging, which the log tests turn off and then on again. Queued
 * input becomes visible through beginFrame, and destroyed objects, scene loads and posted tasks
 * take effect through applyPending or step, so the order of calls inside a test matters.
 */
#include <gtest/gtest.h>

#include <thread>

#include "core/test_components.h"
#include "platform/core/log.h"

namespace tb::test {
namespace {

TEST(Random, IntegerRangesExcludeTheTopAndFloatRangesIncludeBothEnds) {
  Random r;
  r.seed(42);
  bool sawZero = false, sawTwo = false;
  // The fixed seed makes these 2000 draws the same on every run, so the sightings of 0 and 2
  // checked below do not depend on luck.
  for (int i = 0; i < 2000; ++i) {
    const int v = r.range(0, 3);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 3);
    sawZero |= v == 0;
    sawTwo |= v == 2;
    const float f = r.range(1.0f, 2.0f);
    ASSERT_GE(f, 1.0f);
    ASSERT_LE(f, 2.0f);
  }
  EXPECT_TRUE(sawZero && sawTwo);
  EXPECT_EQ(r.range(5, 5), 5) << "an empty range gives its lower bound";
}

TEST(Random, ForcedSeedWinsOverClockSeeding) {
  Random a, b;
  a.setForcedSeed(7);
  b.setForcedSeed(7);
  // The two clock values differ on purpose: if either one reached the generator, the sequences
  // would part. The forced seed has to be set before the clock seeding it overrides.
  a.seedFromClock(111);
  b.seedFromClock(999);
  EXPECT_EQ(a.range(0, 1000000), b.range(0, 1000000));
}

// A scene keeps the seed it started from: the run goes back to it instead of reading the clock,
// and the hash of what was drawn tells two sequences apart.
TEST(Random, AScenesSeedStartsItsSequenceAgain) {
  Random r;
  r.seedScene(123456789);
  const std::uint32_t kept = r.sceneSeed();
  const int first = r.range(0, 1000000);
  const std::uint64_t digest = r.drawDigest();
  // Moves both the sequence and the hash past the point recorded above, so that reseedScene has
  // something to undo. After it, one draw with the first bounds must bring back both the value and
  // the digest.
  r.range(0, 10);
  r.reseedScene();
  EXPECT_EQ(r.sceneSeed(), kept);
  EXPECT_EQ(r.range(0, 1000000), first);
  EXPECT_EQ(r.drawDigest(), digest) << "seeding starts the hash again";
  Random other;
  other.seedScene(987654321);
  // Same bounds and same number of draws as the recorded run, so the seed is the only difference
  // between the two digests.
  other.range(0, 1000000);
  EXPECT_NE(other.drawDigest(), digest);
  Random forced;
  forced.setForcedSeed(7);
  forced.seedScene(111);
  // sceneSeed reports the seed in effect, 7, and not the 111 that was asked for.
  EXPECT_EQ(forced.sceneSeed(), 7u);
}

// What a recording takes from a frame: the events queued since the last one, not those a frame
// held back; and the held state a replay restores gives the same next frame.
TEST(Input, FrameEventsAreTheNewOnesAndTheHeldStateRestoresTheNextFrame) {
  Input a;
  a.queueTouchDown(1, {10.0f, 20.0f});
  a.queueTouchUp(1, {12.0f, 20.0f});  // held back: the touch is seen down for one frame first
  a.queueKeyDown(Key::Z);
  a.beginFrame();
  // The lift counts among this frame's events although its effect on the touch is still waiting:
  // down, up and key make three, in the order they were queued.
  ASSERT_EQ(a.frameEvents().size(), 3u);
  EXPECT_EQ(a.frameEvents()[1].kind, InputEvent::TouchUp);
  Input b;
  // This input never saw the events above, so what it knows of touch 1 and its waiting lift comes
  // from the restored state alone.
  b.restore(a.heldState());
  for (Input* in : {&a, &b}) {
    in->queueKeyUp(Key::Z);
    in->beginFrame();
    ASSERT_EQ(in->frameEvents().size(), 1u) << "the held-back lift is no new event";
    ASSERT_EQ(in->touchCount(), 1);
    EXPECT_EQ(in->touch(0).phase, TouchPhase::Ended);
    // A lift carries its own position: x is 12 here, not the 10 where the touch went down.
    EXPECT_EQ(in->touch(0).position, Vec2(12.0f, 20.0f));
    EXPECT_TRUE(in->getKeyUp(Key::Z));
  }
}

TEST(WallClock, ParsesAndAdvancesManualTime) {
  LocalDateTime t;
  ASSERT_TRUE(WallClock::parse("2026-02-28 23:59:30", t));
  WallClock c;
  c.setManual(WallClock::fromDateTime(t));
  // 30 of the 45 seconds reach midnight and 15 remain. 2026 is no leap year, so the day after
  // February 28 is March 1, at 00:00:15.
  c.advance(45);
  const auto now = c.now();
  EXPECT_EQ(now.month, 3);
  EXPECT_EQ(now.day, 1);
  EXPECT_EQ(now.minute, 0);
  EXPECT_EQ(now.second, 15);
  // The rejected texts are a day its month lacks, a month 13, no date at all, and a good date with
  // one character too many, so parsing must check the calendar and use up the whole text.
  for (const char* bad : {"2026-02-30 10:00:00", "2026-13-01 00:00:00", "yesterday", "2026-01-01 10:00:00x"})
    EXPECT_FALSE(WallClock::parse(bad, t)) << bad;
}

TEST(Input, TouchPhasesAndKeyEdges) {
  Input in;
  in.queueTouchDown(3, {10, 20});
  in.queueTouchUp(3, {10, 20});  // a tap within one frame is still seen down first
  in.queueKeyDown(Key::Left);
  in.beginFrame();
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.touch(0).phase, TouchPhase::Began);
  EXPECT_TRUE(in.getKeyDown(Key::Left));
  in.queueKeyUp(Key::Left);
  in.beginFrame();
  EXPECT_EQ(in.touch(0).phase, TouchPhase::Ended);
  EXPECT_FALSE(in.getKeyDown(Key::Left));
  EXPECT_TRUE(in.getKeyUp(Key::Left));
  // An ended touch is reported for one frame; with nothing new queued, the next beginFrame drops
  // it.
  in.beginFrame();
  EXPECT_EQ(in.touchCount(), 0);
  EXPECT_EQ(keyFromName("Escape"), Key::Escape);
  // Key::Count doubles as the answer for an unknown name, so it must be ruled out before the
  // result is used as a key.
  EXPECT_EQ(keyFromName("F13"), Key::Count);
}

TEST(Input, AFingerLiftedAndPressedAgainInOneFrameIsSeenBothTimes) {
  Input in;
  in.queueTouchDown(1, {10, 10});
  in.beginFrame();
  in.queueTouchUp(1, {10, 10});
  // The same finger id is reused while its old touch is still ending. The new press has to wait a
  // frame, or the Ended phase at (10, 10) would be lost under Began at (50, 50).
  in.queueTouchDown(1, {50, 50});
  in.beginFrame();
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.touch(0).phase, TouchPhase::Ended);
  in.beginFrame();
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.touch(0).phase, TouchPhase::Began);
  EXPECT_EQ(in.touch(0).position, Vec2(50, 50));
}

TEST(Reflection, FieldsAndOperationsByName) {
  World w;
  auto& j = w.createObject("O").addComponent<Journal>();
  const TypeInfo& t = j.typeInfo();
  EXPECT_EQ(t.name, "Journal");
  const FieldInfo* label = t.field("label");
  ASSERT_NE(label, nullptr);
  label->set(j, Value(std::string("renamed")));
  EXPECT_EQ(j.label, "renamed");
  const OperationInfo* bump = t.operation("Bump");
  ASSERT_NE(bump, nullptr);
  Value arg;
  std::string error;
  // The first argument is a sample value whose type decides how the text is read: here "5" must
  // become an int to suit Bump.
  ASSERT_TRUE(parseValueLike(bump->parameterKinds[0], {"5"}, arg, error));
  bump->invoke(j, {arg});
  EXPECT_EQ(std::get<int>(t.field("count")->get(j)), 5);
  EXPECT_FALSE(parseValueLike(Value(0), {"five"}, arg, error));
  EXPECT_FALSE(parseValueLike(Value(Vec3()), {"1", "2"}, arg, error));
  EXPECT_EQ(t.field("nope"), nullptr);
}

TEST(Reflection, ReferencesTellEmptySlotsAndTheObjectEachPointsAt) {
  World w;
  GameObject& holder = w.createObject("Holder");
  GameObject& other = w.createObject("Other");
  GameObject& gone = w.createObject("Gone");
  auto& l = holder.addComponent<Linker>();
  l.journal = Ref<Journal>(&other.addComponent<Journal>());
  l.many = {other.ref(), nullptr, gone.ref()};
  // destroy leaves the removal pending and applyPending carries it out, so the third entry of the
  // list refers to an object already gone when the slots are read.
  w.destroy(gone);
  w.applyPending();

  const TypeInfo& t = l.typeInfo();
  // Works only for names that exist: reference gives null for an unknown one, and this helper does
  // not check.
  auto slots = [&](const char* name) { return t.reference(name)->slots(l); };
  ASSERT_EQ(slots("target").size(), 1u);
  EXPECT_FALSE(slots("target")[0].set);
  // A component's slot names the object carrying it.
  EXPECT_TRUE(slots("journal")[0].set);
  EXPECT_EQ(slots("journal")[0].target, &other);
  // A list reports every entry; a destroyed target reads as empty.
  EXPECT_TRUE(t.reference("many")->isList);
  const auto many = slots("many");
  ASSERT_EQ(many.size(), 3u);
  EXPECT_EQ(many[0].target, &other);
  EXPECT_FALSE(many[1].set);
  EXPECT_FALSE(many[2].set);
  EXPECT_EQ(t.reference("nope"), nullptr);
}

TEST(MainThread, TasksPostedFromAnotherThreadRunInTheNextFrame) {
  World w;
  int ran = 0;
  // The join guarantees that the task has been posted before the counter is read, so the 0 below
  // shows that posting alone does not run it.
  std::thread([&] { w.mainThread().post([&] { ++ran; }); }).join();
  EXPECT_EQ(ran, 0);
  w.step(1 / 60.f);
  EXPECT_EQ(ran, 1);
}

TEST(Log, BookCountsLinesContainingAText) {
  setLogToStderr(false);
  LogBook book;
  log("PAUSE CLICK");
  log("OnConnectedToMaster");
  EXPECT_EQ(book.countContaining("PAUSE"), 1);
  EXPECT_EQ(book.countContaining("zzz"), 0);
  setLogToStderr(true);
}

TEST(Log, BookKeepsTheNewestLinesWithinItsCapacity) {
  setLogToStderr(false);
  LogBook book(3);
  // Joined before the next lines are logged, so the worker's line is surely the oldest of four. A
  // capacity of three then drops exactly that one.
  std::thread([] { log("from a worker"); }).join();
  for (const char* line : {"one", "two", "three"}) log(line);
  EXPECT_EQ(book.lines(), (std::vector<std::string>{"one", "two", "three"}));
  EXPECT_EQ(book.dropped(), 1u);
  EXPECT_EQ(book.countContaining("worker"), 0) << "the oldest line went first";
  setLogToStderr(true);
}

TEST(WorldLocal, StateBelongsToOneWorldAndOutlivesItsScenes) {
  struct Counter {
    int n = 0;
  };
  World a, b;
  EXPECT_EQ(a.findLocal<Counter>(), nullptr) << "made on first use only";
  a.local<Counter>().n = 3;
  EXPECT_EQ(b.local<Counter>().n, 0) << "two worlds never share it";
  a.scenes().add(1, "Next", [](World&) {});
  // The load is only requested here; applyPending makes the change of scene, which the counter
  // must survive.
  a.loadScene(1);
  a.applyPending();
  EXPECT_EQ(a.local<Counter>().n, 3);
}

TEST(WorldServices, FoundByTheExactTypeTheyWereProvidedAs) {
  struct Clock {
    int ticks = 0;
  };
  struct FastClock : Clock {};
  struct Store {};
  // Declared ahead of the worlds and therefore destroyed after them, so the pointers given to
  // provide stay valid for as long as the worlds exist.
  Clock clock;
  FastClock fast;
  Store store;
  World a, b;
  EXPECT_EQ(a.service<Clock>(), nullptr) << "nothing provided yet";
  a.provide<Clock>(&clock);
  a.provide<Store>(&store);
  EXPECT_EQ(a.service<Clock>(), &clock);
  EXPECT_EQ(a.service<const Clock>(), &clock) << "asked as const, the same service";
  EXPECT_EQ(a.service<Store>(), &store);
  EXPECT_EQ(a.service<FastClock>(), nullptr) << "a derived type is a service of its own";
  EXPECT_EQ(b.service<Clock>(), nullptr) << "two worlds never share one";
  b.provide<FastClock>(&fast);
  EXPECT_EQ(b.service<FastClock>(), &fast);
  EXPECT_EQ(a.service<FastClock>(), nullptr);
  // Providing null takes back this one type; the store provided beside it stays.
  a.provide<Clock>(nullptr);
  EXPECT_EQ(a.service<Clock>(), nullptr) << "taken back";
  EXPECT_EQ(a.service<Store>(), &store);
}

}  // namespace
}  // namespace tb::test
