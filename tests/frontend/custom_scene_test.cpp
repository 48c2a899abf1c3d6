// The customisation screen in the window: the bear stands in view between the slot and reward
// columns, and no part of the interface runs off the screen or into another.

#include <cmath>
#include <set>

#include "app/game_runtime.h"
#include "frontend_fixture.h"
#include "platform/prefs/preferences_store.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "scenes/scene_catalog.h"
#include "shop/character_custom.h"
#include "window_game.h"

namespace tb::test {
namespace {

class CustomSceneTest : public FrontendTest {
 protected:
  void SetUp() override {
    FrontendTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    game_ = std::make_unique<WindowGame>("custom_scene");
    GameRuntime& runtime = game_->runtime();
    runtime.prefs()->setString("username", "Ann");
    runtime.prefs()->setInt("tutor", tutor());
    runtime.start(scenes::kCustomScene);
  }
  void TearDown() override { game_.reset(); }
  virtual int tutor() const { return 3; }  // the tour seen
  World& world() { return game_->runtime().world(); }
  Rect rectOf(const std::string& path) {
    GameObject* o = world().find(path);
    EXPECT_TRUE(o) << path;
    return o ? o->getComponent<RectTransform>()->screenRect() : Rect{};
  }

  std::unique_ptr<WindowGame> game_;
};

struct Window {
  int width, height;
};

class CustomSceneWindows : public CustomSceneTest, public ::testing::WithParamInterface<Window> {};

TEST_P(CustomSceneWindows, TheBearStandsInViewAndNothingOverlaps) {
  const int width = GetParam().width, height = GetParam().height;
  const RgbaImage image = render(world(), width, height, 30);
  ASSERT_EQ(world().activeScene().name, "Custom");
  const Rect screen{0, 0, static_cast<float>(width), static_cast<float>(height)};

  const std::vector<std::string> elements = {
      "Canvas/BackButton",       "Canvas/CoinPlate",      "Canvas/Rewards",   "Canvas/SlotHAT",
      "Canvas/SlotCLOTH",        "Canvas/SlotBAG",        "Canvas/SlotSHOES", "Canvas/SkinLeft",
      "Canvas/SkinRight",        "Canvas/BearName",       "Canvas/ShopPanel", "Canvas/RunButton",
      "Canvas/RunButton/Battle", "Canvas/TrainingButton", "HouseBanner/Strip"};  // the bottom ad banner
  for (const std::string& path : elements) {
    const Rect r = rectOf(path);
    EXPECT_TRUE(r.x >= -0.5f && r.y >= -0.5f && r.max().x <= screen.width + 0.5f && r.max().y <= screen.height + 0.5f)
        << path << " lies inside the window";
  }
  // Every pair of these is apart.
  for (std::size_t i = 0; i < elements.size(); ++i)
    for (std::size_t j = i + 1; j < elements.size(); ++j) {
      const Rect overlap = rectOf(elements[i]).intersection(rectOf(elements[j]));
      EXPECT_EQ(overlap.width * overlap.height, 0.0f) << elements[i] << " and " << elements[j] << " do not overlap";
    }

  // The bear stands above the list, between the skin arrows, in its pale polar fur.
  auto* body = world().find("CustomBear/Cilindro")->getComponent<MeshRenderer>();
  const Vec3 p = Camera::main(world())->worldToScreenPoint(body->bounds().center + Vec3(0.25f, 0.0f, 0.3f),
                                                           {float(width), float(height)});
  ASSERT_TRUE(screen.contains({p.x, p.y})) << "the bear is in view";
  EXPECT_GT(p.y, rectOf("Canvas/ShopPanel").max().y);
  EXPECT_GT(p.x, rectOf("Canvas/SkinLeft").max().x);
  EXPECT_LT(p.x, rectOf("Canvas/SkinRight").x);
  const Rgb fur = pixel(image, static_cast<int>(p.x), static_cast<int>(p.y));
  EXPECT_GT(fur.r + fur.g + fur.b, 300) << "pale fur";
  EXPECT_LT(std::abs(fur.r - fur.b), 40) << "white, not the sky's blue";

  // The run button shows its green.
  // Above its caption, clear of the letters.
  const Rect run = rectOf("Canvas/RunButton");
  const Rgb green =
      pixel(image, static_cast<int>(run.center().x), static_cast<int>(run.center().y + run.height * 0.3f));
  EXPECT_GT(green.g, green.r + 60) << "green run button";
}

// The tour's bubble right after the tutorial: in the window, apart from the bear's head and the
// interface around it.
class CustomTourWindows : public CustomSceneWindows {
 protected:
  int tutor() const override { return 1; }  // the tutorial done, the tour not yet
};

TEST_P(CustomTourWindows, TheTourBubbleLeavesTheBearsHeadAndTheButtonsClear) {
  const int width = GetParam().width, height = GetParam().height;
  render(world(), width, height, 30);
  ASSERT_EQ(world().activeScene().name, "Custom");
  const Rect bubble = rectOf("Canvas/Tour/TourBox");
  ASSERT_GT(bubble.width, 0.0f);
  EXPECT_TRUE(bubble.x >= -0.5f && bubble.y >= -0.5f && bubble.max().x <= width + 0.5f &&
              bubble.max().y <= height + 0.5f)
      << "the bubble lies inside the window";
  for (const char* path : {"Canvas/BackButton", "Canvas/CoinPlate", "Canvas/Rewards", "Canvas/SlotHAT",
                           "Canvas/SkinLeft", "Canvas/SkinRight", "Canvas/BearName"}) {
    const Rect overlap = bubble.intersection(rectOf(path));
    EXPECT_EQ(overlap.width * overlap.height, 0.0f) << "the bubble covers " << path;
  }
  // The bear's top (its head, with the raised arms) and a point a little below it.
  GameObject* bear = world().find("CustomBear");
  ASSERT_TRUE(bear);
  float top = -1e9f;
  Vec3 centre{0.0f};
  for (MeshRenderer* r : bear->getComponentsInChildren<MeshRenderer>()) {
    if (r->bounds().max().y > top) top = r->bounds().max().y;
    if (r->gameObject().name() == "Cilindro") centre = r->bounds().center;
  }
  Camera* camera = Camera::main(world());
  for (float below : {0.0f, 0.3f}) {
    const Vec3 p = camera->worldToScreenPoint({centre.x, top - below, centre.z}, {float(width), float(height)});
    EXPECT_FALSE(bubble.contains({p.x, p.y})) << "the bubble covers the bear's head, " << below << " m below its top";
  }
}

INSTANTIATE_TEST_SUITE_P(Windows, CustomTourWindows, ::testing::Values(Window{540, 960}, Window{960, 540}),
                         [](const auto& info) {
                           return info.param.width < info.param.height ? "Upright" : "OnItsSide";
                         });

INSTANTIATE_TEST_SUITE_P(Windows, CustomSceneWindows, ::testing::Values(Window{540, 960}, Window{960, 540}),
                         [](const auto& info) {
                           return info.param.width < info.param.height ? "Upright" : "OnItsSide";
                         });

// The price plate of an owned or worn item keeps its words readable on the plate's grey.
TEST_F(CustomSceneTest, OwnedAndWornPriceWordsStandOutOnTheirPlate) {
  GameRuntime& runtime = game_->runtime();
  runtime.prefs()->setInt("Ann_Cap", 1);
  runtime.prefs()->setInt("Ann_Beanie", 1);
  runtime.prefs()->setString("Ann_hatUse", "Cap");
  render(world(), 540, 960, 30);
  // Relative luminance and contrast ratio as in the usual readability guidelines.
  const auto linear = [](float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); };
  const auto luminance = [&](const Colour& c) {
    return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
  };
  std::set<std::string> seen;
  for (Text* text : world().findObjectsOfType<Text>()) {
    if (text->text != "in use" && text->text != "owned") continue;
    seen.insert(text->text);
    const Image* plate = text->gameObject().parent()->getComponent<Image>();
    ASSERT_TRUE(plate) << text->text;
    const float l1 = luminance(text->color), l2 = luminance(plate->color);
    const float contrast = (std::max(l1, l2) + 0.05f) / (std::min(l1, l2) + 0.05f);
    EXPECT_GE(contrast, 4.5f) << '"' << text->text << "\" on its plate";
  }
  EXPECT_EQ(seen, (std::set<std::string>{"in use", "owned"}));
}

// Each kind's icons are drawn as their own shape in the item's colour on the white card.
TEST_F(CustomSceneTest, EveryKindOfItemShowsItsIcon) {
  const struct {
    int slot;
    const char* item;
  } kinds[] = {{0, "Cap"}, {1, "Scarf"}, {2, "Backpack"}, {3, "Boots"}};
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.item);
    render(world(), 540, 960, 2);
    world().findWithTag("Player")->getComponent<CharacterCustom>()->ChangeEqSlotDirect(k.slot);
    const RgbaImage image = render(world(), 540, 960, 2);
    const Rect icon = rectOf(std::string("Canvas/ShopPanel/Viewport/Content/") + k.item + "/Image");
    const float drawn = shareUnlike(image, icon.x, icon.y, icon.width, icon.height, {255, 255, 255}, 60);
    EXPECT_GT(drawn, 0.2f) << "the icon, not the bare card";
    EXPECT_LT(drawn, 0.9f) << "a shape, not a filled square";
  }
}

