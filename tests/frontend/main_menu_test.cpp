// The main menu in the window, upright and on its side: the game opens on the start scene and
// lands here, the bear sits in view, and nothing of the interface runs off the screen or into
// anything else.
#include <string>
#include <utility>
#include <vector>

#include "game_window_fixture.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/toggle.h"
#include "text_fit.h"
#include "tutorial/how_to_play.h"

namespace tb::test {
namespace {

class MainMenuTest : public GameWindowTest {
 protected:
  void SetUp() override {
    FrontendTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // A player past the guided tutorial: the start scene goes on to the main menu.
    startGame("main_menu", -1, [](PreferencesStore& p) { p.setInt("tutor", 1); });
  }
};

TEST_P(MainMenuTest, TheBearSitsInViewAndTheInterfaceFitsTheWindow) {
  const Window w = GetParam();
  const RgbaImage image = render(world(), w.width, w.height, 150);
  ASSERT_EQ(world().activeScene().name, "MainMenu") << "the game opens on the start scene and goes on";
  ASSERT_EQ(image.width, w.width);

  const char* const elements[] = {
      "Canvas/NamePlate",      "Canvas/CoinPlate",    "Canvas/Rewards",   "Canvas/PlayButton", "Canvas/SettingsButton",
      "Canvas/LoginButton",    "Canvas/SkinLeft",     "Canvas/SkinRight", "Canvas/Version",    "Canvas/HelpButton",
      "Canvas/TutorialButton", "Canvas/UpdateNotice", "HouseBanner/Strip"};
  expectInsideTheWindow(elements);
  const std::pair<const char*, const char*> apart[] = {{"Canvas/NamePlate", "Canvas/CoinPlate"},
                                                       {"Canvas/Rewards", "Canvas/SkinRight"},
                                                       {"Canvas/PlayButton", "Canvas/SettingsButton"},
                                                       {"Canvas/PlayButton", "Canvas/SkinLeft"},
                                                       {"Canvas/HelpButton", "Canvas/NamePlate"},
                                                       {"Canvas/TutorialButton", "Canvas/SkinLeft"},
                                                       // The notice, once the store has a newer version.
                                                       {"Canvas/UpdateNotice", "Canvas/NamePlate"},
                                                       {"Canvas/UpdateNotice", "Canvas/CoinPlate"},
                                                       {"Canvas/UpdateNotice", "Canvas/Rewards"},
                                                       {"Canvas/UpdateNotice", "Canvas/HelpButton"},
                                                       // The bottom banner, under the round buttons.
                                                       {"HouseBanner/Strip", "Canvas/SettingsButton"},
                                                       {"HouseBanner/Strip", "Canvas/LoginButton"},
                                                       {"HouseBanner/Strip", "Canvas/Version"}};
  expectApart(apart);

  // The play button shows its green, the bear its fur, above the button and inside the window.
  const Rect screen{0, 0, static_cast<float>(w.width), static_cast<float>(w.height)};
  const Vec2 play = rectOf("Canvas/PlayButton").center();
  const Rgb green = pixel(image, static_cast<int>(play.x), static_cast<int>(play.y) + 30);
  EXPECT_GT(green.g, green.r + 60) << "green play button";
  auto* body = world().find("MenuBear/Cilindro")->getComponent<MeshRenderer>();
  const Vec3 p = Camera::main(world())->worldToScreenPoint(body->bounds().center + Vec3(0.25f, 0.0f, 0.3f),
                                                           {float(w.width), float(w.height)});
  ASSERT_TRUE(screen.contains({p.x, p.y})) << "the bear is in view";
  EXPECT_GT(p.y, rectOf("Canvas/PlayButton").max().y) << "the bear sits above the play button";
  const Rgb fur = pixel(image, static_cast<int>(p.x), static_cast<int>(p.y));
  EXPECT_GT(fur.r + fur.g + fur.b, 300) << "the polar bear's pale fur";
  EXPECT_LT(std::abs(fur.r - fur.b), 40) << "white, not the meadow's green or the sky's blue";
}

// Every text the menu shows fits its box at the window's size, the menu itself and each card
// it opens: nothing is cut off or runs into what lies below it.
TEST_P(MainMenuTest, EveryTextFitsItsBoxOnTheMenuAndEachCard) {
  const Window w = GetParam();
  render(world(), w.width, w.height, 30);
  ASSERT_EQ(world().activeScene().name, "MainMenu");
  auto checkTexts = [&](const std::string& shown) {
    EXPECT_GT(expectTextsFit(world(), w.width, w.height, shown), 3) << shown;
  };
  checkTexts("the menu");
  const char* cards[] = {"Canvas/SettingPanel",   "Canvas/PersonalRecord", "Canvas/WelcomeBonus",
                         "Canvas/PanelSyncCloud", "Canvas/HowToPanel",     "Canvas/UpdateNotice"};
  for (const char* path : cards) {
    GameObject* card = world().find(path);
    ASSERT_NE(card, nullptr) << path;
    card->setActive(true);
    checkTexts(path);
    if (auto* help = card->getComponent<HowToPlay>()) {
      for (int page = 1; page < static_cast<int>(help->TutImage.size()); ++page) {
        help->showTut(page);
        checkTexts(std::string(path) + " page " + std::to_string(page + 1));
      }
    }
    card->setActive(false);
  }
}

// Whatever a card holds to press (its buttons and switches) lies inside the card and clear of
// everything else to press on it: a row added to a card must move the buttons under it.
TEST_P(MainMenuTest, TheControlsOfEachCardStayInsideItAndApart) {
  const Window w = GetParam();
  render(world(), w.width, w.height, 30);
  ASSERT_EQ(world().activeScene().name, "MainMenu");
  const char* cards[] = {"Canvas/SettingPanel", "Canvas/PersonalRecord", "Canvas/WelcomeBonus", "Canvas/PanelSyncCloud",
                         "Canvas/UpdateNotice"};
  for (const char* path : cards) {
    GameObject* card = world().find(path);
    ASSERT_NE(card, nullptr) << path;
    card->setActive(true);
    const Rect whole = card->getComponent<RectTransform>()->screenRect();
    std::vector<std::pair<std::string, Rect>> controls;
    for (const auto& child : card->children()) {
      GameObject& c = *child;
      if (!c.activeSelf() || !(c.getComponent<Button>() || c.getComponent<Toggle>())) continue;
      controls.emplace_back(c.name(), c.getComponent<RectTransform>()->screenRect());
    }
    EXPECT_FALSE(controls.empty()) << path;
    for (std::size_t i = 0; i < controls.size(); ++i) {
      const auto& [name, r] = controls[i];
      EXPECT_TRUE(r.x >= whole.x - 0.5f && r.y >= whole.y - 0.5f && r.max().x <= whole.max().x + 0.5f &&
                  r.max().y <= whole.max().y + 0.5f)
          << path << "/" << name << " lies inside its card";
      for (std::size_t j = i + 1; j < controls.size(); ++j) {
        const Rect overlap = r.intersection(controls[j].second);
        EXPECT_EQ(overlap.width * overlap.height, 0.0f) << path << ": " << name << " and " << controls[j].first;
      }
    }
    card->setActive(false);
  }
}

INSTANTIATE_TEST_SUITE_P(Windows, MainMenuTest, ::testing::Values(Window{540, 960}, Window{960, 540}), windowShapeName);

}  // namespace
}  // namespace tb::test
