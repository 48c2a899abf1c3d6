/*
 * Checks when coroutines owned by a component resume, and what ends them. A test starts a routine
 * through its component, steps the world frame by frame, and reads back what the routine recorded:
 * notes of the form "step@frame" from Script, or a run counter from SelfStopper. The exact frame
 * numbers are part of the expectations, so adding or removing a step() call shifts the ones after
 * it.
 */
#include <gtest/gtest.h>

#include "core/test_components.h"

namespace tb::test {
namespace {

struct SelfStopper : Behaviour<SelfStopper> {
  static constexpr std::string_view kTypeName = "SelfStopper";
  int runs = 0;
  Routine loop() {
    for (;;) {
      ++runs;
      // The routine is still executing when it asks to be stopped, so control goes on to the
      // co_await below and is not resumed from there.
      if (runs == 3) stopAllRoutines();
      co_await nextFrame();
    }
  }
};

// Runs one scripted routine and notes the frame at which each step happened.
class Script : public Behaviour<Script> {
 public:
  static constexpr std::string_view kTypeName = "Script";
  std::vector<std::string> steps;
  bool flag = false;

  Routine waits() {
    note("begin");
    co_await nextFrame();
    note("next");
    co_await waitSeconds(0.5f);
    note("half-second");
    // The condition reads the component through this, so the component must live as long as the
    // routine waits.
    co_await waitUntil([this] { return flag; });
    note("flag");
    co_await nested();
    note("after-nested");
    co_await endOfFrame();
    note("end-of-frame");
  }
  Routine nested() {
    note("nested-begin");
    co_await nextFrame();
    note("nested-end");
  }
  Routine forever() {
    // The co_await is what hands control back; a pass without it would keep the whole frame from
    // ending.
    for (;;) {
      note("tick");
      co_await nextFrame();
    }
  }
  Routine real() {
    co_await waitRealSeconds(0.1f);
    note("real");
  }
  void note(const std::string& s) { steps.push_back(s + "@" + std::to_string(time().frameCount)); }
};

TEST(Routines, WaitsResumeAtTheirMoments) {
  World w;
  auto& s = w.createObject("O").addComponent<Script>();
  w.step(1 / 60.f);  // frame 1
  s.startRoutine(s.waits());
  EXPECT_EQ(s.steps, (std::vector<std::string>{"begin@1"})) << "runs at once up to the first wait";
  w.step(1 / 60.f);  // frame 2
  EXPECT_EQ(s.steps.back(), "next@2");
  // These 40 frames end at frame 42. The wait began at frame 2 and 0.5 s is 30 frames, so it ends
  // at 32, and the routine then sits at the flag until it is set.
  for (int i = 0; i < 40; ++i) w.step(1 / 60.f);
  EXPECT_EQ(s.steps.back(), "half-second@32") << "0.5 s of game time after frame 2";
  s.flag = true;
  w.step(1 / 60.f);  // 43
  EXPECT_EQ(s.steps[3], "flag@43");
  EXPECT_EQ(s.steps[4], "nested-begin@43") << "a nested routine starts in the same step";
  w.step(1 / 60.f);  // 44
  EXPECT_EQ(s.steps[5], "nested-end@44");
  EXPECT_EQ(s.steps[6], "after-nested@44");
  EXPECT_EQ(s.steps[7], "end-of-frame@44");
}

TEST(Routines, GameSecondsFollowTheTimeScaleAndRealSecondsDoNot) {
  World w;
  auto& s = w.createObject("O").addComponent<Script>();
  w.time().timeScale = 0.0f;
  s.startRoutine(s.real());
  s.startRoutine(s.waits());
  for (int i = 0; i < 30; ++i) w.step(1 / 60.f);
  auto has = [&](const std::string& prefix) {
    // rfind with position 0 matches only at the start of the note, so a prefix without a frame
    // number, such as "half-second", finds the step in whatever frame it happened.
    return std::any_of(s.steps.begin(), s.steps.end(), [&](const std::string& x) { return x.rfind(prefix, 0) == 0; });
  };
  // 0.1 s is 6 frames, but the rounded sum of the frame times may fall just short of it, so frame
  // 7 is accepted too.
  EXPECT_TRUE(has("real@6") || has("real@7")) << "0.1 real seconds at 60 frames per second";
  EXPECT_TRUE(has("next@1"));
  EXPECT_FALSE(has("half-second")) << "a game-time wait never ends while paused";
}

TEST(Routines, DieWithTheirOwnerAndStopOnDeactivation) {
  World w;
  auto& o = w.createObject("O");
  auto& s = o.addComponent<Script>();
  s.startRoutine(s.forever());
  w.step(1 / 60.f);
  EXPECT_EQ(w.routines().count(), 1u);
  o.setActive(false);
  // Deactivation removes the routine within the call; no step is needed before the count drops.
  EXPECT_EQ(w.routines().count(), 0u);
  o.setActive(true);
  const auto before = s.steps.size();
  w.step(1 / 60.f);
  EXPECT_EQ(s.steps.size(), before) << "reactivation does not resume a stopped routine";

  s.startRoutine(s.forever());
  w.destroy(o);
  w.step(1 / 60.f);
  EXPECT_EQ(w.routines().count(), 0u);
}

TEST(Routines, StopFromInsideAndInactiveObjectsCannotStart) {
  World w;
  auto& o = w.createObject("O");
  auto& s = o.addComponent<SelfStopper>();
  s.startRoutine(s.loop());
  for (int i = 0; i < 10; ++i) w.step(1 / 60.f);
  // The first run happens inside startRoutine and the next two in the first two frames; the other
  // eight frames add nothing.
  EXPECT_EQ(s.runs, 3);
  o.setActive(false);
  // The id 0 means that no routine was started.
  EXPECT_EQ(s.startRoutine(s.loop()), 0u);
}

}  // namespace
}  // namespace tb::test
