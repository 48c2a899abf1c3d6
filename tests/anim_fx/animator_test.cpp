/*
 * Checks the Animator and its controller by stepping a small world frame by frame. The fixture
 * gives each test a fresh world and one animator on a bear-like graph; tests set parameters or
 * call play(), step some frames and read back the state, normalized time, weights and blend. Tests
 * that loop over cases call rebind() first, so no case inherits parameters from the one before.
 * The last two tests cover the controller alone: what compiling rejects, and what an animator does
 * with an uncompiled one. Log messages are counted through a LogBook created before the calls that
 * should write them.
 */
#include "platform/anim/animator.h"

#include <gtest/gtest.h>

#include <functional>

#include "anim_fx/anim_fx_support.h"
#include "platform/core/log.h"

namespace tb::test {
namespace {

// A bear-like graph: steps on triggers, runs on a bool and a float, falls from any state.
std::shared_ptr<const AnimatorController> bearController() {
  AnimatorController c("Bear");
  c.addTrigger("Left").addTrigger("Right").addTrigger("Break");
  c.addBool("Run").addBool("Die").addFloat("SpeedL", 1.0f).addInt("Mode");
  AnimatorLayer& base = c.addLayer("Base");
  // Idle comes first and so is the default state. Its length of 1 s makes its normalized time
  // equal to the seconds played at speed 1.
  base.addState({.name = "Idle", .length = 1.0f})
      .addState({.name = "WalkSlowL", .length = 0.5f, .loop = false, .speedParameter = "SpeedL"})
      .addState({.name = "WalkSlowR", .length = 0.5f, .loop = false})
      .addState({.name = "Run", .length = 1.0f})
      .addState({.name = "break", .length = 0.4f, .loop = false})
      .addState({.name = "Fall", .length = 1.0f, .loop = false})
      .addState({.name = "DiePose", .length = 1.0f});
  using C = AnimatorCondition;
  // The transition to Fall names no source state, which makes it the one that applies from any
  // state.
  base.addTransition({.to = "Fall", .conditions = {C::isTrue("Die")}})
      .addTransition({.from = "Idle", .to = "WalkSlowL", .conditions = {C::trigger("Left")}})
      .addTransition({.from = "Idle", .to = "WalkSlowR", .conditions = {C::trigger("Right")}})
      .addTransition({.from = "WalkSlowL", .to = "WalkSlowR", .conditions = {C::trigger("Right")}})
      .addTransition({.from = "WalkSlowR", .to = "WalkSlowL", .conditions = {C::trigger("Left")}})
      .addTransition({.from = "WalkSlowL", .to = "Idle", .exitTime = 1.0f})
      .addTransition({.from = "WalkSlowR", .to = "Idle", .exitTime = 1.0f})
      .addTransition({.from = "Idle", .to = "Run", .conditions = {C::isTrue("Run"), C::greater("SpeedL", 1.5f)}})
      .addTransition({.from = "Run", .to = "Idle", .conditions = {C::isFalse("Run")}})
      .addTransition({.from = "Run", .to = "break", .conditions = {C::trigger("Break")}, .exitTime = 0.5f})
      .addTransition({.from = "Idle", .to = "break", .conditions = {C::equals("Mode", 2)}})
      .addTransition({.from = "break", .to = "Idle", .exitTime = 1.0f})
      .addTransition({.from = "Fall", .to = "DiePose", .exitTime = 1.0f});
  // These become layers 1 and 2, the indexes the tests use. Both start at weight 0, and their
  // first states are the expected defaults.
  c.addLayer("Tired", 0.0f).addState({.name = "TiredPose"});
  c.addLayer("Jump", 0.0f).addState({.name = "JumpPose"}).addState({.name = "JumpSmall", .loop = false});
  auto compiled = compileController(std::move(c));
  // An ASSERT cannot be used here, as it needs a function that returns void.
  EXPECT_TRUE(compiled);
  return compiled;
}

// Steps with the right foot in its update, as the run controller does.
class Stepper : public Behaviour<Stepper> {
 public:
  static constexpr std::string_view kTypeName = "Stepper";
  void update() override { getComponent<Animator>()->setTrigger("Right"); }
};

class AnimatorTest : public WorldTest {
 protected:
  // The world is a member of the base class, so it already exists when the reference is bound; the
  // world owns the animator.
  AnimatorTest() : anim(world.createObject("Bear").addComponent<Animator>(bearController())) {}
  // Starts in a state through the graph's own transitions, as a game would get there.
  void enterRun() {
    // Both conditions of the Idle to Run transition are needed: the bool, and a SpeedL above 1.5.
    // The animator must be in Idle at the call.
    anim.setBool("Run", true);
    anim.setFloat("SpeedL", 2.0f);
    frames(1);
    // A failed ASSERT leaves just this helper; the calling test goes on.
    ASSERT_EQ(anim.currentState(), "Run");
  }
  Animator& anim;
};

TEST_F(AnimatorTest, StartsInTheDefaultStatesWithDefaultValues) {
  EXPECT_EQ(anim.currentState(0), "Idle");
  EXPECT_EQ(anim.currentState(1), "TiredPose");
  EXPECT_EQ(anim.currentState(7), "") << "a missing layer has no state";
  EXPECT_FLOAT_EQ(anim.getFloat("SpeedL"), 1.0f);
  EXPECT_FLOAT_EQ(anim.getLayerWeight(0), 1.0f);
  EXPECT_FLOAT_EQ(anim.getLayerWeight(2), 0.0f);
}

TEST_F(AnimatorTest, ATriggerFiresOneTransitionAndIsConsumedByIt) {
  anim.setTrigger("Left");
  // A waiting trigger reads as true through getBool() until a transition consumes it.
  EXPECT_TRUE(anim.getBool("Left"));
  frames(1);
  EXPECT_EQ(anim.currentState(), "WalkSlowL");
  EXPECT_FALSE(anim.getBool("Left")) << "consumed by the transition";
  // With these frames about 0.08 s of the 0.5 s state have passed, so its exit time cannot be what
  // changes the state.
  frames(5);
  EXPECT_EQ(anim.currentState(), "WalkSlowL") << "a consumed trigger does not fire again";
  EXPECT_GT(anim.normalizedTime(), 0.0f);

  anim.setTrigger("Right");
  // WalkSlowL has no transition on Left, so Right fires first. Left then fires from WalkSlowR on
  // the next frame.
  anim.setTrigger("Left");  // both set: one transition per frame, the other trigger waits
  frames(1);
  EXPECT_EQ(anim.currentState(), "WalkSlowR");
  EXPECT_TRUE(anim.getBool("Left"));
  frames(1);
  EXPECT_EQ(anim.currentState(), "WalkSlowL");

  anim.setTrigger("Right");
  anim.resetTrigger("Right");
  frames(1);
  EXPECT_EQ(anim.currentState(), "WalkSlowL") << "a reset trigger fires nothing";
}

TEST_F(AnimatorTest, ParametersSetDuringUpdateTakeEffectInTheSameFrame) {
  // Added after the animator, so it runs later in the update phase.
  anim.gameObject().addComponent<Stepper>();
  // The graph must be evaluated after the whole update phase. If the animator did it in its own
  // update, the trigger would come too late for this frame and the state would still be Idle.
  frames(1);
  EXPECT_EQ(anim.currentState(), "WalkSlowR");
}

TEST_F(AnimatorTest, BoolFloatAndIntConditions) {
  struct Case {
    const char* what;
    std::function<void(Animator&)> set;
    const char* expected;
  };
  const Case cases[] = {
      {"bool alone is not enough", [](Animator& a) { a.setBool("Run", true); }, "Idle"},
      {"float alone is not enough", [](Animator& a) { a.setFloat("SpeedL", 2.0f); }, "Idle"},
      {"float at the threshold is not greater",
       [](Animator& a) {
         a.setBool("Run", true);
         a.setFloat("SpeedL", 1.5f);
       },
       "Idle"},
      {"bool and float above",
       [](Animator& a) {
         a.setBool("Run", true);
         a.setFloat("SpeedL", 1.6f);
       },
       "Run"},
      {"int equal", [](Animator& a) { a.setInteger("Mode", 2); }, "break"},
      {"int different", [](Animator& a) { a.setInteger("Mode", 3); }, "Idle"},
  };
  for (const Case& c : cases) {
    // Clears the parameters of the case before; otherwise a Run bool left set would combine with
    // the next case's float.
    anim.rebind();
    c.set(anim);
    frames(1);
    EXPECT_EQ(anim.currentState(), c.expected) << c.what;
  }
  // The last case leaves the animator in Idle with Mode 3, which no transition accepts, so Run can
  // be entered from here.
  enterRun();
  anim.setBool("Run", false);
  frames(1);
  EXPECT_EQ(anim.currentState(), "Idle") << "bool false condition";
}

TEST_F(AnimatorTest, ExitTimeOfAOneShotState) {
  anim.setTrigger("Left");
  // The frame that takes the transition does not advance the new state. The nine that follow give
  // 0.45 s, or 0.9 of its length.
  frames(1, 0.05f);
  ASSERT_EQ(anim.currentState(), "WalkSlowL");
  frames(9, 0.05f);  // 0.45 s of a 0.5 s state
  EXPECT_EQ(anim.currentState(), "WalkSlowL");
  EXPECT_NEAR(anim.normalizedTime(), 0.9f, 1e-4);
  // The first of these frames lands on the 0.5 s end, where rounding could go either way; the
  // second is clearly past it.
  frames(2, 0.05f);
  EXPECT_EQ(anim.currentState(), "Idle");
}

TEST_F(AnimatorTest, ExitTimeOfALoopingStateIsMetOncePerLoop) {
  enterRun();
  anim.setTrigger("Break");
  // Entering Run starts it at 0, so the two runs reach 0.3 and then 0.55, with the exit time of
  // 0.5 passed in the second.
  run(0.3, 0.05f);  // normalized 0.3: not yet at the exit time of 0.5
  EXPECT_EQ(anim.currentState(), "Run");
  run(0.25, 0.05f);
  EXPECT_EQ(anim.currentState(), "break") << "fired when the loop passed 0.5";

  anim.play("Run");
  // The loop stands at 0.6 when the trigger is set. The next run ends near 1.1, still short of the
  // second loop's exit at 1.5; the last one passes it.
  run(0.6, 0.05f);  // past this loop's exit time, then the trigger comes
  anim.setTrigger("Break");
  run(0.5, 0.05f);
  EXPECT_EQ(anim.currentState(), "Run") << "waits for the next loop";
  run(0.5, 0.05f);
  EXPECT_EQ(anim.currentState(), "break");
}

TEST_F(AnimatorTest, AnyStateTransitionFromEveryStateOnceNotOverAndOver) {
  for (const char* from : {"Idle", "WalkSlowR", "Run", "DiePose"}) {
    anim.rebind();
    anim.play(from);
    // The bool stays set for the next 30 frames, so the any-state transition could be taken again
    // on each of them.
    anim.setBool("Die", true);
    frames(1);
    EXPECT_EQ(anim.currentState(), "Fall") << "from " << from;
    frames(30);
    EXPECT_EQ(anim.currentState(), "Fall") << "not re-entered while the bool holds";
    // 30 frames are 0.5 s of the 1 s Fall state. Had it been re-entered, the time would have
    // started over.
    EXPECT_NEAR(anim.normalizedTime(), 0.5f, 0.02f);
    // Must be cleared before Fall ends, or the any-state transition would send DiePose straight
    // back to Fall.
    anim.setBool("Die", false);
    // Together with the 30 frames before, this makes 61, just over the state's 1 s.
    frames(31);
    EXPECT_EQ(anim.currentState(), "DiePose") << "its own exit time still leads on";
  }
}

TEST_F(AnimatorTest, PlayRestartsANamedStateAlsoTheCurrentOne) {
  frames(30);
  ASSERT_NEAR(anim.normalizedTime(), 0.5f, 0.01f);
  anim.play("Idle");
  EXPECT_EQ(anim.currentState(), "Idle");
  EXPECT_FLOAT_EQ(anim.normalizedTime(), 0.0f);

  // The third argument is the normalized start time, here a quarter into the state.
  anim.play("JumpSmall", 2, 0.25f);
  EXPECT_EQ(anim.currentState(2), "JumpSmall");
  EXPECT_FLOAT_EQ(anim.normalizedTime(2), 0.25f);

  LogBook logs;
  anim.play("Nope");
  anim.play("Idle", 9, 0.0f);
  EXPECT_EQ(anim.currentState(), "Idle") << "an unknown state or layer changes nothing";
  EXPECT_EQ(logs.countContaining("no state \"Nope\""), 1);
}

TEST_F(AnimatorTest, LayerWeights) {
  anim.setLayerWeight(1, 0.4f);
  EXPECT_FLOAT_EQ(anim.getLayerWeight(1), 0.4f);
  anim.setLayerWeight(2, 1.3f);
  EXPECT_FLOAT_EQ(anim.getLayerWeight(2), 1.0f) << "kept within 0 to 1";
  // There is no layer 5: setting its weight is ignored and reading it gives 0.
  anim.setLayerWeight(5, 1.0f);
  EXPECT_FLOAT_EQ(anim.getLayerWeight(5), 0.0f);
  EXPECT_FLOAT_EQ(anim.layerPlayback(1).weight, 0.4f) << "what the renderer reads";
}

TEST_F(AnimatorTest, SpeedScalesNormalizedTime) {
  struct Case {
    float speed;
    float timeScale;
    float expected;  // normalized time of the 1 s Idle loop after one game-clock second
  };
  // Normalized time is not wrapped at 1 for a looping state, so speed 2 gives 2.0. A negative
  // speed holds the state at 0 and does not play it backwards.
  for (const Case c : {Case{1.0f, 1.0f, 1.0f}, Case{2.0f, 1.0f, 2.0f}, Case{0.5f, 1.0f, 0.5f}, Case{0.0f, 1.0f, 0.0f},
                       Case{1.0f, 0.0f, 0.0f}, Case{-1.0f, 1.0f, 0.0f}}) {
    anim.rebind();
    // Set for each case, since rebind() leaves the playback speed alone.
    anim.speed = c.speed;
    world.time().timeScale = c.timeScale;
    frames(60);
    EXPECT_NEAR(anim.normalizedTime(), c.expected, 1e-3) << "speed " << c.speed << " time scale " << c.timeScale;
  }
  // Back to normal for the second part, which uses the same world and animator.
  world.time().timeScale = 1.0f;
  anim.speed = 1.0f;
  anim.setTrigger("Left");
  anim.setFloat("SpeedL", 2.0f);  // the state's speed parameter
  frames(1, 0.1f);
  // The first frame just enters the state. This one adds 0.1 s at double speed, 0.2 s of a 0.5 s
  // state, which is 0.4.
  frames(1, 0.1f);
  EXPECT_NEAR(anim.normalizedTime(), 0.4f, 1e-4);
}

TEST_F(AnimatorTest, RebindResetsStatesParametersAndWeights) {
  enterRun();
  anim.setBool("Die", true);
  anim.setTrigger("Left");
  anim.setInteger("Mode", 4);
  anim.setLayerWeight(1, 1.0f);
  anim.play("JumpSmall", 2, 0.5f);
  anim.speed = 1.5f;
  // Die starts the fade to Fall on the first of these frames. The fade is still running at the
  // rebind, so the isInTransition() check below has something to clear.
  frames(3);
  anim.rebind();
  EXPECT_EQ(anim.currentState(0), "Idle");
  EXPECT_EQ(anim.currentState(2), "JumpPose");
  EXPECT_FLOAT_EQ(anim.normalizedTime(), 0.0f);
  EXPECT_FALSE(anim.getBool("Die"));
  EXPECT_FALSE(anim.getBool("Left"));
  EXPECT_FALSE(anim.getBool("Run"));
  EXPECT_FLOAT_EQ(anim.getFloat("SpeedL"), 1.0f);
  EXPECT_EQ(anim.getInteger("Mode"), 0);
  EXPECT_FLOAT_EQ(anim.getLayerWeight(1), 0.0f);
  EXPECT_FALSE(anim.isInTransition());
  EXPECT_FLOAT_EQ(anim.speed, 1.5f) << "the playback speed is the caller's";
}

TEST_F(AnimatorTest, TransitionsExposeTheBlendForTheRenderer) {
  anim.setTrigger("Right");
  frames(1, 0.02f);
  ASSERT_EQ(anim.currentState(), "WalkSlowR");
  // Held by reference, so the checks after later frames read the current values.
  const AnimatorLayerPlayback& pose = anim.layerPlayback(0);
  EXPECT_TRUE(anim.isInTransition());
  EXPECT_EQ(anim.stateInfo(0, pose.previousState)->name, "Idle");
  // The blend is 0 on the frame that takes the transition. Two steps of 0.05 s then bring it to
  // 0.5 and 1, so a transition with no duration of its own fades over 0.1 s.
  EXPECT_FLOAT_EQ(pose.blend(), 0.0f);
  frames(1, 0.05f);
  EXPECT_NEAR(pose.blend(), 0.5f, 1e-4);
  EXPECT_GT(pose.previousNormalizedTime, 0.0f) << "the source keeps playing while it fades";
  frames(1, 0.05f);
  EXPECT_FALSE(anim.isInTransition());
  EXPECT_FLOAT_EQ(pose.blend(), 1.0f);
}

TEST_F(AnimatorTest, UnknownOrMismatchedParametersReadAsDefaultAndAreLoggedOnce) {
  LogBook logs;
  // Three rounds make six bad writes and three bad reads, yet each kind of message may appear
  // once.
  for (int i = 0; i < 3; ++i) {
    anim.setBool("Jumping", true);
    EXPECT_FALSE(anim.getBool("Jumping"));
    anim.setFloat("Run", 3.0f);  // a bool, not a float
  }
  EXPECT_FALSE(anim.getBool("Run"));
  EXPECT_FALSE(anim.hasParameter("Jumping"));
  EXPECT_EQ(logs.countContaining("no parameter \"Jumping\""), 1);
  EXPECT_EQ(logs.countContaining("\"Run\" is of another kind"), 1);
}

TEST_F(AnimatorTest, CopiesShareTheControllerButNotTheValues) {
  GameObject& bearTemplate = world.createTemplate("BotBear");
  Animator& original = bearTemplate.addComponent<Animator>(anim.controller());
  original.setBool("Run", true);  // scene data may tune a template before copying
  // The copy takes over the template's current parameter values; from then on the two change
  // separately.
  Animator& copy = *world.instantiate(bearTemplate).getComponent<Animator>();
  EXPECT_EQ(copy.controller(), original.controller());
  EXPECT_TRUE(copy.getBool("Run"));
  copy.setBool("Die", true);
  // Die sends the playing copy to Fall, while the template stays in Idle and keeps its own Die at
  // false.
  frames(1);
  EXPECT_EQ(copy.currentState(), "Fall");
  EXPECT_FALSE(original.getBool("Die"));
  EXPECT_EQ(original.currentState(), "Idle") << "templates do not play";
}

TEST_F(AnimatorTest, ADisabledAnimatorHoldsItsPose) {
  anim.setEnabled(false);
  // Parameters can still be set while the animator is disabled; the trigger is kept until it is
  // enabled again.
  anim.setTrigger("Left");
  frames(10);
  EXPECT_EQ(anim.currentState(), "Idle");
  EXPECT_FLOAT_EQ(anim.normalizedTime(), 0.0f);
  anim.setEnabled(true);
  frames(1);
  EXPECT_EQ(anim.currentState(), "WalkSlowL") << "the trigger waited";
}

// Each case adds one mistake to a small controller with a trigger "Go" and the states A and B.
// Compiling must then return null and log the matching message exactly once.
TEST(AnimatorController, CompileNamesWhatIsWrong) {
  using C = AnimatorCondition;
  struct Case {
    const char* what;
    std::function<void(AnimatorController&, AnimatorLayer&)> breakIt;
    const char* message;
  };
  const Case cases[] = {
      {"unknown target", [](auto&, auto& l) { l.addTransition({.from = "A", .to = "Z", .exitTime = 1}); },
       "no state \"Z\""},
      {"unknown source", [](auto&, auto& l) { l.addTransition({.from = "Q", .to = "A", .exitTime = 1}); },
       "no state \"Q\""},
      {"unknown parameter",
       [](auto&, auto& l) { l.addTransition({.from = "A", .to = "B", .conditions = {C::trigger("Nope")}}); },
       "no parameter \"Nope\""},
      {"condition of the wrong kind",
       [](auto&, auto& l) { l.addTransition({.from = "A", .to = "B", .conditions = {C::greater("Go", 1)}}); },
       "does not fit the kind of \"Go\""},
      {"transition that can never fire", [](auto&, auto& l) { l.addTransition({.from = "A", .to = "B"}); },
       "neither a condition nor an exit time"},
      {"state twice", [](auto&, auto& l) { l.addState({.name = "A"}); }, "state \"A\" twice"},
      {"zero length", [](auto&, auto& l) { l.addState({.name = "C", .length = 0.0f}); }, "\"C\" has no length"},
      {"missing default", [](auto&, auto& l) { l.defaultState = "Home"; }, "default state \"Home\""},
      {"parameter twice", [](auto& c, auto&) { c.addBool("Go"); }, "parameter \"Go\" twice"},
      {"speed parameter not a float", [](auto&, auto& l) { l.addState({.name = "D", .speedParameter = "Go"}); },
       "speed parameter \"Go\""},
  };
  for (const Case& c : cases) {
    AnimatorController ctl("T");
    ctl.addTrigger("Go");
    AnimatorLayer& layer = ctl.addLayer("L");
    layer.addState({.name = "A"}).addState({.name = "B"});
    c.breakIt(ctl, layer);
    // Created anew for each case, so the count covers that case's messages alone.
    LogBook logs;
    EXPECT_EQ(compileController(ctl), nullptr) << c.what;
    EXPECT_EQ(logs.countContaining(c.message), 1) << c.what;
  }
  AnimatorController empty("Empty");
  // Here compile() is called directly; it returns the description of the problem, which is empty
  // when there is none.
  EXPECT_FALSE(empty.compile().empty()) << "a controller needs a layer";
}

TEST(AnimatorController, AnUncompiledControllerIsRefused) {
  World world;
  auto raw = std::make_shared<AnimatorController>("Raw");
  raw->addLayer("L").addState({.name = "A"});
  LogBook logs;
  // The animator drops the refused controller instead of keeping it, so it has no layers and its
  // state name is empty.
  Animator& a = world.createObject("x").addComponent<Animator>(raw);
  EXPECT_EQ(a.controller(), nullptr);
  EXPECT_EQ(a.currentState(), "");
  EXPECT_EQ(logs.countContaining("not compiled"), 1);
  a.setTrigger("Any");  // no controller: quietly nothing
  EXPECT_FALSE(a.getBool("Any"));
  a.play("A");
  // Nothing is checked after this step: the test passes if playing and stepping without a
  // controller does not crash.
  world.step(0.1f);
}

}  // namespace
}  // namespace tb::test
