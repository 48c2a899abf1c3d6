// The run scene in the window: the bear and the track show in their colours once the start panel
// is gone, and a click on each half of the screen steps the bear with that foot.
#include <filesystem>

#include "app/game_runtime.h"
#include "battle/room/room_controller.h"
#include "frontend_fixture.h"
#include "platform/prefs/preferences_store.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/services/recording_share_service.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "run/in_game_tutorial.h"
#include "run/touch_control.h"
#include "run/widgets.h"
#include "scenes/scene_catalog.h"
#include "sharing/screenshoot.h"
#include "window_game.h"
#include "world/catchme.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace tb::test {
namespace {

class RunSceneTest : public FrontendTest {
 protected:
  void SetUp() override {
    FrontendTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    game_ = std::make_unique<WindowGame>("run_scene");
    runtime_ = &game_->runtime();
    // A returning player: the one-time hint cards stay closed.
    for (const char* seen : {"1stRun", "1stJump", "1stHitCross", "1stChase"}) runtime_->prefs()->setInt(seen, 1);
    frontend_->attach(runtime_->world());
    runtime_->start(scenes::kRunScene);
  }
  void TearDown() override {
    if (runtime_) frontend_->detach(runtime_->world());
    runtime_ = nullptr;
    game_.reset();
  }

  World& world() { return runtime_->world(); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      world().input().setScreenSize(width_, height_);
      runtime_->frame(1.0f / 60.0f);
    }
  }
  // A left click at a screen pixel (origin bottom-left), through the window's input mapping.
  void click(Vec2 p) {
    const ScreenGeometry screen{width_, height_, width_, height_};
    InputMapper mapper;
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = static_cast<int>(p.x);
    e.button.y = height_ - static_cast<int>(p.y);
    mapper.handle(e, screen, world().input());
    frames(1);
    e.type = SDL_MOUSEBUTTONUP;
    mapper.handle(e, screen, world().input());
    frames(1);
  }
  // A key press and release through the window's input mapping.
  void pressKey(SDL_Keycode key) {
    const ScreenGeometry screen{width_, height_, width_, height_};
    InputMapper mapper;
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    mapper.handle(e, screen, world().input());
    frames(1);
    e.type = SDL_KEYUP;
    mapper.handle(e, screen, world().input());
    frames(1);
  }
  void pressStart() {
    GameObject* start = world().find("Canvas/StartPointPanel/StartButton");
    ASSERT_TRUE(start) << "the run scene's start button";
    frames(2);
    click(start->getComponent<RectTransform>()->screenRect().center());
    frames(4 * 60);  // the start countdown
  }
  // The start panel in a window of this many pixels, or null when it is not open.
  GameObject* startPanelIn(int w, int h) {
    width_ = w;
    height_ = h;
    frames(2);
    GameObject* panel = world().find("Canvas/StartPointPanel");
    return panel && panel->activeInHierarchy() ? panel : nullptr;
  }
  GameObject& bear() { return *world().findWithTag("Player"); }
  Rgb at(const RgbaImage& image, Vec3 worldPoint) {
    const Vec3 p = Camera::main(world())->worldToScreenPoint(worldPoint, {float(image.width), float(image.height)});
    return pixel(image, static_cast<int>(p.x), static_cast<int>(p.y));
  }

  // The body wears the skin: its lit colour is a shade of the material's colour.
  void expectBearInItsSkin(const RgbaImage& image) {
    auto* body = bear().find("Cilindro")->getComponent<MeshRenderer>();
    const Vec4 skin = body->effectiveMaterial().color;
    const Rgb fur = at(image, body->bounds().center + Vec3(0.2f, 0.0f, -0.45f));
    const float brightness = (fur.r + fur.g + fur.b) / (255.0f * (skin.r + skin.g + skin.b));
    EXPECT_GT(brightness, 0.45f);
    EXPECT_LT(brightness, 1.3f);
    EXPECT_LE(std::abs(fur.r - fur.b * skin.r / std::max(skin.b, 0.05f)), 60) << "the skin's hue";
  }
  // The track's lane `ahead` metres in front of the bear (and `aside` off the centre line) lies on
  // the ground and shows in the lane's colour, wherever the generator put it; `warmth` is how much
  // redder than blue it must look (less through the boost's haze).
  void expectLaneAhead(const RgbaImage& image, float ahead, float aside = 0.0f, int warmth = 30) {
    const MeshRenderer* lane = nullptr;
    const float z = bear().transform().position().z + ahead;
    for (MeshRenderer* r : world().findObjectsOfType<MeshRenderer>())
      if (r->mesh == "tile_lane" && r->bounds().max().z > z && r->bounds().min().z < z) lane = r;
    ASSERT_TRUE(lane) << "a lane tile ahead of the bear";
    EXPECT_LT(lane->bounds().max().y, 0.5f) << "the tile has sunk into place";
    const Rgb seen = at(image, {aside, lane->bounds().max().y, z});
    const Vec4 dirt = lane->effectiveMaterial().color;
    EXPECT_GT(seen.r, seen.b + warmth) << "dirt is warm";
    EXPECT_LE(std::abs(seen.r * dirt.g - seen.g * dirt.r) * 255.0f / std::max(1, seen.r), 40.0f) << "the lane's hue";
  }

