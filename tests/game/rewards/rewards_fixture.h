#pragma once
// A headless game on a small menu holding every reward button (free coins, the bonus chest,
// more coins) and a second scene with only the objects that live across scenes, with a signed
// player name so the ads start.
#include "game/game_fixture.h"
#include "platform/core/world.h"
#include "platform/ui/ui_actions.h"
#include "rewards/ads_scripts.h"
#include "run/ad_initiator.h"
#include "scenes/common/ui_kit.h"
#include "scenes/rewards/reward_parts.h"

namespace tb::testing {

class RewardsFixture : public GameFixture {
 protected:
  static constexpr int kMenu = 91;
  static constexpr int kElsewhere = 92;

  void SetUp() override {
    GameFixture::SetUp();
    registerScenes();
    prefs().setString(keys::username, "Tester");
    AdInitiator::sceneCounter(world()) = 0;
  }
  void registerScenes() {
    world().scenes().add(kMenu, "RewardsMenu", [](World& w) {
      GameObject& canvas = scenes::ui::canvas(w, "Canvas");
      scenes::rewards::buildAdsObjects(w);
      scenes::rewards::buildFreeCoinsButton(canvas, {120.0f, -120.0f});
      scenes::rewards::buildBonusChest(w, canvas, canvas, {360.0f, -160.0f});
      scenes::rewards::buildMoreCoinButton(w, canvas, {600.0f, -120.0f});
    });
    world().scenes().add(kElsewhere, "Elsewhere", [](World& w) {
      scenes::ui::canvas(w, "Canvas");
      scenes::rewards::buildAdsObjects(w);
    });
  }
  void open(int scene = kMenu) {
    world().loadScene(scene);
    world().applyPending();
    frames(2);  // the ads start and their first loads come in
  }
  // The game closes and opens again on the same data, on the menu.
  void restartGame() {
    relaunch();
    registerScenes();
    open();
  }

  std::string text(const std::string& path) { return uiText(object(path)).value_or("<none>"); }
  int coins() { return prefs().getInt("Tester_coinAmount"); }
  AdsScripts& ads() { return *AdsScripts::Instance(world()); }
  int shown(AdKind kind) { return services().ads.shown(kind); }
  void finishAd(bool earned) {
    ASSERT_TRUE(services().ads.finish(earned));
    frames(1);
  }
};

}  // namespace tb::testing
