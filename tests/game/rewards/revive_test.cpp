// The revive offer on the end-of-run panel: its timer, its close button, the video that puts
// the bear back on its feet, and the video closed without reward.
#include "game/run/run_fixture.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_actions.h"
#include "rewards/revive_button.h"

namespace tb::testing {
namespace {

// Ends a run with a fall and follows the revive offer on the end-of-run panel to each of its
// outcomes. The offer can time out, be closed, or start a rewarded video that is earned, abandoned
// or never loads. Each test starts a run, lets fallAndEnd() bring up the panel, and then acts
// through the buttons and the recording ad service. The bear's slipTime and isPaused tell the
// outcomes apart: a revive clears both, while the other ends leave the bear down.
class ReviveTest : public RunFixture {
 protected:
  const std::string offer = "Canvas/BackScorePanel/panel/ReviveOffer";

  void SetUp() override {
    RunFixture::SetUp();
    prefs().setString(keys::username, "Tester");
  }
  // A run that ends in a fall at `metres`, up to the end-of-run panel.
  void fallAndEnd(float metres) {
    // The position is set before the slip so the fall counts at that distance. At 60 frames a
    // second, 86 frames give the fall about 1.4 s to reach the panel.
    moveTo(metres);
    bear().slipTime = 1;
    frames(86);
  }
  // Null covers both an offer that is absent and one that is there but hidden, so callers need not
  // tell them apart.
  reviveButton* offered() {
    GameObject* o = world().find(offer);
    return o && o->activeInHierarchy() ? o->getComponent<reviveButton>() : nullptr;
  }
};

TEST_F(ReviveTest, TheOfferGoesByItselfAfterItsTimeWithTheCloseButtonAfterOneSecond) {
  startRun();
  fallAndEnd(200.0f);
  reviveButton* r = offered();
  ASSERT_NE(r, nullptr);
  // Copied now, because the offer is gone by the time the last message prints it.
  const float duration = r->initDur;
  EXPECT_FALSE(active(offer + "/CloseButton"));
  seconds(1.05f);
  EXPECT_TRUE(active(offer + "/CloseButton"));
  // A missing fill reads as 1 and so fails the check instead of passing unnoticed.
  EXPECT_LT(uiFill(object(offer + "/ImageFill")).value_or(1.0f), 1.0f);
  // With the 1.05 s above this makes duration + 0.05 s, just past the end of the offer.
  seconds(duration - 1.0f);
  EXPECT_FALSE(world().find(offer)) << "gone after " << duration << " s of the bear down";
  EXPECT_TRUE(bear().isPaused);
}

TEST_F(ReviveTest, TheCaptionLiesClearOfThePlayMarkInsideTheCircle) {
  startRun();
  fallAndEnd(200.0f);
  ASSERT_NE(offered(), nullptr);
  const Rect text = object(offer + "/Button/Text").getComponent<RectTransform>()->worldRect();
  const Rect circle = object(offer + "/ImageBack").getComponent<RectTransform>()->worldRect();
  // The intersection equals the caption only when the caption lies wholly within the other
  // rectangle. The circle is judged by its bounding box, not its round edge.
  EXPECT_EQ(text.intersection(circle), text) << "the caption reaches out of the circle";
  int marks = 0;
  for (Image* image : object(offer).getComponentsInChildren<Image>()) {
    if (image->sprite != "play") continue;
    ++marks;
    const Rect overlap = text.intersection(image->gameObject().getComponent<RectTransform>()->worldRect());
    EXPECT_LE(overlap.width * overlap.height, 0.0f)
        << "the play mark " << image->gameObject().name() << " covers the caption";
  }
  // Without this count the loop would also pass if no image used the play sprite.
  EXPECT_EQ(marks, 1);
}

TEST_F(ReviveTest, TheCloseButtonTakesTheOfferAway) {
  startRun();
  fallAndEnd(200.0f);
  seconds(1.05f);
  ASSERT_TRUE(invokeButton(object(offer + "/CloseButton")));
  EXPECT_EQ(offered(), nullptr);
  // Closing the offer leaves the slip in place; only the reward clears it.
  EXPECT_EQ(bear().slipTime, 1);
}

TEST_F(ReviveTest, TheRewardGetsTheBearUpAndTheRunGoesOn) {
  startRun();
  fallAndEnd(200.0f);
  ASSERT_NE(offered(), nullptr);
  ASSERT_TRUE(invokeButton(object(offer + "/Button")));
  EXPECT_EQ(uiText(object(offer + "/Button")), "wait ad");
  frames(1);
  EXPECT_EQ(services().ads.shown(AdKind::Rewarded), 1);
  seconds(5.0f);  // the offer holds while its video plays
  ASSERT_NE(offered(), nullptr);
  ASSERT_TRUE(services().ads.finish(true));
  frames(1);
  TouchControl& c = bear();
  EXPECT_EQ(c.slipTime, 0);
  EXPECT_EQ(c.exeDie, 0);
  EXPECT_EQ(c.reviveCount, 1.0f);
  EXPECT_NEAR(c.lastReviveAt, 200.0f, 0.5f);
  EXPECT_FALSE(c.isPaused);
  EXPECT_FALSE(active("Canvas/BackScorePanel"));
  EXPECT_EQ(offered(), nullptr);
  EXPECT_FALSE(c.anim->getBool("Die"));

  const float before = c.distance;
  // Feet alternate, left on even i and right on odd, because a repeated foot would slip. Twenty
  // steps of 6 frames make 2 s of walking.
  for (int i = 0; i < 20; ++i) {
    i % 2 ? c.TouchRight() : c.TouchLeft();
    frames(6);
  }
  EXPECT_GT(c.distance, before + 1.0f);
  EXPECT_EQ(c.slipTime, 0);

  // Within 50 m of that revive, the next fall offers nothing.
  fallAndEnd(c.distance + 10.0f);
  EXPECT_EQ(offered(), nullptr);
}

TEST_F(ReviveTest, ClosingTheVideoWithoutTheRewardEndsTheRun) {
  startRun();
  fallAndEnd(200.0f);
  ASSERT_TRUE(invokeButton(object(offer + "/Button")));
  frames(1);
  ASSERT_TRUE(services().ads.finish(false));
  frames(1);
  EXPECT_EQ(offered(), nullptr);
  EXPECT_EQ(bear().slipTime, 1);
  EXPECT_TRUE(bear().isPaused);
  EXPECT_EQ(bear().reviveCount, 0.0f);
}

TEST_F(ReviveTest, AVideoThatCannotLoadGivesTheOfferBackAndItsTimeRunsOn) {
  // Set before the run starts, so no video can have loaded by the time the button is pressed.
  services().ads.setFill(false);
  startRun();
  fallAndEnd(200.0f);
  ASSERT_TRUE(invokeButton(object(offer + "/Button")));
  frames(2);
  EXPECT_EQ(uiText(object(offer + "/Button")), "OK");
  EXPECT_EQ(uiInteractable(object(offer + "/Button")), true);
  seconds(4.0f);
  EXPECT_FALSE(world().find(offer));
}

}  // namespace
}  // namespace tb::testing