  static constexpr int kWidth = 540, kHeight = 960;
  int width_ = kWidth, height_ = kHeight;  // the window's pixels
  std::unique_ptr<WindowGame> game_;
  GameRuntime* runtime_ = nullptr;  // the game's, while it lives
};

TEST_F(RunSceneTest, BearAndTrackShowInTheirColours) {
  pressStart();
  ASSERT_FALSE(world().find("Canvas/StartPointPanel")->activeInHierarchy()) << "the start panel is gone";
  frames(1);
  const RgbaImage image = frontend_->capture().captureFrame();
  saveForInspection(image);
  ASSERT_EQ(image.width, kWidth);
  expectBearInItsSkin(image);
  expectLaneAhead(image, 8.0f);
}

// A single run shows the battle's player list (it holds the online ranks there), but an empty
// list draws nothing over the track: the same frame drawn without it is the same picture.
TEST_F(RunSceneTest, AnEmptyPlayerListDrawsNothingOverASingleRun) {
  pressStart();
  frames(2);
  GameObject* list = world().find("Canvas/panelInMultiGame");
  ASSERT_TRUE(list && list->activeInHierarchy()) << "shown once the start panel is closed";
  const Rect area = list->find("PlayerList")->getComponent<RectTransform>()->screenRect();
  const RgbaImage with = frontend_->capture().captureFrame();
  list->setActive(false);
  runtime_->frame(0.0f);  // no time passes: only the list is gone
  const RgbaImage without = frontend_->capture().captureFrame();
  int differing = 0;
  for (int y = std::max(0, int(area.y)); y < std::min(kHeight, int(area.y + area.height)); y += 4) {
    for (int x = std::max(0, int(area.x)); x < std::min(kWidth, int(area.x + area.width)); x += 4) {
      const Rgb a = pixel(with, x, y), b = pixel(without, x, y);
      if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 12) ++differing;
    }
  }
  EXPECT_EQ(differing, 0);
}

// The boost covers tens of metres a frame: the track is laid and settled under the bear all the
// same, and the camera keeps up with it.
TEST_F(RunSceneTest, ABoostedRunKeepsTheTrackAndTheBearOnScreen) {
  pressStart();
  auto* control = bear().getComponent<TouchControl>();
  control->SupersonicCounter = control->SupersonicTriggerTime;
  for (const float km : {5.0f, 10.0f}) {
    SCOPED_TRACE(km);
    // A steady rhythm holds the boosted stored speed at about 9,000.
    for (int frame = 0; frame < 600 && control->distance < km * 1000.0f; ++frame) {
      control->speedContainer = 9000.0f;
      control->SupersonicDuration = control->SupersonicDurationOri;
      frames(1);
    }
    ASSERT_TRUE(control->Supersonic);
    ASSERT_GE(control->distance, km * 1000.0f);
    const RgbaImage image = frontend_->capture().captureFrame();
    saveForInspection(image);
    expectBearInItsSkin(image);
    expectLaneAhead(image, 5.0f, 2.0f, 10);  // beside the bear, not behind it
  }
}

