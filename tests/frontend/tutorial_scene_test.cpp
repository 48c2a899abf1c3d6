// The guided tutorial in the window, upright and on its side: every message the bear says fits
// the text box, and the box, the practice buttons and SKIP TUTORIAL stay inside the window and
// apart.
#include "game_window_fixture.h"
#include "platform/ui/text.h"
#include "scenes/scene_catalog.h"
#include "text_fit.h"
#include "tutorial/tutorial_lessons.h"
#include "tutorial/tutorial_script.h"

namespace tb::test {
namespace {

class TutorialSceneTest : public GameWindowTest {
 protected:
  void SetUp() override {
    FrontendTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    startGame("tutorial_scene", scenes::kTutorialScene);
  }
};

TEST_P(TutorialSceneTest, EveryMessageFitsTheTextBoxAndTheControlsStayApart) {
  const Window w = GetParam();
  render(world(), w.width, w.height, 2);
  auto* script = world().findObjectOfType<TutorialScript>();
  ASSERT_NE(script, nullptr);
  // The messages are set by hand here, so the script's own typing stays out of the way.
  script->setEnabled(false);
  Text* box = script->TutText ? script->TutText->getComponentInChildren<Text>(true) : nullptr;
  ASSERT_NE(box, nullptr);
  for (const char* path : {"Canvas/LeftTriggerUI", "Canvas/RightTriggerUI"}) world().find(path)->setActive(true);
  for (const std::string& message : tutorial::lessons()) {
    if (tutorial::isMarker(message)) continue;
    box->text = message;
    expectTextsFit(world(), w.width, w.height, "message");
  }

  const char* const controls[] = {"Canvas/TalkBox", "Canvas/LeftTriggerUI", "Canvas/RightTriggerUI",
                                  "Canvas/SkipTutorial"};
  expectInsideTheWindow(controls);
  const std::pair<const char*, const char*> apart[] = {{"Canvas/TalkBox", "Canvas/SkipTutorial"},
                                                       {"Canvas/LeftTriggerUI", "Canvas/RightTriggerUI"},
                                                       {"Canvas/TalkBox", "Canvas/LeftTriggerUI"}};
  expectApart(apart);
}

INSTANTIATE_TEST_SUITE_P(Windows, TutorialSceneTest, ::testing::Values(Window{540, 960}, Window{960, 540}),
                         windowShapeName);

}  // namespace
}  // namespace tb::test
