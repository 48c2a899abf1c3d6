// The customisation tour: its skins shown and put back, "tutor" = 2 at its last words, the
// welcome gift once, and a visit left early.
#include "game/game_fixture.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "profile/profile.h"
#include "scenes/scene_catalog.h"
#include "shop/skin_changer.h"
#include "tutorial/tutorial_script_on_customize.h"

namespace tb::testing {
namespace {

class FakeSkins : public Behaviour<FakeSkins>, public SkinChanger {
 public:
  static constexpr std::string_view kTypeName = "FakeSkins";
  static void reflect(Reflector<FakeSkins>&) {}
  void ChangeSkin(int step) override { steps.push_back(step); }
  std::vector<int> steps;
};

class CustomizeTourTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    runtime().start(scenes::kTutorialScene);  // any scene with a "Canvas"
    frames(1);
  }
  // A visit of the customisation screen: the tour's text box, the bear's skins, the panel.
  tutorialScriptOnCustomize& visit() {
    GameObject& screen = world().createObject("Customisation");
    screen.setActive(false);
    GameObject& box = world().createObject("TourBox", &screen);
    world().createObject("Text", &box).addComponent<Text>();
    skins_ = Ref<FakeSkins>(&screen.addComponent<FakeSkins>());
    GameObject& panel = world().createTemplate("PanelReward");
    for (const char* child : {"ButtonX2", "Text Info", "Text Info2"})
      world().createObject(child, &panel).addComponent<Text>();
    GameObject& close = world().createObject("Button Close", &panel);
    close.addComponent<Button>();
    close.setActive(false);
    auto& tour = screen.addComponent<tutorialScriptOnCustomize>();
    tour.cs = Ref<Component>(skins_.get());
    tour.panelReward = panel.ref();
    screen.setActive(true);
    screen_ = screen.ref();
    return tour;
  }
  void leave() {
    world().destroy(*screen_);
    frames(1);
  }
  int coins() { return Profile::current(world()).userInt("_coinAmount"); }
  GameObject* gift() { return world().find("Canvas/PanelReward"); }

  Ref<FakeSkins> skins_;
  Ref<GameObject> screen_;
};

TEST_F(CustomizeTourTest, TheTourShowsTheNextBearThenPaysTheWelcomeGiftOnce) {
  prefs().setInt(keys::tutor, 1);
  tutorialScriptOnCustomize& tour = visit();
  frames(1);
  EXPECT_EQ(tour.TutText->text, "You can see your coin here");
  seconds(2.2f);
  EXPECT_EQ(tour.TutText->text, "");
  seconds(8.0f);
  EXPECT_EQ(tour.TutText->text, "or to unlock more bear");
  EXPECT_EQ(skins_->steps, std::vector<int>({1}));
  seconds(2.5f);
  EXPECT_EQ(tour.TutText->text, "Play with your friends for more fun experience");
  EXPECT_EQ(skins_->steps, std::vector<int>({1, -1})) << "back to the bear before";
  EXPECT_EQ(prefs().getInt(keys::tutor), 2);
  EXPECT_EQ(coins(), 0);
  seconds(1.0f);
  EXPECT_EQ(coins(), 1000);
  EXPECT_FALSE(prefs().hasPendingChanges());
  ASSERT_NE(gift(), nullptr);
  EXPECT_EQ(gift()->find("Text Info")->getComponent<Text>()->text, "Bonus 1000 Coins");
  EXPECT_FALSE(gift()->find("ButtonX2")->activeSelf());
  EXPECT_FALSE(gift()->find("Text Info2")->activeSelf());
  GameObject* close = gift()->find("Button Close");
  ASSERT_TRUE(close->activeSelf());
  ASSERT_TRUE(close->getComponent<Button>()->invoke());
  frames(1);
  EXPECT_EQ(gift(), nullptr);

  // The next visit has nothing more to say, nor to pay.
  leave();
  tutorialScriptOnCustomize& again = visit();
  seconds(15.0f);
  EXPECT_EQ(coins(), 1000);
  EXPECT_FALSE(again.TutText->gameObject().parent()->activeSelf()) << "the text box is hidden";
  EXPECT_EQ(gift(), nullptr);
}

// Left before its last words, the tour starts over next time; left between them and the gift,
// the gift is lost and the tour is over.
TEST_F(CustomizeTourTest, AVisitLeftEarlyStartsTheTourAgainOnlyBeforeItsLastWords) {
  prefs().setInt(keys::tutor, 1);
  visit();
  seconds(12.3f);
  leave();
  EXPECT_EQ(prefs().getInt(keys::tutor), 1);
  EXPECT_EQ(coins(), 0);

  tutorialScriptOnCustomize& second = visit();
  frames(1);
  EXPECT_EQ(second.TutText->text, "You can see your coin here");
  seconds(12.9f);
  leave();
  EXPECT_EQ(prefs().getInt(keys::tutor), 2);
  EXPECT_EQ(coins(), 0);

  visit();
  seconds(15.0f);
  EXPECT_EQ(coins(), 0);
}

// The menu's tutorial button plays the tutorial again, and with it the tour; its welcome gift
// is for a new player and stays paid once.
TEST_F(CustomizeTourTest, ATourTakenAgainAfterReplayingTheTutorialPaysNoSecondGift) {
  prefs().setInt(keys::tutor, 1);
  visit();
  seconds(15.0f);
  EXPECT_EQ(coins(), 1000);
  ASSERT_NE(gift(), nullptr);
  ASSERT_TRUE(gift()->find("Button Close")->getComponent<Button>()->invoke());
  leave();

  prefs().setInt(keys::tutor, 1);  // the replayed tutorial is done again
  tutorialScriptOnCustomize& again = visit();
  frames(1);
  EXPECT_EQ(again.TutText->text, "You can see your coin here") << "the tour itself runs again";
  seconds(15.0f);
  EXPECT_EQ(prefs().getInt(keys::tutor), 2);
  EXPECT_EQ(coins(), 1000);
  EXPECT_EQ(gift(), nullptr);
}

}  // namespace
}  // namespace tb::testing