// Mean brightness of a band across the screen between two heights (fractions from the bottom).
int bandBrightness(const RgbaImage& image, float from, float to) {
  long sum = 0, n = 0;
  for (int y = int(image.height * from); y < int(image.height * to); y += 4)
    for (int x = 0; x < image.width; x += 4, ++n) {
      const Rgb c = pixel(image, x, y);
      sum += c.r + c.g + c.b;
    }
  return n ? int(sum / n) : 0;
}

// The boost passes penguin after penguin while the first chase hint is still open: one panel
// shows, its backdrop dims the run once (not to black), and closing it leaves the run clear.
TEST_F(RunSceneTest, PenguinsPassedDuringTheBoostOpenOneHintPanel) {
  runtime_->prefs()->setInt("1stChase", 0);
  pressStart();
  auto* control = bear().getComponent<TouchControl>();
  control->SupersonicCounter = control->SupersonicTriggerTime;
  auto boost = [&](float stored, int n) {
    for (int i = 0; i < n; ++i) {
      control->speedContainer = stored;
      control->SupersonicDuration = control->SupersonicDurationOri;
      frames(1);
    }
  };
  auto panels = [&] {
    int n = 0;
    for (inGameTutorial* h : world().findObjectsOfType<inGameTutorial>()) n += !h->gameObject().isDestroyed();
    return n;
  };
  auto* penguins = world().findObjectOfType<catchme>();
  ASSERT_TRUE(penguins);
  for (int penguin = 0; penguin < 3; ++penguin) {
    SCOPED_TRACE(penguin);
    GameObject* p = nullptr;
    for (int frame = 0; frame < 600 && !(p = world().findByName("Penguin", false)); ++frame) boost(9000.0f, 1);
    ASSERT_TRUE(p) << "a penguin on the way";
    // It meets the bear and hops onto the track in front of it.
    Vec3 at = bear().transform().position();
    at.z = p->transform().position().z - 12.0f;
    bear().transform().setPosition(at);
    for (int frame = 0; frame < 90 && !penguins->jumpToTrack; ++frame) boost(0.0f, 1);
    ASSERT_TRUE(penguins->jumpToTrack);
    boost(0.0f, 40);
    EXPECT_EQ(panels(), 1);
    boost(9000.0f, 30);  // and is left behind
  }
  control->Supersonic = false;
  boost(0.0f, 100);  // the blocking layer has gone
  ASSERT_EQ(panels(), 1);
  const RgbaImage open = frontend_->capture().captureFrame();
  saveForInspection(open);
  world().find("Canvas/InGameTutorialPanel/Image/Close")->getComponent<Button>()->invoke();
  boost(0.0f, 2);
  EXPECT_EQ(panels(), 0);
  const RgbaImage closed = frontend_->capture().captureFrame();
  // Above the card: the world under one backdrop of 45 % black.
  const float dimmed = float(bandBrightness(open, 0.76f, 0.86f)) / std::max(1, bandBrightness(closed, 0.76f, 0.86f));
  EXPECT_GT(dimmed, 0.4f);
  EXPECT_LT(dimmed, 0.7f);
}

// Escape pauses the run and resumes it; resuming takes CONTINUE away with the back-score panel.
TEST_F(RunSceneTest, EscapePausesAndResumesAndContinueLeavesWithThePause) {
  pressStart();
  auto* control = bear().getComponent<TouchControl>();
  GameObject* cont = world().find("Canvas/BackScorePanel/ContinueButton");
  ASSERT_TRUE(cont);
  frames(1);
  const RgbaImage before = frontend_->capture().captureFrame();
  pressKey(SDLK_ESCAPE);
  ASSERT_TRUE(control->isPaused);
  ASSERT_TRUE(cont->activeInHierarchy());
  const Rect button = cont->getComponent<RectTransform>()->screenRect();
  // A spot on the button clear of its caption.
  const Vec2 spot{button.x + button.width * 0.1f, button.y + button.height * 0.5f};
  const RgbaImage paused = frontend_->capture().captureFrame();
  saveForInspection(paused);
  const Rgb face = pixel(paused, int(spot.x), int(spot.y));
  EXPECT_LE(distance(face, {250, 184, 51}), 60) << "CONTINUE shows in the button colour";

  pressKey(SDLK_ESCAPE);
  EXPECT_FALSE(control->isPaused);
  EXPECT_FALSE(cont->activeInHierarchy());
  frames(30);
  const RgbaImage resumed = frontend_->capture().captureFrame();
  EXPECT_GT(distance(pixel(resumed, int(spot.x), int(spot.y)), face), 60) << "no CONTINUE over the run";
  EXPECT_LT(distance(pixel(resumed, int(spot.x), int(spot.y)), pixel(before, int(spot.x), int(spot.y))), 120);
}

