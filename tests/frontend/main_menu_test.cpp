// The main menu in the window, upright and on its side: the game opens on the start scene and
// lands here, the bear sits in view, and nothing of the interface runs off the screen or into
// anything else.
#include <filesystem>

#include "app/game_runtime.h"
#include "frontend/render/text_layout.h"
#include "frontend_fixture.h"
#include "platform/prefs/preferences_store.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_draw_list.h"
#include "tutorial/how_to_play.h"

namespace tb::test {
namespace {

struct Window {
  int width, height;
};

class MainMenuTest : public FrontendTest, public ::testing::WithParamInterface<Window> {
 protected:
  void SetUp() override {
    FrontendTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    dir_ = std::filesystem::temp_directory_path() / ("tb_main_menu_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    RuntimeConfig config;
    config.headless = false;
    config.dataDir = dir_;
    config.cacheDir = dir_ / "cache";
    runtime_ = std::make_unique<GameRuntime>(config);
    // A player past the guided tutorial: the start scene goes on to the main menu.
    runtime_->prefs()->setInt("tutor", 1);
    runtime_->start();
  }
  void TearDown() override {
    runtime_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  World& world() { return runtime_->world(); }
  Rect rectOf(const char* path) {
    GameObject* o = world().find(path);
    EXPECT_TRUE(o) << path;
    return o ? o->getComponent<RectTransform>()->screenRect() : Rect{};
  }

  std::filesystem::path dir_;
  std::unique_ptr<GameRuntime> runtime_;
};

TEST_P(MainMenuTest, TheBearSitsInViewAndTheInterfaceFitsTheWindow) {
  const Window w = GetParam();
  const RgbaImage image = render(world(), w.width, w.height, 150);
  ASSERT_EQ(world().activeScene().name, "MainMenu") << "the game opens on the start scene and goes on";
  ASSERT_EQ(image.width, w.width);

  const Rect screen{0, 0, static_cast<float>(w.width), static_cast<float>(w.height)};
  const char* elements[] = {
      "Canvas/NamePlate",      "Canvas/CoinPlate",    "Canvas/Rewards",   "Canvas/PlayButton", "Canvas/SettingsButton",
      "Canvas/LoginButton",    "Canvas/SkinLeft",     "Canvas/SkinRight", "Canvas/Version",    "Canvas/HelpButton",
      "Canvas/TutorialButton", "Canvas/UpdateNotice", "HouseBanner/Strip"};
  for (const char* path : elements) {
    const Rect r = rectOf(path);
    EXPECT_TRUE(r.x >= -0.5f && r.y >= -0.5f && r.max().x <= screen.width + 0.5f && r.max().y <= screen.height + 0.5f)
        << path << " lies inside the window";
  }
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
  for (const auto& [a, b] : apart) {
    const Rect overlap = rectOf(a).intersection(rectOf(b));
    EXPECT_EQ(overlap.width * overlap.height, 0.0f) << a << " and " << b << " do not overlap";
  }

  // The play button shows its green, the bear its fur, above the button and inside the window.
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
  static const render::FontAtlas fonts = [] {
    render::FontAtlas atlas;
    std::string error;
    EXPECT_TRUE(atlas.loadDefault(error)) << error;
    return atlas;
  }();
  auto checkTexts = [&](const std::string& shown) {
    world().input().setScreenSize(w.width, w.height);
    world().step(1.0f / 60.0f);
    int texts = 0;
    forEachGraphic(world(), [&](const UiDrawItem& item) {
      if (!item.text || item.text->text.empty() || item.color.w <= 0.002f) return;
      ++texts;
      render::TextStyle style;
      style.pixelSize = item.fontPixels;
      style.face = style.pixelSize >= 18.0f ? render::FontFace::Bold : render::FontFace::Regular;
      style.wrap = item.text->wrap;
      style.truncate = false;
      const render::TextLayout laid =
          render::layoutText(fonts, render::decodeUtf8(item.text->text), style, item.screenRect);
      EXPECT_LE(laid.size.y, item.screenRect.height + 1.0f)
          << shown << ": \"" << item.text->text << "\" (" << item.object->name() << ") is cut off at the bottom";
      EXPECT_LE(laid.size.x, item.screenRect.width + 1.0f)
          << shown << ": \"" << item.text->text << "\" (" << item.object->name() << ") runs out at the side";
    });
    EXPECT_GT(texts, 3) << shown;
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

INSTANTIATE_TEST_SUITE_P(Windows, MainMenuTest, ::testing::Values(Window{540, 960}, Window{960, 540}),
                         [](const auto& info) {
                           return info.param.width < info.param.height ? "Upright" : "OnItsSide";
                         });

}  // namespace
}  // namespace tb::test
