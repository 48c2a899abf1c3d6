// The tutorial's message queue and gait on the tutorial scene: typing, the order of the floor,
// and the lessons that end on one frame or must not end early.
#include "tutorial/tutorial_script.h"

#include "game/game_fixture.h"
#include "platform/ui/text.h"
#include "scenes/scene_catalog.h"
#include "tutorial/tutorial_lessons.h"

namespace tb::testing {
namespace {

class TutorialScriptTest : public GameFixture {
 protected:
  void open() {
    runtime().start(scenes::kTutorialScene);
    frames(1);
  }
  TutorialScript& script() { return *world().findObjectOfType<TutorialScript>(); }
  std::string said() { return world().find("Canvas/TalkBox/TutText")->getComponent<Text>()->text; }
  bool shown(const char* path) {
    GameObject* o = world().find(path);
    return o && o->activeInHierarchy();
  }
  // Runs frames until the text box reads `text` in full (at most `limit` seconds).
  bool waitForText(const std::string& text, float limit = 60.0f) {
    for (int i = 0; i < static_cast<int>(limit * 60.0f); ++i) {
      if (said() == text) return true;
      frames(1);
    }
    return false;
  }
  // Gets past the practice buttons, as the player does.
  void pressBothButtons() {
    ASSERT_TRUE(waitForText(tutorial::lessons()[6]));
    while (!shown("Canvas/LeftTriggerUI")) frames(1);
    script().touchTrigger(0);
    while (!shown("Canvas/RightTriggerUI")) frames(1);
    script().touchTrigger(1);
    frames(2);
  }
};

TEST_F(TutorialScriptTest, TheScriptHoldsEveryMessageInOrderWithItsSpacesAndLineBreaks) {
  const auto& script = tutorial::lessons();
  ASSERT_EQ(script.size(), 47u);
  EXPECT_EQ(script.front(), "waitLoad");
  EXPECT_EQ(script.back(), "waitEnd");
  EXPECT_EQ(script[23], "Awesome..\nYou are very fast  ");
  EXPECT_EQ(script[27], "1x left  1x right  1x left  1x right");
  EXPECT_EQ(script[45], "You can keep practicing here\n or tap SKIP TUTORIAL above to continue");
  int markers = 0;
  for (const std::string& m : script) markers += tutorial::isMarker(m);
  EXPECT_EQ(markers, 10);
}

// One character per typingSpeed, checked between two characters.
TEST_F(TutorialScriptTest, AMessageTypesOneCharacterPerTypingSpeed) {
  open();
  script().typingSpeed = 0.1f;  // from the third character on: the second is due at 0.05 s already
  frames(6);
  const std::size_t start = said().size();
  ASSERT_GE(start, 1u);
  for (int k = 1; k <= 4; ++k) {
    seconds(0.1f);
    EXPECT_EQ(said().size(), start + static_cast<std::size_t>(k)) << k;
  }
  EXPECT_EQ(said(), std::string("Hello...").substr(0, said().size()));
}

// "waitLoad" only joins the queue after 2 s, and then goes before the later messages: a silent
// second after the second text, with the text box left as it was.
TEST_F(TutorialScriptTest, TheLoadPauseTakesTheFloorFirstOnceItsDelayIsOver) {
  open();
  EXPECT_TRUE(script().isTalk);
  ASSERT_TRUE(waitForText("This is tottle bear", 5.0f));
  seconds(1.0f);  // its hold
  seconds(0.9f);
  EXPECT_EQ(said(), "This is tottle bear") << "the pause prints nothing";
  seconds(0.3f);
  EXPECT_EQ(said().substr(0, 2), "We");
}

TEST_F(TutorialScriptTest, StandingStillDoesNotEndTheWalkingLesson) {
  open();
  pressBothButtons();
  ASSERT_TRUE(waitForText("Repeat left.. right.. left.. right.."));
  seconds(2.5f);
  EXPECT_TRUE(shown("Canvas/LeftTriggerUI") || shown("Canvas/RightTriggerUI")) << "the buttons blink";
  seconds(20.0f);
  EXPECT_FALSE(shown("Canvas/SpeedBar"));
  EXPECT_EQ(said(), "Repeat left.. right.. left.. right..");
  // Walking on the buttons counts as walking too.
  for (int i = 0; i < 12 && !shown("Canvas/SpeedBar"); ++i) {
    script().touchTrigger(i % 2);
    frames(6);
  }
  EXPECT_TRUE(shown("Canvas/SpeedBar"));
}

// The run gait needs three frames in a row above 40; the lesson ends on the first one.
TEST_F(TutorialScriptTest, OneFrameAboveFortyEndsTheRunningLesson) {
  open();
  pressBothButtons();
  ASSERT_TRUE(waitForText("Repeat left.. right.. left.. right.."));
  while (!shown("Canvas/SpeedBar")) {
    script().speedContainer = 30.0f;
    frames(1);
  }
  ASSERT_TRUE(waitForText("Lets try make him run "));
  seconds(3.0f);
  EXPECT_EQ(said(), "Lets try make him run ") << "waits for the run";
  script().speedContainer = 42.0f;
  frames(1);
  EXPECT_EQ(script().RunTriger, 1);
  EXPECT_FALSE(script().IsRunning);
  ASSERT_TRUE(waitForText("Awesome..\nYou are very fast  ", 5.0f));
}

struct ButtonStepCase {
  int lastKeypress;
  int side;
  int slips;  // after the step
};
class TutorialButtonStepTest : public TutorialScriptTest, public ::testing::WithParamInterface<ButtonStepCase> {};

// The practice buttons and arrow keys step a named foot: the same foot again is a wrong step.
TEST_P(TutorialButtonStepTest, TheSameFootAgainCountsAWrongStep) {
  open();
  TutorialScript& s = script();
  s.lastKeypress = GetParam().lastKeypress;
  s.touchTimer = 0.25f;
  GetParam().side == 0 ? s.moveLeftFoot() : s.moveRightFoot();
  EXPECT_EQ(s.slipTime, GetParam().slips);
  EXPECT_EQ(s.lastKeypress, GetParam().side);
  EXPECT_FLOAT_EQ(s.totalTouchCount, 1.0f);
  // Rate 4 steps a second: the left foot pushes harder than the right.
  EXPECT_FLOAT_EQ(s.speedContainer, (GetParam().side == 0 ? 0.8f : 0.5f) * 4.0f);
}

INSTANTIATE_TEST_SUITE_P(Tutorial, TutorialButtonStepTest,
                         ::testing::Values(ButtonStepCase{0, 0, 1}, ButtonStepCase{1, 0, 0}, ButtonStepCase{0, 1, 0},
                                           ButtonStepCase{1, 1, 1}));

}  // namespace
}  // namespace tb::testing