// Portrait and landscape windows alike: the reference canvas fits, every button of the start
// panel lies inside the window and shows, and START still starts a run.
TEST_F(RunSceneTest, EveryStartPanelButtonIsInsideWindowsOfEveryShape) {
  const char* buttons[] = {"StartButton", "ShopButton", "RecordsButton", "HowToButton"};
  for (const auto& [w, h] : {std::pair{540, 960}, {720, 1280}, {1280, 720}, {1920, 1080}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    GameObject* panel = startPanelIn(w, h);
    ASSERT_TRUE(panel) << "the start panel is open";
    const RgbaImage image = frontend_->capture().captureFrame();
    saveForInspection(image);
    ASSERT_EQ(image.width, w);
    for (const char* name : buttons) {
      const Rect r = panel->find(name)->getComponent<RectTransform>()->screenRect();
      EXPECT_GE(r.x, 0.0f) << name;
      EXPECT_GE(r.y, 0.0f) << name;
      EXPECT_LE(r.x + r.width, float(w)) << name;
      EXPECT_LE(r.y + r.height, float(h)) << name;
      // The left end of the button, clear of its caption, in the button colour.
      const Rgb face = pixel(image, int(r.x + r.width * 0.12f), int(r.y + r.height * 0.5f));
      EXPECT_LE(distance(face, {250, 184, 51}), 80) << name << " shows";
    }
    const Rect panelRect = panel->getComponent<RectTransform>()->screenRect();
    EXPECT_NEAR(panelRect.x + panelRect.width * 0.5f, w * 0.5f, 2.0f) << "the panel is centred";
  }
  pressStart();
  EXPECT_FALSE(world().find("Canvas/StartPointPanel")->activeInHierarchy());
  EXPECT_TRUE(bear().getComponent<TouchControl>()->IsInGame);
}

// The start point dims the whole window, of every shape: its edges and corners darken as much as
// its middle does, with no bright strip or rounded corner at the sides (the ad banner lies over it).
TEST_F(RunSceneTest, TheStartPointDimsTheWholeWindowOfEveryShape) {
  for (const auto& [w, h] : {std::pair{540, 960}, {1280, 720}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    GameObject* panel = startPanelIn(w, h);
    ASSERT_TRUE(panel) << "the start panel is open";
    const RgbaImage dimmed = frontend_->capture().captureFrame();
    saveForInspection(dimmed);
    panel->setActive(false);
    runtime_->frame(0.0f);  // no time passes: only the panel is gone
    const RgbaImage open = frontend_->capture().captureFrame();
    panel->setActive(true);
    const auto brightness = [](Rgb c) { return c.r + c.g + c.b; };
    for (const auto& [x, y] :
         {std::pair{1, 1}, {1, h / 2}, {1, h - 2}, {w - 2, 1}, {w - 2, h / 2}, {w - 2, h - 2}, {w / 2, h - 2}}) {
      EXPECT_LT(brightness(pixel(dimmed, x, y)), brightness(pixel(open, x, y)) * 0.75f) << "at " << x << "," << y;
    }
  }
}

// The shop opens over the whole run screen: title, coins, the three consumables and the close
// button apart, inside the window, each card showing its icon.
TEST_F(RunSceneTest, TheShopShowsTheConsumablesOverTheRunScreen) {
  frames(2);
  GameObject* shopButton = world().find("Canvas/StartPointPanel/ShopButton");
  ASSERT_TRUE(shopButton);
  click(shopButton->getComponent<RectTransform>()->screenRect().center());
  frames(2);
  ASSERT_TRUE(world().find("Canvas/ShopCanvas")->activeInHierarchy());
  const RgbaImage image = frontend_->capture().captureFrame();
  saveForInspection(image);
  const std::string list = "Canvas/ShopCanvas/ShopPanel/Viewport/Content/";
  const std::vector<std::string> parts = {"Canvas/ShopCanvas/Title",
                                          "Canvas/ShopCanvas/CoinPlate",
                                          "Canvas/ShopCanvas/ShopPanel",
                                          "Canvas/ShopCanvas/CloseShopButton",
                                          list + "Tape",
                                          list + "Vitamin",
                                          list + "Potion"};
  auto rectOf = [&](const std::string& path) {
    return world().find(path)->getComponent<RectTransform>()->screenRect();
  };
  for (const std::string& path : parts) {
    const Rect r = rectOf(path);
    EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.max().x <= kWidth && r.max().y <= kHeight) << path;
  }
  for (std::size_t i = 0; i < 4; ++i)
    for (std::size_t j = i + 1; j < 4; ++j) {
      const Rect overlap = rectOf(parts[i]).intersection(rectOf(parts[j]));
      EXPECT_EQ(overlap.width * overlap.height, 0.0f) << parts[i] << " and " << parts[j];
    }
  for (const char* item : {"Tape", "Vitamin", "Potion"}) {
    const Rect icon = rectOf(list + item + "/Image");
    const float drawn = shareUnlike(image, icon.x, icon.y, icon.width, icon.height, {255, 255, 255}, 60);
    EXPECT_GT(drawn, 0.2f) << item << "'s icon on its card";
    EXPECT_LT(drawn, 0.9f) << item << "'s icon is a shape, not a filled square";
  }
}

// After the first kilometre the 1 km start point is a green card that says "1 km" in light
// letters; the still locked ones keep their captions clear of the lock.
TEST_F(RunSceneTest, UnlockedStartPointsShowTheirDistance) {
  PreferencesStore& prefs = *runtime_->prefs();
  prefs.setFloat(prefs.getString("username") + "_Records1000", 300.0f);
  runtime_->start(scenes::kRunScene);
  frames(2);
  if (GameObject* bonus = world().find("Canvas/DailyBonus/ButtonClose"))
    if (bonus->activeInHierarchy()) bonus->getComponent<Button>()->invoke();
  frames(90);  // the scenery's name has gone from the button
  const RgbaImage image = frontend_->capture().captureFrame();
  saveForInspection(image);
  GameObject* label = world().find("Canvas/StartPointPanel/Button1000/back/Badge/Distance");
  ASSERT_TRUE(label && label->activeInHierarchy());
  const Rect r = label->getComponent<RectTransform>()->screenRect();
  int light = 0, green = 0;
  for (int x = int(r.x); x < int(r.x + r.width); ++x)
    for (int y = int(r.y); y < int(r.y + r.height); ++y) {
      const Rgb c = pixel(image, x, y);
      light += c.r > 200 && c.g > 200 && c.b > 200;
      green += c.g > c.r + 40 && c.g > c.b + 40;
    }
  EXPECT_GT(light, 80) << "the distance reads";
  EXPECT_GT(green, light) << "on the green card";
}

TEST_F(RunSceneTest, AClickOnEachHalfStepsTheBearWithThatFoot) {
  pressStart();
  auto* control = bear().getComponent<TouchControl>();
  ASSERT_TRUE(control);
  // Alternate feet, starting with the one that did not make the last step (a repeat slips).
  bool right = control->lastTouchB == 1;
  for (int step = 0; step < 4; ++step, right = !right) {
    const int before = control->totalTouchCount;
    click({kWidth * (right ? 0.75f : 0.25f), kHeight * 0.4f});
    EXPECT_EQ(control->lastTouchB, right ? 2 : 1) << "step " << step;
    EXPECT_EQ(control->totalTouchCount, before + 1) << "step " << step;
    EXPECT_EQ(control->slipTime, 0);
    frames(12);
  }
}

TEST_F(RunSceneTest, TheSharedPictureLeavesTheEndButtonsOutUnlessABattleStarted) {
  pressStart();
  auto* control = bear().getComponent<TouchControl>();
  control->speedContainer = 0.0f;
  // Nothing leaves the test for the desktop.
  RecordingShareService share;
  world().provide<ShareService>(&share);
  const char* buttons[] = {"Canvas/ExitPanel/ExitButton", "Canvas/SharePanel/ShareFbButton"};
  std::vector<Vec2> points;  // inside each button, clear of its caption
  for (const char* b : buttons) {
    world().find(b)->parent()->setActive(true);
    const Rect r = world().find(b)->getComponent<RectTransform>()->screenRect();
    points.push_back({r.x + r.width * 0.25f, r.y + r.height * 0.5f});
  }
  frames(1);
  const RgbaImage live = frontend_->capture().captureFrame();

  auto* shot = world().find("Canvas")->getComponent<Screenshoot>();
  for (const bool battle : {false, true}) {
    SCOPED_TRACE(battle ? "battle" : "single run");
    control->setPhase(battle ? RunPhase::BattleRacing : RunPhase::Running);
    shot->shareScreen();
    frames(1);
    int w = 0, h = 0, n = 0;
    unsigned char* png = stbi_load((game_->dataDir() / "cache" / "shared img.png").c_str(), &w, &h, &n, 4);
    ASSERT_NE(png, nullptr);
    RgbaImage picture;
    picture.width = w;
    picture.height = h;
    picture.pixels.assign(png, png + static_cast<std::size_t>(w) * h * 4);
    stbi_image_free(png);
    ASSERT_EQ(w, kWidth);
    for (std::size_t i = 0; i < points.size(); ++i) {
      const int x = static_cast<int>(points[i].x), y = static_cast<int>(points[i].y);
      const int apart = distance(pixel(picture, x, y), pixel(live, x, y));
      if (battle)
        EXPECT_LT(apart, 20) << buttons[i] << " shows in the picture";
      else
        EXPECT_GT(apart, 60) << buttons[i] << " is left out of the picture";
      EXPECT_TRUE(world().find(buttons[i])->activeInHierarchy()) << buttons[i] << " is back";
    }
  }
  EXPECT_EQ(share.count(), 2);
}

// The battle screens over the run scene, as the room controller's flags bring them on: each
// shows its parts in their colours, and the pictures are kept for a person to look at.
class BattleScreensShots : public RunSceneTest {
 protected:
  TouchControl& control() { return *bear().getComponent<TouchControl>(); }
  void enterLobby() {
    frames(2);
    if (GameObject* bonus = world().find("Canvas/DailyBonus")) bonus->setActive(false);  // not today's subject
    TouchControl& c = control();
    runtime_->prefs()->setString("username", "Ann");
    c.namePlayer = "Ann";
    c.isMultiplayerMode = true;
    c.BattleBet = 200;
    c.finnishKM = 1000.0f;
    c.BattleMaxPlayer = 4;
    c.BattlePlayerCount = 3;
    c.isBattleAllInStartPoint = true;
    c.isBattleMaster = true;
    c.setPhase(RunPhase::BattleLobby);
    c.StartRunning(-25.0f);
    frames(30);
  }
  void startRace() {
    control().setPhase(RunPhase::BattleWaiting);
    frames(2);
    control().setPhase(RunPhase::BattleRacing);
  }
  // The frame as shown, kept under its own name with TB_TEST_SHOTS.
  RgbaImage shot(const std::string& name) {
    frames(1);
    RgbaImage image = frontend_->capture().captureFrame();
    if (const char* dir = std::getenv("TB_TEST_SHOTS"))
      writePng(std::filesystem::path(dir) / ("Battle." + name + ".png"), image);
    return image;
  }
  // An element's colour at a point of its rectangle (0..1 across, 0..1 up).
  Rgb colourOf(const RgbaImage& image, const std::string& path, Vec2 at = Vec2(0.5f)) {
    GameObject* o = world().find(path);
    EXPECT_TRUE(o && o->activeInHierarchy()) << path;
    if (!o) return {};
    const Rect r = o->getComponent<RectTransform>()->screenRect();
    return pixel(image, int(r.x + r.width * at.x), int(r.y + r.height * at.y));
  }
  bool inside(const std::string& path) {
    const Rect r = world().find(path)->getComponent<RectTransform>()->screenRect();
    return r.x >= 0.0f && r.y >= 0.0f && r.x + r.width <= float(width_) && r.y + r.height <= float(height_);
  }
  static constexpr Rgb kReadyGreen{89, 204, 102}, kGold{255, 214, 64};
};

TEST_F(BattleScreensShots, LobbySettingsCountdownRaceKnockDownAndResults) {
  enterLobby();
  const RgbaImage lobby = shot("Lobby");
  EXPECT_LE(distance(colourOf(lobby, "Canvas/BattleUIPanel/Ready", {0.08f, 0.5f}), kReadyGreen), 60) << "READY";
  EXPECT_LE(distance(colourOf(lobby, "Canvas/BattleUIPanel/WIN/Trophy", {0.5f, 0.7f}), kGold), 90) << "the prize";
  for (const char* part : {"Ready", "WIN", "Button"}) EXPECT_TRUE(inside(std::string("Canvas/BattleUIPanel/") + part));

  control().BattleRoomSetting();
  const RgbaImage settings = shot("RoomSettings");
  EXPECT_LE(
      distance(colourOf(settings, "Canvas/BattleUIPanel/Button/Image/SliderDist/Fill", {0.5f, 0.5f}), {250, 184, 51}),
      80)
      << "the distance slider's fill";
  EXPECT_TRUE(inside("Canvas/BattleUIPanel/Button/Image"));
  control().waitCloseSetting();
  frames(40);

  startRace();
  frames(70);  // "2"
  const RgbaImage count = shot("Countdown");
  EXPECT_EQ(widgets::textOf(world().find("Canvas/BattleUIPanel/StartCount/count")->ref()), "2");
  const Rgb digit = colourOf(count, "Canvas/BattleUIPanel/StartCount/count", {0.5f, 0.5f});
  EXPECT_GT(digit.r, digit.b + 80) << "a gold digit over the scene";

  frames(190);
  for (int i = 0; i < 40; ++i) {
    if (i % 2 == 0)
      control().TouchLeft();
    else
      control().TouchRight();
    frames(6);
  }
  const RgbaImage race = shot("Race");
  EXPECT_TRUE(inside("Canvas/TrackBar"));
  EXPECT_TRUE(world().find("Canvas/BattleBearEnergy")->activeInHierarchy());
  EXPECT_LE(distance(colourOf(race, "Canvas/TrackBar/image", {0.5f, 0.5f}), {255, 204, 51}), 80) << "progress";

  control().slipTime = 1;
  frames(40);
  const RgbaImage down = shot("KnockDown");
  EXPECT_TRUE(world().find("Canvas/ReviveBar")->activeInHierarchy());
  EXPECT_TRUE(inside("Canvas/ReviveBar"));
  for (int i = 0; i < 8; ++i) {
    if (i % 2 == 0)
      control().TouchLeft();
    else
      control().TouchRight();
    frames(6);
  }
  const RgbaImage rising = shot("GettingUp");
  EXPECT_LE(distance(colourOf(rising, "Canvas/ReviveBar/image", {0.5f, 0.5f}), {102, 230, 115}), 80)
      << "the revive bar fills";
  control().BattleDieTime = 16.0f;
  frames(2);

  for (const char* winner : {"Ann", "Bob"}) {
    SCOPED_TRACE(winner);
    control().BattleWinnerName = winner;
    control().setPhase(RunPhase::BattleOver);
    const RgbaImage results = shot(std::string("Results") + (winner == std::string("Ann") ? "Win" : "Lose"));
    for (const char* part : {"TextWinLose", "ReadyAgain", "BtnGiveUp", "ShareButton"})
      EXPECT_TRUE(inside(std::string("Canvas/BattleUIDiePanel/") + part)) << part;
    EXPECT_LE(distance(colourOf(results, "Canvas/BattleUIDiePanel/ReadyAgain", {0.08f, 0.5f}), kReadyGreen), 60);
    const Rgb corner = pixel(results, 4, height_ / 2);
    const Rgb before = pixel(race, 4, height_ / 2);
    EXPECT_LT(corner.r + corner.g + corner.b, before.r + before.g + before.b) << "the results dim the race";
    control().setPhase(RunPhase::BattleRacing);
    control().startBattleTimer = -2.0f;
    frames(1);
  }
}

// The player list with three rows, through the lobby, the race and the results: its rows keep
// clear of their caption, the prize card and the buttons, in from the screen's left edge, and the
// run's boost gauge does not show through the prize card.
TEST_F(BattleScreensShots, ThePlayerListKeepsClearOfItsCaptionAndTheCards) {
  enterLobby();
  RoomController* room = world().findObjectOfType<RoomController>(true);
  GameObject* content = world().find("Canvas/panelInMultiGame/PlayerList/Viewport/Content");
  ASSERT_TRUE(room && content);
  std::vector<GameObject*> rows;
  for (const char* name : {"Bot107", "Bot443", "you"}) {
    GameObject& row = world().instantiate(*room->PlayerRowTemplate, content);
    row.setName(name);
    row.setActive(true);
    widgets::setText(row.find("TextName"), name);
    widgets::setText(row.find("ready"), "Ready");
    rows.push_back(&row);
  }
  widgets::setText(room->accountStatus, "Not Logged in");
  const auto rect = [&](GameObject* o) { return o->getComponent<RectTransform>()->screenRect(); };
  const auto apart = [](const Rect& a, const Rect& b) {
    return a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y || b.y + b.height <= a.y;
  };
  const auto expectRowsClearOf = [&](const std::vector<std::string>& others) {
    for (GameObject* row : rows) {
      // What shows of a row: the list's viewport clips it.
      const Rect whole = rect(row), list = rect(world().find("Canvas/panelInMultiGame/PlayerList"));
      const Rect r = Rect::fromMinMax({std::max(whole.x, list.x), std::max(whole.y, list.y)},
                                      {std::min(whole.max().x, list.max().x), std::min(whole.max().y, list.max().y)});
      EXPECT_GE(r.x, 8.0f) << row->name() << " in from the left edge";
      EXPECT_LE(r.x + r.width, float(width_)) << row->name();
      EXPECT_GE(r.y, 0.0f) << row->name();
      EXPECT_LE(r.y + r.height, float(height_)) << row->name();
      for (const std::string& other : others) {
        GameObject* o = world().find(other);
        ASSERT_TRUE(o) << other;
        if (o->activeInHierarchy()) {
          EXPECT_TRUE(apart(r, rect(o))) << row->name() << " over " << other;
        }
      }
    }
  };
  const std::vector<std::string> lobbyParts = {"Canvas/accountStatus", "Canvas/BattleUIPanel/WIN",
                                               "Canvas/BattleUIPanel/Ready", "Canvas/BattleUIPanel/Button"};

  const RgbaImage lobby = shot("LobbyWithPlayers");
  ASSERT_TRUE(rows.front()->activeInHierarchy());
  expectRowsClearOf(lobbyParts);
  // The gauge's middle, where it crosses the card, shows the card's shade as beside it.
  const Rect gauge = rect(world().find("Canvas/BoostGauge"));
  const Rect card = rect(world().find("Canvas/BattleUIPanel/WIN"));
  ASSERT_FALSE(apart(gauge, card)) << "the case at hand: the gauge lies across the card";
  const int x = int(gauge.x + gauge.width * 0.9f), y = int(gauge.y + gauge.height * 0.5f);  // clear of the texts
  EXPECT_LE(distance(pixel(lobby, x, y), pixel(lobby, x, int(gauge.y + gauge.height) + 4)), 6)
      << "the gauge through the prize card";

  startRace();
  frames(5 * 60);
  shot("RaceWithPlayers");
  expectRowsClearOf({"Canvas/accountStatus", "Canvas/TrackBar"});

  control().BattleWinnerName = "Ann";
  control().setPhase(RunPhase::BattleOver);
  shot("ResultsWithPlayers");
  expectRowsClearOf({"Canvas/BattleUIDiePanel/WIN", "Canvas/BattleUIDiePanel/ReadyAgain",
                     "Canvas/BattleUIDiePanel/BtnGiveUp", "Canvas/BattleUIDiePanel/ShareButton"});
}

// On its side too: the lobby's parts and the results' buttons lie inside a landscape window.
TEST_F(BattleScreensShots, TheLobbyAndTheResultsFitALandscapeWindow) {
  width_ = 1280;
  height_ = 720;
  enterLobby();
  shot("LobbyLandscape");
  for (const char* part : {"Ready", "WIN", "Button"})
    EXPECT_TRUE(inside(std::string("Canvas/BattleUIPanel/") + part)) << part;
  startRace();
  frames(5 * 60);
  control().BattleWinnerName = "Ann";
  control().setPhase(RunPhase::BattleOver);
  shot("ResultsLandscape");
  for (const char* part : {"TextWinLose", "WIN", "ReadyAgain", "BtnGiveUp", "ShareButton"})
    EXPECT_TRUE(inside(std::string("Canvas/BattleUIDiePanel/") + part)) << part;
}

}  // namespace
}  // namespace tb::test