// A locked skin: the lock with its price lies over the bear, clear of the arrows and columns
// either side, and the bear shows through its glass case in the new fur.
TEST_F(CustomSceneTest, ALockedSkinShowsItsLockAndPriceOverTheBear) {
  render(world(), 540, 960, 2);
  auto* custom = world().findWithTag("Player")->getComponent<CharacterCustom>();
  custom->ChangeSkin(1);
  const RgbaImage image = render(world(), 540, 960, 3);
  GameObject* lock = world().find("Canvas/LockEffectUI");
  ASSERT_TRUE(lock && lock->activeInHierarchy());
  EXPECT_EQ(lock->find("Price/Text")->getComponent<Text>()->text, std::to_string(custom->PriceBear[1]));
  const Rect r = rectOf("Canvas/LockEffectUI");
  for (const char* other : {"Canvas/SkinLeft", "Canvas/SkinRight", "Canvas/Rewards", "Canvas/SlotHAT",
                            "Canvas/SlotCLOTH", "Canvas/BearName", "Canvas/ShopPanel"}) {
    const Rect overlap = r.intersection(rectOf(other));
    EXPECT_EQ(overlap.width * overlap.height, 0.0f) << other;
  }
  const Rect icon = rectOf("Canvas/LockEffectUI/Lock");
  const Rgb gold =
      pixel(image, static_cast<int>(icon.center().x), static_cast<int>(icon.center().y - icon.height * 0.2f));
  EXPECT_GT(gold.r, gold.b + 80) << "the golden lock";

  // Its panel shows the skin as a bear's head in its fur on the card.
  ASSERT_TRUE(lock->getComponent<Button>()->invoke());
  const RgbaImage panel = render(world(), 540, 960, 2);
  const Rect head = rectOf("Canvas/DetailPanel/Panel/Image");
  const Rgb card = pixel(panel, static_cast<int>(head.x + 2), static_cast<int>(head.y + 2));
  const float drawn = shareUnlike(panel, head.x, head.y, head.width, head.height, card, 40);
  EXPECT_GT(drawn, 0.3f) << "the head, not the bare card";
  EXPECT_LT(drawn, 0.9f) << "a head, not a filled square";
}

}  // namespace
}  // namespace tb::test
